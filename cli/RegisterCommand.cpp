/*
 * Implements `qel register` for one account. With --pdf it loads a RegisterModel and prints pages
 * through ReportPrinter. Otherwise a RegisterReader streams the rows to writeJson or writeText,
 * which apply the name filter row by row and write UTF-8 as they go. checkOptions must run first,
 * because it sets m_account.
 */
#include "RegisterCommand.h"

#include "PdfOutput.h"
#include "PlainText.h"

#include "core/SpillBuffer.h"
#include "core/TextUtils.h"
#include "core/Utf8Output.h"
#include "ledger/Accounts.h"
#include "ledger/RegisterModel.h"
#include "ledger/RegisterReader.h"
#include "reports/ReportPrinter.h"
#include "reports/TQelReport.h"

namespace {
// The register as QJsonDocument's compact form of {account, caption, increase_caption, decrease_caption, rows,
// ending_balance} (members in its key order) would have it, written as the rows are read. The ending balance comes
// before the rows in that order: the rows wait in a buffer (beyond 1 MB in a temporary file) until the last one
// has given it.
void writeJson(QTextStream &stream, const RegisterReader &reader, const RegisterCaptions &captions,
               const QString &nameFilter)
{
    SpillBuffer rows(qsizetype(1) << 20);
    // first makes sure commas go only between row objects and never before the first one.
    bool first = true;
    const Currency ending = reader.readUtf8([&](const RegisterRowUtf8 &row) {
        // Rows the filter rejects are left out of the output only. The ending balance is still
        // whatever readUtf8 returns, which the filter does not affect.
        if (!nameFilter.isEmpty() && !RegisterModel::nameMatches(QString::fromUtf8(row.name), nameFilter))
            return;
        QByteArray &out = rows.bytes();
        out += first ? "{" : ",{";
        first = false;
        // Row members go in sorted key order to match QJsonDocument: account, balance, date,
        // decrease, increase, memo, name, refno, transid.
        Utf8Output::appendJsonMember(out, "account", row.otherAccount);
        out += ',';
        Utf8Output::appendJsonAmount(out, "balance", &row.balance);
        out += ",\"date\":\"";
        TextUtils::appendShortDate(out, row.date);
        out += "\",";
        // Exactly one of increase and decrease carries the amount, chosen by row.decreases; the
        // other receives a null pointer.
        Utf8Output::appendJsonAmount(out, "decrease", row.decreases ? &row.amount : nullptr);
        out += ',';
        Utf8Output::appendJsonAmount(out, "increase", row.decreases ? nullptr : &row.amount);
        out += ',';
        Utf8Output::appendJsonMember(out, "memo", row.memo);
        out += ',';
        Utf8Output::appendJsonMember(out, "name", row.name);
        out += ',';
        Utf8Output::appendJsonMember(out, "refno", row.refNo);
        out += ",\"transid\":";
        out += QByteArray::number(row.transId);
        out += '}';
        rows.rowDone();
    });
    Utf8Output output(stream);
    QByteArray &out = output.bytes();
    out += "{\"account\":" + QByteArray::number(reader.accountId()) + ',';
    Utf8Output::appendJsonMember(out, "caption", reader.caption().toUtf8());
    out += ',';
    Utf8Output::appendJsonMember(out, "decrease_caption", captions.decrease.toUtf8());
    out += ',';
    Utf8Output::appendJsonAmount(out, "ending_balance", &ending);
    out += ',';
    Utf8Output::appendJsonMember(out, "increase_caption", captions.increase.toUtf8());
    out += ",\"rows\":[";
    // Only now, with the ending balance already written, are the buffered rows copied out.
    rows.writeTo(output);
    out += "]}\n";
}

// Pads text with spaces up to width but never cuts it: "Date" at width 10 gets six spaces, and a
// 12-character text gets none.
void appendLeft(QString &out, const QString &text, qsizetype width)
{
    out += text;
    if (text.size() < width)
        out.append(QString(width - text.size(), QLatin1Char(' ')));
}

// The right-aligned counterpart of appendLeft: the spaces go before the text.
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
    Utf8Output output(stream);
    QByteArray &out = output.bytes();
    // The header's Name and amount widths (30, 14, 14, 15) are the ones each row uses below. It is
    // built as a QString and converted to UTF-8 once.
    QString head = reader.caption() + QLatin1Char('\n');
    appendLeft(head, QStringLiteral("Date"), 10);
    head += QLatin1String("  ");
    appendLeft(head, QStringLiteral("Name"), 30);
    head += QLatin1String("  ");
    appendRight(head, captions.increase, 14);
    head += QLatin1Char(' ');
    appendRight(head, captions.decrease, 14);
    head += QLatin1Char(' ');
    appendRight(head, QStringLiteral("Balance"), 15);
    head += QLatin1Char('\n');
    out += head.toUtf8();
    QByteArray field;
    // Both helpers reuse one buffer and return it, so each result must be used up before the next
    // call, which every append call below does.
    const auto appendEscaped = [&field](QByteArrayView text) -> const QByteArray & {
        field.clear();
        PlainText::appendEscaped(field, text);
        return field;
    };
    const auto appendAmount = [&field](const Currency *amount) -> const QByteArray & {
        field.clear();
        if (amount)
            amount->appendFormat(field);
        return field;
    };
    // Uses the same filter as writeJson. Each row takes two lines: first the date, name, increase,
    // decrease and balance, then the reference number, other account and memo.
    const Currency ending = reader.readUtf8([&](const RegisterRowUtf8 &row) {
        if (!nameFilter.isEmpty() && !RegisterModel::nameMatches(QString::fromUtf8(row.name), nameFilter))
            return;
        TextUtils::appendShortDate(out, row.date);
        out += "  ";
        Utf8Output::appendPadded(out, appendEscaped(row.name), 30, true);
        out += "  ";
        // The increase column holds the amount unless the row decreases; the other column gets an
        // empty field padded to its width.
        Utf8Output::appendRightAligned(out, appendAmount(row.decreases ? nullptr : &row.amount), 14);
        out += ' ';
        Utf8Output::appendRightAligned(out, appendAmount(row.decreases ? &row.amount : nullptr), 14);
        out += ' ';
        Utf8Output::appendRightAligned(out, appendAmount(&row.balance), 15);
        out += '\n';
        Utf8Output::appendPadded(out, appendEscaped(row.refNo), 10);
        out += "  ";
        Utf8Output::appendPadded(out, appendEscaped(row.otherAccount), 30, true);
        out += "  ";
        // The memo ends the line, so it is escaped straight into out without padding.
        PlainText::appendEscaped(out, row.memo);
        out += '\n';
        output.rowDone();
    });
    out += "Ending Balance: ";
    ending.appendFormat(out);
    out += '\n';
}

// Reports an unknown account and returns ExitFailure; both the PDF path and the streamed paths use
// it.
int noAccount(CommandContext &context, int account)
{
    context.err << "qel register: there is no account " << account << '\n';
    return ExitFailure;
}
} // namespace

// Only the PDF path draws pages, so only --pdf needs a GUI application.
bool RegisterCommand::needsGuiApplication(const QStringList &arguments) const
{
    return PdfOutput::requested(arguments);
}

RegisterCommand::RegisterCommand() : DatabaseCommand(SharedOptions::CommitteeAndJson)
{
    addOption({QStringLiteral("account"), QStringLiteral("Account number."), QStringLiteral("N")});
    addOption({QStringLiteral("name-filter"),
               QStringLiteral("Only rows whose name is TEXT (a trailing * matches any continuation)."),
               QStringLiteral("TEXT")});
    addOption(PdfOutput::option());
}

bool RegisterCommand::checkOptions(const QCommandLineParser &parser, CommandContext &context)
{
    bool ok = false;
    // A missing --account gives an empty value, which fails toInt and is refused like any
    // non-number. A zero or negative number passes here and is later caught by the empty-caption
    // check.
    m_account = parser.value(QStringLiteral("account")).toInt(&ok);
    return ok || refuse(context, QStringLiteral("--account N is required"));
}

int RegisterCommand::runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context)
{
    const QString nameFilter = parser.value(QStringLiteral("name-filter"));

    if (parser.isSet(QStringLiteral("pdf"))) {
        RegisterModel model(dm, m_account);
        // An empty caption after reload is taken to mean there is no such account; the name filter
        // is set only after that check.
        model.reload();
        if (model.caption().isEmpty())
            return noAccount(context, m_account);
        model.setNameFilter(nameFilter);
        TQelReport report(dm);
        report.setListingParameters(model.caption());
        ReportPrinter printer(report);
        printer.setRegisterRows(&model);
        return PdfOutput::save(printer, printer.namedReport(QStringLiteral("RegisterReport")),
                               parser.value(QStringLiteral("pdf")), context);
    }

    // Text and JSON go out row by row as the engine returns them: nothing grows with the register.
    const RegisterReader reader(dm, m_account);
    if (reader.caption().isEmpty())
        return noAccount(context, m_account);
    // The captions for the increase and decrease columns depend on the account number alone.
    const RegisterCaptions captions = registerCaptions(m_account);
    if (parser.isSet(QStringLiteral("json")))
        writeJson(context.out, reader, captions, nameFilter);
    else
        writeText(context.out, reader, captions, nameFilter);
    return ExitOk;
}
