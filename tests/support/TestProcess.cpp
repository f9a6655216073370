/*
 * Runs the built programs as child processes and watches them from a test. run and finish start or
 * await a QProcess and copy its exit data and output into a Result. waitForLog and
 * waitForOutputLine share one polling loop that processes events and re-checks a condition until
 * it holds, the process ends or time runs out. withFileSizeLimit forks, so the file-size limit
 * touches only the child, and sendSignal sends a raw POSIX signal to the process id.
 */
#include "TestProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestProcess {

Result run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    return finish(process, timeoutMs);
}

Result finish(QProcess &process, int timeoutMs)
{
    Result result;
    // A process still running at the deadline is killed and then awaited again with QProcess's
    // default wait, so the status and output read below come from an ended process.
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitStatus = process.exitStatus();
    result.exitCode = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

QString logText(const QString &dataFolder)
{
    QString text;
    const QDir folder(QDir(dataFolder).filePath(QStringLiteral("log")));
    // Files are read in name order; an unreadable file is skipped, and a missing log folder gives
    // an empty string.
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromLocal8Bit(file.readAll());
    }
    return text;
}

namespace {
// Polls `done` until it holds, the process has ended or the time is up.
template <typename Done> bool poll(const QProcess &process, int timeoutMs, Done done)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (done())
            return true;
        // Once the process has ended, one last check decides, so lines written just before the
        // exit still count.
        if (process.state() == QProcess::NotRunning)
            return done();
        // Processing events lets QProcess move pipe data into its buffers before the next check.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return done();
}
} // namespace

bool waitForLog(const QString &dataFolder, const QString &text, const QProcess &process, int timeoutMs)
{
    return poll(process, timeoutMs, [&] { return logText(dataFolder).contains(text); });
}

QString waitForOutputLine(QProcess &process, const QString &prefix, QString &out, int timeoutMs)
{
    QString line;
    poll(process, timeoutMs, [&] {
        out += QString::fromLocal8Bit(process.readAllStandardOutput());
        for (const QString &candidate : out.split(QLatin1Char('\n'))) {
            // A candidate counts only when a newline follows it in out, so a line still being
            // written, such as "PORT=12" of a coming "PORT=1234", is not returned early.
            if (candidate.startsWith(prefix) && out.contains(candidate + QLatin1Char('\n'))) {
                line = candidate;
                return true;
            }
        }
        return false;
    });
    return line;
}

void sendSignal(const QProcess &process, int signalNumber)
{
    if (process.processId() > 0)
        ::kill(pid_t(process.processId()), signalNumber);
}

int withFileSizeLimit(qint64 limit, const std::function<bool()> &work)
{
    const pid_t child = fork();
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // child; the hard limit stays as read.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl {};
        getrlimit(RLIMIT_FSIZE, &rl);
        rl.rlim_cur = rlim_t(limit);
        setrlimit(RLIMIT_FSIZE, &rl);
        // _exit skips the atexit handlers and static destructors the forked copy of the test
        // process would otherwise run.
        _exit(work() ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    // For example, a child ended by SIGKILL (9) gives 109.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

} // namespace TestProcess
