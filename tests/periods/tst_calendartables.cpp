/*
 * Writes one period and one campaign limit through the tables in Periods and Limits, then checks
 * both the raw columns with SQL and the values read back. Each period case runs once over the Qt
 * SQL driver connection and once inside a ClientTransaction. Running both paths shows that each
 * stores the same "Y"/"N" flag and the same NULLs.
 */
#include "DataModuleFixture.h"
#include "TestMain.h"

#include "core/ClientTransaction.h"
#include "core/Sql.h"
#include "periods/LimitListModel.h"
#include "periods/Limits.h"
#include "periods/Periods.h"
#include "program/Tdm.h"

#include <QSqlQuery>

#include <algorithm>

// PERIODS and LIMITS through their column tables: the special-report flag as "Y" or "N", empty texts and dates as
// NULL, and one limit row type that the Campaign Limits list reads as it was written.
class TestCalendarTables : public QObject {
    Q_OBJECT

private slots:
    // Four rows cross both flag values with both write paths. stored is the SPECIALREPORT text
    // expected for that flag.
    void periodFlagAndNulls_data()
    {
        QTest::addColumn<bool>("special");
        QTest::addColumn<bool>("clientLibrary");
        QTest::addColumn<QString>("stored");
        QTest::newRow("special, Qt driver") << true << false << QStringLiteral("Y");
        QTest::newRow("regular, Qt driver") << false << false << QStringLiteral("N");
        QTest::newRow("special, client library") << true << true << QStringLiteral("Y");
        QTest::newRow("regular, client library") << false << true << QStringLiteral("N");
    }

    void periodFlagAndNulls()
    {
        QFETCH(bool, special);
        QFETCH(bool, clientLibrary);
        QFETCH(QString, stored);
        DataModuleFixture f;
        Periods::Period p;
        p.cycle = 2030;
        p.periodId = 4;
        p.beginDate = QDate(2030, 1, 1);
        p.endDate = QDate(2030, 3, 31);
        p.setLastFilingDay(QDate(2030, 4, 15));
        p.specialReport = special;
        // The transaction is committed before the SELECT below reads the row.
        if (clientLibrary) {
            ClientTransaction transaction(f.dm->qeldb());
            Periods::table().insert(transaction, p);
            transaction.commit();
        } else {
            Periods::table().insert(f.dm->qeldb(), p);
        }

        // The name and begin filing date were never set, so both columns must be NULL rather than
        // empty. ENDDATE comes back as a timestamp at midnight of the end date.
        QSqlQuery row = Sql::select(f.dm->qeldb(), QStringLiteral("SELECT SPECIALREPORT, PERIODNAME, BEGINFILINGDATE, "
                                                                  "ENDDATE FROM PERIODS WHERE CYCLE = 2030"));
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), stored);
        QVERIFY(row.isNull(1));
        QVERIFY(row.isNull(2));
        QCOMPARE(row.value(3).toDateTime(), QDateTime(QDate(2030, 3, 31), QTime(0, 0)));

        // Reading back must undo the mapping: the flag comes from its letter, the NULLs become an
        // empty name and an invalid date, and the last filing day is returned as it was set.
        const std::optional<Periods::Period> back = f.dm->periods().period(2030, 4);
        QVERIFY(back);
        QCOMPARE(back->specialReport, special);
        QCOMPARE(back->lastFilingDay(), QDate(2030, 4, 15));
        QVERIFY(!back->beginFilingDate.isValid());
        QVERIFY(back->name.isEmpty());
    }

    void limitListReadsTheWrittenRow()
    {
        DataModuleFixture f;
        Limits::Limit l;
        l.cycle = 2030;
        l.contributionType = 2;
        l.description = QStringLiteral("PAC");
        l.revisedDate = QDate(2029, 12, 1);
        // Amounts go in as cents: 1300050 cents is 13000.50, which the STATEWIDELIMIT check below
        // reads as 13000.5.
        l.local = Currency::fromCents(650000);
        l.statewide = Currency::fromCents(1300050);
        l.legislative = Currency::fromCents(650025);
        l.participatingLegislative = Currency::fromCents(120000);
        Limits::table().insert(f.dm->qeldb(), l);

        // No statutes text was set, so the column holds NULL.
        QVERIFY(Sql::scalar(f.dm->qeldb(), QStringLiteral("SELECT STATUTES FROM LIMITS WHERE CYCLE = 2030")).isNull());
        QCOMPARE(Sql::scalar(f.dm->qeldb(), QStringLiteral("SELECT STATEWIDELIMIT FROM LIMITS WHERE CYCLE = 2030"))
                     .toDouble(),
                 13000.5);
        LimitListModel model(*f.dm);
        model.reload();
        const auto found = std::find_if(model.rows().cbegin(), model.rows().cend(),
                                        [](const Limits::Limit &r) { return r.cycle == 2030; });
        QVERIFY(found != model.rows().cend());
        // The row from the model must compare equal to the written limit, so every field the model
        // reads survives the round trip.
        QCOMPARE(*found, l);
        QCOMPARE(model.rows().constFirst().cycle, 2030); // newest cycle first
    }
};

QEL_TEST(TestCalendarTables)
#include "tst_calendartables.moc"
