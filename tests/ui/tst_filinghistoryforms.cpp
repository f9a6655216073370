/*
 * Tests the guard on a committee whose 2018 first quarter has been filed with a reference server.
 * Editing or deleting an entry in that period must ask Question first, and the Filing History
 * window must show the period as changed. Each test builds a fresh FiledCommittee, whose
 * constructor inserts the data, runs the report and the electronic filing, and then clears the
 * prompts. Answers are queued on the fixture's prompts before the action that asks for them.
 */
#include "DataModuleFixture.h"
#include "Fixtures.h"
#include "ReferenceServer.h"
#include "TestMain.h"

#include "core/Sql.h"
#include "entry/forms/TGeneralTransactionForm.h"
#include "filing/ElectronicFiling.h"
#include "filing/FilingHistoryModel.h"
#include "filing/forms/TFilingHistoryForm.h"
#include "ledger/RegisterModel.h"
#include "ledger/TransactionRecord.h"
#include "ledger/forms/TRegisterForm.h"
#include "reports/ReportRun.h"
#include "ui/TDBLedger.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
const QString Filer = QStringLiteral("123-4567");
const QString User = QStringLiteral("treasurer");
const QString Password = QStringLiteral("Quokka-Vault-9");
// Each recorded question is compared with this whole text, so any change to the program's wording
// must be copied here.
const QString Question = QStringLiteral(
    "This period was filed on 05/01/2018 (receipt 100000). Changing it means the filed report no longer matches what "
    "you keep; you will need to file an amended report. Change it?");

// A committee with a contribution of $123.45 in its first quarter of 2018, filed with the reference server.
struct FiledCommittee : DataModuleFixture {
    // The server accepts this single account, and the filing below logs in with User and Password,
    // so the three values must stay in step.
    ReferenceServer server{{{Filer, User, Password}}};
    int contribution = 0;

    FiledCommittee()
    {
        const QSqlDatabase db = dm->qeldb();
        Fixtures::insertCommittee(db, Filer, 2);
        Sql::exec(db, QStringLiteral("UPDATE ORGS SET EMAIL='treasurer@example.org'"));
        // Emptying PERIODS leaves cycle 2018, period 2 as the only period, which is the selection
        // prepared below; the contribution dated 2018-02-01 falls inside its 2018-01-01 to
        // 2018-03-31 range.
        Sql::exec(db, QStringLiteral("DELETE FROM PERIODS"));
        Sql::exec(db, QStringLiteral("INSERT INTO PERIODS VALUES (2018, 2, '2018 1st Quarter Report', '2018-01-01', "
                                     "'2018-03-31', '2018-04-01', '2018-04-16', 'N')"));
        Fixtures::insertName(db, Filer, 1, 1, QStringLiteral("SMITH, JOHN"));
        // 12345 cents is $123.45, the filed amount that the tests expect to find stored when
        // nothing is saved.
        contribution = Fixtures::insertTransaction(db, Filer, 1, 210, 100, QDate(2018, 2, 1), 12345);
        dm->options().setCurrentFilerId(Filer);
        dm->options().setFilingUrl(server.url());
        dm->options().setProxyServer(QStringLiteral("def"));
        dm->options().setProxyPort(QStringLiteral("def"));
        ReportRun run(*dm);
        TQelReport::Request selection;
        selection.cycle = 2018;
        selection.periodId = 2;
        // qFatal stops the whole run, because no test here can go on without a filed period.
        if (run.prepare(selection) != TQelReport::Start::Ready)
            qFatal("the report did not start");
        ElectronicFiling filing(*dm, run.report(),
                                ElectronicFiling::Request::forReport(run.report(), false, User, Password));
        if (filing.run() != ElectronicFiling::Outcome::Accepted)
            qFatal("the filing was not accepted");
        // Drops anything recorded during report and filing, so each test's question list holds
        // only its own prompts.
        prompts.clear();
    }

    // Reads the amount back from the database, so it checks what was saved rather than what the
    // form shows.
    Currency storedAmount() const { return TransactionRecord::load(dm->qeldb(), Filer, contribution)->amount; }
};

void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    // Selecting first makes the typed text replace the old amount, so typing "173.45" gives 173.45
    // and not "123.45173.45".
    field->selectAll();
    QTest::keyClicks(field, text);
}
} // namespace

class TestFilingHistoryForms : public QObject {
    Q_OBJECT
private slots:
    // Editing an entry of a filed period asks first: No leaves the entry as it was and the screen open, Yes saves.
    // OK on an entry left as it was writes nothing and asks nothing.
    void editInFiledPeriodAsksFirst_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << QStringLiteral("173.45") << false;
        QTest::newRow("yes") << QStringLiteral("173.45") << true;
        // An empty amount marks the row where nothing is typed before OK.
        QTest::newRow("unchanged") << QString() << false;
    }
    void editInFiledPeriodAsksFirst()
    {
        QFETCH(QString, amount);
        QFETCH(bool, yes);
        FiledCommittee f;
        TGeneralTransactionForm form(*f.dm);
        QVERIFY(form.load(f.contribution));
        // With nothing changed there is nothing to save, so OK must neither ask nor write, and it
        // closes the form as Accepted.
        if (amount.isEmpty()) {
            form.okClick();
            QCOMPARE(f.prompts.questions(), QStringList());
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(f.storedAmount(), Currency::fromCents(12345));
            return;
        }
        typeInto(form.amountField(), amount);
        // The answer must be queued before okClick, because the question is asked inside it.
        f.prompts.queueAnswer(yes ? Prompts::Yes : Prompts::No);
        form.okClick();
        QCOMPARE(f.prompts.questions(), QStringList{Question});
        QCOMPARE(form.result() == QDialog::Accepted, yes);
        // Yes stores 17345 cents ($173.45); No keeps 12345 and leaves the dialog not Accepted.
        QCOMPARE(f.storedAmount(), Currency::fromCents(yes ? 17345 : 12345));
    }

    // Deleting an entry of a filed period from a register asks first; No ends there, before the delete question.
    void deleteInFiledPeriodAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void deleteInFiledPeriodAsksFirst()
    {
        QFETCH(bool, yes);
        FiledCommittee f;
        TRegisterForm form(*f.dm, 100);
        form.grid()->setCurrentRow(form.model()->rowOf(f.contribution));
        f.prompts.queueAnswer(yes ? Prompts::Yes : Prompts::No);
        if (yes)
            f.prompts.queueAnswer(Prompts::Ok);
        form.deleteTransaction();
        const QStringList asked = yes ? QStringList{Question, TRegisterForm::DeleteQuestion} : QStringList{Question};
        QCOMPARE(f.prompts.questions(), asked);
        // The record is gone only when both questions were answered.
        QCOMPARE(TransactionRecord::load(f.dm->qeldb(), Filer, f.contribution).has_value(), !yes);
    }

    // The Filing History window: the filing, the period shown as changed since filing with the summary lines that
    // differ (filed value, value now), and the filed PDF written out for opening.
    void windowShowsChangedPeriod()
    {
        FiledCommittee f;
        // The update is written directly in SQL, which skips the form's question, so the period
        // now differs from the filing: filed $123.45, now $173.45.
        Sql::exec(f.dm->qeldb(),
                  QStringLiteral("UPDATE TRANSACT SET AMOUNT = 173.45 WHERE TRANSID = %1").arg(f.contribution));
        TFilingHistoryForm form(*f.dm);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Filing History"));
        QCOMPARE(form.model().rowCount(), 1);
        QCOMPARE(form.grid()->currentRow(), 0);
        QCOMPARE(form.model().index(0, FilingHistoryModel::SinceFiling).data().toString(),
                 FilingHistoryModel::ChangedText);
        const QString details = form.detailsView()->toPlainText();
        QVERIFY2(details.contains(QStringLiteral("Receipts 1. Contributions - (A1-A8)) (This Period): filed $123.45, "
                                                 "now $173.45")),
                 qPrintable(details));
        QVERIFY(details.contains(QStringLiteral("Entries changed: %1").arg(f.contribution)));
        QVERIFY(form.openPdfButton()->isEnabled());

        const QString pdf = form.writeSelectedPdf();
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // "%PDF-" is the standard PDF file header, so this checks that a real PDF was written.
        QVERIFY(written.readAll().startsWith("%PDF-"));

        const QImage image = form.grab().toImage();
        QVERIFY(!image.isNull() && image.width() > 300);
        // Saving the screenshot is optional and happens only when the variable names a folder.
        const QString folder = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(image.save(folder + QStringLiteral("/filing-history.png")));
    }
};

QEL_TEST(TestFilingHistoryForms)
#include "tst_filinghistoryforms.moc"
