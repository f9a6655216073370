/*
 * Sets up shared state for entry tests. On construction it makes one committee current for cycle
 * 2018, period 9, with both the period check and the over-limit warning switched on. It then
 * inserts the names, reads the period's begin date and clears any prompts recorded so far. The
 * helpers query TRANSACT only for that committee's FILERID, so tests can count its rows, reload a
 * stored record or find its highest TRANSID.
 */
#pragma once

#include "DataModuleFixture.h"
#include "Fixtures.h"

#include "core/Sql.h"
#include "core/TOptData.h"
#include "ledger/TransactionRecord.h"
#include "ledger/TransactionStore.h"
#include "program/Tdm.h"

#include <QSqlQuery>
#include <QTest>
#include <memory>

// A started data module on a fresh database: candidate committee 123-4567 current in cycle 2018, period 9, with
// one name of each name type 1 to 11 (NAMEID = type) and a second candidate.
struct EntryFixture : DataModuleFixture {
    static constexpr const char *FilerId = "123-4567";
    static constexpr int Individual = 1;
    static constexpr int Pac = 2;
    static constexpr int Vendor = 4;
    static constexpr int Candidate = 7;
    QDate periodStart; // the first day of the current period

    EntryFixture()
    {
        Fixtures::insertCommittee(dm->qeldb(), QLatin1String(FilerId));
        dm->options().setCurrentFilerId(QLatin1String(FilerId));
        dm->options().setCurrentCycle(2018);
        dm->options().setCurrentPeriod(9);
        dm->options().setDisablePeriodCheck(false);
        dm->options().setDisableOverlimitWarning(false);
        const QStringList names = {"O'NEIL, PAT",     "FRIENDS PAC", "FIRST BANK",    "ACME PRINTING",
                                   "CANDIDATE, SELF", "OTHER NAME",  "ROE, RITA",     "STATE PARTY",
                                   "DOE PARTNERS",    "WIDGET CORP", "LOCAL 99 UNION"};
        // The name index and the type run together from 1 to 11, so NAMEID 3 is "FIRST BANK" of
        // type 3. Tests rely on NAMEID equalling type.
        for (int type = 1; type <= names.size(); ++type)
            Fixtures::insertName(dm->qeldb(), QLatin1String(FilerId), type, type, names.at(type - 1));
        // NAMEID 20 lies outside 1 to 11, so it cannot clash with the loop's ids.
        Fixtures::insertName(dm->qeldb(), QLatin1String(FilerId), 20, Candidate, QStringLiteral("ZED, ZOE"));
        periodStart = Sql::scalar(dm->qeldb(), QStringLiteral("select BEGINDATE from PERIODS where CYCLE = 2018 "
                                                              "and PERIODID = 9"))
                          .toDate();
        // Every test dates its entries from periodStart, so setup stops here rather than run tests
        // against an invalid date.
        if (!periodStart.isValid())
            qFatal("no period 9 in cycle 2018");
        // Only prompts raised by a test's own actions are left for it to compare.
        prompts.clear();
    }

    int count(const QString &where)
    {
        // The where text is joined after "and" as written. Passing "1 = 1" counts every row of the
        // committee.
        return Sql::scalar(dm->qeldb(), QStringLiteral("select count(*) from TRANSACT where FILERID = '%1' and %2")
                                            .arg(QLatin1String(FilerId), where))
            .toInt();
    }

    TransactionRecord stored(int transId)
    {
        // The result of load is dereferenced directly, so transId must name a stored row of this
        // committee.
        return *TransactionRecord::load(dm->qeldb(), QLatin1String(FilerId), transId);
    }

    int lastTransId()
    {
        // Tests treat the highest TRANSID as the row a save just wrote.
        return Sql::scalar(
                   dm->qeldb(),
                   QStringLiteral("select max(TRANSID) from TRANSACT where FILERID = '%1'").arg(QLatin1String(FilerId)))
            .toInt();
    }
};
