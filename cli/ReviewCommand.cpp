/*
 * Runs the pre-filing review on a prepared report and prints the findings as text or, with --json,
 * as one compact JSON object. The review gets the changed-after-filing rule, then checks the run
 * against today's date from the database's clock. The same findings feed the counts, the lines and
 * the exit status.
 */
#include "ReviewCommand.h"

#include "PlainText.h"

#include "filing/FilingReviewRule.h"
#include "program/Tdm.h"
#include "reports/ReportReview.h"
#include "reports/ReportRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Report subjects, and any value the switch does not list, are named "report".
QString subjectKind(ReviewFinding::Subject subject)
{
    switch (subject) {
    case ReviewFinding::Subject::Entry:
        return QStringLiteral("entry");
    case ReviewFinding::Subject::Name:
        return QStringLiteral("name");
    case ReviewFinding::Subject::Report:
        break;
    }
    return QStringLiteral("report");
}
} // namespace

QJsonObject ReviewCommand::json(const ReportReview &review, const QString &reportName)
{
    QJsonArray findings;
    for (const ReviewFinding &f : review.findings()) {
        QJsonObject item{
            {QStringLiteral("severity"), f.severityText()}, {QStringLiteral("rule"), f.rule},
            {QStringLiteral("schedule"), f.schedule},       {QStringLiteral("subject"), subjectKind(f.subject)},
            {QStringLiteral("problem"), f.problem},         {QStringLiteral("fix"), f.fix}};
        // An entry's id goes under transId and a name's under nameId; a report finding carries
        // neither id nor the concerns text.
        if (f.subject == ReviewFinding::Subject::Entry)
            item.insert(QStringLiteral("transId"), f.subjectId);
        if (f.subject == ReviewFinding::Subject::Name)
            item.insert(QStringLiteral("nameId"), f.subjectId);
        if (f.subject != ReviewFinding::Subject::Report)
            item.insert(QStringLiteral("concerns"), f.subjectText);
        findings.append(item);
    }
    return {{QStringLiteral("report"), reportName},
            {QStringLiteral("errors"), review.count(ReviewFinding::Severity::Error)},
            {QStringLiteral("warnings"), review.count(ReviewFinding::Severity::Warning)},
            {QStringLiteral("findings"), findings}};
}

int ReviewCommand::runWithReport(const QCommandLineParser &parser, ReportRun &run, CommandContext &context)
{
    ReportReview review;
    review.addRule(FilingReviewRule::changedAfterFiling());
    review.review(run, run.report().dm().clock().today());
    const QString reportName = run.report().reportName();
    if (parser.isSet(QStringLiteral("json"))) {
        context.out << QJsonDocument(json(review, reportName)).toJson(QJsonDocument::Compact) << '\n';
    } else {
        context.out << PlainText::escaped(reportName) << ": " << review.count(ReviewFinding::Severity::Error)
                    << " errors, " << review.count(ReviewFinding::Severity::Warning) << " warnings\n";
        for (const ReviewFinding &f : review.findings()) {
            // Severity and schedule are padded to 8 and 10 columns; leftJustified does not cut
            // longer text, so such text shifts the rest of the line.
            context.out << f.severityText().toUpper().leftJustified(8) << f.schedule.leftJustified(10) << ' ';
            if (!f.subjectText.isEmpty())
                context.out << PlainText::escaped(f.subjectText) << ": ";
            context.out << PlainText::escaped(f.problem) << "\n        Fix: " << f.fix << '\n';
        }
    }
    // Warnings alone also give ExitProblemFound: the status depends on whether any finding exists,
    // not on its severity.
    return review.findings().isEmpty() ? ExitOk : ExitProblemFound;
}
