#pragma once

#include "ReportCommandBase.h"

#include <QJsonObject>

class ReportReview;

// `qel review [--committee F] (--cycle C --period P | --custom --cycle-start D --begin D --end D --name TEXT
// --filing-desc TEXT) [--year Y --term T] [--json]`: the review before filing of a report, one line per finding
// (errors first). Exit status 1 when anything is found, 0 when nothing.
class ReviewCommand : public ReportCommandBase {
public:
    QString name() const override { return QStringLiteral("review"); }
    QString description() const override
    {
        return QStringLiteral("What a reviewer of the filed report would question, before filing it.");
    }

    // The findings as JSON: the report's name, the counts of errors and warnings and one object per finding.
    static QJsonObject json(const ReportReview &review, const QString &reportName);

protected:
    int runWithReport(const QCommandLineParser &parser, ReportRun &run, CommandContext &context) override;
};
