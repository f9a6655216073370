#pragma once

#include "core/Clock.h"

#include <QMutex>

// A clock that tests set and move by hand (thread-safe: the log's purge thread reads it).
class FakeClock : public Clock {
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2017, 3, 15), QTime(14, 30))) : m_now(start) {}
    QDateTime now() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_now;
    }
    void set(const QDateTime &when)
    {
        QMutexLocker lock(&m_mutex);
        m_now = when;
    }
    void advanceDays(int days)
    {
        QMutexLocker lock(&m_mutex);
        m_now = m_now.addDays(days);
    }

private:
    mutable QMutex m_mutex;
    QDateTime m_now;
};
