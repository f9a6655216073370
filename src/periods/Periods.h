#pragma once

#include <QDate>

class Tdm;

// Reporting periods and cycles of the PERIODS table.
class Periods {
public:
    struct CyclePeriod {
        int cycle = 0;
        int period = 0;
    };

    explicit Periods(Tdm &dm) : m_dm(dm) {}

    // The period that holds a date: among overlapping periods the one that began first, then the lower
    // cycle, then the lower period number; (0, 0) when none does.
    CyclePeriod periodOfDate(const QDate &date) const;
    // Whether PERIODS has any row for the cycle.
    bool cycleHasPeriods(int cycle) const;

private:
    Tdm &m_dm;
};
