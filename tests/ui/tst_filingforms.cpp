/*
 * Drives electronic filing from the ReviewPeriodReport command through the report selection,
 * review, checkup, credentials and filing screens against a local ReferenceServer.
 * FilingFormsFixture points the committee's filing URL at that server, whose accounts decide
 * whether the filer ID and password are accepted, and reads back GENREPORTFLAG to see whether a
 * filing was recorded. The step builders below are chained into a DialogScript in the order the
 * screens appear; each step clicks through its screen and copies what it shows into locals for
 * checks after runCommand returns. The tests also check that the filing package is written only
 * after Send and that the typed password shows on no screen and in no file under the fixture
 * folder.
 */
#include "DialogScript.h"
#include "ReferenceServer.h"
#include "ReportFormsFixture.h"
#include "TestMain.h"

#include "filing/forms/TElectronicFilingForm.h"
#include "filing/forms/TFilingCredentialsForm.h"
#include "periods/forms/TCheckupForm.h"
#include "reports/forms/TReportReviewForm.h"
#include "reports/forms/TReportSelectionForm.h"
#include "reports/forms/TYearTermForm.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

// Upper limit for the waits on the checkup scan, in milliseconds.
constexpr int ScanTimeoutMs = 60000;
// These are what the credentials screen is given; a server account made with other values lets the
// server refuse the filing.
const QString User = QStringLiteral("treasurer");
const QString Password = QStringLiteral("Quokka-Vault-9");

// Looks for a push button by object name under parent; when none exists it only warns and returns
// null, so steps that must have the button check it with QVERIFY.
QPushButton *button(QWidget *parent, const char *objectName)
{
    auto *found = parent->findChild<QPushButton *>(QLatin1String(objectName));
    if (!found)
        qWarning("no button %s", objectName);
    return found;
}

QStringList texts(const QListWidget *list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

// Every text a screen shows: labels, fields as displayed, list lines and buttons.
QStringList shownTexts(const QWidget *screen)
{
    QStringList shown;
    for (const QLabel *label : screen->findChildren<QLabel *>())
        shown << label->text();
    // displayText is used, so a password field adds its stars rather than what was typed.
    for (const QLineEdit *edit : screen->findChildren<QLineEdit *>())
        shown << edit->displayText();
    for (const QListWidget *list : screen->findChildren<QListWidget *>())
        shown << texts(list);
    for (const QPushButton *push : screen->findChildren<QPushButton *>())
        shown << push->text();
    shown << screen->windowTitle();
    return shown;
}

// Every file under a folder whose bytes hold the text.
QStringList filesHolding(const QString &folder, const QString &text)
{
    QStringList holding;
    // Hidden files and every nested folder are included in the search.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that cannot be opened is skipped; the text is matched as UTF-8 bytes anywhere in
        // the file.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            holding << file.fileName();
    }
    return holding;
}

// The filing package's files in the scratch folder (the update check leaves its list there too).
QStringList scratchFiles(Tdm &dm)
{
    // Only names that start with the filer ID and an underscore are listed, so other files in the
    // scratch folder are not counted.
    return QDir(dm.scratchFolderPath())
        .entryList({QLatin1String(MainFormFixture::FilerId) + QStringLiteral("_*")}, QDir::Files);
}

// The review before filing: goes on to filing, confirming the errors it lists, if any.
DialogScript::Step goOnFromReview(ScriptedPrompts &prompts)
{
    return [&prompts](QDialog *dialog) {
        auto *review = qobject_cast<TReportReviewForm *>(dialog);
        QVERIFY(review);
        // The Yes is queued before the click, since going on past listed errors asks for it; a
        // review without errors queues nothing, so no answer is left unused.
        if (review->review().count(ReviewFinding::Severity::Error) > 0)
            prompts.queueAnswer(Prompts::Yes);
        review->goOnButton()->click();
    };
}

// The "Checkup Results" screen of a clean committee closes by itself.
DialogScript::Step cleanLimitCheck(bool *closedItself)
{
    return [closedItself](QDialog *dialog) {
        // The step then waits with qWaitFor, which keeps events flowing so the scan can end and
        // hide the screen, and records whether that happened within ScanTimeoutMs.
        QVERIFY(qobject_cast<TCheckupForm *>(dialog));
        *closedItself = QTest::qWaitFor([&] { return !dialog->isVisible(); }, ScanTimeoutMs);
    };
}

// The credentials screen: "&Ok" waits for both fields, the password shows as stars.
DialogScript::Step enterCredentials(const QString &user, const QString &password)
{
    return [user, password](QDialog *dialog) {
        QVERIFY(qobject_cast<TFilingCredentialsForm *>(dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Filing Credentials"));
        QPushButton *ok = button(dialog, "btnOk");
        QVERIFY(ok);
        QVERIFY(ok->isDefault());
        auto *userEdit = dialog->findChild<QLineEdit *>(QStringLiteral("edtUserName"));
        auto *passwordEdit = dialog->findChild<QLineEdit *>(QStringLiteral("edtPassword"));
        // Ok is checked after each field: disabled with neither field and with only the user name,
        // enabled once the password is typed too.
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(userEdit, user);
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(passwordEdit, password);
        QVERIFY(ok->isEnabled());
        // One star per typed character, e.g. a four-character password shows ****.
        QCOMPARE(passwordEdit->displayText(), QString(password.size(), QLatin1Char('*')));
        // No label, field, list line, button or title may show the typed password.
        QVERIFY(!shownTexts(dialog).join(QLatin1Char('\n')).contains(password));
        ok->click();
    };
}

} // namespace

// The report flow's committee with a valid e-mail address, filing to the reference server.
struct FilingFormsFixture : ReportFormsFixture {
    ReferenceServer server;

    // The server gets the given accounts and a fixed first receipt, which the accepted case
    // expects back as 424242; committeeType is passed on to ReportFormsFixture.
    explicit FilingFormsFixture(const QList<ReferenceServer::Account> &accounts, int committeeType = 2)
        : ReportFormsFixture(committeeType),
          server(accounts, false, {QStringLiteral("--first-receipt"), QStringLiteral("424242")})
    {
        // GENREPORTFLAG starts as Y on every ORGS row; the accepted case expects N afterwards and
        // the refused cases expect Y left in place.
        Sql::exec(dm().qeldb(), QStringLiteral("UPDATE ORGS SET EMAIL='treasurer@example.org', GENREPORTFLAG='Y'"));
        dm().options().setFilingUrl(server.url());
    }

    QString genReportFlag()
    {
        QSqlQuery query = Sql::select(dm().qeldb(), QStringLiteral("SELECT GENREPORTFLAG FROM ORGS"));
        return query.next() ? query.value(0).toString() : QStringLiteral("<none>");
    }
};

class TestFilingForms : public QObject {
    Q_OBJECT
private slots:
    void fileFromTheReportFlow_data()
    {
        QTest::addColumn<QString>("accountFilerId");
        QTest::addColumn<QString>("accountPassword");
        QTest::addColumn<QStringList>("lastLines");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("logLine");

        // Status lines shared by the cases in which the server knows the filer ID; they follow the
        // two lines every case begins with.
        const QStringList validated{QStringLiteral("Validating Organization Filerid"),
                                    QStringLiteral("FilerID validated"), QStringLiteral("Transmitting Filing")};
        QTest::newRow("accepted") << QString::fromLatin1(MainFormFixture::FilerId) << Password
                                  << (validated +
                                      QStringList{QStringLiteral("Your filing was accepted with receipt: 424242")})
                                  << QStringLiteral("N") << QStringLiteral("Filing was accepted with receipt 424242");
        // An account held for another filer ID makes validation fail, so transmission never starts
        // and the flag stays Y.
        QTest::newRow("filer ID unknown to the server")
            << QStringLiteral("999-0000") << Password
            << QStringList{QStringLiteral("Validating Organization Filerid"),
                           QStringLiteral("Error during account validation: unknown filer id"),
                           QStringLiteral("The report was NOT filed: the filing address did not accept the filer ID "
                                          "(status=unknown filer id).")}
            << QStringLiteral("Y") << QStringLiteral("Error during account validation: unknown filer id");
        // The filer ID matches but the server holds a different password: validation passes, the
        // upload is refused and the flag stays Y.
        QTest::newRow("archive the server cannot open")
            << QString::fromLatin1(MainFormFixture::FilerId) << QStringLiteral("another password")
            << (validated + QStringList{QStringLiteral("status=bad credentials"),
                                        QStringLiteral("The report was NOT filed: the filing address refused it "
                                                       "(status=bad credentials).")})
            << QStringLiteral("Y") << QStringLiteral("Error during file transmission or processing");
    }

    void fileFromTheReportFlow()
    {
        QFETCH(QString, accountFilerId);
        QFETCH(QString, accountPassword);
        QFETCH(QStringList, lastLines);
        QFETCH(QString, flag);
        QFETCH(QString, logLine);

        // One server account from the row's filer ID and password, always with User as its user
        // name, while the screen is always given User and Password.
        FilingFormsFixture f({{accountFilerId, User, accountPassword}});
        bool checkupClosedItself = false;
        QStringList statusLines;
        QStringList shown;
        int progress = -1;
        QString barText;
        DialogScript script;
        // Steps in screen order: File on the selection screen, go on from the review, wait out the
        // checkup, type credentials, then the filing screen.
        script.then([](QDialog *dialog) { button(dialog, "FileBtn")->click(); })
            .then(goOnFromReview(f.prompts))
            .then(cleanLimitCheck(&checkupClosedItself))
            .then(enterCredentials(User, Password))
            .then([&](QDialog *dialog) {
                auto *filing = qobject_cast<TElectronicFilingForm *>(dialog);
                QVERIFY(filing);
                QCOMPARE(filing->windowTitle(), QStringLiteral("Electronic Filing"));
                QPushButton *send = button(dialog, "btnSend");
                QPushButton *done = button(dialog, "btnDone");
                QVERIFY(send->isVisible() && send->isDefault());
                QCOMPARE(send->text(), QStringLiteral("Send Filing >>"));
                QVERIFY(!done->isVisible());
                QVERIFY(shownTexts(dialog).contains(
                    QStringLiteral("We're ready to file electronically.  Press continue to start filing process.  "
                                   "Ensure that you have internect access.")));
                // Nothing is written before the user sends.
                QVERIFY(scratchFiles(f.dm()).isEmpty());

                // Send runs the filing to its end before returning, so the status list, bar and
                // buttons read next show the final state.
                send->click();
                QVERIFY(done->isVisible());
                QVERIFY(!send->isVisible());
                statusLines = texts(dialog->findChild<QListWidget *>(QStringLiteral("lstStatus")));
                progress = dialog->findChild<QProgressBar *>(QStringLiteral("pbProgress"))->value();
                barText = dialog->findChild<QProgressBar *>(QStringLiteral("pbProgress"))->text();
                shown = shownTexts(dialog);
                QVERIFY(filing->outcome().has_value());
                done->click();
            });
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        // The class names of the dialogs met, in order, must be exactly these five, so no screen
        // was skipped or added.
        QCOMPARE(script.seen(),
                 (QStringList{QStringLiteral("TReportSelectionForm"), QStringLiteral("TReportReviewForm"),
                              QStringLiteral("TCheckupForm"), QStringLiteral("TFilingCredentialsForm"),
                              QStringLiteral("TElectronicFilingForm")}));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        QVERIFY(checkupClosedItself);
        QVERIFY(f.prompts.messages().isEmpty());

        // The first two status lines are the same for every case; the rest depend on the server's
        // answer.
        QCOMPARE(statusLines.mid(0, 2),
                 (QStringList{QStringLiteral("Generating electronic filing."), QStringLiteral("Compressing filing.")}));
        QCOMPARE(statusLines.mid(2), lastLines);
        QCOMPARE(f.genReportFlag(), flag);
        const QString log = f.todaysLog();
        QVERIFY2(log.contains(logLine), qPrintable(log));
        if (flag == QStringLiteral("N")) {
            QCOMPARE(progress, 100); // the whole archive was sent
        } else {
            // Nothing on screen may look like a finished filing.
            QVERIFY(progress < 100);
            QCOMPARE(barText, QStringLiteral("Not filed"));
        }

        // The package stays in the scratch folder; the password is in no file and on no screen.
        const QStringList package = scratchFiles(f.dm());
        // Three package files remain whatever the outcome, one each with .PDF, .INI and .ZIP in
        // its name.
        QCOMPARE(package.size(), 3);
        for (const char *ext : {".PDF", ".INI", ".ZIP"})
            QCOMPARE(package.filter(QLatin1String(ext)).size(), 1);
        // The whole fixture folder is searched, nested folders and hidden files included.
        QCOMPARE(filesHolding(f.folder.path(), Password), QStringList());
        QVERIFY(!shown.join(QLatin1Char('\n')).contains(Password));
    }

    // Cancel on the credentials screen ends the command before any file is written; the limit check comes
    // first for a pre-defined report that is not a special report.
    void cancelCredentials_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("screens");

        const QString selection = QStringLiteral("TReportSelectionForm");
        const QString checkup = QStringLiteral("TCheckupForm");
        const QString credentials = QStringLiteral("TFilingCredentialsForm");
        const QString review = QStringLiteral("TReportReviewForm");
        // Only the pre-defined report passes through TCheckupForm; the special and custom ones go
        // from the review straight to credentials.
        QTest::newRow("pre-defined") << QStringLiteral("pre-defined")
                                     << QStringList{selection, review, checkup, credentials};
        QTest::newRow("special report") << QStringLiteral("special") << QStringList{selection, review, credentials};
        QTest::newRow("custom") << QStringLiteral("custom") << QStringList{selection, review, credentials};
    }

    void cancelCredentials()
    {
        QFETCH(QString, report);
        QFETCH(QStringList, screens);

        FilingFormsFixture f({{QLatin1String(MainFormFixture::FilerId), User, Password}});
        // Marking every period as special makes the chosen report a special report.
        if (report == QStringLiteral("special"))
            Sql::exec(f.dm().qeldb(), QStringLiteral("UPDATE PERIODS SET SPECIALREPORT='Y'"));
        bool checkupClosedItself = false;
        DialogScript script;
        script.then([&](QDialog *dialog) {
            // The custom case picks the custom report button and gives it a description before
            // File.
            if (report == QStringLiteral("custom")) {
                dialog->findChild<QRadioButton *>(QStringLiteral("CustomRB"))->click();
                dialog->findChild<QLineEdit *>(QStringLiteral("FilingDescriptionEdit"))->setText(QStringLiteral("Q1"));
            }
            button(dialog, "FileBtn")->click();
        });
        script.then(goOnFromReview(f.prompts));
        // The checkup step is added only for rows that list that screen, so the script keeps pace
        // with the screens expected.
        if (screens.contains(QStringLiteral("TCheckupForm")))
            script.then(cleanLimitCheck(&checkupClosedItself));
        script.then([](QDialog *dialog) {
            QVERIFY(qobject_cast<TFilingCredentialsForm *>(dialog));
            // Only the user name is typed, so Cancel is pressed while Ok is still disabled.
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("edtUserName")), User);
            button(dialog, "btnCancel")->click();
        });
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.seen(), screens);
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(checkupClosedItself, screens.contains(QStringLiteral("TCheckupForm")));
        QVERIFY(f.prompts.messages().isEmpty());
        // After Cancel no package file exists and the flag is still Y.
        QVERIFY(scratchFiles(f.dm()).isEmpty());
        QCOMPARE(f.genReportFlag(), QStringLiteral("Y"));
    }

    // Esc and the close box do nothing while the filing runs (the upload would go on behind a hidden window); once
    // it has ended, Esc closes the window.
    void windowStaysOpenWhileFiling()
    {
        FilingFormsFixture f({{QLatin1String(MainFormFixture::FilerId), User, Password}});
        bool checkupClosedItself = false;
        int tries = 0;
        bool stayedOpen = true;
        bool closesAfterwards = false;
        DialogScript script;
        script.then([](QDialog *dialog) { button(dialog, "FileBtn")->click(); })
            .then(goOnFromReview(f.prompts))
            .then(cleanLimitCheck(&checkupClosedItself))
            .then(enterCredentials(User, Password))
            .then([&](QDialog *dialog) {
                auto *filing = qobject_cast<TElectronicFilingForm *>(dialog);
                QVERIFY(filing);
                auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstStatus"));
                // The handler runs for each new status line and acts only on "Transmitting
                // Filing", while the upload is under way.
                connect(list->model(), &QAbstractItemModel::rowsInserted, dialog,
                        [&, filing, list](const QModelIndex &, int row) {
                            if (list->item(row)->text() != QStringLiteral("Transmitting Filing"))
                                return;
                            ++tries;
                            // Esc first, then close(): after each the window must still be
                            // visible, and after close() the filing must still be running.
                            QTest::keyClick(filing, Qt::Key_Escape);
                            stayedOpen = stayedOpen && filing->isVisible();
                            filing->close();
                            stayedOpen = stayedOpen && filing->isVisible() && filing->isRunning();
                        });
                // Connected before Send, so the handler is in place when the status line arrives.
                button(dialog, "btnSend")->click();
                QVERIFY(dialog->isVisible());
                // Back from Send the run has ended, so the Esc that follows must close the window.
                QVERIFY(!filing->isRunning());
                QTest::keyClick(dialog, Qt::Key_Escape);
                closesAfterwards = !dialog->isVisible();
            });
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.unexpected(), 0);
        // The status line appears once, so exactly one try is made.
        QCOMPARE(tries, 1);
        QVERIFY(stayedOpen);
        QVERIFY(closesAfterwards);
        QCOMPARE(f.genReportFlag(), QStringLiteral("N"));
    }

    // The limit check before filing scans the cycle of the report being filed, not the current one.
    void limitCheckScansTheReportsCycle()
    {
        // This fixture uses committee type 1; the step after the selection screen expects a
        // TYearTermForm for it.
        FilingFormsFixture f({{QLatin1String(MainFormFixture::FilerId), User, Password}}, 1);
        const QSqlDatabase db = f.dm().qeldb();
        const QString filer = QLatin1String(MainFormFixture::FilerId);
        // A 2024 period is added so that the current cycle can be set to 2024 while the report
        // filed is one from 2018.
        ReportFormsFixture::period(db, 2024, 1, "2024 1st Quarter Report", QDate(2024, 1, 1), QDate(2024, 3, 31),
                                   QDate(2024, 4, 1), QDate(2024, 4, 16));
        // Each new name gets the same large contribution, BIGGS in 2018, the filed report's cycle,
        // and NEWER in 2024, the current one.
        Fixtures::insertName(db, filer, 6, 1, QStringLiteral("BIGGS, BEA"));
        Fixtures::insertTransaction(db, filer, 6, 210, 100, QDate(2018, 5, 3), 10000000);
        Fixtures::insertName(db, filer, 7, 1, QStringLiteral("NEWER, NED"));
        Fixtures::insertTransaction(db, filer, 7, 210, 100, QDate(2024, 2, 3), 10000000);
        f.dm().options().setCurrentCycle(2024);

        QStringList lines;
        DialogScript script;
        script
            .then([](QDialog *dialog) {
                auto *selection = qobject_cast<TReportSelectionForm *>(dialog);
                QVERIFY(selection);
                const QList<Periods::Period> periods = selection->periods();
                int row = -1;
                // Finds the row of the 2018 2nd quarter period by name; the last match wins, and
                // -1 means it was not listed.
                for (int i = 0; i < periods.size(); ++i)
                    if (periods.at(i).name == QStringLiteral("2018 2nd Quarter Report"))
                        row = i;
                QVERIFY(row >= 0);
                dialog->findChild<QTableWidget *>(QStringLiteral("PeriodList"))->setCurrentCell(row, 0);
                button(dialog, "FileBtn")->click();
            })
            // The candidate committee has no election year: the review asks for it once for the whole filing.
            .then([](QDialog *dialog) {
                QVERIFY(qobject_cast<TYearTermForm *>(dialog));
                dialog->accept();
            })
            .then(goOnFromReview(f.prompts))
            .then([&lines](QDialog *dialog) {
                auto *checkup = qobject_cast<TCheckupForm *>(dialog);
                QVERIFY(checkup);
                // The step waits until the scan reports finished() before reading its messages,
                // then clicks Close itself.
                QVERIFY(QTest::qWaitFor([checkup] { return checkup->finished(); }, ScanTimeoutMs));
                lines = texts(checkup->messages());
                checkup->closeButton()->click();
            })
            .then([](QDialog *dialog) {
                QVERIFY(qobject_cast<TFilingCredentialsForm *>(dialog));
                button(dialog, "btnCancel")->click();
            });
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.unexpected(), 0);
        const QString all = lines.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(QStringLiteral("Individual Contribution Limit Violation: BIGGS, BEA")), qPrintable(all));
        // BIGGS's 2018 contribution is flagged and NEWER's 2024 one is not, so the scan covered
        // the filed report's cycle only.
        QVERIFY2(!all.contains(QStringLiteral("NEWER, NED")), qPrintable(all));
        // The main window's own check stays with the current cycle.
        QCOMPARE(f.dm().options().currentCycle(), 2024);
    }
};

QEL_TEST(TestFilingForms)
#include "tst_filingforms.moc"
