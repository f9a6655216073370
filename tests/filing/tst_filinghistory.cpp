#include "FilingFixture.h"
#include "ReferenceServer.h"
#include "TestMain.h"

#include "filing/FiledPeriods.h"
#include "filing/FilingChanges.h"
#include "filing/FilingHistory.h"
#include "filing/FilingHistoryModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSet>
#include <QTest>

namespace {
const QString User = QStringLiteral("treasurer");
const QString Password = QStringLiteral("s3cret pass");
const QString Filer = QLatin1String(FilingFixture::FilerId);

// The filing fixture with a few entries: two contributions and an expenditure in the filed period (01/01/2018 -
// 03/31/2018), one contribution after it; and a reference server that accepts the committee's filings.
struct HistoryFixture : FilingFixture {
    ReferenceServer server{{{Filer, User, Password}}};
    int contribution = 0; // $123.45 on 02/01/2018
    int expenditure = 0;  // $40.00 on 03/01/2018
    int later = 0;        // $10.00 on 04/10/2018

    HistoryFixture() : FilingFixture(QString())
    {
        dm->options().setFilingUrl(server.url());
        const QSqlDatabase db = dm->qeldb();
        Fixtures::insertName(db, Filer, 1, 1, QStringLiteral("SMITH, JOHN"));
        Fixtures::insertName(db, Filer, 2, 1, QStringLiteral("O'NEIL, PAT"));
        contribution = Fixtures::insertTransaction(db, Filer, 1, 210, 100, QDate(2018, 2, 1), 12345);
        Fixtures::insertTransaction(db, Filer, 2, 210, 100, QDate(2018, 2, 2), 6789);
        expenditure = Fixtures::insertTransaction(db, Filer, 2, 100, 400, QDate(2018, 3, 1), 4000);
        later = Fixtures::insertTransaction(db, Filer, 1, 210, 100, QDate(2018, 4, 10), 1000);
    }

    ElectronicFiling::Outcome fileNow(std::unique_ptr<ElectronicFiling> *kept = nullptr)
    {
        statusLines.clear();
        return file(User, Password, kept);
    }

    static QString keys(const QList<FiledValues::ChangedValue> &values)
    {
        QStringList list;
        for (const FiledValues::ChangedValue &v : values)
            list << v.key;
        list.sort();
        return list.join(QLatin1Char(','));
    }
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestFilingHistory : public QObject {
    Q_OBJECT
private slots:
    // An accepted filing is kept whole: its period, receipt, time and user, the values and rows as filed, the PDF.
    void acceptedFilingIsRecorded()
    {
        HistoryFixture f;
        std::unique_ptr<ElectronicFiling> filing;
        QCOMPARE(f.fileNow(&filing), ElectronicFiling::Outcome::Accepted);
        QVERIFY(filing->recorded());

        const QList<FilingHistory::Filing> list = FilingHistory(*f.dm).filings(Filer);
        QCOMPARE(list.size(), 1);
        const FilingHistory::Filing &stored = list.first();
        QCOMPARE(stored.filerId, Filer);
        QCOMPARE(stored.cycle, 2018);
        QCOMPARE(stored.periodId, 2);
        QVERIFY(!stored.custom);
        QCOMPARE(stored.reportName, QStringLiteral("2018 1st Quarter Report"));
        QCOMPARE(stored.begin, QDate(2018, 1, 1));
        QCOMPARE(stored.end, QDate(2018, 3, 31));
        QCOMPARE(stored.receipt, QStringLiteral("100000"));
        QCOMPARE(stored.filedAt, QDateTime(QDate(2018, 5, 1), QTime(9, 0, 7)));
        QCOMPARE(stored.filedBy, QStringLiteral("USER"));
        QVERIFY(!stored.isAmendment());

        // The PDF kept is the one sent, byte for byte.
        const QByteArray sent = fileBytes(filing->reportPath());
        QVERIFY(sent.startsWith("%PDF-"));
        QCOMPARE(FilingHistory(*f.dm).pdf(stored.id), sent);

        // The values as filed: R1 holds both contributions of the period; one fingerprint per schedule row.
        const FiledValues values = FilingHistory(*f.dm).values(stored.id);
        QCOMPARE(values.summary().size(),
                 2 * (SummaryRecord::PageOneLines + SummaryRecord::ReceiptLines + SummaryRecord::DisbursementLines));
        const auto r1a = std::find_if(values.summary().cbegin(), values.summary().cend(),
                                      [](const FiledValues::Value &v) { return v.key == QLatin1String("R1A"); });
        QVERIFY(r1a != values.summary().cend());
        QCOMPARE(r1a->amount, Currency::fromCents(12345 + 6789));
        QVERIFY(r1a->label.contains(QStringLiteral("1. Contributions")));
        QSet<int> ids;
        for (const QString &print : values.rowPrints())
            ids.insert(print.section(QLatin1Char('\t'), 1, 1).toInt());
        QCOMPARE(ids, QSet<int>({f.contribution, f.contribution + 1, f.expenditure}));
        // Nothing changed yet.
        QVERIFY(!FilingChanges(*f.dm).since(stored).changed());
    }

    // A filing the server refuses leaves no record.
    void refusedFilingIsNotRecorded()
    {
        HistoryFixture f;
        QCOMPARE(f.file(User, QStringLiteral("wrong")), ElectronicFiling::Outcome::Refused);
        QVERIFY(FilingHistory(*f.dm).filings().isEmpty());
    }

    // Filing a period again records an amendment of the filing before; the latest one stands for the period.
    void secondFilingIsAmendment()
    {
        HistoryFixture f;
        QCOMPARE(f.fileNow(), ElectronicFiling::Outcome::Accepted);
        f.exec(QStringLiteral("UPDATE TRANSACT SET AMOUNT = 173.45 WHERE TRANSID = %1").arg(f.contribution));
        std::unique_ptr<ElectronicFiling> second;
        QCOMPARE(f.fileNow(&second), ElectronicFiling::Outcome::Accepted);
        QCOMPARE(second->receipt(), QStringLiteral("100001"));
        QVERIFY(f.statusLines.contains(QStringLiteral("Recorded as an amendment of the filing with receipt 100000.")));

        FilingHistory history(*f.dm);
        const QList<FilingHistory::Filing> list = history.filings(Filer);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).receipt, QStringLiteral("100001"));
        QCOMPARE(list.at(0).amends, std::optional<int>(list.at(1).id));
        QVERIFY(!list.at(1).isAmendment());
        const QList<FilingHistory::Filing> standing = history.standing(Filer);
        QCOMPARE(standing.size(), 1);
        QCOMPARE(standing.first().receipt, QStringLiteral("100001"));
        // The amendment holds the books as they are now: nothing changed since it.
        const std::optional<FilingChanges::Changes> changes = FilingChanges(*f.dm).afterFiling(2018, 2);
        QVERIFY(changes);
        QCOMPARE(changes->filing.receipt, QStringLiteral("100001"));
        QVERIFY(!changes->changed());
        // A period never filed has no changes to report.
        QVERIFY(!FilingChanges(*f.dm).afterFiling(2018, 3));
    }

    // After a change in the filed period the history lists exactly the summary values that now differ, with the
    // filed value and the value now, and the entry changed. A change dated after the period changes nothing in it.
    void changesSinceFiling_data()
    {
        QTest::addColumn<QString>("change");    // %1: the TRANSID of the entry changed
        QTest::addColumn<int>("entry");         // 0 the contribution, 1 the expenditure, 2 the entry after the period
        QTest::addColumn<QString>("keys");      // the summary values that differ, sorted
        QTest::addColumn<qint64>("deltaCents"); // now - filed, for each of them
        QTest::addColumn<bool>("entryChanged");
        // A contribution of the period up by $50: R1, R3 (1 + 2), R5 (3 - 4), R11 (5 to 10) and page-1 lines 3
        // (= R11), 4 (2 + 3, 1 + 3) and 7 (4 - 6), This Period and To Date.
        QTest::newRow("contribution raised")
            << "UPDATE TRANSACT SET AMOUNT = 173.45 WHERE TRANSID = %1" << 0
            << "3A,3B,4A,4B,7A,7B,R11A,R11B,R1A,R1B,R3A,R3B,R5A,R5B" << qint64(5000) << true;
        // The expenditure deleted: D1, D10 (subtotal), D12 (total), page-1 line 6 (D12 + D13) down; line 7 up.
        QTest::newRow("expenditure deleted") << "DELETE FROM TRANSACT WHERE TRANSID = %1" << 1
                                             << "6A,6B,7A,7B,D10A,D10B,D12A,D12B,D1A,D1B" << qint64(-4000) << true;
        QTest::newRow("entry after the period")
            << "UPDATE TRANSACT SET AMOUNT = 99 WHERE TRANSID = %1" << 2 << "" << qint64(0) << false;
        QTest::newRow("memo only") << "UPDATE TRANSACT SET TRANSMEMO = 'late note' WHERE TRANSID = %1" << 0 << ""
                                   << qint64(0) << true;
    }
    void changesSinceFiling()
    {
        QFETCH(QString, change);
        QFETCH(int, entry);
        QFETCH(QString, keys);
        QFETCH(qint64, deltaCents);
        QFETCH(bool, entryChanged);
        HistoryFixture f;
        QCOMPARE(f.fileNow(), ElectronicFiling::Outcome::Accepted);
        const int changedId = QList<int>{f.contribution, f.expenditure, f.later}.at(entry);
        f.exec(change.arg(changedId));

        const std::optional<FilingChanges::Changes> changes = FilingChanges(*f.dm).afterFiling(2018, 2);
        QVERIFY(changes);
        QCOMPARE(HistoryFixture::keys(changes->values), keys);
        for (const FiledValues::ChangedValue &v : changes->values) {
            const qint64 delta = (v.now - v.filed).units() / Currency::UnitsPerCent;
            // Line 7 is what is left: it moves against the disbursements.
            const bool against = v.key.startsWith(QLatin1String("7")) && deltaCents < 0;
            QVERIFY2(delta == (against ? -deltaCents : deltaCents), qPrintable(v.key));
        }
        QCOMPARE(changes->entries, entryChanged ? QList<int>{changedId} : QList<int>());
        QCOMPARE(changes->changed(), !keys.isEmpty() || entryChanged);

        // The Filing History list says so, with the lines below it.
        FilingHistoryModel model(*f.dm);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.reload();
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, FilingHistoryModel::Receipt).data().toString(), QStringLiteral("100000"));
        QCOMPARE(model.index(0, FilingHistoryModel::SinceFiling).data().toString(),
                 changes->changed() ? FilingHistoryModel::ChangedText : FilingHistoryModel::UnchangedText);
        const QStringList details = model.details(0);
        QCOMPARE(details.size(),
                 changes->changed() ? 1 + qsizetype(changes->values.size()) + (entryChanged ? 1 : 0) : qsizetype(1));
    }

    // The question comes for a date inside a period with an accepted filing, for the new date and for the row's
    // stored one (moving a row in or out of the period changes it), and for nothing else.
    void questionOnlyForFiledPeriods_data()
    {
        QTest::addColumn<QDate>("date");   // invalid: the row is deleted
        QTest::addColumn<QDate>("stored"); // invalid: a new row
        QTest::addColumn<bool>("asks");
        QTest::newRow("new, inside") << QDate(2018, 2, 15) << QDate() << true;
        QTest::newRow("new, first day") << QDate(2018, 1, 1) << QDate() << true;
        QTest::newRow("new, last day") << QDate(2018, 3, 31) << QDate() << true;
        QTest::newRow("new, day before") << QDate(2017, 12, 31) << QDate() << false;
        QTest::newRow("new, day after") << QDate(2018, 4, 1) << QDate() << false;
        QTest::newRow("edit outside") << QDate(2018, 4, 20) << QDate(2018, 4, 10) << false;
        QTest::newRow("edit moves a row into it") << QDate(2018, 2, 15) << QDate(2018, 4, 10) << true;
        QTest::newRow("edit moves a row out of it") << QDate(2018, 4, 15) << QDate(2018, 2, 1) << true;
        QTest::newRow("delete inside") << QDate() << QDate(2018, 2, 1) << true;
        QTest::newRow("delete outside") << QDate() << QDate(2018, 4, 10) << false;
    }
    void questionOnlyForFiledPeriods()
    {
        QFETCH(QDate, date);
        QFETCH(QDate, stored);
        QFETCH(bool, asks);
        FilingFixture f(QStringLiteral("http://127.0.0.1:1"));
        recordFiling(f, QStringLiteral("R-77"));
        int transId = 0;
        if (stored.isValid())
            transId = Fixtures::insertTransaction(f.dm->qeldb(), Filer, 0, 240, 100, stored, 500);
        f.prompts.queueAnswer(Prompts::Yes);
        QVERIFY(FiledPeriods(*f.dm).confirmChange(date, transId));
        QCOMPARE(f.prompts.questions().size(), asks ? 1 : 0);
        if (asks)
            QCOMPARE(f.prompts.questions().first(),
                     QStringLiteral("This period was filed on 04/02/2018 (receipt R-77). Changing it means the filed "
                                    "report no longer matches what you keep; you will need to file an amended "
                                    "report. Change it?"));
    }

    // The answer decides; the latest filing of the period is the one named. Another committee's filing of the same
    // dates does not count.
    void answerDecides_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("yes") << int(Prompts::Yes) << true;
        QTest::newRow("no") << int(Prompts::No) << false;
    }
    void answerDecides()
    {
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        FilingFixture f(QStringLiteral("http://127.0.0.1:1"));
        recordFiling(f, QStringLiteral("R-1"), QDateTime(QDate(2018, 4, 2), QTime(10, 0)));
        recordFiling(f, QStringLiteral("R-2"), QDateTime(QDate(2018, 4, 9), QTime(10, 0)));
        recordFiling(f, QStringLiteral("R-OTHER"), QDateTime(QDate(2018, 4, 20), QTime(10, 0)),
                     QStringLiteral("999-0000"));
        f.prompts.queueAnswer(Prompts::Button(answer));
        QCOMPARE(FiledPeriods(*f.dm).confirmChange(QDate(2018, 3, 1)), goesOn);
        QCOMPARE(f.prompts.questions().size(), 1);
        QVERIFY2(f.prompts.questions().first().startsWith(
                     QStringLiteral("This period was filed on 04/09/2018 (receipt R-2).")),
                 qPrintable(f.prompts.questions().first()));
    }

private:
    // A filing of period 2 (01/01/2018 - 03/31/2018) put straight into the history.
    static void recordFiling(FilingFixture &f, const QString &receipt,
                             const QDateTime &at = QDateTime(QDate(2018, 4, 2), QTime(10, 0)),
                             const QString &filerId = Filer)
    {
        FilingHistory::Filing filing;
        filing.filerId = filerId;
        filing.cycle = 2018;
        filing.periodId = 2;
        filing.reportName = QStringLiteral("2018 1st Quarter Report");
        filing.cycleStart = QDate(2017, 1, 1);
        filing.begin = QDate(2018, 1, 1);
        filing.end = QDate(2018, 3, 31);
        filing.receipt = receipt;
        filing.filedAt = at;
        filing.filedBy = QStringLiteral("USER");
        FilingHistory(*f.dm).record(filing, FiledValues(), QByteArray("%PDF-1.4\n"));
    }
};

QEL_TEST(TestFilingHistory)
#include "tst_filinghistory.moc"
