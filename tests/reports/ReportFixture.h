/*
 * Gives report tests a started fixture with one committee made current, a calendar of its own in
 * place of the delivered periods, and three offices. Helpers write PERIODS, NAMELIST and TRANSACT
 * rows straight through prepared queries. Keys come from the test, and timestamps from the
 * fixture's clock. enter() turns compact text rows into transactions numbered 1, 2, … in order,
 * and report() opens a TQelReport on the committee and sets its dates.
 */
#pragma once

#include "DataModuleFixture.h"
#include "Fixtures.h"

#include "core/Currency.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "program/Tdm.h"
#include "reports/TQelReport.h"

#include <QSqlQuery>
#include <QTest>
#include <memory>

// A started data module on a fresh database with committee 123-4567 current, a small calendar of its own
// and two offices:
//   cycle 2016: period 1, 01/01/2015 - 12/31/2015
//   cycle 2018: period 1, 01/01/2017 - 12/31/2017; period 2, 01/01/2018 - 03/31/2018 (filing 04/01/2018 to
//               04/16/2018); period 3, 04/01/2018 - 06/30/2018 (filing 07/01/2018 to 07/16/2018)
//   office 9001 "Test Office" with a four-year term, 9002 "Two Year Office" two years, 9003 "Broken Office" 0.
// Names and transactions are written straight into the tables, keys chosen by the test.
struct ReportFixture : DataModuleFixture {
    static constexpr const char *FilerId = "123-4567";

    // The committee type defaults to 2; tests pass another type where the layout depends on it.
    explicit ReportFixture(int committeeType = 2)
    {
        Fixtures::insertCommittee(dm->qeldb(), QLatin1String(FilerId), committeeType);
        dm->options().setCurrentFilerId(QLatin1String(FilerId));
        // Deletes every delivered period first, so the four rows below are the only calendar and
        // period ids restart at 1 in each cycle.
        exec(QStringLiteral("DELETE FROM PERIODS"));
        period(2016, 1, "2015 Annual", QDate(2015, 1, 1), QDate(2015, 12, 31), QDate(2016, 1, 1), QDate(2016, 1, 16));
        period(2018, 1, "2017 Annual", QDate(2017, 1, 1), QDate(2017, 12, 31), QDate(2018, 1, 1), QDate(2018, 1, 16));
        period(2018, 2, "2018 1st Quarter Report", QDate(2018, 1, 1), QDate(2018, 3, 31), QDate(2018, 4, 1),
               QDate(2018, 4, 16));
        period(2018, 3, "2018 2nd Quarter Report", QDate(2018, 4, 1), QDate(2018, 6, 30), QDate(2018, 7, 1),
               QDate(2018, 7, 16));
        exec(QStringLiteral("INSERT INTO OFFCODE (OFFICEYEAR, OFFICEID, OFFICENAME, OFFICETERM, COUNTYID) VALUES "
                            "(2018, 9001, 'Test Office', 4, 1)"));
        exec(QStringLiteral("INSERT INTO OFFCODE (OFFICEYEAR, OFFICEID, OFFICENAME, OFFICETERM, COUNTYID) VALUES "
                            "(2018, 9002, 'Two Year Office', 2, 1)"));
        exec(QStringLiteral("INSERT INTO OFFCODE (OFFICEYEAR, OFFICEID, OFFICENAME, OFFICETERM, COUNTYID) VALUES "
                            "(2018, 9003, 'Broken Office', 0, 1)"));
        // Clears any prompts raised while setting up, so a test that counts messages sees only its
        // own.
        prompts.clear();
    }

    void exec(const QString &sql) { Sql::exec(dm->qeldb(), sql); }

    void period(int cycle, int id, const char *name, const QDate &begin, const QDate &end, const QDate &filingBegin,
                const QDate &filingEnd)
    {
        QSqlQuery query(dm->qeldb());
        // Values bind by position, so they must follow the column order of PERIODS; the eighth
        // column is always written as 'N'.
        query.prepare(QStringLiteral("INSERT INTO PERIODS VALUES (?, ?, ?, ?, ?, ?, ?, 'N')"));
        // Each date is bound as a midnight date-time.
        for (const QVariant &value :
             {QVariant(cycle), QVariant(id), QVariant(QLatin1String(name)), QVariant(begin.startOfDay()),
              QVariant(end.startOfDay()), QVariant(filingBegin.startOfDay()), QVariant(filingEnd.startOfDay())})
            query.addBindValue(value);
        Sql::exec(query);
    }

    // Sets committee columns.
    void committee(const QString &assignments) { exec(QStringLiteral("UPDATE ORGS SET ") + assignments); }

    // By default every name gets type 1 and a full street address. Fields left as null QStrings
    // are written as SQL NULL, and so are officeId and candYear when left invalid.
    struct Name {
        int id = 0;
        int type = 1;
        QString name;
        QString address1 = QStringLiteral("2 OAK ST");
        QString address2{};
        QString city = QStringLiteral("VERDE");
        QString state = QStringLiteral("VD");
        QString zip = QStringLiteral("85001");
        QString occupation{};
        QString employer{};
        QVariant officeId{};
        QVariant candYear{};
    };

    int name(const Name &n)
    {
        QSqlQuery query(dm->qeldb());
        query.prepare(QStringLiteral(
            "INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, ADDRESS1, ADDRESS2, "
            "CITY, STATE, ZIP, OCCUPATION, EMPLOYER, OFFICEID, CANDYEAR, MODIFIED_DATE, "
            "MODIFIED_USER, DELETED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'USER', 'F')"));
        // One clock reading serves both NAMETS and MODIFIED_DATE, so the two are equal.
        const QDateTime now = clock.now();
        const auto text = [](const QString &value) {
            // A null QString becomes a typed NULL, while an empty but non-null string is stored as
            // an empty string.
            return value.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value);
        };
        for (const QVariant &value :
             {QVariant(QLatin1String(FilerId)), QVariant(n.id), QVariant(now), QVariant(n.type), text(n.name),
              text(n.address1), text(n.address2), text(n.city), text(n.state), text(n.zip), text(n.occupation),
              text(n.employer), n.officeId.isValid() ? n.officeId : QVariant(QMetaType::fromType<int>()),
              n.candYear.isValid() ? n.candYear : QVariant(QMetaType::fromType<int>()), QVariant(now)})
            query.addBindValue(value);
        Sql::exec(query);
        // Returns the given id so a test can keep the key it chose.
        return n.id;
    }

    struct Tx {
        int id = 0;
        QDate date{};
        int source = 0;
        int destination = 0;
        // Amount as text, parsed with Currency::parse and stored as a double; the text must parse.
        const char *amount = "0";
        int nameId = 0; // 0: no name
        int master = 0; // 0: the row itself
        QString memo{};
        QString benefit{};
        int candidateId = 0;
    };

    int tx(const Tx &t)
    {
        QSqlQuery query(dm->qeldb());
        query.prepare(
            QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, TRANSTS, MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, "
                           "DEBITACCOUNTID, CREDITACCOUNTID, TRANSMEMO, BENEFIT, CANDIDATEID, MODIFIED_DATE, "
                           "MODIFIED_USER, DELETED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'USER', 'F')"));
        const QDateTime now = clock.now();
        // Unlike name(), an empty memo or benefit is written as NULL, and so is a zero name id or
        // candidate id.
        const QVariant nullInt(QMetaType::fromType<int>());
        const QVariant nullText(QMetaType::fromType<QString>());
        // Source goes to DEBITACCOUNTID and destination to CREDITACCOUNTID; a master of 0 makes
        // the row its own master.
        for (const QVariant &value :
             {QVariant(QLatin1String(FilerId)), QVariant(t.id), QVariant(now), QVariant(t.master ? t.master : t.id),
              QVariant(t.date.startOfDay()), QVariant(Currency::parse(QLatin1String(t.amount))->toDouble()),
              t.nameId ? QVariant(t.nameId) : nullInt, QVariant(t.source), QVariant(t.destination),
              t.memo.isEmpty() ? nullText : QVariant(t.memo), t.benefit.isEmpty() ? nullText : QVariant(t.benefit),
              t.candidateId ? QVariant(t.candidateId) : nullInt, QVariant(now)})
            query.addBindValue(value);
        Sql::exec(query);
        return t.id;
    }

    // Rows "mm/dd/yyyy SOURCE DESTINATION AMOUNT [MASTER]", given TRANSID 1, 2, ... in order.
    void enter(const QStringList &rows)
    {
        int id = 0;
        for (const QString &row : rows) {
            // Fields are split on single spaces, so each row must use exactly one space between
            // fields.
            const QStringList parts = row.split(QLatin1Char(' '));
            // The amount bytes live until the end of this pass, long enough for tx() to parse
            // them.
            const QByteArray amount = parts.at(3).toLatin1();
            // Example: Season's 15th row "05/15/2018 100 400 100 14" becomes TRANSID 15, dated
            // 05/15/2018, 100.00 from 100 to 400, with master 14.
            tx({.id = ++id,
                .date = QDate::fromString(parts.at(0), QStringLiteral("MM/dd/yyyy")),
                .source = parts.at(1).toInt(),
                .destination = parts.at(2).toInt(),
                .amount = amount.constData(),
                .master = parts.size() > 4 ? parts.at(4).toInt() : 0});
        }
    }

    // A report module on the open committee with the given report dates.
    std::unique_ptr<TQelReport> report(const QDate &cycleStart, const QDate &begin, const QDate &end)
    {
        // openCommittee runs before setReportDates, so the dates apply to the committee just
        // opened.
        auto r = std::make_unique<TQelReport>(*dm);
        r->openCommittee();
        r->setReportDates(cycleStart, begin, end);
        return r;
    }
};

inline Currency money(const char *text)
{
    // Dereferences the parse result, so only valid amount text belongs here.
    return *Currency::parse(QLatin1String(text));
}
