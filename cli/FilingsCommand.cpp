/*
 * Implements `qel filings` in one of two ways: it writes a single filed PDF back out by its
 * receipt, or it lists the current committee's filings as text lines or as one compact JSON
 * object. For the list, each filing that amends another gets the amended filing's receipt looked
 * up. Only filings that FilingHistory::standing returns get a FilingChanges comparison; the others
 * are marked as not standing. checkOptions runs first and sets m_pdfOfAnyCommittee, which both
 * selectsCommittee and the receipt check in runWithDatabase read.
 */
#include "FilingsCommand.h"

#include "PlainText.h"

#include "core/TextUtils.h"
#include "filing/FilingChanges.h"
#include "filing/FilingHistory.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {
// A filing over a custom range has no cycle period to name; any other filing reads, for example,
// "cycle 2026 period 3".
QString periodText(const FilingHistory::Filing &f)
{
    return f.custom ? QStringLiteral("custom") : QStringLiteral("cycle %1 period %2").arg(f.cycle).arg(f.periodId);
}

// Builds one filing as a JSON object. When changes is null the filing does not stand for its
// period, so only "standing": false is added and the changed_* members are left out. "amends" is
// JSON null for an original filing and otherwise the amended filing's receipt, which is empty when
// that filing could not be found.
QJsonObject filingJson(const FilingHistory::Filing &f, const QString &amendedReceipt,
                       const std::optional<FilingChanges::Changes> &changes)
{
    QJsonObject object{{QStringLiteral("receipt"), f.receipt},
                       {QStringLiteral("filer_id"), f.filerId},
                       {QStringLiteral("cycle"), f.cycle},
                       {QStringLiteral("period"), f.periodId},
                       {QStringLiteral("custom"), f.custom},
                       {QStringLiteral("report_name"), f.reportName},
                       {QStringLiteral("begin"), TextUtils::shortDate(f.begin)},
                       {QStringLiteral("end"), TextUtils::shortDate(f.end)},
                       {QStringLiteral("filed"), TextUtils::shortDate(f.filedAt.date())},
                       {QStringLiteral("filed_time"), f.filedAt.toString(QStringLiteral("HH:mm:ss"))},
                       {QStringLiteral("filed_by"), f.filedBy},
                       {QStringLiteral("amends"), f.amends ? QJsonValue(amendedReceipt) : QJsonValue()}};
    if (!changes) {
        object.insert(QStringLiteral("standing"), false);
        return object;
    }
    // Each changed summary line carries its filed and current amounts as unformatted text,
    // followed by the ids of the changed entries.
    QJsonArray lines;
    for (const FiledValues::ChangedValue &v : changes->values)
        lines.append(QJsonObject{{QStringLiteral("line"), v.key},
                                 {QStringLiteral("label"), v.label},
                                 {QStringLiteral("filed"), v.filed.plainText()},
                                 {QStringLiteral("now"), v.now.plainText()}});
    QJsonArray entries;
    for (int id : changes->entries)
        entries.append(id);
    object.insert(QStringLiteral("standing"), true);
    object.insert(QStringLiteral("changed"), changes->changed());
    object.insert(QStringLiteral("changed_lines"), lines);
    object.insert(QStringLiteral("changed_entries"), entries);
    return object;
}

// Writes the text form of filingJson: one line per filing, then an indented line for each changed
// summary line and one line listing the changed entry ids. Stored texts go through
// PlainText::escaped, so control characters cannot reach the terminal.
void printFiling(const FilingHistory::Filing &f, const QString &amendedReceipt,
                 const std::optional<FilingChanges::Changes> &changes, QTextStream &out)
{
    out << PlainText::escaped(f.receipt) << "  filed " << TextUtils::shortDate(f.filedAt.date()) << ' '
        << f.filedAt.toString(QStringLiteral("HH:mm:ss")) << " by " << PlainText::escaped(f.filedBy) << "  "
        << PlainText::escaped(f.reportName) << " (" << periodText(f) << ", " << TextUtils::shortDate(f.begin) << " - "
        << TextUtils::shortDate(f.end) << ')';
    if (f.amends)
        out << "  amends " << PlainText::escaped(amendedReceipt);
    // A filing that does not stand gets no comparison, and its line ends here.
    if (!changes) {
        out << "  (amended later)\n";
        return;
    }
    out << (changes->changed() ? "  CHANGED SINCE FILING\n" : "  unchanged\n");
    for (const FiledValues::ChangedValue &v : changes->values)
        out << "    " << v.key << ' ' << v.label << ": filed " << v.filed.format() << ", now " << v.now.format()
            << '\n';
    if (!changes->entries.isEmpty()) {
        QStringList ids;
        for (int id : changes->entries)
            ids << QString::number(id);
        out << "    entries changed: " << ids.join(QStringLiteral(", ")) << '\n';
    }
}
} // namespace

FilingsCommand::FilingsCommand() : DatabaseCommand(SharedOptions::CommitteeAndJson, 1)
{
    addOption({QStringLiteral("pdf"), QStringLiteral("Write the PDF filed with this receipt to FILE."),
               QStringLiteral("RECEIPT")});
    addPositionalArgument(QStringLiteral("file"), QStringLiteral("Where --pdf writes the filed PDF."));
}

bool FilingsCommand::checkOptions(const QCommandLineParser &parser, CommandContext &context)
{
    const bool pdf = parser.isSet(QStringLiteral("pdf"));
    // FILE is required with --pdf and refused without it, so a positional argument is never
    // silently ignored.
    if (pdf && parser.positionalArguments().size() != 1)
        return refuse(context, QStringLiteral("--pdf RECEIPT needs the FILE to write"));
    if (!pdf && !parser.positionalArguments().isEmpty())
        return refuse(context, QStringLiteral("a FILE is written only with --pdf RECEIPT"));
    // Only --pdf without --committee skips selecting a committee (see selectsCommittee). With
    // --committee given, the receipt must belong to that committee.
    m_pdfOfAnyCommittee = pdf && !parser.isSet(QStringLiteral("committee"));
    return true;
}

int FilingsCommand::runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context)
{
    FilingHistory history(dm);
    if (parser.isSet(QStringLiteral("pdf"))) {
        const QString receipt = parser.value(QStringLiteral("pdf"));
        const std::optional<FilingHistory::Filing> filing = history.byReceipt(receipt);
        // A receipt that belongs to another committee gets the same message as an unknown receipt.
        // Filer ids are trimmed on both sides before they are compared.
        if (!filing || (!m_pdfOfAnyCommittee && filing->filerId.trimmed() != dm.currentFilerId().trimmed())) {
            context.err << "qel filings: no filing has the receipt " << PlainText::escaped(receipt) << '\n';
            return ExitProblemFound;
        }
        const QString path = parser.positionalArguments().first();
        history.writePdf(filing->id, path);
        context.out << QDir::toNativeSeparators(path) << '\n';
        return ExitOk;
    }

    // The standing filings are kept as ids, so that each listed filing can be matched against them
    // by id.
    const QList<FilingHistory::Filing> filings = history.filings(dm.currentFilerId());
    QList<int> standing;
    for (const FilingHistory::Filing &f : history.standing(dm.currentFilerId()))
        standing << f.id;
    FilingChanges changes(dm);
    const bool json = parser.isSet(QStringLiteral("json"));
    QJsonArray rows;
    for (const FilingHistory::Filing &f : filings) {
        QString amended;
        // An amended filing that cannot be found leaves the receipt empty instead of failing the
        // whole listing.
        if (f.amends) {
            const std::optional<FilingHistory::Filing> earlier = history.filing(*f.amends);
            amended = earlier ? earlier->receipt : QString();
        }
        // FilingChanges::since runs only for standing filings; every other filing passes nullopt
        // on to the printers.
        const std::optional<FilingChanges::Changes> changed =
            standing.contains(f.id) ? std::optional<FilingChanges::Changes>(changes.since(f)) : std::nullopt;
        if (json)
            rows.append(filingJson(f, amended, changed));
        else
            printFiling(f, amended, changed, context.out);
    }
    // JSON is written once after the loop as {"filings": [...]}, even when the list is empty. Text
    // output prints a notice only when nothing was listed.
    if (json)
        context.out << QJsonDocument(QJsonObject{{QStringLiteral("filings"), rows}}).toJson(QJsonDocument::Compact)
                    << '\n';
    else if (filings.isEmpty())
        context.out << "No accepted filings.\n";
    return ExitOk;
}
