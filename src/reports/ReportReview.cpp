/*
 * Checks a prepared report run against a list of review rules and keeps the findings. One review
 * overload prepares its own ReportRun and returns false when preparation does not reach Ready. The
 * other gathers the printed schedule rows once, passes them with the run and the date to every
 * rule, and puts errors first. answeredOnce wraps a year-term question so that it is asked at most
 * once, and count tallies the kept findings by severity.
 */
#include "ReportReview.h"

#include "ReportRun.h"
#include "ReviewRules.h"

#include "program/Tdm.h"

#include <algorithm>
#include <memory>

ReportReview::ReportReview() : m_rules(ReviewRules::standard()) {}

ReportReview::ReportReview(QList<ReviewRule> rules) : m_rules(std::move(rules)) {}

const QList<ReviewFinding> &ReportReview::review(ReportRun &run, const QDate &today)
{
    m_findings.clear();
    const QList<ReviewRow> rows = printedRows(run);
    const ReviewRule::Input input{run, rows, today};
    // A rule without a check function is skipped.
    for (const ReviewRule &rule : std::as_const(m_rules))
        if (rule.check)
            rule.check(input, m_findings);
    // The comparator is true only for an error placed before a non-error. The stable sort
    // therefore moves errors to the front and keeps the rules' own order within each group.
    std::stable_sort(m_findings.begin(), m_findings.end(), [](const ReviewFinding &a, const ReviewFinding &b) {
        return a.severity == ReviewFinding::Severity::Error && b.severity != ReviewFinding::Severity::Error;
    });
    return m_findings;
}

bool ReportReview::review(Tdm &dm, const TQelReport::Request &request, const TQelReport::YearTermSource &askYearTerm)
{
    m_findings.clear();
    ReportRun run(dm);
    // The findings were already cleared, so a run that fails to prepare leaves an empty list.
    if (run.prepare(request, askYearTerm) != TQelReport::Start::Ready)
        return false;
    review(run, dm.clock().today());
    return true;
}

TQelReport::YearTermSource ReportReview::answeredOnce(TQelReport::YearTermSource ask)
{
    if (!ask)
        return {};
    // The outer optional records that the question was asked, and the inner one holds the answer,
    // which may itself be empty. This way "no year term" is remembered as well, and every copy of
    // the returned function shares it.
    auto answer = std::make_shared<std::optional<std::optional<TQelReport::YearTerm>>>();
    return [ask = std::move(ask), answer] {
        if (!answer->has_value())
            *answer = ask();
        return **answer;
    };
}

int ReportReview::count(ReviewFinding::Severity severity) const
{
    return static_cast<int>(std::count_if(m_findings.cbegin(), m_findings.cend(),
                                          [severity](const ReviewFinding &f) { return f.severity == severity; }));
}

QList<ReviewRow> ReportReview::printedRows(ReportRun &run)
{
    QList<ReviewRow> rows;
    run.report().readScheduleRows([&rows](const QString &schedule, const ReportRecord &r) {
        const bool f3 = schedule == TReportSetup::F3;
        ReviewRow row;
        row.schedule = schedule;
        row.transId = r.integer(QStringLiteral("TRANSID"));
        row.date = r.value(QStringLiteral("TRANSDATE")).toDate();
        row.amount = r.value(QStringLiteral("AMOUNT")).value<Currency>();
        // F3 rows keep their balance as "Balance", other schedules as "BALANCE"; a missing field
        // reads as zero or as an empty text.
        row.balance = r.value(f3 ? QStringLiteral("Balance") : QStringLiteral("BALANCE")).value<Currency>();
        row.creditAccountId = r.integer(QStringLiteral("CREDITACCOUNTID"));
        row.nameId = r.integer(QStringLiteral("NAMEID"));
        row.nameTypeId = r.integer(QStringLiteral("NAMETYPEID"));
        // Only the name is trimmed; the address and job texts are kept as they stand.
        row.name = r.text(QStringLiteral("NAME")).trimmed();
        row.address1 = r.text(QStringLiteral("ADDRESS1"));
        row.city = r.text(QStringLiteral("CITY"));
        row.state = r.text(QStringLiteral("STATE"));
        row.zip = r.text(QStringLiteral("ZIP"));
        row.occupation = r.text(QStringLiteral("OCCUPATION"));
        row.employer = r.text(QStringLiteral("EMPLOYER"));
        rows.append(row);
    });
    return rows;
}
