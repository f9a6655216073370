#pragma once

#include <QDialog>

class QComboBox;

// "Select Name Type": the eleven name types in id order, the first one chosen.
class TNameTypeSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TNameTypeSelectForm(QWidget *parent = nullptr);

    // The NAMETYPEID chosen.
    int nameTypeId() const;
    QComboBox *typeList() const { return m_types; }
    // Shows the screen: the chosen NAMETYPEID, or -1 on Cancel.
    static int select(QWidget *parent = nullptr);

private:
    QComboBox *m_types = nullptr;
};
