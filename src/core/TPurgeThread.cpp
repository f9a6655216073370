#include "TPurgeThread.h"

#include "Clock.h"
#include "TLogFile.h"

// The date is taken here rather than in run(), so a clock moved right after creation still counts as a new day.
TPurgeThread::TPurgeThread(TLogFile &log, const Clock &clock) : m_log(log), m_clock(clock), m_lastDate(clock.today()) {}

TPurgeThread::~TPurgeThread()
{
    stop();
}

void TPurgeThread::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopRequested = true;
        m_wake.wakeAll();
    }
    wait();
}

void TPurgeThread::run()
{
    QMutexLocker lock(&m_mutex);
    while (!m_stopRequested) {
        const QDate today = m_clock.today();
        if (m_lastDate.daysTo(today) >= 1) {
            // The purge writes to the log and touches the disk: stop() must not wait for the mutex meanwhile.
            lock.unlock();
            m_log.purge();
            lock.relock();
            m_lastDate = today;
            if (m_stopRequested)
                break;
        }
        m_wake.wait(&m_mutex, 1000);
    }
}
