#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// The built programs run as real processes, in the environment of the test (its data folder included).
namespace TestProcess {

struct Result {
    bool finished = false; // false when it did not end in time (it is killed then)
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts `program` with `arguments` and waits until it ends; one that does not end within `timeoutMs` is killed.
Result run(const QString &program, const QStringList &arguments, int timeoutMs = 300000);
// Waits for a started process to end (killing it after `timeoutMs`) and collects what it printed.
Result finish(QProcess &process, int timeoutMs = 120000);

// Everything the data folder's log files hold.
QString logText(const QString &dataFolder);
// Processes events until the log holds `text` or the process has ended; true when the log holds it.
bool waitForLog(const QString &dataFolder, const QString &text, const QProcess &process, int timeoutMs = 180000);
// Processes events until the process has printed a line starting with `prefix` on its standard output, or has
// ended; returns that line without its end, else an empty string. The output read so far is kept in `out`.
QString waitForOutputLine(QProcess &process, const QString &prefix, QString &out, int timeoutMs = 180000);

// Runs `work` in a child process whose files may not grow beyond `limit` bytes (a full disk, as a write
// sees it: the write fails with EFBIG once the limit is reached). Returns the child's exit status: 0 when work
// returned true, 1 when false, 100 + the signal when a signal ended it.
int withFileSizeLimit(qint64 limit, const std::function<bool()> &work);

// Sends a signal to a running process.
void sendSignal(const QProcess &process, int signalNumber);

} // namespace TestProcess
