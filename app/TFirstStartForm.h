#pragma once

#include <QDialog>

class QPushButton;

// The screen a database without committees opens with: the three ways to begin, each one button, and Close to
// look around first. The choice is the dialog's result.
class TFirstStartForm : public QDialog {
    Q_OBJECT
public:
    enum Choice { None = 0, NewCommittee, Demonstration, RestoreBackup };

    // Without the demonstration backup its button stays disabled and says why.
    explicit TFirstStartForm(bool demonstrationAvailable, QWidget *parent = nullptr);

    QPushButton *button(Choice choice) const;

private:
    QPushButton *m_buttons[3] = {};
};
