/*
 * Runs one sample-data pass. It checks the arguments and works out a per-donor cap from the
 * contribution limits. Then, inside one bulk transaction, it creates or loads the committee, tops
 * up its names and writes the transactions, with every draw taken from one generator seeded by the
 * caller. The names object is destroyed before the shutdown checkpoint and the commit.
 */
#include "SampleData.h"
#include "SampleNames.h"
#include "SampleTransactions.h"

#include "core/ClientTransaction.h"
#include "core/Database.h"
#include "core/QelError.h"
#include "core/ShutdownSignals.h"
#include "core/TOptData.h"
#include "ledger/TransactionStore.h"
#include "periods/Limits.h"
#include "program/Tdm.h"

#include <QRandomGenerator>
#include <QRegularExpression>

Currency SampleData::donorLimit()
{
    // The smallest legislative limit of the sample's cycles for individuals and PACs, less a tenth: the limit scan
    // counts a donor's gifts over the committee's cycle window, which is not quite the period's cycle the sample
    // counts them by.
    Limits limits(m_dm);
    Currency smallest;
    // Covers the cycles 2018, 2020, 2022 and 2024; zero limits are skipped.
    for (int cycle = 2018; cycle <= 2024; cycle += 2) {
        for (const Limits::ContributorClass cls :
             {Limits::ContributorClass::Individual, Limits::ContributorClass::Pac}) {
            const Currency limit =
                limits.limit(cycle, Limits::contributionType(cls), Limits::OfficeCategory::Legislative, false);
            if (!limit.isZero() && (smallest.isZero() || limit < smallest))
                smallest = limit;
        }
    }
    // Units become cents, then nine tenths are taken with integer division, which truncates.
    // Example: a smallest limit of 100000 cents gives a cap of 90000 cents. When every limit is
    // zero, the cap is zero.
    return Currency::fromCents(smallest.units() / Currency::UnitsPerCent * 9 / 10);
}

SampleData::Summary SampleData::run(const QString &filerId, int transactions, quint32 seed)
{
    static const QRegularExpression FilerIdPattern(QStringLiteral("^\\d{3}-\\d{4}$"));
    const QString id = filerId.trimmed();
    // The trimmed ID must be exactly three digits, a dash and four digits; the message shows the
    // trimmed value.
    if (!FilerIdPattern.match(id).hasMatch())
        throw QelError(QStringLiteral("The filer ID must be three digits, a dash and four digits: %1").arg(id));
    if (transactions < 0)
        throw QelError(QStringLiteral("The number of transactions cannot be negative."));
    m_dm.writeLog(QStringLiteral("Sample data for %1: %2 transactions, seed %3.").arg(id).arg(transactions).arg(seed));

    const QDateTime now = m_dm.clock().now();
    const Currency limit = donorLimit();
    QRandomGenerator rng(seed);
    Summary summary;
    m_dm.options().setCurrentFilerId(id);
    {
        TransactionStore::BulkScope bulk(m_dm.transactions());
        {
            // The names' statement goes before the transaction ends.
            SampleNames names(m_dm, bulk.transaction(), id, rng, now);
            summary.committeeCreated = names.loadOrCreateCommittee();
            summary.namesAdded = names.topUp(transactions);
            SampleTransactions(m_dm, bulk.transaction(), names, rng, limit).write(transactions);
        }
        ShutdownSignals::checkpoint();
        // If the names, the transactions or the checkpoint throw, the scope ends without commit()
        // and nothing written is kept.
        bulk.commit();
    }
    // This is the requested count, not a count of the rows written.
    summary.transactionsAdded = transactions;
    // The index statistics are refreshed after the commit, outside the bulk scope.
    Database::refreshIndexStatistics(m_dm.qeldb());
    return summary;
}
