/*
 * Before the window starts, builds a committee with three 2018 periods, two names and their
 * contributions, then opens that committee in a started probe window. The constructor first points
 * the update check at a local HTTP server. It then writes the data through a short-lived data
 * module, so the window's own module reads all of it at start.
 */
#pragma once

#include "LocalHttpServer.h"
#include "MainFormFixture.h"

#include "core/Sql.h"

#include <QSqlQuery>
#include <QTemporaryDir>

// A committee of the given type with a small calendar, two contributors and their contributions, open in the
// program's main window on 05/01/2018.
struct ReportFormsFixture : MainFormFixture {
    // The update list the report flow checks first: reachable, with nothing newer.
    LocalHttpServer updates;
    std::unique_ptr<ProbeMainForm> form;
    QTemporaryDir out;

    explicit ReportFormsFixture(int committeeType = 2)
    {
        // The body lists no files, so the check finds nothing newer.
        updates.setResponse(200, "OK", "[FILES]\r\n");
        setting(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL"), updates.url());
        withData([&](Tdm &dm) {
            const QSqlDatabase db = dm.qeldb();
            const QString filer = QLatin1String(FilerId);
            Fixtures::insertCommittee(db, filer, committeeType, QLatin1String(CommitteeName));
            // The existing periods are removed, so the calendar holds only the three added below.
            Sql::exec(db, QStringLiteral("DELETE FROM PERIODS"));
            period(db, 2018, 1, "2017 Annual", QDate(2017, 1, 1), QDate(2017, 12, 31), QDate(2018, 1, 1),
                   QDate(2018, 1, 16));
            period(db, 2018, 2, "2018 1st Quarter Report", QDate(2018, 1, 1), QDate(2018, 3, 31), QDate(2018, 4, 1),
                   QDate(2018, 4, 16));
            period(db, 2018, 3, "2018 2nd Quarter Report", QDate(2018, 4, 1), QDate(2018, 6, 30), QDate(2018, 7, 1),
                   QDate(2018, 7, 16));
            Fixtures::insertName(db, filer, 1, 1, QStringLiteral("SMITH, JOHN"));
            Fixtures::insertName(db, filer, 2, 1, QStringLiteral("O'NEIL, PAT"));
            Fixtures::insertTransaction(db, filer, 1, 210, 100, QDate(2018, 2, 1), 12345);
            Fixtures::insertTransaction(db, filer, 2, 210, 100, QDate(2018, 2, 2), 6789);
            // A type 14 committee gets one more row: 5000 cents for name 2 from account 100 to 700
            // on 03/02/2018.
            if (committeeType == 14)
                Fixtures::insertTransaction(db, filer, 2, 100, 700, QDate(2018, 3, 2), 5000);
        });
        form = startForm();
        if (!form->openCommittee(QLatin1String(FilerId)))
            qFatal("the committee did not open");
        prompts.clear();
    }

    static void period(const QSqlDatabase &db, int cycle, int id, const char *name, const QDate &begin,
                       const QDate &end, const QDate &filingBegin, const QDate &filingEnd)
    {
        QSqlQuery query(db);
        // Seven bound values fill the first columns in table order, and the last column is always
        // 'N'; dates go in as midnight date-times.
        query.prepare(QStringLiteral("INSERT INTO PERIODS VALUES (?, ?, ?, ?, ?, ?, ?, 'N')"));
        for (const QVariant &value :
             {QVariant(cycle), QVariant(id), QVariant(QLatin1String(name)), QVariant(begin.startOfDay()),
              QVariant(end.startOfDay()), QVariant(filingBegin.startOfDay()), QVariant(filingEnd.startOfDay())})
            query.addBindValue(value);
        Sql::exec(query);
    }

    QString path(const char *name) const { return out.filePath(QLatin1String(name)); }
};
