#include "DialogScript.h"
#include "ReportFormsFixture.h"
#include "TestMain.h"

#include "core/CommandId.h"
#include "core/Sql.h"
#include "names/forms/TNameEntryForm.h"
#include "reports/ReviewFindingsModel.h"
#include "reports/ReviewRules.h"
#include "reports/forms/ReportCommands.h"
#include "reports/forms/TReportReviewForm.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

// The review window: the Review step of filing electronically and the "Review Report..." command. The fixture's
// committee has two contributors without occupation and employer on A-2 of its 2018 1st quarter report, which
// the program files on 05/01/2018, after its last filing day (04/15/2018): three warnings and no error.
namespace {
void click(QWidget *parent, const char *objectName)
{
    auto *button = parent->findChild<QPushButton *>(QLatin1String(objectName));
    QVERIFY2(button, objectName);
    button->click();
}

QPushButton *buttonNamed(QWidget *parent, const QString &text)
{
    for (QPushButton *button : parent->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The lines of the review window as "severity rule schedule".
QStringList lines(const TReportReviewForm &form)
{
    QStringList seen;
    for (const ReviewFinding &f : form.review().findings())
        seen << f.severityText() + QLatin1Char(' ') + f.rule + QLatin1Char(' ') + f.schedule;
    return seen;
}

// A ZIP of three digits for the first contributor: an error.
void badZip(ReportFormsFixture &f)
{
    Sql::exec(f.dm().qeldb(), QStringLiteral("UPDATE NAMELIST SET ZIP = '123' WHERE NAMEID = 1"));
}

// What the filing flow did after the screens, in order.
struct FilingProbe {
    QStringList steps;
    ReportHooks hooks()
    {
        ReportHooks h;
        h.limitCheckBeforeFiling = [this](CommandHost &, int) { steps << QStringLiteral("limit check"); };
        h.askFilingCredentials = [this](CommandHost &) -> std::optional<ReportHooks::Credentials> {
            steps << QStringLiteral("credentials");
            return ReportHooks::Credentials{QStringLiteral("user"), QStringLiteral("secret")};
        };
        h.fileElectronically = [this](CommandHost &, TQelReport &report, bool, const ReportHooks::Credentials &) {
            steps << QStringLiteral("file ") + report.reportName();
        };
        return h;
    }
};
} // namespace

class TestReviewForms : public QObject {
    Q_OBJECT

private slots:
    // Filing electronically shows the review first, then the limit check and the credentials; with warnings only,
    // going on needs no confirmation.
    void reviewComesBeforeFiling()
    {
        ReportFormsFixture f;
        DesktopHost host(*f.form, f.dm());
        FilingProbe probe;
        DialogScript script;
        script.then([](QDialog *dialog) { click(dialog, "FileBtn"); }).then([&probe](QDialog *dialog) {
            auto *form = qobject_cast<TReportReviewForm *>(dialog);
            QVERIFY(form);
            QVERIFY(probe.steps.isEmpty());
            QCOMPARE(lines(*form), (QStringList{QStringLiteral("warning contributor-details A-2"),
                                                QStringLiteral("warning contributor-details A-2"),
                                                QStringLiteral("warning filed-late Report")}));
            QCOMPARE(form->list()->model()->rowCount(), 3);
            QCOMPARE(form->heading()->text(),
                     QStringLiteral("0 error(s) and 3 warning(s) a reviewer of the filed report would question."));
            form->goOnButton()->click();
        });
        runReportForFiling(host, probe.hooks());
        QCOMPARE(script.seen(),
                 (QStringList{QStringLiteral("TReportSelectionForm"), QStringLiteral("TReportReviewForm")}));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(probe.steps, (QStringList{QStringLiteral("limit check"), QStringLiteral("credentials"),
                                           QStringLiteral("file 2018 1st Quarter Report")}));
        QVERIFY(f.prompts.questions().isEmpty());
    }

    // A candidate committee without an election year: the Year and Term screen comes once, before the review, and
    // its answer serves the filed report too.
    void yearAndTermAskedOnce()
    {
        ReportFormsFixture f(1);
        DesktopHost host(*f.form, f.dm());
        FilingProbe probe;
        DialogScript script;
        script.then([](QDialog *dialog) { click(dialog, "FileBtn"); })
            .then([](QDialog *dialog) { dialog->accept(); })
            .then([](QDialog *dialog) {
                auto *form = qobject_cast<TReportReviewForm *>(dialog);
                QVERIFY(form);
                if (form->review().count(ReviewFinding::Severity::Error) == 0)
                    form->goOnButton()->click();
            });
        runReportForFiling(host, probe.hooks());
        QCOMPARE(script.seen(), (QStringList{QStringLiteral("TReportSelectionForm"), QStringLiteral("TYearTermForm"),
                                             QStringLiteral("TReportReviewForm")}));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(probe.steps, (QStringList{QStringLiteral("limit check"), QStringLiteral("credentials"),
                                           QStringLiteral("file 2018 1st Quarter Report")}));
    }

    // With an error listed, going on asks; only Yes files. Cancel on the review files nothing.
    void errorsNeedConfirmation_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("filed");
        QTest::newRow("confirmed") << false << int(Prompts::Yes) << true;
        QTest::newRow("not confirmed") << false << int(Prompts::No) << false;
        QTest::newRow("review cancelled") << true << 0 << false;
    }
    void errorsNeedConfirmation()
    {
        QFETCH(bool, cancel);
        QFETCH(int, answer);
        QFETCH(bool, filed);
        ReportFormsFixture f;
        badZip(f);
        DesktopHost host(*f.form, f.dm());
        FilingProbe probe;
        if (!cancel)
            f.prompts.queueAnswer(Prompts::Button(answer));
        DialogScript script;
        script.then([](QDialog *dialog) { click(dialog, "FileBtn"); }).then([&](QDialog *dialog) {
            auto *form = qobject_cast<TReportReviewForm *>(dialog);
            QVERIFY(form);
            QCOMPARE(form->review().count(ReviewFinding::Severity::Error), 1);
            QCOMPARE(form->review().findings().constFirst().rule, ReviewRules::ZipFormat);
            if (cancel) {
                buttonNamed(form, QStringLiteral("Cancel"))->click();
                return;
            }
            form->goOnButton()->click();
            // Not confirmed: the review stays open.
            QCOMPARE(form->isVisible(), !filed);
            if (form->isVisible())
                form->reject();
        });
        runReportForFiling(host, probe.hooks());
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(f.prompts.questions(), cancel ? QStringList() : QStringList{TReportReviewForm::goOnQuestion(1)});
        QCOMPARE(probe.steps.contains(QStringLiteral("file 2018 1st Quarter Report")), filed);
        QCOMPARE(probe.steps.contains(QStringLiteral("credentials")), filed);
    }

    // "Review Report..." under Reports: the Report Selection screen, then the same list without filing.
    void reviewCommand()
    {
        ReportFormsFixture f;
        badZip(f);
        QAction *action = f.form->findChild<QAction *>(QString(CommandId::ReviewReport));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Review Report..."));
        DialogScript script;
        script.then([](QDialog *dialog) { click(dialog, "RunBtn"); }).then([](QDialog *dialog) {
            auto *form = qobject_cast<TReportReviewForm *>(dialog);
            QVERIFY(form);
            QVERIFY(!form->goOnButton());
            QCOMPARE(lines(*form), (QStringList{QStringLiteral("error zip-format A-2"),
                                                QStringLiteral("warning contributor-details A-2"),
                                                QStringLiteral("warning contributor-details A-2"),
                                                QStringLiteral("warning filed-late Report")}));
            form->reject();
        });
        action->trigger();
        QCOMPARE(script.seen(),
                 (QStringList{QStringLiteral("TReportSelectionForm"), QStringLiteral("TReportReviewForm")}));
        QCOMPARE(script.unexpected(), 0);
        QVERIFY(f.prompts.questions().isEmpty());
    }

    // A double click on a name's line opens Name Entry for it; after the save the list has checked again.
    void doubleClickEditsTheName()
    {
        ReportFormsFixture f;
        badZip(f);
        TReportReviewForm form(f.dm(), {.cycle = 2018, .periodId = 2}, {}, TReportReviewForm::Purpose::Review,
                               f.form.get());
        QVERIFY(form.check());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.review().findings().constFirst().rule, ReviewRules::ZipFormat);
        QCOMPARE(form.review().findings().constFirst().subjectId, 1);
        DialogScript script;
        script.then([&f](QDialog *dialog) {
            auto *entry = qobject_cast<TNameEntryForm *>(dialog);
            QVERIFY(entry);
            auto *zip = qobject_cast<QLineEdit *>(entry->field(QStringLiteral("ZIP")));
            QVERIFY(zip);
            QVERIFY2(zip->text().startsWith(QLatin1String("123")), qPrintable(zip->text()));
            zip->selectAll();
            QTest::keyClicks(zip, QStringLiteral("85001"));
            entry->okButton()->click();
            QVERIFY2(!entry->isVisible(), qPrintable(f.prompts.messages().join(QLatin1Char('|'))));
        });
        QTableView *list = form.list();
        const QRect cell = list->visualRect(list->model()->index(0, ReviewFindingsModel::Concerns));
        QSignalSpy spy(list, &QTableView::doubleClicked);
        // A user's double click: a click, then the second press arriving as the double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(script.seen(), QStringList{QStringLiteral("TNameEntryForm")});
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(lines(form), (QStringList{QStringLiteral("warning contributor-details A-2"),
                                           QStringLiteral("warning contributor-details A-2"),
                                           QStringLiteral("warning filed-late Report")}));
        QCOMPARE(list->model()->rowCount(), 3);
    }

    // A change saved anywhere while the window is open (an entry window edits without blocking it): the list checks
    // again once the change is announced. A line of the report as a whole opens nothing.
    void checksAgainAfterAChange()
    {
        ReportFormsFixture f;
        const int bill = Fixtures::insertTransaction(f.dm().qeldb(), QLatin1String(MainFormFixture::FilerId), 2, 400,
                                                     700, QDate(2017, 12, 1), 50000);
        TReportReviewForm form(f.dm(), {.cycle = 2018, .periodId = 2}, {}, TReportReviewForm::Purpose::Review,
                               f.form.get());
        QVERIFY(form.check());
        QVERIFY(lines(form).contains(QStringLiteral("warning old-unpaid-bill F-3")));
        Fixtures::insertTransaction(f.dm().qeldb(), QLatin1String(MainFormFixture::FilerId), 2, 100, 400,
                                    QDate(2017, 12, 20), 50000, bill);
        f.dm().refreshLedgerViews();
        QVERIFY(lines(form).contains(QStringLiteral("warning old-unpaid-bill F-3")));
        QCoreApplication::processEvents();
        QVERIFY(!lines(form).contains(QStringLiteral("warning old-unpaid-bill F-3")));

        const qsizetype late = lines(form).indexOf(QStringLiteral("warning filed-late Report"));
        QVERIFY(late >= 0);
        DialogScript script;
        form.editLine(int(late));
        QVERIFY(script.seen().isEmpty());
        QCOMPARE(script.unexpected(), 0);
    }

    // Not a check: with QEL_SCREENSHOT_DIR set, writes a picture of the review window.
    void screenshot()
    {
        const QString folder = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("QEL_SCREENSHOT_DIR is not set");
        ReportFormsFixture f;
        badZip(f);
        TReportReviewForm form(f.dm(), {.cycle = 2018, .periodId = 2}, {}, TReportReviewForm::Purpose::BeforeFiling,
                               f.form.get());
        QVERIFY(form.check());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QDir().mkpath(folder);
        QVERIFY(form.grab().save(QDir(folder).filePath(QStringLiteral("Review-Report.png"))));
    }
};

QEL_TEST(TestReviewForms)
#include "tst_reviewforms.moc"
