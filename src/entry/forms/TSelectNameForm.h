#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;

// The registers' name filter: one field that turns what is typed into capitals, with * as the wildcard.
class TSelectNameForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectNameForm(const QString &filter, QWidget *parent = nullptr);

    // The new filter text, or nothing when the user cancels.
    static std::optional<QString> selectName(const QString &previous, QWidget *parent = nullptr);

    QString filter() const;
    QLineEdit *filterField() const { return m_filter; }

private:
    QLineEdit *m_filter = nullptr;
};
