#include "NamesFixture.h"
#include "TestMain.h"

#include "core/ClientTransaction.h"
#include "core/KeyViolation.h"
#include "names/NameRecord.h"

#include <QTest>

// New keys taken while other programs write the same committee: the shared take-insert-retry, a bulk job's
// names (the names import, the sample) and a committee a bulk job creates.
class TestNewKeys : public QObject {
    Q_OBJECT

private slots:
    // The writer is handed each fresh key in turn until its insert goes through; a writer that loses every time
    // gives up after KeyAttempts tries with one sentence, not the engine's text.
    void retriesWithFreshKeys_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("stored");
        QTest::newRow("free key") << 0 << true;
        QTest::newRow("taken twice") << 2 << true;
        QTest::newRow("taken on the last try but one") << DataModule::KeyAttempts - 1 << true;
        QTest::newRow("taken every time") << DataModule::KeyAttempts << false;
    }

    void retriesWithFreshKeys()
    {
        QFETCH(int, refusals);
        QFETCH(bool, stored);
        NamesFixture f;
        f.addName(1, 1, QStringLiteral("SMITH, JOHN"));
        QList<int> tried;
        const auto insert = [&](int key) {
            tried << key;
            if (tried.size() <= refusals)
                throw KeyViolation(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_NAMELIST\""));
        };
        try {
            const int key = f.dm->insertUnderFreshKey(QStringLiteral("NameList"), QStringLiteral("NameID"), 2, insert);
            QVERIFY(stored);
            QCOMPARE(key, tried.last());
        } catch (const KeyViolation &e) {
            QVERIFY(!stored);
            QCOMPARE(e.text(), QStringLiteral("Other programs took each of the 100 keys of NAMELIST this program "
                                              "tried; the row was not stored."));
        }
        QCOMPARE(tried.size(), std::min(refusals + 1, int(DataModule::KeyAttempts)));
        QCOMPARE(tried.first(), 2);
        for (int i = 1; i < tried.size(); ++i)
            QVERIFY2(tried.at(i) > tried.at(i - 1), qPrintable(QString::number(i)));
    }

    // A bulk job's transaction sees the names as they were when it began; names other programs committed since
    // then under the job's next keys push its name above them, and its own earlier names are never overwritten.
    void bulkNameTakesFreshKey_data()
    {
        QTest::addColumn<int>("committedMeanwhile");
        QTest::addColumn<int>("expectedKey");
        QTest::newRow("nobody else") << 0 << 3;
        QTest::newRow("one name by another program") << 1 << 4;
        QTest::newRow("three names by another program") << 3 << 6;
    }

    void bulkNameTakesFreshKey()
    {
        QFETCH(int, committedMeanwhile);
        QFETCH(int, expectedKey);
        NamesFixture f;
        f.addName(1, 1, QStringLiteral("SMITH, JOHN"));
        f.addName(2, 1, QStringLiteral("DOE, JANE"));
        const QString filer = QLatin1String(NamesFixture::FilerId);
        {
            ClientTransaction transaction(f.db());
            NameStore::BulkInsert names(f.names(), transaction);
            // Committed on Qt's connection, outside the job's transaction.
            for (int i = 0; i < committedMeanwhile; ++i)
                f.addName(3 + i, 1, QStringLiteral("OTHER, PROGRAM %1").arg(i));
            NameRecord first =
                NameRecord::added(filer, 3, 1, QStringLiteral("BULK, FIRST"), f.clock.now(), QStringLiteral("USER"));
            names.insert(first);
            QCOMPARE(first.nameId, expectedKey);
            // The job's next name takes the next key after its own.
            NameRecord second = NameRecord::added(filer, first.nameId, 1, QStringLiteral("BULK, SECOND"), f.clock.now(),
                                                  QStringLiteral("USER"));
            names.insert(second);
            QCOMPARE(second.nameId, expectedKey + 1);
            transaction.commit();
        }
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM NAMELIST WHERE FILERID = '%1'").arg(filer)),
                 4 + committedMeanwhile);
        QCOMPARE(Sql::scalar(f.db(), QStringLiteral("SELECT NAME FROM NAMELIST WHERE FILERID = '%1' AND NAMEID = %2")
                                         .arg(filer)
                                         .arg(expectedKey))
                     .toString(),
                 QStringLiteral("BULK, FIRST"));
    }

    // A committee another program created after the job began stops the job with one sentence; the committee
    // is there once. A filer ID nobody took is stored.
    void committeeCreatedMeanwhile()
    {
        NamesFixture f;
        CommitteeStore committees(*f.dm);
        CommitteeRecord created = CommitteeRecord::withDefaults();
        created.filerId = QStringLiteral("900-0001");
        created.name = QStringLiteral("FRIENDS OF THE JOB");
        created.deleted = QStringLiteral("F");
        CommitteeRecord free = created;
        free.filerId = QStringLiteral("900-0002");
        {
            ClientTransaction transaction(f.db());
            Fixtures::insertCommittee(f.db(), QStringLiteral("900-0001"), 1, QStringLiteral("FIRST PROGRAM"));
            try {
                committees.insertNew(created, transaction);
                QFAIL("the second committee was stored");
            } catch (const QelError &e) {
                QCOMPARE(e.text(), QStringLiteral("Committee 900-0001 was just created by another program; nothing "
                                                  "was added."));
            }
            committees.insertNew(free, transaction);
            transaction.commit();
        }
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM ORGS WHERE FILERID = '900-0001'")), 1);
        QCOMPARE(Sql::scalar(f.db(), QStringLiteral("SELECT NAME FROM ORGS WHERE FILERID = '900-0001'")).toString(),
                 QStringLiteral("FIRST PROGRAM"));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM ORGS WHERE FILERID = '900-0002'")), 1);
    }
};

QEL_TEST(TestNewKeys)
#include "tst_newkeys.moc"
