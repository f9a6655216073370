#pragma once

#include <QApplication>
#include <exception>
#include <functional>

// The application object with the program-wide error handler: an exception that reaches the event loop is
// handed to the handler with its text, and the program goes on.
class TQelApplication : public QApplication {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(const QString &text)>;

    TQelApplication(int &argc, char **argv);

    void setExceptionHandler(ExceptionHandler handler) { m_handler = std::move(handler); }
    bool notify(QObject *receiver, QEvent *event) override;

    // Runs a call; when it throws, gives the exception's text to the handler and returns false.
    static bool guarded(const std::function<bool()> &call, const ExceptionHandler &handler);
    // The message of an exception: a QelError's text, a standard exception's what(), else a fixed text.
    static QString exceptionText(std::exception_ptr error);

private:
    ExceptionHandler m_handler;
};
