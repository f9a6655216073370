/*
 * Prints a report's schedules. With --json, ReportJson writes them. Otherwise a heading line names
 * the report, and then each schedule the report lists prints its rows in fixed columns with a
 * total. Rows are written while the ScheduleReader reads them, through one Utf8Output over
 * standard output.
 */
#include "SchedulesCommand.h"

#include "PlainText.h"

#include "core/ClientStatement.h"
#include "core/TextUtils.h"
#include "core/Utf8Output.h"
#include "reports/ReportJson.h"
#include "reports/ReportRun.h"
#include "reports/ReportText.h"

namespace {
void appendMoney(QByteArray &out, Currency amount)
{
    // Each amount fills 14 columns, right-aligned.
    QByteArray text;
    amount.appendFormat(text);
    Utf8Output::appendRightAligned(out, text, 14);
}

// One schedule as text: heading, one block per row, total; written as its rows are read, nothing when it has
// none.
void writeSchedule(ScheduleReader &reader, Utf8Output &output)
{
    const TReportSetupItem &item = reader.currentItem();
    // F3 rows show prior balance, this period, payments and balance. Other schedules show the
    // amount and, where the schedule has a total line, the balance.
    const bool f3 = item.name == TReportSetup::F3;
    QByteArray &out = output.bytes();
    Currency total;
    bool any = false;
    reader.readScheduleRows([&](const ScheduleReader::ScheduleRow &row) {
        // The heading waits for the first row, which is why an empty schedule prints nothing at
        // all.
        if (!any)
            out += "SCHEDULE " + item.name.toUtf8() + "  " + item.title.toUtf8() + '\n';
        any = true;
        total += row.amount;
        out += "  ";
        TextUtils::appendShortDate(out, row.columns.toDate(row.dateColumn));
        out += ' ';
        if (f3) {
            for (Currency amount : {row.priorBalance, row.thisPeriod, row.payments}) {
                appendMoney(out, amount);
                out += ' ';
            }
            appendMoney(out, row.balance);
        } else {
            appendMoney(out, row.amount);
            out += ' ';
            if (item.totalLine)
                appendMoney(out, row.balance);
            else
                out += QByteArray(14, ' ');
        }
        out += "  ";
        const QByteArray &lines = row.addressLines;
        const QByteArrayView lineBreak(ReportText::LineBreakUtf8);
        qsizetype from = 0;
        // Address lines are split on ReportText::LineBreakUtf8; the last piece, or the whole text
        // when there is no break, ends the loop.
        for (bool firstLine = true;; firstLine = false) {
            const qsizetype end = lines.indexOf(lineBreak, from);
            if (!firstLine)
                out += QByteArray(f3 ? 74 : 44, ' ');
            PlainText::appendEscaped(out, QByteArrayView(lines).sliced(from, (end < 0 ? lines.size() : end) - from));
            out += '\n';
            if (end < 0)
                break;
            from = end + lineBreak.size();
        }
        output.rowDone();
    });
    if (any)
        out += "  Total " + total.format().toUtf8() + "\n\n";
}
} // namespace

int SchedulesCommand::runWithReport(const QCommandLineParser &parser, ReportRun &run, CommandContext &context)
{
    return write(parser, run.report(), context);
}

int SchedulesCommand::write(const QCommandLineParser &parser, TQelReport &report, CommandContext &context)
{
    if (parser.isSet(QStringLiteral("json"))) {
        ReportJson::writeSchedules(report, context.out);
        return ExitOk;
    }
    context.out << PlainText::escaped(report.reportName()) << "  " << report.reportingPeriod() << "\n\n";
    ScheduleReader &reader = report.schedules();
    const ScheduleReader::LongRead read(reader);
    Utf8Output output(context.out);
    for (const ReportRecord &entry : report.reportSchedules()) {
        // Each listed schedule is selected by its Def number before its rows are read, all within
        // the one long read above.
        reader.selectSchedule(entry.integer(QStringLiteral("Def")));
        writeSchedule(reader, output);
    }
    return ExitOk;
}
