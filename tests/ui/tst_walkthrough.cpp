#include "DialogScript.h"
#include "MainFormFixture.h"
#include "TestMain.h"

#include "core/ChildWindowList.h"
#include "core/Currency.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "entry/forms/TMTypeTransactionForm.h"
#include "entry/forms/TSettlementForm.h"
#include "ledger/RegisterModel.h"
#include "ledger/forms/TRegisterForm.h"
#include "ui/TDBLedger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

struct Typed {
    QString name;
    QDate date;
    QString amount;
    QString memo;
    bool expendImmediately = false;
};

// Fills the multi-kind screen and presses OK; records what the screen said if it stayed open.
DialogScript::Step enter(const Typed &typed, QStringList *left)
{
    return [typed, left](QDialog *dialog) {
        auto *form = qobject_cast<TMTypeTransactionForm *>(dialog);
        QVERIFY(form);
        QTest::keyClicks(form->nameBox()->lineEdit(), typed.name);
        typeInto(form->dateField(), typed.date.toString(QStringLiteral("MMddyyyy")));
        typeInto(form->amountField(), typed.amount);
        if (!typed.memo.isEmpty())
            typeInto(form->memoField(), typed.memo);
        if (typed.expendImmediately)
            form->expendedBox()->setChecked(true);
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        if (form->isVisible()) {
            *left << form->windowTitle();
            form->cancelButton()->click();
        }
    };
}

Currency ending(Tdm &dm, int account)
{
    RegisterModel model(dm, account);
    model.reload();
    return model.endingBalance();
}

Currency cents(qint64 value)
{
    return Currency::fromCents(value);
}

} // namespace

// A new treasurer's first evening: a contribution, an expense on credit and its payment, a loan and an in-kind
// contribution entered through the menus, then seen, edited and deleted in the registers.
class TestWalkthrough : public QObject {
    Q_OBJECT

private slots:
    void firstEveningThroughTheMenus()
    {
        MainFormFixture f;
        f.insertCommittee();
        f.withData([](Tdm &dm) {
            const QString filer = QLatin1String(MainFormFixture::FilerId);
            Fixtures::insertName(dm.qeldb(), filer, 1, 1, QStringLiteral("DOE, JANE"));
            Fixtures::insertName(dm.qeldb(), filer, 3, 3, QStringLiteral("FIRST BANK"));
            Fixtures::insertName(dm.qeldb(), filer, 4, 4, QStringLiteral("ACME PRINTING"));
        });
        f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        f.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), QLatin1String(MainFormFixture::FilerId));
        auto form = f.startForm();
        QVERIFY(form->committeeOpen());
        Tdm &dm = f.dm();
        dm.options().setCurrentCycle(2018);
        dm.options().setCurrentPeriod(9);
        const QDate day =
            Sql::scalar(dm.qeldb(), QStringLiteral("select BEGINDATE from PERIODS where CYCLE = 2018 and PERIODID = 9"))
                .toDate()
                .addDays(3);

        QStringList left;
        DialogScript script;
        script.then(enter({QStringLiteral("DOE, JANE"), day, QStringLiteral("500"), {}}, &left))
            .then(enter({QStringLiteral("ACME PRINTING"), day, QStringLiteral("300"), QStringLiteral("Yard signs")},
                        &left))
            .then([&](QDialog *dialog) {
                auto *pay = qobject_cast<TSettlementForm *>(dialog);
                QVERIFY(pay);
                QCOMPARE(pay->windowTitle(), QStringLiteral("Pay Bill"));
                // The only bill is selected with its balance.
                QCOMPARE(pay->amountField()->text(), QStringLiteral("300.00"));
                typeInto(pay->dateField(), day.addDays(1).toString(QStringLiteral("MMddyyyy")));
                typeInto(pay->textField(), QStringLiteral("1001"));
                QTest::mouseClick(pay->mainButton(), Qt::LeftButton);
            })
            .then(enter({QStringLiteral("FIRST BANK"), day, QStringLiteral("1,000"), {}}, &left))
            .then(enter({QStringLiteral("DOE, JANE"), day, QStringLiteral("75"), QStringLiteral("Catering"), true},
                        &left));
        for (const char *item :
             {"IndividualReceive", "ReceiveGoodsServices", "PayBill", "CandidateLoanReceive", "ReceiveInKind"})
            form->action(QLatin1String(item))->trigger();
        QCOMPARE(script.seen(), (QStringList{"TMTypeTransactionForm", "TMTypeTransactionForm", "TPayBillForm",
                                             "TMTypeTransactionForm", "TMTypeTransactionForm"}));
        QCOMPARE(left, QStringList());
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(f.prompts.messages(), QStringList());

        // Cash: 500 in, 1,000 in, 300 out; the in-kind gift passes through and out at once.
        QCOMPARE(ending(dm, 100), cents(120000));
        // The bill is paid, the loan owed, the in-kind gift received and expended at once.
        QCOMPARE(ending(dm, 400), cents(0));
        QCOMPARE(ending(dm, 300), cents(100000));
        QCOMPARE(Sql::scalar(dm.qeldb(), QStringLiteral("select count(*) from TRANSACT where DEBITACCOUNTID = 500 "
                                                        "and CREDITACCOUNTID = 100 and AMOUNT = 75"))
                     .toInt(),
                 1);
        QCOMPARE(Sql::scalar(dm.qeldb(), QStringLiteral("select count(*) from TRANSACT where DEBITACCOUNTID = 100 "
                                                        "and CREDITACCOUNTID = 510 and AMOUNT = 75"))
                     .toInt(),
                 1);

        // The register of cash shows the running balance row by row, by date and then in order of entry.
        form->openRegister(100);
        auto *cash = qobject_cast<TRegisterForm *>(form->findChildWindow(ChildWindowList::Register, 100)->widget());
        QVERIFY(cash);
        QList<Currency> running;
        for (const RegisterModel::Row &row : cash->model()->rows())
            running << row.balance;
        QCOMPARE(running, (QList<Currency>{cents(50000), cents(150000), cents(157500), cents(150000), cents(120000)}));

        // Editing the contribution from 500.00 to 650.00 through its own screen moves every later balance.
        const int contribution = cash->model()->rows().first().transId;
        script.then([&](QDialog *dialog) {
            auto *entry = qobject_cast<TMTypeTransactionForm *>(dialog);
            QVERIFY(entry);
            typeInto(entry->amountField(), QStringLiteral("650"));
            QTest::mouseClick(entry->okButton(), Qt::LeftButton);
        });
        cash->grid()->setCurrentRow(cash->model()->rowOf(contribution));
        cash->editTransaction();
        QCOMPARE(ending(dm, 100), cents(135000));
        QCOMPARE(cash->model()->endingBalance(), cents(135000));

        // Deleting the bill's payment leaves the bill open again.
        const int payment = cash->model()->rows().last().transId;
        QCOMPARE(cash->model()->rows().last().decrease, std::optional<Currency>(cents(30000)));
        f.prompts.queueAnswer(Prompts::Ok);
        cash->grid()->setCurrentRow(cash->model()->rowOf(payment));
        cash->deleteTransaction();
        QCOMPARE(ending(dm, 100), cents(165000));
        QCOMPARE(ending(dm, 400), cents(30000));
        QCOMPARE(script.unexpected(), 0);
    }
};

QEL_TEST(TestWalkthrough)
#include "tst_walkthrough.moc"
