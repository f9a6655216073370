#include "RegisterCommand.h"

#include "DataSession.h"
#include "PdfOutput.h"
#include "PlainText.h"

#include "core/TextUtils.h"
#include "ledger/RegisterModel.h"
#include "reports/ReportPrinter.h"
#include "reports/TQelReport.h"

namespace {
QString amountText(const std::optional<Currency> &amount)
{
    return amount ? amount->plainText() : QString();
}

QChar hexDigit(uint value)
{
    return QLatin1Char(value < 10 ? char('0' + value) : char('a' + value - 10));
}

// Appends text as a JSON string exactly as QJsonDocument writes it, so that a large register goes out without
// building a document of it first.
void appendJsonString(QString &out, QStringView text)
{
    out += QLatin1Char('"');
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        const bool pair =
            QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode());
        if (u >= 0x20 && u != u'"' && u != u'\\' && (!QChar::isSurrogate(u) || pair)) {
            i += pair ? 1 : 0;
            continue;
        }
        out += text.mid(plainFrom, i - plainFrom);
        plainFrom = i + 1;
        out += QLatin1Char('\\');
        switch (u) {
        case u'"':
            out += QLatin1Char('"');
            break;
        case u'\\':
            out += QLatin1Char('\\');
            break;
        case 0x8:
            out += QLatin1Char('b');
            break;
        case 0xc:
            out += QLatin1Char('f');
            break;
        case 0xa:
            out += QLatin1Char('n');
            break;
        case 0xd:
            out += QLatin1Char('r');
            break;
        case 0x9:
            out += QLatin1Char('t');
            break;
        default: // other control characters and unpaired surrogates
            out += QLatin1Char('u');
            for (int shift = 12; shift >= 0; shift -= 4)
                out += hexDigit((u >> shift) & 0xf);
        }
    }
    out += text.mid(plainFrom);
    out += QLatin1Char('"');
}

void appendJsonMember(QString &out, const char *key, const QString &value)
{
    out += QLatin1Char('"') + QLatin1String(key) + QStringLiteral("\":");
    appendJsonString(out, value);
}

// The register as QJsonDocument's compact form of {account, caption, increase_caption, decrease_caption, rows,
// ending_balance} (members in its key order) would have it, written as it goes.
void writeJson(QTextStream &stream, const RegisterModel &model)
{
    constexpr qsizetype FlushSize = 1 << 16;
    QString out;
    out.reserve(FlushSize + 1024);
    out += QStringLiteral("{\"account\":") + QString::number(model.accountId()) + QLatin1Char(',');
    appendJsonMember(out, "caption", model.caption());
    out += QLatin1Char(',');
    appendJsonMember(out, "decrease_caption", model.decreaseCaption());
    out += QLatin1Char(',');
    appendJsonMember(out, "ending_balance", model.endingBalance().plainText());
    out += QLatin1Char(',');
    appendJsonMember(out, "increase_caption", model.increaseCaption());
    out += QStringLiteral(",\"rows\":[");
    bool first = true;
    for (const RegisterModel::Row &row : model.rows()) {
        out += first ? QStringLiteral("{") : QStringLiteral(",{");
        first = false;
        appendJsonMember(out, "account", row.otherAccount);
        out += QLatin1Char(',');
        appendJsonMember(out, "balance", row.balance.plainText());
        out += QLatin1Char(',');
        appendJsonMember(out, "date", TextUtils::shortDate(row.date));
        out += QLatin1Char(',');
        appendJsonMember(out, "decrease", amountText(row.decrease));
        out += QLatin1Char(',');
        appendJsonMember(out, "increase", amountText(row.increase));
        out += QLatin1Char(',');
        appendJsonMember(out, "memo", row.memo);
        out += QLatin1Char(',');
        appendJsonMember(out, "name", row.name);
        out += QLatin1Char(',');
        appendJsonMember(out, "refno", row.refNo);
        out += QStringLiteral(",\"transid\":") + QString::number(row.transId) + QLatin1Char('}');
        if (out.size() >= FlushSize) {
            stream << out;
            out.clear();
        }
    }
    out += QStringLiteral("]}\n");
    stream << out;
}
} // namespace

bool RegisterCommand::needsGuiApplication(const QStringList &arguments) const
{
    return PdfOutput::requested(arguments);
}

int RegisterCommand::run(const QStringList &arguments, CommandContext &context)
{
    QCommandLineParser parser;
    DataSession::addCommonOptions(parser);
    parser.addOption({QStringLiteral("account"), QStringLiteral("Account number."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("name-filter"),
                      QStringLiteral("Only rows whose name is TEXT (a trailing * matches any continuation)."),
                      QStringLiteral("TEXT")});
    parser.addOption(PdfOutput::option());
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

    if (parser.isSet(QStringLiteral("pdf"))) {
        TQelReport report(session.dm());
        report.setListingParameters(model.caption());
        ReportPrinter printer(report);
        printer.setRegisterRows(&model);
        return PdfOutput::save(printer, printer.namedReport(QStringLiteral("RegisterReport")),
                               parser.value(QStringLiteral("pdf")), context);
    }

    if (parser.isSet(QStringLiteral("json"))) {
        writeJson(context.out, model);
        return ExitOk;
    }

    context.out << model.caption() << '\n';
    const QString header =
        QStringLiteral("%1  %2  %3 %4 %5")
            .arg(QStringLiteral("Date").leftJustified(10), QStringLiteral("Name").leftJustified(30),
                 model.increaseCaption().rightJustified(14), model.decreaseCaption().rightJustified(14),
                 QStringLiteral("Balance").rightJustified(15));
    context.out << header << '\n';
    for (const RegisterModel::Row &row : model.rows()) {
        context.out << QStringLiteral("%1  %2  %3 %4 %5")
                           .arg(TextUtils::shortDate(row.date), PlainText::escaped(row.name).left(30).leftJustified(30),
                                (row.increase ? row.increase->format() : QString()).rightJustified(14),
                                (row.decrease ? row.decrease->format() : QString()).rightJustified(14),
                                row.balance.format().rightJustified(15))
                    << '\n'
                    << QStringLiteral("%1  %2  %3")
                           .arg(PlainText::escaped(row.refNo).leftJustified(10),
                                PlainText::escaped(row.otherAccount).left(30).leftJustified(30),
                                PlainText::escaped(row.memo))
                    << '\n';
    }
    context.out << "Ending Balance: " << model.endingBalance().format() << '\n';
    return ExitOk;
}
