#include "RegisterCommand.h"

#include "DataSession.h"

#include "core/TextUtils.h"
#include "ledger/RegisterModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString amountText(const std::optional<Currency> &amount)
{
    return amount ? amount->plainText() : QString();
}
} // namespace

int RegisterCommand::run(const QStringList &arguments, CommandContext &context)
{
    QCommandLineParser parser;
    DataSession::addCommonOptions(parser);
    parser.addOption({QStringLiteral("account"), QStringLiteral("Account number."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("name-filter"),
                      QStringLiteral("Only rows whose name is TEXT (a trailing * matches any continuation)."),
                      QStringLiteral("TEXT")});
    if (!parseArguments(parser, name(), arguments, context))
        return parser.isSet(QStringLiteral("help")) ? ExitOk : ExitFailure;
    bool ok = false;
    const int account = parser.value(QStringLiteral("account")).toInt(&ok);
    if (!ok) {
        context.err << "qel register: --account N is required\n";
        return ExitFailure;
    }

    DataSession session(context);
    if (!session.start())
        return ExitFailure;
    session.selectCommittee(parser.value(QStringLiteral("committee")));
    RegisterModel model(session.dm(), account);
    model.reload();
    if (model.caption().isEmpty()) {
        context.err << "qel register: there is no account " << account << '\n';
        return ExitFailure;
    }
    model.setNameFilter(parser.value(QStringLiteral("name-filter")));

    if (parser.isSet(QStringLiteral("json"))) {
        QJsonArray rows;
        for (const RegisterModel::Row &row : model.rows()) {
            rows.append(QJsonObject{{QStringLiteral("transid"), row.transId},
                                    {QStringLiteral("date"), TextUtils::shortDate(row.date)},
                                    {QStringLiteral("name"), row.name},
                                    {QStringLiteral("refno"), row.refNo},
                                    {QStringLiteral("account"), row.otherAccount},
                                    {QStringLiteral("memo"), row.memo},
                                    {QStringLiteral("increase"), amountText(row.increase)},
                                    {QStringLiteral("decrease"), amountText(row.decrease)},
                                    {QStringLiteral("balance"), row.balance.plainText()}});
        }
        const QJsonObject root{{QStringLiteral("account"), account},
                               {QStringLiteral("caption"), model.caption()},
                               {QStringLiteral("increase_caption"), model.increaseCaption()},
                               {QStringLiteral("decrease_caption"), model.decreaseCaption()},
                               {QStringLiteral("rows"), rows},
                               {QStringLiteral("ending_balance"), model.endingBalance().plainText()}};
        context.out << QJsonDocument(root).toJson(QJsonDocument::Compact) << '\n';
        return ExitOk;
    }

    context.out << model.caption() << '\n';
    const QString header = QStringLiteral("%1  %2  %3 %4 %5")
                               .arg(QStringLiteral("Date").leftJustified(10), QStringLiteral("Name").leftJustified(30),
                                    model.increaseCaption().rightJustified(14), model.decreaseCaption().rightJustified(14),
                                    QStringLiteral("Balance").rightJustified(15));
    context.out << header << '\n';
    for (const RegisterModel::Row &row : model.rows()) {
        context.out << QStringLiteral("%1  %2  %3 %4 %5")
                           .arg(TextUtils::shortDate(row.date), row.name.left(30).leftJustified(30),
                                (row.increase ? row.increase->format() : QString()).rightJustified(14),
                                (row.decrease ? row.decrease->format() : QString()).rightJustified(14),
                                row.balance.format().rightJustified(15))
                    << '\n'
                    << QStringLiteral("%1  %2  %3").arg(row.refNo.leftJustified(10), row.otherAccount.left(30).leftJustified(30), row.memo)
                    << '\n';
    }
    context.out << "Ending Balance: " << model.endingBalance().format() << '\n';
    return ExitOk;
}
