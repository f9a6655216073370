#include "SampleCommand.h"

#include "DataSession.h"

#include "sample/SampleData.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
// More than a committee ever records; a larger count would run for hours and fill the disk.
constexpr int MaxTransactions = 10'000'000;
} // namespace

int SampleCommand::run(const QStringList &arguments, CommandContext &context)
{
    QCommandLineParser parser;
    DataSession::addCommonOptions(parser);
    parser.addOption(
        {QStringLiteral("transactions"), QStringLiteral("How many transactions to add."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("seed"),
                      QStringLiteral("Seed of the generator (default 1): the same seed gives the same data."),
                      QStringLiteral("S")});
    if (!parseArguments(parser, name(), arguments, context))
        return parser.isSet(QStringLiteral("help")) ? ExitOk : ExitFailure;

    const QString filerId = parser.value(QStringLiteral("committee")).trimmed();
    if (!QRegularExpression(QStringLiteral("^\\d{3}-\\d{4}$")).match(filerId).hasMatch()) {
        context.err << "qel sample: --committee needs a filer ID of three digits, a dash and four digits\n";
        return ExitFailure;
    }
    bool ok = false;
    const int transactions = parser.value(QStringLiteral("transactions")).toInt(&ok);
    if (!ok || transactions < 0 || transactions > MaxTransactions) {
        context.err << "qel sample: --transactions N is required (a number from 0 to " << MaxTransactions << ")\n";
        return ExitFailure;
    }
    quint32 seed = 1;
    if (parser.isSet(QStringLiteral("seed"))) {
        seed = parser.value(QStringLiteral("seed")).toUInt(&ok);
        if (!ok) {
            context.err << "qel sample: --seed must be a number from 0 to 4294967295\n";
            return ExitFailure;
        }
    }

    DataSession session(context);
    if (!session.start())
        return ExitFailure;
    QElapsedTimer timer;
    timer.start();
    const SampleData::Summary summary = SampleData(session.dm()).run(filerId, transactions, seed);
    const double seconds = double(timer.elapsed()) / 1000.0;

    if (parser.isSet(QStringLiteral("json"))) {
        const QJsonObject root{{QStringLiteral("committee"), filerId},
                               {QStringLiteral("committee_created"), summary.committeeCreated},
                               {QStringLiteral("names_added"), summary.namesAdded},
                               {QStringLiteral("transactions_added"), summary.transactionsAdded},
                               {QStringLiteral("seconds"), seconds}};
        context.out << QJsonDocument(root).toJson(QJsonDocument::Compact) << '\n';
        return ExitOk;
    }
    context.out << "Committee " << filerId << (summary.committeeCreated ? " created" : " already existed") << '\n'
                << "Names added:        " << summary.namesAdded << '\n'
                << "Transactions added: " << summary.transactionsAdded << '\n'
                << "Seconds:            " << QString::number(seconds, 'f', 2) << '\n';
    return ExitOk;
}
