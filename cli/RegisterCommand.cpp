#include "RegisterCommand.h"

#include "DataSession.h"
#include "PdfOutput.h"
#include "PlainText.h"

#include "core/TextUtils.h"
#include "ledger/Accounts.h"
#include "ledger/RegisterModel.h"
#include "ledger/RegisterReader.h"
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

// Collects output text and hands it to the stream in large pieces, so that rows go out as they are read.
class Output {
public:
    explicit Output(QTextStream &stream) : m_stream(stream) { m_text.reserve(FlushSize + 4096); }
    ~Output() { m_stream << m_text; }
    QString &text() { return m_text; }
    void rowDone()
    {
        if (m_text.size() >= FlushSize) {
            m_stream << m_text;
            m_text.clear();
        }
    }

private:
    static constexpr qsizetype FlushSize = 1 << 16;
    QTextStream &m_stream;
    QString m_text;
};

// The register as QJsonDocument's compact form of {account, caption, increase_caption, decrease_caption, rows,
// ending_balance} (members in its key order) would have it, written row by row as the rows are read. The ending
// balance comes before the rows in that order, so the engine sums it first.
void writeJson(QTextStream &stream, const RegisterReader &reader, const RegisterCaptions &captions,
               const QString &nameFilter)
{
    Output output(stream);
    QString &out = output.text();
    out += QStringLiteral("{\"account\":") + QString::number(reader.accountId()) + QLatin1Char(',');
    appendJsonMember(out, "caption", reader.caption());
    out += QLatin1Char(',');
    appendJsonMember(out, "decrease_caption", captions.decrease);
    out += QLatin1Char(',');
    appendJsonMember(out, "ending_balance", reader.totals().endingBalance.plainText());
    out += QLatin1Char(',');
    appendJsonMember(out, "increase_caption", captions.increase);
    out += QStringLiteral(",\"rows\":[");
    bool first = true;
    reader.read([&](const RegisterRow &row) {
        if (!RegisterModel::nameMatches(row.name, nameFilter))
            return;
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
        output.rowDone();
    });
    out += QStringLiteral("]}\n");
}

void appendLeft(QString &out, const QString &text, qsizetype width)
{
    out += text;
    if (text.size() < width)
        out.append(QString(width - text.size(), QLatin1Char(' ')));
}

void appendRight(QString &out, const QString &text, qsizetype width)
{
    if (text.size() < width)
        out.append(QString(width - text.size(), QLatin1Char(' ')));
    out += text;
}

// The register as text, two lines per row, written as the rows are read.
void writeText(QTextStream &stream, const RegisterReader &reader, const RegisterCaptions &captions,
               const QString &nameFilter)
{
    Output output(stream);
    QString &out = output.text();
    out += reader.caption() + QLatin1Char('\n');
    appendLeft(out, QStringLiteral("Date"), 10);
    out += QLatin1String("  ");
    appendLeft(out, QStringLiteral("Name"), 30);
    out += QLatin1String("  ");
    appendRight(out, captions.increase, 14);
    out += QLatin1Char(' ');
    appendRight(out, captions.decrease, 14);
    out += QLatin1Char(' ');
    appendRight(out, QStringLiteral("Balance"), 15);
    out += QLatin1Char('\n');
    const Currency ending = reader.read([&](const RegisterRow &row) {
        if (!RegisterModel::nameMatches(row.name, nameFilter))
            return;
        out += TextUtils::shortDate(row.date);
        out += QLatin1String("  ");
        appendLeft(out, PlainText::escaped(row.name).left(30), 30);
        out += QLatin1String("  ");
        appendRight(out, row.increase ? row.increase->format() : QString(), 14);
        out += QLatin1Char(' ');
        appendRight(out, row.decrease ? row.decrease->format() : QString(), 14);
        out += QLatin1Char(' ');
        appendRight(out, row.balance.format(), 15);
        out += QLatin1Char('\n');
        appendLeft(out, PlainText::escaped(row.refNo), 10);
        out += QLatin1String("  ");
        appendLeft(out, PlainText::escaped(row.otherAccount).left(30), 30);
        out += QLatin1String("  ");
        out += PlainText::escaped(row.memo);
        out += QLatin1Char('\n');
        output.rowDone();
    });
    out += QStringLiteral("Ending Balance: ") + ending.format() + QLatin1Char('\n');
}

int noAccount(CommandContext &context, int account)
{
    context.err << "qel register: there is no account " << account << '\n';
    return ExitFailure;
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
    const QString nameFilter = parser.value(QStringLiteral("name-filter"));

    if (parser.isSet(QStringLiteral("pdf"))) {
        RegisterModel model(session.dm(), account);
        model.reload();
        if (model.caption().isEmpty())
            return noAccount(context, account);
        model.setNameFilter(nameFilter);
        TQelReport report(session.dm());
        report.setListingParameters(model.caption());
        ReportPrinter printer(report);
        printer.setRegisterRows(&model);
        return PdfOutput::save(printer, printer.namedReport(QStringLiteral("RegisterReport")),
                               parser.value(QStringLiteral("pdf")), context);
    }

    // Text and JSON go out row by row as the engine returns them: nothing grows with the register.
    const RegisterReader reader(session.dm(), account);
    if (reader.caption().isEmpty())
        return noAccount(context, account);
    const RegisterCaptions captions = registerCaptions(account);
    if (parser.isSet(QStringLiteral("json")))
        writeJson(context.out, reader, captions, nameFilter);
    else
        writeText(context.out, reader, captions, nameFilter);
    return ExitOk;
}
