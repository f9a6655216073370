#include "Tdm.h"

#include "core/QelError.h"
#include "core/TOptData.h"
#include "database/Schema.h"
#include "database/SchemaRevisions.h"
#include "ledger/TransactionStore.h"
#include "names/NameStore.h"
#include "periods/Periods.h"

#include <QFileInfo>

Tdm::Tdm(Prompts &prompts, const Clock &clock, QObject *parent)
    : DataModule(prompts, clock, parent), m_periods(std::make_unique<Periods>(*this)),
      m_transactions(std::make_unique<TransactionStore>(*this)), m_names(std::make_unique<NameStore>(*this))
{
}

Tdm::Tdm(Prompts &prompts, Screens &screens, const Clock &clock, QObject *parent)
    : DataModule(prompts, screens, clock, parent), m_periods(std::make_unique<Periods>(*this)),
      m_transactions(std::make_unique<TransactionStore>(*this)), m_names(std::make_unique<NameStore>(*this))
{
}

Tdm::~Tdm() = default;

bool Tdm::start()
{
    if (!DataModule::start())
        return false;
    try {
        SchemaRevisions::run(qeldb(), databaseRevision(), [this](const QString &line) { writeLog(line); });
        SchemaRevisions::seedOfficeCodes(qeldb());
    } catch (const QelError &e) {
        // The revision run has logged and rolled back. Working on a file left at an older revision would
        // miss its periods and limits, so the program stops; the next start resumes at the failed step.
        reportException(e.text());
        return false;
    }
    return true;
}

void Tdm::makeDeliveredDatabase(const ConnectionParams &params)
{
    writeLog(QStringLiteral("There is no database at %1: making the delivered one.").arg(params.databasePath));
    try {
        Schema::createDatabase(params);
    } catch (const QelError &) {
        // Another program starting at the same moment may have put its own in place first; that one serves.
        if (!QFileInfo::exists(params.databasePath))
            throw;
        writeLog(QStringLiteral("Another program made the database first."));
        return;
    }
    writeLog(QStringLiteral("Database made at revision %1.").arg(Schema::BaseRevision));
}

TOptData::LoadContext Tdm::settingsContext()
{
    TOptData::LoadContext context;
    try {
        const Periods::CyclePeriod today = m_periods->periodOfDate(clock().today());
        context.todaysCycle = today.cycle;
        context.todaysPeriod = today.period;
        context.newestCycle = m_periods->newestCycle();
    } catch (const QelError &e) {
        reportException(e.text());
    }
    context.cycleHasPeriods = [this](int cycle) {
        try {
            return m_periods->cycleHasPeriods(cycle);
        } catch (const QelError &) {
            return false;
        }
    };
    context.newestPeriodOf = [this](int cycle) {
        try {
            return m_periods->newestPeriodOf(cycle);
        } catch (const QelError &) {
            return 0;
        }
    };
    return context;
}
