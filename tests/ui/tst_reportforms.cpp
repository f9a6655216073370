/*
 * Tests that drive the report commands as a user would, with the results checked on screen and in
 * the PDF written. Each test builds a ReportFormsFixture and fills a DialogScript with one step
 * per expected modal dialog. It then runs a command and checks the dialogs that appeared (seen),
 * any with no step (unexpected), any unused steps (pending), and the messages in the fixture's
 * prompts. Output goes to a file name queued in the prompts, or through PrintRoute, which replaces
 * the printer choice. StatusWatcher records what the "Report status" window showed, and can press
 * its Cancel at a chosen text.
 */
#include "DialogScript.h"
#include "LocalHttpServer.h"
#include "MainFormFixture.h"
#include "PdfText.h"
#include "ReportFormsFixture.h"
#include "TestMain.h"

#include "core/Sql.h"
#include "ledger/RegisterModel.h"
#include "ledger/forms/TAccountsListForm.h"
#include "ledger/forms/TRegisterForm.h"
#include "reports/forms/ReportCommands.h"
#include "reports/forms/ReportOutput.h"
#include "reports/forms/TReportOutputDialog.h"
#include "reports/forms/TReportSelectionForm.h"
#include "ui/TDBLedger.h"
#include "ui/TStatusDialog.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

const QString NoPrinter = QStringLiteral("No Printers intalled.  Setup at least one printer in the system's printer "
                                         "settings and select a default.");

// QVERIFY2 returns from this helper only. The failure is still recorded, but the calling step
// carries on, so a missing or disabled button is reported rather than silently skipped.
void click(QWidget *parent, const char *objectName)
{
    auto *button = parent->findChild<QPushButton *>(QLatin1String(objectName));
    QVERIFY2(button, objectName);
    QVERIFY2(button->isEnabled(), objectName);
    button->click();
}

// The output dialog's choice, as a step of a script.
DialogScript::Step choose(const char *button)
{
    // The lambda keeps the raw pointer, so callers pass string literals that outlive the step. The
    // dialog's type and title are checked before pressing, so a different dialog in that position
    // fails the test.
    return [button](QDialog *dialog) {
        QVERIFY(qobject_cast<TReportOutputDialog *>(dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Report Setup"));
        click(dialog, button);
    };
}

QString pdfText(const QString &path)
{
    // Pages are joined with form feeds so one contains() can search the whole document; a
    // three-page report gives one string with two '\f'.
    return pdfPages(path).join(QLatin1Char('\f'));
}

// Printing goes to a PDF file through the ordinary print path, or there is no printer at all.
struct PrintRoute {
    // With installed false, every print attempt answers NoPrinter without counting. Otherwise each
    // attempt counts one choice and sends the printer's output to pdfPath as a PDF.
    PrintRoute(DesktopScreens &screens, const QString &pdfPath, bool installed = true) : m_screens(screens)
    {
        // The hook captures this, so the PrintRoute must stay where it was built, as the local it
        // is in each test, until the print is done.
        screens.setPrintRoute([this, pdfPath, installed](QPrinter &printer, QWidget *) {
            if (!installed)
                return Screens::PrinterSetup::NoPrinter;
            ++choices;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath);
            return Screens::PrinterSetup::Ready;
        });
    }
    // Clearing the hook on destruction keeps it from calling into a destroyed object once the
    // test's route goes out of scope.
    ~PrintRoute() { m_screens.setPrintRoute({}); }
    DesktopScreens &m_screens;
    // Counts only routed prints: printNeedsAPrinterButPdfDoesNot expects 0 with no printer, and
    // registerPrintListsTheFilteredRows expects exactly 1.
    int choices = 0;
};

// Watches the "Report status" window: the texts it showed, its caption, and optionally presses its Cancel when
// it shows a given text.
class StatusWatcher : public QObject {
public:
    explicit StatusWatcher(const QString &cancelAt = QString()) : m_cancelAt(cancelAt)
    {
        // An application-wide filter sees events of every object, which lets the watcher find the
        // status dialog without a pointer to it.
        qApp->installEventFilter(this);
    }
    ~StatusWatcher() override { qApp->removeEventFilter(this); }

    QStringList statuses;
    QString caption;

protected:
    // Any event reaching a visible status dialog with non-empty text is a chance to read it, so
    // the kind of event does not matter. Returning false always lets the event through unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Q_UNUSED(event)
        auto *status = qobject_cast<TStatusDialog *>(watched);
        if (!status || !status->isVisible() || status->status().isEmpty())
            return false;
        caption = status->windowTitle();
        // Only consecutive repeats are dropped: texts seen as A, A, B, A are recorded as A, B, A,
        // so many paint events for one page give one entry.
        if (statuses.isEmpty() || statuses.last() != status->status()) {
            statuses << status->status();
            // Cancel is pressed only when the text is first recorded, not on each later event that
            // shows the same text.
            if (status->status() == m_cancelAt)
                click(status, "CancelButton");
        }
        return false;
    }

private:
    QString m_cancelAt;
};

} // namespace

class TestReportForms : public QObject {
    Q_OBJECT
private slots:
    // Runs the period report command and only inspects the selection screen; no output dialog or
    // message may follow.
    void selectionStartsBeforeTodaysPeriod()
    {
        ReportFormsFixture f;
        DialogScript script;
        script.then([&](QDialog *dialog) {
            auto *selection = qobject_cast<TReportSelectionForm *>(dialog);
            QVERIFY(selection);
            QCOMPARE(selection->windowTitle(), QStringLiteral("Report Selection"));
            // 05/01/2018 lies in the 2nd quarter, so the list stands on the 1st quarter.
            QCOMPARE(selection->periods().size(), 3);
            QVERIFY(selection->currentPeriod());
            QCOMPARE(selection->currentPeriod()->name, QStringLiteral("2018 1st Quarter Report"));
            auto *list = selection->findChild<QTableWidget *>(QStringLiteral("PeriodList"));
            QCOMPARE(list->item(1, 1)->text(), QStringLiteral("04/15/2018")); // filing through: end minus a day

            // The custom page takes its dates from the highlighted period.
            selection->findChild<QRadioButton *>(QStringLiteral("CustomRB"))->click();
            // Switching to the custom page copies the highlighted period's dates into the editors;
            // these values are what the test expects for the 1st quarter.
            QCOMPARE(selection->findChild<QDateEdit *>(QStringLiteral("CycleStartEdit"))->date(), QDate(2017, 1, 1));
            QCOMPARE(selection->findChild<QDateEdit *>(QStringLiteral("PeriodBeginEdit"))->date(), QDate(2018, 1, 1));
            QCOMPARE(selection->findChild<QDateEdit *>(QStringLiteral("PeriodEndEdit"))->date(), QDate(2018, 3, 30));
            QCOMPARE(selection->findChild<QLineEdit *>(QStringLiteral("ReportNameEdit"))->text(),
                     QStringLiteral("Custom Report"));
            // Rejecting the selection ends the command, so seen() lists that one form and no
            // prompt appears.
            dialog->reject();
        });
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.seen(), QStringList{QStringLiteral("TReportSelectionForm")});
        QCOMPARE(script.unexpected(), 0);
        QVERIFY(f.prompts.messages().isEmpty());
    }

    // An empty message means the custom page must accept the entry and produce a report; otherwise
    // the message and the widget given focus are expected.
    void customReportChecks_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QDate>("cycleStart");
        QTest::addColumn<QDate>("periodBegin");
        QTest::addColumn<QDate>("periodEnd");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");

        const QDate cycle(2017, 1, 1);
        QTest::newRow("no description") << QStringLiteral("   ") << cycle << QDate(2018, 1, 1) << QDate(2018, 3, 31)
                                        << QStringLiteral("Filing Period Description is required.")
                                        << QStringLiteral("FilingDescriptionEdit");
        QTest::newRow("period before cycle")
            << QStringLiteral("Q1") << cycle << QDate(2016, 12, 31) << QDate(2018, 3, 31)
            << QStringLiteral("Cycle Start Date must be less than Period Start Date.")
            << QStringLiteral("PeriodBeginEdit");
        QTest::newRow("equal first and last day")
            << QStringLiteral("Q1") << cycle << QDate(2018, 1, 1) << QDate(2018, 1, 1)
            << QStringLiteral("Period Start Date must be less than Period End Date.")
            << QStringLiteral("PeriodBeginEdit");
        // Both the description and the dates are wrong here, and only the description message is
        // expected, so the description is checked before the dates.
        QTest::newRow("description first of two faults")
            << QString() << cycle << QDate(2016, 1, 1) << QDate(2015, 1, 1)
            << QStringLiteral("Filing Period Description is required.") << QStringLiteral("FilingDescriptionEdit");
        // A period starting on the cycle start is accepted, while a start equal to the end is
        // refused in the row above.
        QTest::newRow("period starts on cycle start") << QStringLiteral("Q1") << QDate(2018, 1, 1) << QDate(2018, 1, 1)
                                                      << QDate(2018, 3, 31) << QString() << QString();
    }

    // On a refused entry, the selection stays open, shows exactly one message, focuses the named
    // field and writes no PDF; on an accepted one, the output dialog picks PDF and the file holds
    // the typed name and description.
    void customReportChecks()
    {
        QFETCH(QString, description);
        QFETCH(QDate, cycleStart);
        QFETCH(QDate, periodBegin);
        QFETCH(QDate, periodEnd);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        ReportFormsFixture f;
        const QString pdf = f.path("custom.pdf");
        f.prompts.queueFileName(pdf);
        QString focused;
        bool stayedOpen = false;
        DialogScript script;
        script.then([&](QDialog *dialog) {
            dialog->findChild<QRadioButton *>(QStringLiteral("CustomRB"))->click();
            dialog->findChild<QDateEdit *>(QStringLiteral("CycleStartEdit"))->setDate(cycleStart);
            dialog->findChild<QDateEdit *>(QStringLiteral("PeriodBeginEdit"))->setDate(periodBegin);
            dialog->findChild<QDateEdit *>(QStringLiteral("PeriodEndEdit"))->setDate(periodEnd);
            dialog->findChild<QLineEdit *>(QStringLiteral("ReportNameEdit"))->setText(QStringLiteral("Spring Report"));
            dialog->findChild<QLineEdit *>(QStringLiteral("FilingDescriptionEdit"))->setText(description);
            click(dialog, "RunBtn");
            // Visibility and focus are read inside the step, right after Run, because the dialog
            // is closed by the time the command returns.
            stayedOpen = dialog->isVisible();
            if (dialog->focusWidget())
                focused = dialog->focusWidget()->objectName();
            if (stayedOpen)
                dialog->reject();
        });
        // The output step is added only when the entry should pass; a refused run must show no
        // output dialog, and pending() then stays 0.
        if (message.isEmpty())
            script.then(choose("PdfBtn"));
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        if (!message.isEmpty()) {
            QVERIFY(stayedOpen);
            QCOMPARE(f.prompts.messages(), QStringList{message});
            QCOMPARE(focused, focus);
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QVERIFY(!stayedOpen);
        QVERIFY(f.prompts.messages().isEmpty());
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Spring Report")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Q1")));
    }

    // A full period report to PDF: selection then output dialog, no messages, and a status text
    // for the first and the last page.
    void periodReportToPdf()
    {
        ReportFormsFixture f;
        const QString pdf = f.path("period.pdf");
        f.prompts.queueFileName(pdf);
        StatusWatcher watcher;
        DialogScript script;
        script.then([](QDialog *dialog) { click(dialog, "RunBtn"); }).then(choose("PdfBtn"));
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.seen(),
                 (QStringList{QStringLiteral("TReportSelectionForm"), QStringLiteral("TReportOutputDialog")}));
        QCOMPARE(script.unexpected(), 0);
        QVERIFY(f.prompts.messages().isEmpty());

        const QStringList pages = pdfPages(pdf);
        QVERIFY(pages.size() >= 3); // two summary pages and the contributions
        const QString all = pages.join(QLatin1Char('\f'));
        QVERIFY2(pages.at(0).contains(QStringLiteral("2018 1st Quarter Report")), qPrintable(pages.at(0)));
        QVERIFY(all.contains(QStringLiteral("April 1,2018 through April 15,2018")));
        QVERIFY(all.contains(QLatin1String(MainFormFixture::CommitteeName)));
        QVERIFY(all.contains(QStringLiteral("SMITH, JOHN")));
        QVERIFY(all.contains(QStringLiteral("191.34"))); // the two contributions together
        QCOMPARE(watcher.caption, QStringLiteral("Report status"));
        QVERIFY(watcher.statuses.contains(QStringLiteral("Generating page 1")));
        // The last page number comes from the PDF itself; a four-page file requires that
        // "Generating page 4" was shown.
        QVERIFY(watcher.statuses.contains(QStringLiteral("Generating page %1").arg(pages.size())));
    }

    // The route says no printer is installed, yet preview must still work. The preview window
    // takes the main window's geometry at zoom 1.0.
    void previewOpensAtFullSizeOverTheMainWindow()
    {
        ReportFormsFixture f;
        PrintRoute route(f.screens, f.path("unused.pdf"), false);
        StatusWatcher watcher;
        f.form->setGeometry(40, 30, 900, 700);
        DialogScript script;
        script.then([](QDialog *dialog) { click(dialog, "RunBtn"); })
            .then(choose("PreviewBtn"))
            .then([&](QDialog *dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Report Preview"));
                QCOMPARE(dialog->geometry(), f.form->geometry());
                auto *view = dialog->findChild<QPrintPreviewWidget *>();
                QVERIFY(view);
                QCOMPARE(view->zoomFactor(), 1.0);
                // Waits, up to QTest::qWaitFor's default timeout, for the preview to report pages
                // before counting them.
                QVERIFY(QTest::qWaitFor([&] { return view->pageCount() > 0; }));
                QVERIFY(view->pageCount() >= 3);
                dialog->reject();
            });
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        // No printer is needed to look at the report.
        QVERIFY(f.prompts.messages().isEmpty());
        QVERIFY(watcher.statuses.contains(QStringLiteral("Generating page 1")));
    }

    // The first run prints with no printer: one NoPrinter message, no routed choice and no file.
    // The second run on the same fixture saves a PDF instead.
    void printNeedsAPrinterButPdfDoesNot()
    {
        ReportFormsFixture f;
        PrintRoute route(f.screens, f.path("printed.pdf"), false);
        DialogScript script;
        script.then([](QDialog *dialog) { click(dialog, "RunBtn"); }).then(choose("PrintBtn"));
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(f.prompts.messages(), QStringList{NoPrinter});
        QCOMPARE(route.choices, 0);
        QVERIFY(!QFile::exists(f.path("printed.pdf")));

        // Without a printer the report still runs and goes into a file.
        f.prompts.clear();
        const QString pdf = f.path("saved.pdf");
        f.prompts.queueFileName(pdf);
        // The same script gets two more steps, one for each dialog of the second run.
        script.then([](QDialog *dialog) { click(dialog, "RunBtn"); }).then(choose("PdfBtn"));
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.unexpected(), 0);
        QVERIFY(f.prompts.messages().isEmpty());
        QVERIFY(pdfText(pdf).contains(QStringLiteral("2018 1st Quarter Report")));
    }

    // Cancelling at the first status text stops the run: only that text was recorded, no file
    // exists and no message is shown.
    void cancelInStatusWindowStopsTheRun()
    {
        ReportFormsFixture f;
        const QString pdf = f.path("cancelled.pdf");
        f.prompts.queueFileName(pdf);
        StatusWatcher watcher(QStringLiteral("Generating page 1"));
        DialogScript script;
        script.then([](QDialog *dialog) { click(dialog, "RunBtn"); }).then(choose("PdfBtn"));
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(watcher.statuses, QStringList{QStringLiteral("Generating page 1")});
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(f.prompts.messages().isEmpty());
    }

    void updateQuestionComesFirst_data()
    {
        QTest::addColumn<bool>("updated");
        QTest::newRow("no update taken: the report goes on") << false;
        QTest::newRow("updating instead: no report") << true;
    }

    // updateBeforeReport must be asked exactly once. Answering true stops the flow before any
    // dialog; false lets the selection screen appear, and the step rejects it.
    void updateQuestionComesFirst()
    {
        QFETCH(bool, updated);
        ReportFormsFixture f;
        DesktopHost host(*f.form, f.dm());
        int asked = 0;
        ReportHooks hooks;
        hooks.updateBeforeReport = [&](CommandHost &) {
            ++asked;
            return updated;
        };
        DialogScript script;
        if (!updated)
            script.then([](QDialog *dialog) { dialog->reject(); });
        runReportForFiling(host, hooks);
        QCOMPARE(asked, 1);
        // No dialog is expected when the update was taken, one (the selection) when it was not.
        QCOMPARE(script.seen().size(), updated ? 0 : 1);
        QCOMPARE(script.unexpected(), 0);
    }

    // Without the filing part plugged in, the report flow says so and makes no report.
    void fileElectronicallyWithoutFiling()
    {
        // Default ReportHooks supply no filing functions, so pressing File on the selection gives
        // the single message "Not yet implemented".
        ReportFormsFixture f;
        DesktopHost host(*f.form, f.dm());
        DialogScript script;
        script.then([](QDialog *dialog) { click(dialog, "FileBtn"); });
        runReportForFiling(host, ReportHooks{});
        QCOMPARE(script.seen(), QStringList{QStringLiteral("TReportSelectionForm")});
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Not yet implemented")});
    }

    // Adds office 9003 for 2018 and points every ORGS row at it. The run must stop after the
    // selection with "Invalid office code set.", before the output dialog.
    void invalidOfficeCodeStopsBeforeAnyPage()
    {
        ReportFormsFixture f(1);
        Sql::exec(f.dm().qeldb(), QStringLiteral("INSERT INTO OFFCODE (OFFICEYEAR, OFFICEID, OFFICENAME, OFFICETERM, "
                                                 "COUNTYID) VALUES (2018, 9003, 'Broken Office', 0, 1)"));
        Sql::exec(f.dm().qeldb(), QStringLiteral("UPDATE ORGS SET CANDOFFICEID = 9003, CANDYEAR = 2018"));
        DialogScript script;
        script.then([](QDialog *dialog) { click(dialog, "RunBtn"); });
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.seen(), QStringList{QStringLiteral("TReportSelectionForm")});
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Invalid office code set.")});
    }

    // With this fixture, Run leads to the Year and Term screen; its year box is expected to start
    // at 1998 and step by 2.
    void yearAndTermAskedWhenTheCandidateHasNone()
    {
        ReportFormsFixture f(1);
        DialogScript script;
        script.then([](QDialog *dialog) { click(dialog, "RunBtn"); }).then([](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Year and Term"));
            auto *year = dialog->findChild<QSpinBox *>(QStringLiteral("YearEdit"));
            QVERIFY(year);
            QCOMPARE(year->value(), 1998);
            QCOMPARE(year->singleStep(), 2);
            dialog->reject();
        });
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        // Cancelled: the command ends quietly, without an output dialog.
        QCOMPARE(script.seen(), (QStringList{QStringLiteral("TReportSelectionForm"), QStringLiteral("TYearTermForm")}));
        QCOMPARE(script.unexpected(), 0);
        QVERIFY(f.prompts.messages().isEmpty());
    }

    // For this fixture the selection shows the corporation label and no period table, and the PDF
    // holds the independent expenditure title and the date.
    void independentExpenditureReport()
    {
        ReportFormsFixture f(14);
        const QString pdf = f.path("indexp.pdf");
        f.prompts.queueFileName(pdf);
        DialogScript script;
        script
            .then([](QDialog *dialog) {
                QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("CorporationLabel")));
                QVERIFY(!dialog->findChild<QTableWidget *>());
                click(dialog, "RunBtn");
            })
            .then(choose("PdfBtn"));
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.unexpected(), 0);
        QVERIFY(f.prompts.messages().isEmpty());
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Independent Expenditure Report")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("May 1,2018")));
    }

    // Type 14 expects the REGISTRATION title; other types expect STATEMENT OF ORGANIZATION.
    void statementOfOrganizationToPdf_data()
    {
        QTest::addColumn<int>("committeeType");
        QTest::addColumn<QString>("title");
        QTest::newRow("political committee") << 2 << QStringLiteral("STATEMENT OF ORGANIZATION");
        QTest::newRow("corporation") << 14 << QStringLiteral("REGISTRATION");
    }

    void statementOfOrganizationToPdf()
    {
        QFETCH(int, committeeType);
        QFETCH(QString, title);
        ReportFormsFixture f(committeeType);
        const QString pdf = f.path("statement.pdf");
        f.prompts.queueFileName(pdf);
        DialogScript script;
        script.then(choose("PdfBtn"));
        // This command shows no selection screen, so the output dialog is the first and only
        // scripted dialog.
        f.form->runCommand(QStringLiteral("StatementofOrganization1"));
        QCOMPARE(script.unexpected(), 0);
        QVERIFY(f.prompts.messages().isEmpty());
        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages.at(0).contains(title), qPrintable(pages.at(0)));
        QVERIFY(pages.at(0).contains(QLatin1String(MainFormFixture::CommitteeName)));
        // The statement title must appear for type 2 and must be absent for type 14.
        QCOMPARE(pages.at(0).contains(QStringLiteral("STATEMENT OF ORGANIZATION")), committeeType != 14);
    }

    // Printing the register lists only the rows passing the name filter, reports progress, goes
    // through the route once, and leaves the grid's current row and the filter as they were.
    void registerPrintListsTheFilteredRows()
    {
        ReportFormsFixture f;
        const QString printed = f.path("register.pdf");
        PrintRoute route(f.screens, printed);
        StatusWatcher watcher;
        auto *window = qobject_cast<TRegisterForm *>(f.form->showChildWindow(QStringLiteral("TRegisterForm"), 100));
        QVERIFY(window);
        window->model()->setNameFilter(QStringLiteral("smith*"));
        // The current row is taken before printing so the test can show the print did not move it.
        const int shownRow = window->grid()->currentRow();
        DialogScript script;
        script.then(choose("PrintBtn"));
        click(window, "PrintBtn");
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(route.choices, 1);
        // The run shows its progress in the status window.
        QVERIFY(watcher.statuses.contains(QStringLiteral("Generating page 1")));
        QVERIFY(f.prompts.messages().isEmpty());
        const QString text = pdfText(printed);
        QVERIFY2(text.contains(window->windowTitle()), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("SMITH, JOHN")));
        QVERIFY(text.contains(QStringLiteral("123.45")));
        // A row outside the "smith*" filter must not reach the printed text.
        QVERIFY(!text.contains(QStringLiteral("O'NEIL, PAT")));
        QCOMPARE(window->grid()->currentRow(), shownRow);
        QCOMPARE(window->model()->rowCount(), 1);
    }

    // The accounts list prints through the same output dialog; choosing PDF writes the list with
    // its title.
    void accountListPrintsToPdf()
    {
        ReportFormsFixture f;
        const QString pdf = f.path("accounts.pdf");
        f.prompts.queueFileName(pdf);
        auto *window =
            qobject_cast<TAccountsListForm *>(f.form->showChildWindow(QStringLiteral("TAccountsListForm"), 0));
        QVERIFY(window);
        DialogScript script;
        script.then(choose("PdfBtn"));
        click(window, "PrintBtn");
        QCOMPARE(script.unexpected(), 0);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Account List Report")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("100")));
    }
};

QEL_TEST(TestReportForms)
#include "tst_reportforms.moc"
