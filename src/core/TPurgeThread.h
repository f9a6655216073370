#pragma once

#include <QDate>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class Clock;
class TLogFile;

// The log's background thread: once a running program passes midnight, it has the log delete its old files.
class TPurgeThread : public QThread {
    Q_OBJECT
public:
    TPurgeThread(TLogFile &log, const Clock &clock);
    ~TPurgeThread() override;

    // Tells the thread to stop, wakes it from its sleep and waits until it has ended.
    void stop();

protected:
    void run() override;

private:
    TLogFile &m_log;
    const Clock &m_clock;
    QDate m_lastDate;
    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_stopRequested = false;
};
