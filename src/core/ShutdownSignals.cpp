/*
 * Routes SIGTERM, SIGINT and SIGHUP into the Qt event loop through a pipe. The handler records the
 * first signal number in an atomic and writes one byte. A socket notifier on the read end then
 * calls readPipe, which drains the pipe and emits requested. The recorded number stays set until
 * the instance is destroyed, so received and checkpoint keep reporting it to long jobs. The
 * constructor makes the pipe before installing the handlers, and the destructor restores the
 * defaults before closing the pipe.
 */
#include "ShutdownSignals.h"

#include "Interrupted.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int HandledSignals[] = {SIGTERM, SIGINT, SIGHUP};

// What the handler may touch: plain integers and a pipe.
std::atomic<int> s_received{0};
std::atomic<bool> s_installed{false};
int s_pipe[2] = {-1, -1};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free counter");

// compare_exchange succeeds only while the counter is 0, so only the first signal is recorded; any
// later one, including a repeat of the same signal, takes _exit, which may be called from a
// handler where exit may not.
void onSignal(int number)
{
    int expected = 0;
    if (!s_received.compare_exchange_strong(expected, number))
        _exit(ShutdownSignals::exitStatus(number));
    // write can change errno, and the code the signal interrupted may be about to read it.
    const int savedErrno = errno;
    // The byte's value is not used: readPipe takes the number from s_received, so the byte only
    // wakes the notifier.
    const char byte = char(number);
    // The pipe is non-blocking: when it is full, a byte is waiting already.
    [[maybe_unused]] const ssize_t written = write(s_pipe[1], &byte, 1);
    errno = savedErrno;
}

void installHandlers()
{
    // SA_RESTART resumes interrupted system calls. The mask holds all three signals back while the
    // handler runs, so a second one waits until the first handler returns and then finds the
    // counter set.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int number : HandledSignals)
        sigaddset(&action.sa_mask, number);
    for (const int number : HandledSignals)
        sigaction(number, &action, nullptr);
}

} // namespace

ShutdownSignals::ShutdownSignals(QObject *parent) : QObject(parent)
{
    // The pipe and counter are single globals, so two live instances would share and then close
    // them.
    Q_ASSERT(!s_installed);
    if (pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        qFatal("ShutdownSignals: no pipe for the signal handlers");
    s_received = 0;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownSignals::readPipe);
    installHandlers();
    s_installed = true;
}

ShutdownSignals::~ShutdownSignals()
{
    s_installed = false;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : HandledSignals)
        sigaction(number, &action, nullptr);
    // The notifier goes first, so it never watches a descriptor that is already closed.
    delete m_notifier;
    close(s_pipe[0]);
    close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
    s_received = 0;
}

int ShutdownSignals::received()
{
    return s_received;
}

void ShutdownSignals::checkpoint()
{
    if (const int number = s_received)
        throw Interrupted(number);
}

void ShutdownSignals::reassert()
{
    if (s_installed)
        installHandlers();
}

QString ShutdownSignals::name(int signalNumber)
{
    switch (signalNumber) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("signal %1").arg(signalNumber);
    }
}

void ShutdownSignals::readPipe()
{
    char buffer[16];
    // The read end is non-blocking, so the loop ends with -1 once the pipe is empty. Bytes from
    // several signals give only one emit.
    while (read(s_pipe[0], buffer, sizeof buffer) > 0) {
    }
    if (const int number = s_received)
        emit requested(number);
}
