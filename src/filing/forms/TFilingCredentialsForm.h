#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Filing Credentials: the user name and password for one filing, kept by the caller only for that filing.
class TFilingCredentialsForm : public QDialog {
    Q_OBJECT
public:
    explicit TFilingCredentialsForm(QWidget *parent = nullptr);

    QString userName() const;
    QString password() const;

private:
    void updateOk();

    QLineEdit *m_userName = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_ok = nullptr;
};
