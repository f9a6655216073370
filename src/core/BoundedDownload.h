#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QString>

class QNetworkReply;

// Waits for a network reply from outside the program within bounds: the body is taken as it arrives, and the
// reply is aborted once it is larger than its cap, once the whole exchange takes longer than its time limit, or once
// the system asks the program to end (ShutdownSignals). The reply's own idle timeout stays the caller's.
class BoundedDownload {
public:
    enum class Stop { Finished, TooLarge, TimeLimit, Interrupted };
    struct Result {
        Stop stop = Stop::Finished;
        QByteArray body; // what arrived; empty unless the reply finished
    };

    // How often the wait looks for a request to end the program.
    static constexpr int SignalPollMs = 100;

    static Result wait(QNetworkReply &reply, qint64 maxBytes, int timeLimitMs,
                       QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    // Why a wait stopped early, in words that end a sentence: "the answer is larger than 1 MB", ...
    static QString stopText(Stop stop, qint64 maxBytes, int timeLimitMs);
};
