/*
 * Exercises the period and limit screens: Period Selection, Checkup Results and Campaign Limits,
 * opened directly on a LimitsFixture data module or through the main form's menu commands with
 * MainFormFixture. DialogScript answers modal dialogs in the order they open, each step receiving
 * the dialog, and afterwards reports which dialogs opened, how many were unexpected and how many
 * steps were left unused. Limit scans run in the background, so tests poll until the Checkup form
 * reports it has finished before reading its messages.
 */
#include "DialogScript.h"
#include "LimitsFixture.h"
#include "MainFormFixture.h"
#include "TestMain.h"

#include "periods/LimitListModel.h"
#include "periods/PeriodListModel.h"
#include "periods/forms/TCampaignLimitsForm.h"
#include "periods/forms/TCheckupForm.h"
#include "periods/forms/TPeriodSelectionForm.h"
#include "ui/TDBLedger.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// Date given to each contribution row the tests write for the limit checks.
const QDate InWindow(2018, 3, 1);
// How long a limit scan may run before a test gives up.
constexpr int ScanTimeoutMs = 20000;

// Item texts of a list widget, top to bottom.
QStringList texts(const QListWidget *list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

// Foreground color of the first item with exactly this text; an invalid QColor when none matches,
// so a missing line fails the comparison.
QColor colorOf(const QListWidget *list, const QString &text)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == text)
            return list->item(row)->foreground().color();
    }
    return {};
}

// Clicks "Select" on the Period Selection screen after moving to `row`.
DialogScript::Step selectRow(int row)
{
    // The step fails the test if the dialog is not a Period Selection form; the Select button is
    // found by its object name.
    return [row](QDialog *dialog) {
        auto *form = qobject_cast<TPeriodSelectionForm *>(dialog);
        QVERIFY(form);
        form->grid()->setCurrentRow(row);
        form->findChild<QPushButton *>(QStringLiteral("SelectBtn"))->click();
    };
}
} // namespace

class TestPeriodForms : public QObject {
    Q_OBJECT
private slots:
    // Stored cycle and period, and whether that pair is among the listed periods: period 99 is
    // not, and 0/0 is the case with nothing set.
    void periodSelectionStartsOnCurrentOrLastPeriod_data()
    {
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("exists");
        QTest::newRow("current period") << 2018 << 9 << true;
        QTest::newRow("period that no longer exists") << 2018 << 99 << false;
        QTest::newRow("no period set") << 0 << 0 << false;
    }

    void periodSelectionStartsOnCurrentOrLastPeriod()
    {
        QFETCH(int, cycle);
        QFETCH(int, period);
        QFETCH(bool, exists);
        LimitsFixture f;
        f.dm->options().setCurrentCycle(cycle);
        f.dm->options().setCurrentPeriod(period);
        TPeriodSelectionForm form(*f.dm);
        QCOMPARE(form.windowTitle(), QStringLiteral("Period Selection"));
        const QList<Periods::Period> &periods = form.model()->periods();
        QVERIFY(periods.size() > 1);
        // The form starts on the stored period when it exists and otherwise on the last period
        // listed.
        const Periods::CyclePeriod expected = exists
                                                  ? Periods::CyclePeriod{cycle, period}
                                                  : Periods::CyclePeriod{periods.last().cycle, periods.last().periodId};
        QCOMPARE(form.selected(), expected);
        // Listed by cycle, then period number.
        for (int i = 1; i < periods.size(); ++i)
            QVERIFY(std::pair(periods[i - 1].cycle, periods[i - 1].periodId) <
                    std::pair(periods[i].cycle, periods[i].periodId));
    }

    void periodSelectionShowsDatesAndPicksByDoubleClick()
    {
        LimitsFixture f;
        TPeriodSelectionForm form(*f.dm);
        // Dates of 2018 period 9 must show as MM/dd/yyyy, for example 03/01/2018.
        const int row = form.model()->rowOf(2018, 9);
        const Periods::Period period = form.model()->periods().at(row);
        QCOMPARE(form.model()->index(row, PeriodListModel::BeginDate).data().toString(),
                 period.beginDate.toString(QStringLiteral("MM/dd/yyyy")));
        QCOMPARE(form.model()->index(row, PeriodListModel::EndDate).data().toString(),
                 period.endDate.toString(QStringLiteral("MM/dd/yyyy")));

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.grid()->setCurrentRow(0);
        // Height of one band in pixels, used to aim the click at the middle of a band.
        const int band = form.grid()->rowHeight();
        // The header takes the first band; the first record sits in the second.
        QTest::mouseDClick(form.grid()->viewport(), Qt::LeftButton, {}, QPoint(30, band + band / 2));
        // The double click both moves to the record and accepts the dialog, choosing the first
        // period listed.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.selected().cycle, form.model()->periods().first().cycle);
        QCOMPARE(form.selected().period, form.model()->periods().first().periodId);
    }

    void periodSelectionByKeyboard()
    {
        LimitsFixture f;
        TPeriodSelectionForm form(*f.dm);
        form.show();
        // Key clicks go to the active window, so the form is activated and the test waits until it
        // is.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.grid()->setCurrentRow(0);
        // Down from row 0 lands on row 1, and Return accepts it, so the second period is chosen.
        QTest::keyClick(form.grid(), Qt::Key_Down);
        QTest::keyClick(form.grid(), Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const Periods::Period second = form.model()->periods().at(1);
        QCOMPARE(form.selected(), (Periods::CyclePeriod{second.cycle, second.periodId}));
    }

    void setCurrentPeriodCommand_data()
    {
        // Select picks a row in the dialog; Cancel rejects it.
        QTest::addColumn<bool>("select");
        QTest::newRow("Select") << true;
        QTest::newRow("Cancel") << false;
    }

    void setCurrentPeriodCommand()
    {
        QFETCH(bool, select);
        MainFormFixture f;
        f.insertCommittee();
        f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        auto form = f.startForm();
        Periods::Period chosen;
        int row = 0;
        // The expected period comes from a separate model on the data, so the check does not rest
        // on the dialog under test.
        f.withData([&](Tdm &dm) {
            PeriodListModel model(dm);
            model.reload();
            row = model.rowOf(2018, 3);
            chosen = model.periods().at(row);
        });
        // Taken before the command for the Cancel case, where none of them may change.
        const int cycleBefore = form->dm().options().currentCycle();
        const int periodBefore = form->dm().options().currentPeriod();
        const QString panelBefore = form->panelText(0);

        // The single step handles the Period Selection dialog the command opens; seen and
        // unexpected then confirm exactly that one dialog appeared.
        DialogScript script;
        if (select)
            script.then(selectRow(row));
        else
            script.then([](QDialog *dialog) { dialog->reject(); });
        form->runCommand(QStringLiteral("OpenClosedPeriod1"));
        QCOMPARE(script.seen(), QStringList{QStringLiteral("TPeriodSelectionForm")});
        QCOMPARE(script.unexpected(), 0);

        if (!select) {
            QCOMPARE(form->dm().options().currentCycle(), cycleBefore);
            QCOMPARE(form->dm().options().currentPeriod(), periodBefore);
            QCOMPARE(form->panelText(0), panelBefore);
            return;
        }
        QCOMPARE(form->dm().options().currentCycle(), chosen.cycle);
        QCOMPARE(form->dm().options().currentPeriod(), chosen.periodId);
        // The status panel shows both ranges as MMM d, yyyy; the filing range ends one day before
        // the stored endFilingDate, so a stored May 11, 2018 prints as May 10, 2018.
        const QString format = QStringLiteral("MMM d, yyyy");
        QCOMPARE(form->panelText(0), QStringLiteral("Current Period:  ") + chosen.beginDate.toString(format) +
                                         QStringLiteral(" through ") + chosen.endDate.toString(format) +
                                         QStringLiteral("    Filing Period:  ") +
                                         chosen.beginFilingDate.toString(format) + QStringLiteral(" through ") +
                                         chosen.endFilingDate.addDays(-1).toString(format));
    }

    // Who scans and who closes: the mode, the committee type, the disable switch and a violation.
    void checkupModes_data()
    {
        QTest::addColumn<bool>("closeWhenClean");
        QTest::addColumn<int>("committeeType");
        QTest::addColumn<bool>("disableCheck");
        QTest::addColumn<bool>("violation");
        QTest::addColumn<bool>("scans");
        QTest::addColumn<bool>("closesItself");
        // Type 1 committees scan in manual mode whatever the switch, and a type 2 committee never
        // scans. In exit mode the switch skips the scan and closes at once, a clean scan or no
        // scan closes by itself, and a violation keeps the window open.
        QTest::newRow("manual, violation") << false << 1 << false << true << true << false;
        QTest::newRow("manual, clean") << false << 1 << false << false << true << false;
        QTest::newRow("manual, switch on still scans") << false << 1 << true << true << true << false;
        QTest::newRow("manual, general committee") << false << 2 << false << true << false << false;
        QTest::newRow("exit, clean closes") << true << 1 << false << false << true << true;
        QTest::newRow("exit, violation stays") << true << 1 << false << true << true << false;
        QTest::newRow("exit, switch on closes at once") << true << 1 << true << true << false << true;
        QTest::newRow("exit, general committee") << true << 2 << false << true << false << true;
    }

    void checkupModes()
    {
        QFETCH(bool, closeWhenClean);
        QFETCH(int, committeeType);
        QFETCH(bool, disableCheck);
        QFETCH(bool, violation);
        QFETCH(bool, scans);
        QFETCH(bool, closesItself);
        // The switch is set before the form is built, so the scan it starts sees it.
        LimitsFixture f(committeeType);
        f.dm->options().setDisableLimitViolationsCheck(disableCheck);
        const int donor = f.name(1, 1, QStringLiteral("DOE, JANE"));
        // One contribution for the donor; the expected violation line reports the excess over
        // 1000.00, so 1000.01 gives $0.01 and 1000.00 gives no violation.
        f.row(donor, 210, 100, InWindow, violation ? "1000.01" : "1000.00");

        TCheckupForm form(*f.dm, closeWhenClean ? LimitScan::Mode::CloseWhenClean : LimitScan::Mode::Manual);
        QCOMPARE(form.windowTitle(), QStringLiteral("Checkup Results"));
        // The title bar has no close button, and the form's own Close button stays disabled until
        // the scan ends.
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.closeButton()->isEnabled());
        // Escape does nothing while the check runs.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        // finished() is polled up to ScanTimeoutMs while the scan runs in the background.
        QTRY_VERIFY_WITH_TIMEOUT(form.finished(), ScanTimeoutMs);

        // The first message appears in every case, scanning or not; the scan line, the red
        // violation line and the blue clean line depend on the case.
        const QStringList lines = texts(form.messages());
        QCOMPARE(lines.first(), QStringLiteral("Checking for limit violations"));
        QCOMPARE(lines.contains(QStringLiteral("Checking individual contribution limits")), scans);
        const QString violationLine = QStringLiteral("Individual Contribution Limit Violation: DOE, JANE $0.01");
        QCOMPARE(lines.contains(violationLine), scans && violation);
        if (scans && violation)
            QCOMPARE(colorOf(form.messages(), violationLine), QColor(Qt::red));
        if (scans && !violation)
            QCOMPARE(colorOf(form.messages(), QStringLiteral("No limit violations found")), QColor(Qt::blue));
        if (!scans)
            QCOMPARE(lines, QStringList{QStringLiteral("Checking for limit violations")});
        QCOMPARE(form.statusLine()->text(), QString());

        // A form that stays open enables Close again and now accepts Escape.
        QCOMPARE(form.isVisible(), !closesItself);
        QCOMPARE(form.closeButton()->isEnabled(), !closesItself);
        if (!closesItself) {
            QTest::keyClick(&form, Qt::Key_Escape);
            QVERIFY(!form.isVisible());
        }
    }

    void printedLogHoldsTheMessages()
    {
        LimitsFixture f;
        f.row(f.name(1, 1, QStringLiteral("DOE, JANE")), 210, 100, InWindow, "1250.00");
        TCheckupForm form(*f.dm, LimitScan::Mode::Manual);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(form.finished(), ScanTimeoutMs);

        // The temporary directory removes the PDF when the test ends.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("log.pdf"));
        {
            QPdfWriter writer(pdf);
            form.printLog(writer);
        }
        QProcess text;
        // pdftotext with -layout writes the text to standard output, named by "-"; simplified
        // collapses spacing and line breaks so phrases match as single-spaced text.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        QVERIFY2(printed.contains(QStringLiteral("Checkup Results")), qPrintable(printed));
        // With 1250.00 the excess over 1000.00 is $250.00, as 1000.01 gave $0.01 in checkupModes.
        QVERIFY2(printed.contains(QStringLiteral("Individual Contribution Limit Violation: DOE, JANE $250.00")),
                 qPrintable(printed));
        // The printed log also holds the Super PAC scan line, which the on-screen checks do not
        // look for.
        QVERIFY(printed.contains(QStringLiteral("Checking Super PAC contribution limits")));
    }

    // "Print Log" asks for its printer as every Print button does: with none installed it says where to set one
    // up, and no print dialog opens.
    void printLogWithoutAPrinterSaysSo()
    {
        LimitsFixture f;
        TCheckupForm form(*f.dm, LimitScan::Mode::Manual);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(form.finished(), ScanTimeoutMs);
        // Messages from setup and the scan are cleared so only the one from Print Log is compared.
        f.prompts.clear();
        // A script with no steps records any dialog that opens; seen must stay empty.
        DialogScript script;
        form.findChild<QPushButton *>(QStringLiteral("PrintLogBtn"))->click();
        QCOMPARE(script.seen(), QStringList());
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("No Printers intalled.  Setup at least one printer "
                                                                  "in the system's printer settings and select a "
                                                                  "default.")});
    }

    void campaignLimitsListsEveryCycle()
    {
        LimitsFixture f;
        TCampaignLimitsForm form(*f.dm);
        QCOMPARE(form.windowTitle(), QStringLiteral("Campaign Limits"));
        QCOMPARE(form.grid()->rowDefCount(), 2);
        const QList<LimitListModel::Row> &rows = form.model()->rows();
        QVERIFY(!rows.isEmpty());
        // Newest cycle first, then by contribution type.
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY(std::pair(-rows[i - 1].cycle, rows[i - 1].contributionType) <
                    std::pair(-rows[i].cycle, rows[i].contributionType));
        // Finds the 2018 row for contribution type 2; the strict ordering checked above allows at
        // most one such row.
        int row = -1;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].cycle == 2018 && rows[i].contributionType == 2)
                row = i;
        }
        QVERIFY(row >= 0);
        // The fixture's PAC amounts: local 1500, legislative 3500, statewide 2500.
        QCOMPARE(form.model()->index(row, LimitListModel::Local).data().toString(), QStringLiteral("$1,500.00"));
        QCOMPARE(form.model()->index(row, LimitListModel::Legislative).data().toString(), QStringLiteral("$3,500.00"));
        QCOMPARE(form.model()->index(row, LimitListModel::Statewide).data().toString(), QStringLiteral("$2,500.00"));
        QCOMPARE(form.model()->index(row, LimitListModel::Cycle).data().toString(), QStringLiteral("2018"));
    }

    void limitCommandsFromTheMenu()
    {
        MainFormFixture f;
        f.insertCommittee();
        f.withData([](Tdm &dm) {
            // Trigger levels of 5 and 7 give Clear Triggers something to clear.
            dm.execute(QStringLiteral("update ORGS set TRIGGERLEVELPRIMARY = 5, TRIGGERLEVELGENERAL = 7"));
        });
        f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        // LastOrg makes the main form open the fixture's committee at start, which committeeOpen
        // confirms.
        f.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), QLatin1String(MainFormFixture::FilerId));
        auto form = f.startForm();
        QVERIFY(form->committeeOpen());

        QStringList lines;
        DialogScript script;
        // Two steps in order: the Checkup dialog, waited on until Close is enabled and its
        // messages copied before closing, then Campaign Limits, closed with OK; pending 0
        // afterwards shows both dialogs opened.
        script
            .then([&](QDialog *dialog) {
                auto *checkup = qobject_cast<TCheckupForm *>(dialog);
                QVERIFY(checkup);
                QVERIFY(QTest::qWaitFor([&] { return checkup->closeButton()->isEnabled(); }, ScanTimeoutMs));
                lines = texts(checkup->messages());
                checkup->closeButton()->click();
            })
            .then([](QDialog *dialog) {
                QVERIFY(qobject_cast<TCampaignLimitsForm *>(dialog));
                dialog->findChild<QPushButton *>(QStringLiteral("OkBtn"))->click();
            });
        form->action(QStringLiteral("TriggerandLimitCheck1"))->trigger();
        // lines was filled by the first step before the command returned, so it can be checked
        // here.
        QVERIFY(lines.contains(QStringLiteral("No limit violations found")));
        form->action(QStringLiteral("DisplayLimits1"))->trigger();
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);

        // Clear Triggers: No leaves the levels, Yes clears them.
        const auto levels = [&] {
            // Reads both levels as raw values, since a cleared level may come back as NULL or as
            // 0.
            QSqlQuery query = Sql::select(form->dm().qeldb(),
                                          QStringLiteral("select TRIGGERLEVELPRIMARY, TRIGGERLEVELGENERAL from ORGS"));
            query.next();
            return std::pair(query.value(0), query.value(1));
        };
        // Each run asks the same question and takes the queued answer; the question is counted
        // once per run.
        f.prompts.queueAnswer(Prompts::No);
        form->runCommand(QStringLiteral("ClearTriggers1"));
        QCOMPARE(levels().first.toInt(), 5);
        f.prompts.queueAnswer(Prompts::Yes);
        form->runCommand(QStringLiteral("ClearTriggers1"));
        QCOMPARE(f.prompts.questions().count(
                     QStringLiteral("This will clear the triggers from the current committee.\rAre you sure?")),
                 2);
        // NULL or zero both count as cleared.
        QVERIFY(levels().first.isNull() || levels().first.toInt() == 0);
        QVERIFY(levels().second.isNull() || levels().second.toInt() == 0);
    }

    void exitCheckClosesByItselfWhenClean()
    {
        MainFormFixture f;
        f.insertCommittee();
        f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        f.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), QLatin1String(MainFormFixture::FilerId));
        auto form = f.startForm();
        // Set by the script step when the dialog hides on its own within ScanTimeoutMs; the step
        // never clicks anything.
        bool closedItself = false;
        DialogScript script;
        script.then([&](QDialog *dialog) {
            QVERIFY(qobject_cast<TCheckupForm *>(dialog));
            closedItself = QTest::qWaitFor([&] { return !dialog->isVisible(); }, ScanTimeoutMs);
        });
        // Runs the limit check used on exit; with no violations in the committee the Checkup form
        // must close unaided.
        form->runRealExitLimitCheck();
        QVERIFY(closedItself);
        QCOMPARE(script.unexpected(), 0);
    }
};

QEL_TEST(TestPeriodForms)
#include "tst_periodforms.moc"
