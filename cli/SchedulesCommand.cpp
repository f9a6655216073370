#include "SchedulesCommand.h"

#include "DataSession.h"
#include "PlainText.h"
#include "SummaryCommand.h"

#include "core/TextUtils.h"
#include "reports/ReportJson.h"
#include "reports/ReportText.h"
#include "reports/TQelReport.h"

namespace {
QString money(const ReportRecord &row, const char *field)
{
    const QVariant value = row.value(QLatin1String(field));
    return (value.isNull() ? QString() : value.value<Currency>().format()).rightJustified(14);
}

// One schedule as text: heading, one block per row, total; written as its rows are read, nothing when it has
// none.
void writeSchedule(TQelReport &report, QTextStream &out)
{
    const TReportSetupItem &item = report.currentItem();
    const bool f3 = item.name == TReportSetup::F3;
    Currency total;
    bool any = false;
    report.readRows([&](const ReportRecord &row) {
        if (!any)
            out << "SCHEDULE " << item.name << "  " << item.title << '\n';
        any = true;
        total += row.value(QStringLiteral("AMOUNT")).value<Currency>();
        QStringList lines = row.text(QStringLiteral("AddressML")).split(ReportText::LineBreak);
        for (QString &line : lines)
            line = PlainText::escaped(line);
        if (f3) {
            out << QStringLiteral("  %1 %2 %3 %4 %5  %6\n")
                       .arg(TextUtils::shortDate(row.value(QStringLiteral("TRANSDATE")).toDate()),
                            money(row, "PriorBalance"), money(row, "ThisPeriod"), money(row, "Payments"),
                            money(row, "Balance"), lines.value(0));
        } else {
            out << QStringLiteral("  %1 %2 %3  %4\n")
                       .arg(TextUtils::shortDate(row.value(QStringLiteral("TRANSDATE")).toDate()), money(row, "AMOUNT"),
                            money(row, "BALANCE"), lines.value(0));
        }
        for (qsizetype i = 1; i < lines.size(); ++i)
            out << QString(f3 ? 74 : 44, QLatin1Char(' ')) << lines.at(i) << '\n';
    });
    if (any)
        out << "  Total " << total.format() << "\n\n";
}
} // namespace

int SchedulesCommand::run(const QStringList &arguments, CommandContext &context)
{
    return ReportOptions::run(
        name(), arguments, context,
        [&context](const QCommandLineParser &parser, TQelReport &report) { return write(parser, report, context); });
}

int SchedulesCommand::write(const QCommandLineParser &parser, TQelReport &report, CommandContext &context)
{
    if (parser.isSet(QStringLiteral("json"))) {
        ReportJson::writeSchedules(report, context.out);
        return ExitOk;
    }
    context.out << PlainText::escaped(report.reportName()) << "  " << report.reportingPeriod() << "\n\n";
    QList<int> defs;
    if (report.isIndependentExpenditure()) {
        defs.append(int(report.setup().indexOf(QStringLiteral("D-1"))));
    } else {
        report.fillScheduleList();
        for (const ReportRecord &entry : report.scheduleList())
            defs.append(entry.integer(QStringLiteral("Def")));
    }
    const TQelReport::LongRead read(report);
    for (int def : defs) {
        report.selectSchedule(def);
        writeSchedule(report, context.out);
    }
    return ExitOk;
}
