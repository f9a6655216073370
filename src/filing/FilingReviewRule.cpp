/*
 * Supplies the changed-after-filing review rule. check asks FilingChanges what changed in the
 * report's period since its latest accepted filing, and turns each changed entry into a warning,
 * named as the report prints it when it still does.
 */
#include "FilingReviewRule.h"

#include "FilingChanges.h"

#include "core/TextUtils.h"
#include "program/Tdm.h"
#include "reports/ReportRun.h"
#include "reports/ReviewRules.h"

namespace {
void check(const ReviewRule::Input &input, QList<ReviewFinding> &findings)
{
    TQelReport &report = input.run.report();
    const bool custom = input.run.isCustom();
    // A standard report with cycle 0 is skipped. Custom reports are matched by their dates, with
    // cycle and period 0, as FilingHistory stores them.
    if (!custom && report.cycle() == 0)
        return;
    const std::optional<FilingChanges::Changes> changes =
        custom ? FilingChanges(report.dm()).afterFiling(0, 0, report.periodBeginDate(), report.periodEndDate())
               : FilingChanges(report.dm()).afterFiling(report.cycle(), report.periodNumber());
    // Nothing is reported when no changes are returned.
    if (!changes)
        return;
    const FilingHistory::Filing &filing = changes->filing;
    const QString problem = QStringLiteral("Changed after the accepted filing of %1 (receipt %2).")
                                .arg(TextUtils::shortDate(filing.filedAt.date()), filing.receipt);
    const QString fix = QStringLiteral("Check that the change is right: this filing amends the earlier one.");
    // One warning per entry number, in the order FilingChanges gives them.
    for (const int transId : changes->entries) {
        ReviewFinding finding{ReviewFinding::Severity::Warning,
                              ReviewRules::ChangedAfterFiling,
                              QStringLiteral("Report"),
                              ReviewFinding::Subject::Entry,
                              transId,
                              QStringLiteral("Entry %1").arg(transId),
                              problem,
                              fix};
        // An entry the report still prints is named as it prints; a removed one by its number.
        for (const ReviewRow &row : input.rows) {
            if (row.transId == transId) {
                finding.schedule = row.schedule;
                finding.subjectText = TextUtils::shortDate(row.date) + QLatin1Char(' ') + row.name;
                break;
            }
        }
        findings.append(finding);
    }
}
} // namespace

ReviewRule FilingReviewRule::changedAfterFiling()
{
    // The rule pairs its identifier with check.
    return {ReviewRules::ChangedAfterFiling, check};
}
