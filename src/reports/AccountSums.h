#pragma once

#include "core/Currency.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

#include <array>

class ClientTransaction;

// A committee's sums by account pair over the date ranges of a report, read in one grouped query: every
// account sum of the summary pages comes from here instead of a query of its own.
class AccountSums {
public:
    enum Range {
        ThisPeriod,        // period begin through period end
        ToDate,            // cycle start through period end
        BeforeCycle,       // 1 January 1900 through the day before the cycle start
        CycleBeforePeriod, // cycle start through the day before the period begin
        RangeCount
    };

    // Report dates: inclusive calendar dates. Reads in the transaction given (a report run's snapshot), or in a
    // read-only one of its own on the connection. Throws QelError.
    void read(ClientTransaction &transaction, const QString &filerId, const QDate &cycleStart, const QDate &periodBegin,
              const QDate &periodEnd);
    void read(const QSqlDatabase &db, const QString &filerId, const QDate &cycleStart, const QDate &periodBegin,
              const QDate &periodEnd);
    // The sum of the rows from source to destination (0 = any account) dated in the range; 0 when none.
    Currency sum(int source, int destination, Range range) const;

private:
    QHash<QPair<int, int>, std::array<Currency, RangeCount>> m_sums;
};
