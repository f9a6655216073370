#include "DialogScript.h"
#include "ReferenceServer.h"
#include "ReportFormsFixture.h"
#include "TestMain.h"

#include "filing/forms/TElectronicFilingForm.h"
#include "filing/forms/TFilingCredentialsForm.h"
#include "periods/forms/TCheckupForm.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

constexpr int ScanTimeoutMs = 60000;
const QString User = QStringLiteral("treasurer");
const QString Password = QStringLiteral("Quokka-Vault-9");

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
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            holding << file.fileName();
    }
    return holding;
}

// The filing package's files in the scratch folder (the update check leaves its list there too).
QStringList scratchFiles(Tdm &dm)
{
    return QDir(dm.scratchFolderPath())
        .entryList({QLatin1String(MainFormFixture::FilerId) + QStringLiteral("_*")}, QDir::Files);
}

// The "Checkup Results" screen of a clean committee closes by itself.
DialogScript::Step cleanLimitCheck(bool *closedItself)
{
    return [closedItself](QDialog *dialog) {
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
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(userEdit, user);
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(passwordEdit, password);
        QVERIFY(ok->isEnabled());
        QCOMPARE(passwordEdit->displayText(), QString(password.size(), QLatin1Char('*')));
        QVERIFY(!shownTexts(dialog).join(QLatin1Char('\n')).contains(password));
        ok->click();
    };
}

} // namespace

// The report flow's committee with a valid e-mail address, filing to the reference server.
struct FilingFormsFixture : ReportFormsFixture {
    ReferenceServer server;

    explicit FilingFormsFixture(const QList<ReferenceServer::Account> &accounts)
        : server(accounts, false, {QStringLiteral("--first-receipt"), QStringLiteral("424242")})
    {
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

        const QStringList validated{QStringLiteral("Validating Organization Filerid"),
                                    QStringLiteral("FilerID validated"), QStringLiteral("Transmitting Filing")};
        QTest::newRow("accepted") << QString::fromLatin1(MainFormFixture::FilerId) << Password
                                  << (validated +
                                      QStringList{QStringLiteral("Your filing was accepted with receipt: 424242")})
                                  << QStringLiteral("N") << QStringLiteral("Filing was accepted with receipt 424242");
        QTest::newRow("filer ID unknown to the server")
            << QStringLiteral("999-0000") << Password
            << QStringList{QStringLiteral("Validating Organization Filerid"),
                           QStringLiteral("Error during account validation: unknown filer id")}
            << QStringLiteral("Y") << QStringLiteral("Error during account validation: unknown filer id");
        QTest::newRow("archive the server cannot open")
            << QString::fromLatin1(MainFormFixture::FilerId) << QStringLiteral("another password")
            << (validated + QStringList{QStringLiteral("status=bad credentials")}) << QStringLiteral("Y")
            << QStringLiteral("Error during file transmission or processing");
    }

    void fileFromTheReportFlow()
    {
        QFETCH(QString, accountFilerId);
        QFETCH(QString, accountPassword);
        QFETCH(QStringList, lastLines);
        QFETCH(QString, flag);
        QFETCH(QString, logLine);

        FilingFormsFixture f({{accountFilerId, User, accountPassword}});
        bool checkupClosedItself = false;
        QStringList statusLines;
        QStringList shown;
        int progress = -1;
        DialogScript script;
        script.then([](QDialog *dialog) { button(dialog, "FileBtn")->click(); })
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

                send->click();
                QVERIFY(done->isVisible());
                QVERIFY(!send->isVisible());
                statusLines = texts(dialog->findChild<QListWidget *>(QStringLiteral("lstStatus")));
                progress = dialog->findChild<QProgressBar *>(QStringLiteral("pbProgress"))->value();
                shown = shownTexts(dialog);
                QVERIFY(filing->outcome().has_value());
                done->click();
            });
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.seen(),
                 (QStringList{QStringLiteral("TReportSelectionForm"), QStringLiteral("TCheckupForm"),
                              QStringLiteral("TFilingCredentialsForm"), QStringLiteral("TElectronicFilingForm")}));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        QVERIFY(checkupClosedItself);
        QVERIFY(f.prompts.messages().isEmpty());

        QCOMPARE(statusLines.mid(0, 2),
                 (QStringList{QStringLiteral("Generating electronic filing."), QStringLiteral("Compressing filing.")}));
        QCOMPARE(statusLines.mid(2), lastLines);
        QCOMPARE(f.genReportFlag(), flag);
        const QString log = f.todaysLog();
        QVERIFY2(log.contains(logLine), qPrintable(log));
        if (flag == QStringLiteral("N"))
            QCOMPARE(progress, 100); // the whole archive was sent

        // The package stays in the scratch folder; the password is in no file and on no screen.
        const QStringList package = scratchFiles(f.dm());
        QCOMPARE(package.size(), 3);
        for (const char *ext : {".PDF", ".INI", ".ZIP"})
            QCOMPARE(package.filter(QLatin1String(ext)).size(), 1);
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
        QTest::newRow("pre-defined") << QStringLiteral("pre-defined") << QStringList{selection, checkup, credentials};
        QTest::newRow("special report") << QStringLiteral("special") << QStringList{selection, credentials};
        QTest::newRow("custom") << QStringLiteral("custom") << QStringList{selection, credentials};
    }

    void cancelCredentials()
    {
        QFETCH(QString, report);
        QFETCH(QStringList, screens);

        FilingFormsFixture f({{QLatin1String(MainFormFixture::FilerId), User, Password}});
        if (report == QStringLiteral("special"))
            Sql::exec(f.dm().qeldb(), QStringLiteral("UPDATE PERIODS SET SPECIALREPORT='Y'"));
        bool checkupClosedItself = false;
        DialogScript script;
        script.then([&](QDialog *dialog) {
            if (report == QStringLiteral("custom")) {
                dialog->findChild<QRadioButton *>(QStringLiteral("CustomRB"))->click();
                dialog->findChild<QLineEdit *>(QStringLiteral("FilingDescriptionEdit"))->setText(QStringLiteral("Q1"));
            }
            button(dialog, "FileBtn")->click();
        });
        if (screens.contains(QStringLiteral("TCheckupForm")))
            script.then(cleanLimitCheck(&checkupClosedItself));
        script.then([](QDialog *dialog) {
            QVERIFY(qobject_cast<TFilingCredentialsForm *>(dialog));
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("edtUserName")), User);
            button(dialog, "btnCancel")->click();
        });
        f.form->runCommand(QStringLiteral("ReviewPeriodReport"));
        QCOMPARE(script.seen(), screens);
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(checkupClosedItself, screens.contains(QStringLiteral("TCheckupForm")));
        QVERIFY(f.prompts.messages().isEmpty());
        QVERIFY(scratchFiles(f.dm()).isEmpty());
        QCOMPARE(f.genReportFlag(), QStringLiteral("Y"));
    }
};

QEL_TEST(TestFilingForms)
#include "tst_filingforms.moc"
