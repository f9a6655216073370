#pragma once

#include "core/Currency.h"

#include <QLatin1String>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstddef>

// The draws of the demonstration data: every part of it (the committee, its names, its transactions) draws from
// the one seeded generator it is given, in the order the parts run, so that a seed always gives the same data.
class SampleDraws {
protected:
    explicit SampleDraws(QRandomGenerator &rng) : m_rng(rng) {}

    int between(int low, int high) { return low >= high ? low : int(m_rng.bounded(low, high + 1)); }
    bool chance(double probability) { return m_rng.generateDouble() < probability; }
    template <typename T, size_t N> const T &pick(const T (&list)[N]) { return list[m_rng.bounded(int(N))]; }
    QString pickText(const char *const *list, size_t count) { return QLatin1String(list[m_rng.bounded(int(count))]); }
    QString pickMemo(const char *memos)
    {
        const QStringList parts = QString::fromLatin1(memos).split(QLatin1Char('|'));
        return parts.at(m_rng.bounded(int(parts.size())));
    }
    // A value between low and high dollars, spread evenly on a log scale, in cents.
    Currency logAmount(double low, double high, bool wholeDollars)
    {
        const double value = low * std::pow(high / low, m_rng.generateDouble());
        const qint64 cents = wholeDollars ? std::max<qint64>(1, std::llround(value)) * 100 : std::llround(value * 100);
        return Currency::fromCents(std::max<qint64>(cents, 1));
    }
    static Currency dollars(qint64 amount) { return Currency::fromCents(amount * 100); }

    QRandomGenerator &m_rng;
};
