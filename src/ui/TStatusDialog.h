#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// The window shown while a report is generated: a status line and Cancel, which calls the handler that
// the report output gave.
class TStatusDialog : public QDialog {
    Q_OBJECT
public:
    explicit TStatusDialog(QWidget *owner = nullptr);

    void setStatus(const QString &text);
    QString status() const;
    void setCancelHandler(std::function<void()> handler) { m_cancelHandler = std::move(handler); }

public slots:
    // Escape and the Cancel button both cancel the report; the window stays until the report closes it.
    void reject() override;

private:
    QLabel *m_status = nullptr;
    QPushButton *m_cancel = nullptr;
    std::function<void()> m_cancelHandler;
};
