/*
 * Prints a report's summary pages from the report's summaryData record, as compact JSON through
 * ReportJson or as text. The text has the report name and periods, then the seven summary lines
 * and the receipt and disbursement lines of page two. Each line has its This Period and To Date
 * amounts in 16-column fields.
 */
#include "SummaryCommand.h"

#include "PlainText.h"

#include "reports/ReportJson.h"
#include "reports/ReportRun.h"

#include <QJsonDocument>

namespace {
QString amount(const QVariant &value)
{
    return value.value<Currency>().format().rightJustified(16);
}
} // namespace

int SummaryCommand::runWithReport(const QCommandLineParser &parser, ReportRun &run, CommandContext &context)
{
    // Checked before summaryData is read.
    if (run.isIndependentExpenditure()) {
        context.err << "qel summary: an independent expenditure committee's report has no summary pages\n";
        return ExitFailure;
    }
    const ReportRecord &data = run.report().summaryData();

    if (parser.isSet(QStringLiteral("json"))) {
        context.out << QJsonDocument(ReportJson::summary(data)).toJson(QJsonDocument::Compact) << '\n';
        return ExitOk;
    }

    QTextStream &out = context.out;
    out << PlainText::escaped(data.text(QStringLiteral("ReportName"))) << '\n'
        << "Reporting Period: " << data.text(QStringLiteral("ReportingPeriod")) << '\n'
        << "Filing Period:    " << PlainText::escaped(data.text(QStringLiteral("FilingPeriod"))) << "\n\n";
    const auto heads = [](const char *title) {
        // Each heading is 106 columns: the title padded to 74, then two 16-column labels over the
        // amount columns.
        return QStringLiteral("%1%2%3\n")
            .arg(QString::fromLatin1(title).leftJustified(74), QStringLiteral("This Period").rightJustified(16),
                 QStringLiteral("To Date").rightJustified(16));
    };
    static const char *const pageOne[] = {"5a. Surplus from previous Campaign",
                                          "5b. Equity at Beginning of this Reporting Period",
                                          "5c. Total Receipts",
                                          "5d. Subtotal",
                                          "6a. Total Debts and Obligations from Previous Committee",
                                          "6b. Total Disbursements",
                                          "7. Equity at Close of Report Period"};
    out << heads("SUMMARY");
    for (int line = 1; line <= 7; ++line) {
        out << QString::fromLatin1(pageOne[line - 1]).leftJustified(74)
            << amount(data.value(QStringLiteral("SummaryData%1A").arg(line)))
            << amount(data.value(QStringLiteral("SummaryData%1B").arg(line))) << '\n';
    }
    const auto lines = [&](const char *title, QChar letter, int count) {
        out << '\n' << heads(title);
        for (int line = 1; line <= count; ++line) {
            // Keys come from the letter and line number: R with 4 gives SummaryP2_R4, whose T, A
            // and B fields are the label, this period and to date.
            const QString stem = QStringLiteral("SummaryP2_%1%2").arg(letter).arg(line);
            out << data.text(stem + QLatin1Char('T')).leftJustified(74) << amount(data.value(stem + QLatin1Char('A')))
                << amount(data.value(stem + QLatin1Char('B'))) << '\n';
        }
    };
    // Page two has eleven receipt lines and fourteen disbursement lines.
    lines("RECEIPTS", QLatin1Char('R'), 11);
    lines("DISBURSEMENTS", QLatin1Char('D'), 14);
    return ExitOk;
}
