#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

// The one-field dialog of "Correct Filer ID": the new filer ID, typed through the filer-ID mask.
class TCorrectFilerIdForm : public QDialog {
    Q_OBJECT
public:
    explicit TCorrectFilerIdForm(QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    // What was typed, as it is stored ("123-4567"); empty when nothing was.
    QString filerId() const;

    // Shows the dialog: the entry, or nothing on Cancel.
    static std::optional<QString> ask(QWidget *parent = nullptr);

private:
    QLineEdit *m_edit = nullptr;
};
