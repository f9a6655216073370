#pragma once

#include "DataModuleFixture.h"
#include "Fixtures.h"

#include "core/Sql.h"
#include "filing/ElectronicFiling.h"
#include "program/Tdm.h"
#include "reports/ReportRun.h"

#include <QDir>
#include <QDirIterator>
#include <QSqlQuery>
#include <memory>

// A started data module on a fresh database with committee 123-4567 current (e-mail set, filing reminder "Y")
// and one period, cycle 2018 period 2 (01/01/2018 - 03/31/2018); a report run of that period ready to file.
struct FilingFixture : DataModuleFixture {
    static constexpr const char *FilerId = "123-4567";
    std::unique_ptr<ReportRun> run;
    TQelReport *report = nullptr; // the run's
    QStringList statusLines;
    QList<int> progress;
    // How long each request may take; 0 leaves the program's own limit.
    int timeLimitMs = 0;

    explicit FilingFixture(const QString &filingUrl) : DataModuleFixture(QDateTime(QDate(2018, 5, 1), QTime(9, 0, 7)))
    {
        Fixtures::insertCommittee(dm->qeldb(), QLatin1String(FilerId), 2);
        exec(QStringLiteral("UPDATE ORGS SET EMAIL='treasurer@example.org', GENREPORTFLAG='Y'"));
        exec(QStringLiteral("DELETE FROM PERIODS"));
        exec(QStringLiteral("INSERT INTO PERIODS VALUES (2018, 2, '2018 1st Quarter Report', '2018-01-01', "
                            "'2018-03-31', '2018-04-01', '2018-04-16', 'N')"));
        dm->options().setCurrentFilerId(QLatin1String(FilerId));
        dm->options().setFilingUrl(filingUrl);
        dm->options().setProxyServer(QStringLiteral("def"));
        dm->options().setProxyPort(QStringLiteral("def"));
        prompts.clear();
    }

    void exec(const QString &sql) { Sql::exec(dm->qeldb(), sql); }

    QString genReportFlag()
    {
        QSqlQuery query(dm->qeldb());
        query.exec(QStringLiteral("SELECT GENREPORTFLAG FROM ORGS"));
        return query.next() ? query.value(0).toString() : QStringLiteral("<none>");
    }

    // Prepares the period report for filing.
    void prepareReport()
    {
        run = std::make_unique<ReportRun>(*dm);
        TQelReport::Request selection;
        selection.cycle = 2018;
        selection.periodId = 2;
        if (run->prepare(selection) != TQelReport::Start::Ready)
            qFatal("the report did not start");
        report = &run->report();
    }

    // Prepares the period report and runs the filing procedure with the credentials.
    ElectronicFiling::Outcome file(const QString &user, const QString &password,
                                   std::unique_ptr<ElectronicFiling> *kept = nullptr)
    {
        prepareReport();
        ElectronicFiling::Request request;
        request.reportName = report->reportName();
        request.userName = user;
        request.password = password;
        request.periodBegin = report->periodBeginDate();
        request.periodEnd = report->periodEndDate();
        request.periodNumber = report->periodNumber();
        request.cycle = report->cycle();
        auto filing = std::make_unique<ElectronicFiling>(*dm, *report, request);
        filing->setStatusHandler([this](const QString &line) { statusLines << line; });
        filing->setProgressHandler([this](int percent) { progress << percent; });
        filing->setTimeLimit(timeLimitMs);
        const ElectronicFiling::Outcome outcome = filing->run();
        if (kept)
            *kept = std::move(filing);
        return outcome;
    }

    // Every file under a folder.
    static QStringList filesUnder(const QString &path)
    {
        QStringList files;
        QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }
};
