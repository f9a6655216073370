/*
 * Runs a local event loop over one network reply until it finishes, pulling the body in on each
 * readyRead. Three things end the wait early by aborting the reply and emptying the body: a
 * declared or received size above the cap, the overall timer, or a shutdown request seen by a 100
 * ms poll. The stopped flag keeps the first reason, so a later event cannot replace it, and
 * stopText turns that reason into words.
 */
#include "BoundedDownload.h"

#include "ShutdownSignals.h"

#include <QNetworkReply>
#include <QTimer>

BoundedDownload::Result BoundedDownload::wait(QNetworkReply &reply, qint64 maxBytes, int timeLimitMs,
                                              QEventLoop::ProcessEventsFlags flags)
{
    Result result;
    QEventLoop loop;
    bool stopped = false;
    const auto stop = [&](Stop why) {
        if (stopped)
            return;
        stopped = true;
        result.stop = why;
        result.body.clear();
        reply.abort();
    };
    const auto take = [&] {
        if (stopped)
            return;
        // Never more than the cap and one network chunk in memory.
        result.body += reply.read(maxBytes + 1 - result.body.size());
        if (result.body.size() > maxBytes)
            stop(Stop::TooLarge);
    };
    QObject::connect(&reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(&reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
        // A Content-Length header above the cap stops the download before any body is read.
        if (length.isValid() && length.toLongLong() > maxBytes)
            stop(Stop::TooLarge);
    });
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] { stop(Stop::TimeLimit); });
    QTimer signalPoll;
    QObject::connect(&signalPoll, &QTimer::timeout, &loop, [&] {
        if (ShutdownSignals::received())
            stop(Stop::Interrupted);
    });
    // A shutdown already pending aborts the reply before any waiting.
    if (ShutdownSignals::received())
        stop(Stop::Interrupted);
    if (!reply.isFinished()) {
        limit.start(timeLimitMs);
        signalPoll.start(SignalPollMs);
        loop.exec(flags);
    }
    // A final read takes bytes that came without a readyRead, or that were already there when the
    // reply had finished before the wait; after a stop it does nothing.
    take();
    return result;
}

QString BoundedDownload::stopText(Stop stop, qint64 maxBytes, int timeLimitMs)
{
    switch (stop) {
    case Stop::TooLarge:
        // MB is used only when the cap is a whole number of 1 << 20 bytes: 5242880 gives "5 MB",
        // while 5000000 is given in bytes.
        return maxBytes % (1 << 20) == 0 ? QStringLiteral("the answer is larger than %1 MB").arg(maxBytes >> 20)
                                         : QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes);
    case Stop::TimeLimit:
        return timeLimitMs % 1000 == 0
                   ? QStringLiteral("no complete answer came within %1 seconds").arg(timeLimitMs / 1000)
                   : QStringLiteral("no complete answer came within %1 ms").arg(timeLimitMs);
    case Stop::Interrupted:
        return QStringLiteral("interrupted");
    case Stop::Finished:
        break;
    }
    return QString();
}
