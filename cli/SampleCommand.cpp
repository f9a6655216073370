/*
 * Fills a committee with generated data. checkOptions validates the filer ID, the transaction
 * count and the seed into members. runWithDatabase hands them to SampleData, times the run and
 * prints what was added as text or compact JSON.
 */
#include "SampleCommand.h"

#include "sample/SampleData.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
// More than a committee ever records; a larger count would run for hours and fill the disk.
constexpr int MaxTransactions = 10'000'000;
} // namespace

// SharedOptions::CommitteeAndJson supplies --committee and --json, which checkOptions and
// runWithDatabase read.
SampleCommand::SampleCommand() : DatabaseCommand(SharedOptions::CommitteeAndJson)
{
    addOption({QStringLiteral("transactions"), QStringLiteral("How many transactions to add."), QStringLiteral("N")});
    addOption({QStringLiteral("seed"),
               QStringLiteral("Seed of the generator (default 1): the same seed gives the same data."),
               QStringLiteral("S")});
}

bool SampleCommand::checkOptions(const QCommandLineParser &parser, CommandContext &context)
{
    m_filerId = parser.value(QStringLiteral("committee")).trimmed();
    // After trimming, the ID must be exactly three digits, a dash and four digits, such as
    // "012-3456"; anything else is refused before the database opens.
    if (!QRegularExpression(QStringLiteral("^\\d{3}-\\d{4}$")).match(m_filerId).hasMatch())
        return refuse(context, QStringLiteral("--committee needs a filer ID of three digits, a dash and four digits"));
    bool ok = false;
    m_transactions = parser.value(QStringLiteral("transactions")).toInt(&ok);
    // An unset --transactions gives an empty value, which toInt rejects, so the option is
    // required; 0 is accepted.
    if (!ok || m_transactions < 0 || m_transactions > MaxTransactions)
        return refuse(context,
                      QStringLiteral("--transactions N is required (a number from 0 to %1)").arg(MaxTransactions));
    // Reset to the default on each check, so a seed from an earlier check does not carry over.
    m_seed = 1;
    if (parser.isSet(QStringLiteral("seed"))) {
        // toUInt accepts the whole quint32 range; a negative or larger value fails.
        m_seed = parser.value(QStringLiteral("seed")).toUInt(&ok);
        if (!ok)
            return refuse(context, QStringLiteral("--seed must be a number from 0 to 4294967295"));
    }
    return true;
}

int SampleCommand::runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context)
{
    QElapsedTimer timer;
    // Only SampleData's run is timed, not option checking or output.
    timer.start();
    const SampleData::Summary summary = SampleData(dm).run(m_filerId, m_transactions, m_seed);
    // Milliseconds to seconds: 2500 ms gives 2.5, printed as "2.50" in the text form.
    const double seconds = double(timer.elapsed()) / 1000.0;

    if (parser.isSet(QStringLiteral("json"))) {
        const QJsonObject root{{QStringLiteral("committee"), m_filerId},
                               {QStringLiteral("committee_created"), summary.committeeCreated},
                               {QStringLiteral("names_added"), summary.namesAdded},
                               {QStringLiteral("transactions_added"), summary.transactionsAdded},
                               {QStringLiteral("seconds"), seconds}};
        context.out << QJsonDocument(root).toJson(QJsonDocument::Compact) << '\n';
        return ExitOk;
    }
    context.out << "Committee " << m_filerId << (summary.committeeCreated ? " created" : " already existed") << '\n'
                << "Names added:        " << summary.namesAdded << '\n'
                << "Transactions added: " << summary.transactionsAdded << '\n'
                << "Seconds:            " << QString::number(seconds, 'f', 2) << '\n';
    return ExitOk;
}
