#pragma once

#include <QObject>

class QSocketNotifier;

// The system's requests to end the program (SIGTERM at a logout or from kill, SIGINT from Ctrl+C, SIGHUP when the
// terminal goes away), delivered on the event loop as requested(). The handlers only note the signal and write a
// byte to a pipe; a second request while the first is being handled ends the process at once with 128 + its
// number. One instance at a time; it installs the handlers when made and restores the default ones when destroyed.
class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;
    ShutdownSignals(const ShutdownSignals &) = delete;
    ShutdownSignals &operator=(const ShutdownSignals &) = delete;

    // The first request's signal number; 0 while none came (or no instance exists).
    static int received();
    // Long jobs call this between rows: throws Interrupted once a request came.
    static void checkpoint();
    // The database engine puts handlers of its own on SIGINT and SIGTERM at its first attach, and they shut its
    // connections down under the running program. The connection code calls this after every attach to put the
    // program's handlers back in their place; without an instance it does nothing.
    static void reassert();

    // 128 + the signal number: 130 for SIGINT, 143 for SIGTERM.
    static int exitStatus(int signalNumber) { return 128 + signalNumber; }
    // "SIGTERM", "SIGINT", "SIGHUP", else "signal N".
    static QString name(int signalNumber);

signals:
    void requested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
