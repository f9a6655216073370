#include "LedgerFixture.h"
#include "TestMain.h"

#include "ledger/Accounts.h"
#include "ledger/AccountsListModel.h"
#include "ledger/RegisterModel.h"
#include "ledger/RegisterReader.h"

#include "core/Sql.h"
#include "core/TextUtils.h"
#include "sample/SampleData.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <chrono>
#include <limits>

namespace {
QString text(const std::optional<Currency> &amount)
{
    return amount ? amount->plainText() : QString();
}

// The rows of a register as the model shows them: transaction, date, name and running balance.
QStringList shownRows(const RegisterModel &model)
{
    QStringList rows;
    for (const RegisterModel::Row &row : model.rows())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(row.transId)
                    .arg(TextUtils::shortDate(row.date), row.name, row.balance.plainText());
    return rows;
}

// The attachments the engine has open: a read holds one of its own for its snapshot.
int attachments(const QSqlDatabase &db)
{
    return Sql::scalar(db, QStringLiteral("select count(*) from MON$ATTACHMENTS")).toInt();
}

// Twelve rows of cash on twelve days, every third one a payment; five of them from a name starting "SMITH".
void addTwelveRows(LedgerFixture &f)
{
    const int names[] = {f.smith,    f.individual, f.vendor, f.smithers, f.smith,      f.vendor,
                         f.smithers, f.individual, f.vendor, f.smith,    f.individual, f.vendor};
    for (int i = 0; i < 12; ++i) {
        if (names[i] == f.vendor)
            f.add(f.vendor, 100, 700, QDate(2018, 4, 1).addDays(i), "7.25");
        else
            f.add(names[i], 210, 100, QDate(2018, 4, 1).addDays(i), "20.10");
    }
}
} // namespace

// Register rows, sides, running and ending balances, and the accounts list.
class TestRegister : public QObject {
    Q_OBJECT

private slots:
    void cashRegister()
    {
        LedgerFixture f;
        f.add(f.smith, 210, 100, QDate(2018, 3, 15), "500.00");
        f.add(f.vendor, 100, 700, QDate(2018, 3, 16), "120.00", 0, QStringLiteral("signs"));
        RegisterModel model(*f.dm, 100);
        QAbstractItemModelTester tester(&model);
        model.reload();
        QCOMPARE(model.increaseCaption(), QStringLiteral("Deposit"));
        QCOMPARE(model.decreaseCaption(), QStringLiteral("Payment"));
        QCOMPARE(model.rowCount(), 2);
        const auto &rows = model.rows();
        QCOMPARE(text(rows[0].increase), QStringLiteral("500.00"));
        QCOMPARE(text(rows[0].decrease), QString());
        QCOMPARE(rows[0].name, QStringLiteral("SMITH, JOHN"));
        QVERIFY(!rows[0].otherAccount.isEmpty());
        QCOMPARE(text(rows[1].decrease), QStringLiteral("120.00"));
        QCOMPARE(rows[1].balance.plainText(), QStringLiteral("380.00"));
        QCOMPARE(model.endingBalance().plainText(), QStringLiteral("380.00"));
        QCOMPARE(model.data(model.index(1, RegisterModel::Memo)).toString(), QStringLiteral("signs"));
        QCOMPARE(model.data(model.index(0, RegisterModel::Date)).toString(), QStringLiteral("03/15/2018"));
        QCOMPARE(model.data(model.index(1, RegisterModel::Balance)).toString(), QStringLiteral("$380.00"));
    }

    void billsRegister()
    {
        LedgerFixture f;
        const int bill = f.add(f.vendor, 400, 700, QDate(2018, 3, 1), "300");
        f.store().payBillTransaction(bill, f.vendor, QString(), QString(), *Currency::parse(QStringLiteral("120")),
                                     QDate(2018, 3, 2));
        RegisterModel model(*f.dm, 400);
        model.reload();
        QCOMPARE(model.increaseCaption(), QStringLiteral("Billed"));
        QCOMPARE(model.decreaseCaption(), QStringLiteral("Paid"));
        QCOMPARE(text(model.rows()[0].increase), QStringLiteral("300.00"));
        QCOMPARE(text(model.rows()[1].decrease), QStringLiteral("120.00"));
        QCOMPARE(model.endingBalance().plainText(), QStringLiteral("180.00"));
    }

    // Rows of one day follow TRANSID order; a negative balance is flagged.
    void runningBalanceOnOneDay()
    {
        LedgerFixture f;
        f.add(f.vendor, 100, 700, QDate(2018, 4, 2), "50"); // id 1, later date
        f.add(f.smith, 210, 100, QDate(2018, 4, 1), "20");  // id 2
        f.add(f.vendor, 100, 700, QDate(2018, 4, 1), "30"); // id 3
        f.add(f.smith, 210, 100, QDate(2018, 4, 1), "5");   // id 4
        RegisterModel model(*f.dm, 100);
        model.reload();
        QStringList order;
        QStringList balances;
        for (const auto &row : model.rows()) {
            order << QString::number(row.transId);
            balances << row.balance.plainText();
        }
        QCOMPARE(order, (QStringList{"2", "3", "4", "1"}));
        QCOMPARE(balances, (QStringList{"20.00", "-10.00", "-5.00", "-55.00"}));
        QVERIFY(model.data(model.index(1, RegisterModel::Balance), RegisterModel::NegativeRole).toBool());
        QVERIFY(!model.data(model.index(0, RegisterModel::Balance), RegisterModel::NegativeRole).toBool());
        QCOMPARE(model.endingBalance().plainText(), QStringLiteral("-55.00"));
    }

    // Income account (not type 1 or 5): a contribution increases it, a refund decreases it.
    void sidesByAccountType()
    {
        LedgerFixture f;
        f.add(f.smith, 210, 100, QDate(2018, 4, 1), "100");
        f.add(f.smith, 100, 210, QDate(2018, 4, 2), "40");
        RegisterModel model(*f.dm, 210);
        model.reload();
        QCOMPARE(model.increaseCaption(), QStringLiteral("Contribution"));
        QCOMPARE(text(model.rows()[0].increase), QStringLiteral("100.00"));
        QCOMPARE(text(model.rows()[1].decrease), QStringLiteral("40.00"));
        QCOMPARE(model.endingBalance().plainText(), QStringLiteral("60.00"));
        RegisterModel family(*f.dm, 211);
        family.reload();
        QCOMPARE(family.increaseCaption(), QStringLiteral("Increase"));
        QCOMPARE(family.decreaseCaption(), QStringLiteral("Decrease"));
    }

    void nameFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("exact, any case") << "smith, john" << QStringList{"SMITH, JOHN"};
        QTest::newRow("prefix") << "SMITH*" << QStringList{"SMITH, JOHN", "SMITHERS, WAYLON"};
        QTest::newRow("quote") << "O'NEIL, PAT" << QStringList{"O'NEIL, PAT"};
        QTest::newRow("no match") << "JONES" << QStringList{};
        QTest::newRow("none") << "" << QStringList{"SMITH, JOHN", "O'NEIL, PAT", "SMITHERS, WAYLON"};
    }

    // A filter hides rows; every shown row keeps the whole account's running balance and the ending balance
    // stays the whole account's.
    void nameFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        LedgerFixture f;
        f.add(f.smith, 210, 100, QDate(2018, 4, 1), "10");
        f.add(f.individual, 210, 100, QDate(2018, 4, 2), "20");
        f.add(f.smithers, 210, 100, QDate(2018, 4, 3), "40");
        RegisterModel model(*f.dm, 100);
        model.reload();
        model.setNameFilter(filter);
        QStringList shown;
        for (const auto &row : model.rows()) {
            shown << row.name;
            const QString expected = row.transId == 1 ? "10.00" : row.transId == 2 ? "30.00" : "70.00";
            QCOMPARE(row.balance.plainText(), expected);
        }
        QCOMPARE(shown, names);
        QCOMPARE(model.endingBalance().plainText(), QStringLiteral("70.00"));
        QCOMPARE(model.filterText(), filter.isEmpty() ? QString() : QStringLiteral("(Name='%1')").arg(filter));
    }

    // The rows read a few at a time, range of dates by range of dates, are those of one select of the whole account
    // in (TRANSDATE, TRANSID) order, rows without a date first, with the balances summed in that order: whatever
    // the number of rows taken at a time and however far apart the dates are.
    void cursorReadsAsOneSelect_data()
    {
        QTest::addColumn<int>("rowsAtATime");
        QTest::newRow("1") << 1;
        QTest::newRow("7") << 7;
        QTest::newRow("500") << 500;
        QTest::newRow("all") << std::numeric_limits<int>::max();
    }

    void cursorReadsAsOneSelect()
    {
        QFETCH(int, rowsAtATime);
        LedgerFixture f;
        SampleData(*f.dm).run(QStringLiteral("555-0102"), 600, 11);
        const QSqlDatabase db = f.dm->qeldb();
        const QString filer = TextUtils::quote(f.dm->currentFilerId());
        // Two rows without a date, and rows years after the others and on one day.
        f.dm->execute(QStringLiteral("update TRANSACT set TRANSDATE=NULL where FILERID=%1 and TRANSID in "
                                     "(select first 2 TRANSID from TRANSACT where FILERID=%1 and "
                                     "CREDITACCOUNTID=100 order by TRANSID desc)")
                          .arg(filer));
        for (int i = 0; i < 3; ++i)
            f.add(f.smith, 210, 100, QDate(2031, 7, 4), "1.01");
        f.add(f.vendor, 100, 700, QDate(2040, 1, 1), "2.02");

        int checked = 0;
        for (const int account : {100, 400, 210, 700}) {
            const bool destinationPositive = isDestinationPositive(
                Sql::scalar(db, QStringLiteral("select ACCOUNTTYPEID from ACCOUNTS where ACCOUNTID=%1").arg(account))
                    .toInt());
            QStringList expected;
            Currency credits;
            Currency debits;
            QSqlQuery select = Sql::select(
                db, QStringLiteral("select TRANSID, TRANSDATE, AMOUNT, DEBITACCOUNTID, CREDITACCOUNTID from TRANSACT "
                                   "where FILERID=%1 and (CREDITACCOUNTID=%2 or DEBITACCOUNTID=%2) "
                                   "order by TRANSDATE nulls first, TRANSID")
                        .arg(filer)
                        .arg(account));
            while (select.next()) {
                const Currency amount = Currency::fromVariant(select.value(2));
                if (select.value(4).toInt() == account)
                    credits += amount;
                if (select.value(3).toInt() == account)
                    debits += amount;
                expected << QStringLiteral("%1 %2 %3")
                                .arg(select.value(0).toInt())
                                .arg(TextUtils::shortDate(select.value(1).toDate()),
                                     (destinationPositive ? credits - debits : debits - credits).plainText());
            }

            const RegisterReader reader(*f.dm, account);
            const std::unique_ptr<RegisterReader::Cursor> cursor = reader.open();
            QStringList read;
            int pieces = 0;
            while (!cursor->atEnd()) {
                const qsizetype handed = cursor->fetch(
                    [&read](const RegisterRowUtf8 &row) {
                        read << QStringLiteral("%1 %2 %3")
                                    .arg(row.transId)
                                    .arg(TextUtils::shortDate(row.date), row.balance.plainText());
                    },
                    rowsAtATime, std::chrono::milliseconds::max());
                QVERIFY(handed <= rowsAtATime);
                QVERIFY(++pieces <= expected.size() + 2);
            }
            QCOMPARE(read, expected);
            QCOMPARE(cursor->balance(), (destinationPositive ? credits - debits : debits - credits).roundedToCents());
            QCOMPARE(reader.totals().endingBalance, cursor->balance());
            checked += int(read.size());
        }
        QVERIFY(checked > 600);
    }

    // A fill adds the rows a slice at a time and ends with the rows, balances and ending balance of a read at once.
    void fillInSlices_data()
    {
        QTest::addColumn<int>("sliceRows");
        QTest::addColumn<int>("slices");
        QTest::newRow("5 rows a slice") << 5 << 3;
        // The last slice finds no row left.
        QTest::newRow("1 row a slice") << 1 << 13;
        QTest::newRow("one slice") << 500 << 1;
    }

    void fillInSlices()
    {
        QFETCH(int, sliceRows);
        QFETCH(int, slices);
        LedgerFixture f;
        addTwelveRows(f);
        RegisterModel whole(*f.dm, 100);
        whole.reload();

        RegisterModel model(*f.dm, 100);
        QAbstractItemModelTester tester(&model);
        model.setFillSliceRows(sliceRows);
        QSignalSpy progress(&model, &RegisterModel::fillProgress);
        QSignalSpy finished(&model, &RegisterModel::fillFinished);
        QSignalSpy failed(&model, &RegisterModel::fillFailed);
        model.startFill();
        // The first slice is in when the fill starts.
        QCOMPARE(model.rowCount(), std::min(sliceRows, 12));
        QCOMPARE(model.isFilling(), slices > 1);
        if (model.isFilling())
            QCOMPARE(model.endingBalance(), Currency());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isFilling(), 60000);
        QCOMPARE(progress.size(), slices);
        QCOMPARE(progress.last().at(0).value<qsizetype>(), qsizetype(12));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(shownRows(model), shownRows(whole));
        QCOMPARE(model.endingBalance(), whole.endingBalance());
        QCOMPARE(model.endingBalance().plainText(), QStringLiteral("131.80"));
    }

    // A name filter set while the rows arrive shows the rows read so far that pass it, and then only the passing
    // rows of each slice, with the whole account's balances.
    void nameFilterDuringFill()
    {
        LedgerFixture f;
        addTwelveRows(f);
        RegisterModel whole(*f.dm, 100);
        whole.reload();
        whole.setNameFilter(QStringLiteral("smith*"));

        RegisterModel model(*f.dm, 100);
        QAbstractItemModelTester tester(&model);
        model.setFillSliceRows(4);
        model.startFill();
        QVERIFY(model.isFilling());
        model.setNameFilter(QStringLiteral("smith*"));
        QCOMPARE(model.rowCount(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isFilling(), 60000);
        QCOMPARE(shownRows(model), shownRows(whole));
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.endingBalance(), whole.endingBalance());
    }

    // A fill reads one snapshot on an attachment of its own, held until the last row (or until it is stopped): a
    // row saved meanwhile is not in it. Starting over or stopping leaves no read behind.
    void fillHoldsOneSnapshot()
    {
        LedgerFixture f;
        addTwelveRows(f);
        const QSqlDatabase db = f.dm->qeldb();
        const int idle = attachments(db);
        RegisterModel model(*f.dm, 100);
        model.setFillSliceRows(3);
        model.startFill();
        QCOMPARE(attachments(db), idle + 1);
        const int late = f.add(f.smith, 210, 100, QDate(2018, 12, 31), "1000.00");
        // Starting over while a fill is under way replaces its read.
        model.startFill();
        QCOMPARE(attachments(db), idle + 1);
        QTRY_VERIFY_WITH_TIMEOUT(!model.isFilling(), 60000);
        QCOMPARE(attachments(db), idle);
        QCOMPARE(model.rowCount(), 13);
        QCOMPARE(model.rowOf(late), 12);

        model.startFill();
        const int later = f.add(f.smith, 210, 100, QDate(2019, 1, 2), "1.00");
        QTRY_VERIFY_WITH_TIMEOUT(!model.isFilling(), 60000);
        QCOMPARE(model.rowOf(later), -1);
        QCOMPARE(model.rowCount(), 13);
        QCOMPARE(model.endingBalance().plainText(), QStringLiteral("1131.80"));

        // Stopped before the end: the rows read so far stay, no slice follows and the snapshot is gone.
        QSignalSpy progress(&model, &RegisterModel::fillProgress);
        model.startFill();
        QCOMPARE(model.rowCount(), 3);
        model.stopFill();
        QVERIFY(!model.isFilling());
        QCOMPARE(attachments(db), idle);
        const int slices = int(progress.size());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(progress.size(), slices);
        QCOMPARE(model.rowCount(), 3);
    }

    void accountsList()
    {
        LedgerFixture f;
        f.add(f.smith, 210, 100, QDate(2018, 4, 1), "500");
        f.add(f.vendor, 100, 700, QDate(2018, 4, 2), "120");
        f.add(f.vendor, 400, 700, QDate(2018, 4, 3), "75");
        AccountsListModel model(*f.dm);
        QAbstractItemModelTester tester(&model);
        model.reload();
        const auto balanceOf = [&](int account) {
            const int row = model.rowOf(account);
            return model.data(model.index(row, AccountsListModel::Balance)).toString();
        };
        QCOMPARE(balanceOf(100), QStringLiteral("$380.00"));
        QCOMPARE(balanceOf(400), QStringLiteral("$75.00"));
        QCOMPARE(balanceOf(210), QString()); // an income type carries no balance
        QCOMPARE(balanceOf(700), QString());
        QCOMPARE(model.data(model.index(model.rowOf(1), AccountsListModel::Number)).toString(), QStringLiteral("001"));
        QCOMPARE(model.rows().first().accountId, 1);

        model.setSortOrder(AccountsListModel::SortOrder::AccountID_DSC);
        QCOMPARE(model.rows().first().accountId, 812);
        model.setSortOrder(AccountsListModel::SortOrder::AccountName_ASC);
        for (int i = 1; i < model.rows().size(); ++i)
            QVERIFY(QString::compare(model.rows()[i - 1].name, model.rows()[i].name, Qt::CaseInsensitive) <= 0);
        model.setSortOrder(AccountsListModel::SortOrder::AccountType_DSC);
        for (int i = 1; i < model.rows().size(); ++i) {
            const auto &a = model.rows()[i - 1];
            const auto &b = model.rows()[i];
            const int byType = QString::compare(a.type, b.type, Qt::CaseInsensitive);
            QVERIFY(byType > 0 || (byType == 0 && QString::compare(a.name, b.name, Qt::CaseInsensitive) >= 0));
        }
    }

    // On a sample committee: the account list's balances (one query grouped by account pair) equal those of a
    // grouping by credit account and one by debit account; and for every account with rows the register read
    // row by row, the register the model keeps, and the engine's count and sum agree.
    void sampleCommitteeBalances()
    {
        LedgerFixture f;
        SampleData(*f.dm).run(QStringLiteral("555-0102"), 600, 7);
        const QSqlDatabase db = f.dm->qeldb();
        const auto sideSums = [&](const char *column) {
            QHash<int, Currency> sums;
            QSqlQuery query =
                Sql::select(db, QStringLiteral("select %1, sum(Amount) from Transact where filerid=%2 "
                                               "group by %1")
                                    .arg(QLatin1String(column), TextUtils::quote(f.dm->currentFilerId())));
            while (query.next())
                sums.insert(query.value(0).toInt(), Currency::fromVariant(query.value(1)));
            return sums;
        };
        const QHash<int, Currency> credits = sideSums("CreditAccountID");
        const QHash<int, Currency> debits = sideSums("DebitAccountID");

        AccountsListModel accounts(*f.dm);
        accounts.reload();
        int registers = 0;
        for (const AccountsListModel::Row &account : accounts.rows()) {
            const Currency c = credits.value(account.accountId);
            const Currency d = debits.value(account.accountId);
            const Currency expected = isDestinationPositive(account.typeId) ? c - d : d - c;
            if (account.balance)
                QCOMPARE(*account.balance, expected);
            if (!credits.contains(account.accountId) && !debits.contains(account.accountId))
                continue;

            RegisterModel model(*f.dm, account.accountId);
            model.reload();
            const RegisterReader reader(*f.dm, account.accountId);
            QList<RegisterRow> read;
            const Currency ending = reader.read([&read](const RegisterRow &row) { read.append(row); });
            const RegisterReader::Totals totals = reader.totals();
            QCOMPARE(totals.rows, read.size());
            QCOMPARE(totals.endingBalance, ending);
            QCOMPARE(model.endingBalance(), ending);
            QCOMPARE(ending, expected.roundedToCents());
            QCOMPARE(model.rows().size(), read.size());
            for (qsizetype i = 0; i < read.size(); ++i) {
                const RegisterRow kept = model.rows().at(i);
                QCOMPARE(kept.transId, read.at(i).transId);
                QCOMPARE(kept.date, read.at(i).date);
                QCOMPARE(kept.name, read.at(i).name);
                QCOMPARE(kept.refNo, read.at(i).refNo);
                QCOMPARE(kept.memo, read.at(i).memo);
                QCOMPARE(kept.otherAccount, read.at(i).otherAccount);
                QCOMPARE(kept.source, read.at(i).source);
                QCOMPARE(kept.destination, read.at(i).destination);
                QCOMPARE(kept.increase, read.at(i).increase);
                QCOMPARE(kept.decrease, read.at(i).decrease);
                QCOMPARE(kept.balance, read.at(i).balance);
            }
            ++registers;
        }
        QVERIFY(registers >= 3);
    }
};

QEL_TEST(TestRegister)
#include "tst_register.moc"
