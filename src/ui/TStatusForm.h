#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window of long jobs (backup, restore, exports, imports): a message line, a percentage and a
// bar. It has no close box; the job hides it when done.
class TStatusForm : public QDialog {
    Q_OBJECT
public:
    explicit TStatusForm(QWidget *owner = nullptr);

    void setMessage(const QString &text);
    QString message() const;
    // 0 to 100: moves the bar, shows the position with "%" and lets pending window events run.
    void setPosition(int percent);
    int position() const;
    QString percentText() const;
    // For work of unknown length: no percentage, the bar only shows that something is going on.
    void setBusy();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_message = nullptr;
    QLabel *m_percent = nullptr;
    QProgressBar *m_bar = nullptr;
};
