#pragma once

#include "ReviewFinding.h"
#include "ReviewRow.h"
#include "ReviewRule.h"
#include "TQelReport.h"

#include <QList>

class ReportRun;
class Tdm;

// The review before filing: what a reviewer of the filed report would question, found by a list of rules over the
// rows the report prints (read from the report run, the one source of which names and entries show on which
// schedule). The desktop review window and `qel review` share it.
class ReportReview {
public:
    // The rules of ReviewRules::standard().
    ReportReview();
    explicit ReportReview(QList<ReviewRule> rules);

    // One more rule, checked after the others (a rule that needs what the reports cannot see).
    void addRule(ReviewRule rule) { m_rules.append(std::move(rule)); }
    const QList<ReviewRule> &rules() const { return m_rules; }

    // Reviews a prepared report run on the given day; the findings are then findings(). Throws QelError.
    const QList<ReviewFinding> &review(ReportRun &run, const QDate &today);
    // Prepares a report run of its own for the request and reviews it (what the books hold now, so that a review
    // after an edit sees the edit). False, with no findings, when the report was not prepared (the Year and Term
    // screen was cancelled, the office code is invalid). Throws QelError.
    bool review(Tdm &dm, const TQelReport::Request &request, const TQelReport::YearTermSource &askYearTerm = {});

    // A Year and Term source that asks once and gives that answer (or the cancel) to every later report run: the
    // review's checks and the filed report's run take one answer.
    static TQelReport::YearTermSource answeredOnce(TQelReport::YearTermSource ask);

    // Errors first, then warnings, each in the order of the rules.
    const QList<ReviewFinding> &findings() const { return m_findings; }
    int count(ReviewFinding::Severity severity) const;

    // The rows the report prints on its schedules, schedule by schedule in the report's order.
    static QList<ReviewRow> printedRows(ReportRun &run);

private:
    QList<ReviewRule> m_rules;
    QList<ReviewFinding> m_findings;
};
