/*
 * Tests of the reporting-calendar screens, driven through the real main window and data module.
 * Each test builds a MainFormFixture, often moving its clock past the stored periods. It then
 * triggers a command or clicks a button while a DialogScript answers each modal screen in turn.
 * Once the call returns, the test checks that no screen went unanswered or was left open and that
 * every step ran. Last, it inspects the stored calendar, the settings and the status bar.
 */
#include "DialogScript.h"
#include "MainFormFixture.h"
#include "TestMain.h"

#include "core/TOptData.h"
#include "periods/CalendarLimitModel.h"
#include "periods/CalendarPeriodModel.h"
#include "periods/ReportingCalendar.h"
#include "periods/forms/TCalendarNoticeForm.h"
#include "periods/forms/TCalendarPeriodForm.h"
#include "periods/forms/TNewCycleForm.h"
#include "periods/forms/TReportingCalendarForm.h"
#include "program/MainMenu.h"
#include "ui/TDBLedger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// A day well past the newest stored period, which ends 12/31/2024, so at start the calendar is out
// of date and the current cycle is 2024.
const QDate AfterShippedPeriods(2026, 12, 13);

void click(QWidget *parent, const char *objectName)
{
    // A missing button fails the test, with its object name as the message.
    auto *button = parent->findChild<QPushButton *>(QLatin1String(objectName));
    QVERIFY2(button, objectName);
    button->click();
}

QStringList cycleTexts(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Saves a picture of a screen when QEL_SCREENSHOT_DIR names a folder; the picture must not be empty.
void screenshot(QWidget *widget, const QString &name)
{
    const QImage image = widget->grab().toImage();
    // A null image, or one 300 pixels wide or less, fails the check even when no folder is set, so
    // each call tests the grab whether or not a picture is saved.
    QVERIFY(!image.isNull());
    QVERIFY(image.width() > 300);
    const QString folder = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QVERIFY(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}
} // namespace

class TestCalendarForms : public QObject {
    Q_OBJECT
private slots:
    void menuItemFollowsCampaignLimits()
    {
        const MenuEntry *lists = MainMenu::find(QStringLiteral("Lists1"));
        QVERIFY(lists);
        QStringList names;
        for (const MenuEntry &entry : lists->items)
            names << entry.objectName;
        // Lists1 must hold DisplayLimits1 with ReportingCalendar1 right after it. value() gives an
        // empty string past the end, so a DisplayLimits1 in last place fails the comparison
        // instead of reading out of range.
        const qsizetype limits = names.indexOf(QStringLiteral("DisplayLimits1"));
        QVERIFY(limits >= 0);
        QCOMPARE(names.value(limits + 1), QStringLiteral("ReportingCalendar1"));
        QCOMPARE(MainMenu::find(QStringLiteral("ReportingCalendar1"))->caption, QStringLiteral("Reporting Ca&lendar"));
    }

    // The command opens the screen on the current cycle; a new cycle is reviewed, stored, and made current.
    void newCycleThroughTheScreen()
    {
        MainFormFixture f;
        f.clock.set(QDateTime(AfterShippedPeriods, QTime(9, 0)));
        f.insertCommittee();
        f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        // With LastOrg naming the committee, start-up opens it, so the window has a current
        // committee before the command runs.
        f.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), QLatin1String(MainFormFixture::FilerId));
        auto form = f.startForm();
        QVERIFY(form->committeeOpen());
        QCOMPARE(f.dm().options().currentCycle(), 2024);
        QVERIFY(form->hasCommandHandler(QStringLiteral("ReportingCalendar1")));

        DialogScript script;
        script
            .then([&](QDialog *dialog) {
                auto *screen = qobject_cast<TReportingCalendarForm *>(dialog);
                QVERIFY(screen);
                QCOMPARE(screen->windowTitle(), QStringLiteral("Reporting Calendar"));
                QCOMPARE(screen->shownCycle(), 2024);
                // The cycle list starts with the newest cycle. Cycle 2024 has 11 periods and 2
                // limit rows, and switching to 2018 shows 13 periods.
                QCOMPARE(cycleTexts(screen->cycleList()).mid(0, 3), (QStringList{"2024", "2022", "2020"}));
                QCOMPARE(screen->periodModel()->rowCount(), 11);
                QCOMPARE(screen->limitModel()->rowCount(), 2);
                screenshot(screen, QStringLiteral("reporting-calendar"));
                screen->showCycle(2018);
                QCOMPARE(screen->periodModel()->rowCount(), 13);
                // The review opens once this step has returned.
                QTimer::singleShot(0, screen->findChild<QPushButton *>(QStringLiteral("NewCycleBtn")),
                                   &QPushButton::click);
            })
            .then([&](QDialog *dialog) {
                auto *review = qobject_cast<TNewCycleForm *>(dialog);
                QVERIFY(review);
                // The proposal is for 2026, the cycle after the newest stored one (2024), and its
                // 11 periods begin with the 2025 1st Quarter Report.
                QCOMPARE(review->windowTitle(), QStringLiteral("New Cycle 2026"));
                QCOMPARE(review->periodModel()->rowCount(), 11);
                QCOMPARE(review->periodModel()->index(0, CalendarPeriodModel::PeriodName).data().toString(),
                         QStringLiteral("2025 1st Quarter Report"));
                QCOMPARE(review->limitModel()->rowCount(), 2);
                // Nothing is stored while the proposal is reviewed.
                QVERIFY(ReportingCalendar(f.dm()).cycle(2026).periods.isEmpty());
                screenshot(review, QStringLiteral("new-cycle-review"));
                click(review, "StoreBtn");
            })
            .then([&](QDialog *dialog) {
                // Back on the calendar, which shows the stored cycle.
                auto *screen = qobject_cast<TReportingCalendarForm *>(dialog);
                QVERIFY(screen);
                QCOMPARE(screen->shownCycle(), 2026);
                QCOMPARE(cycleTexts(screen->cycleList()).first(), QStringLiteral("2026"));
                QCOMPARE(screen->periodModel()->rowCount(), 11);
                QCOMPARE(screen->periodModel()->periods().last().name, QStringLiteral("2026 4th Quarter Report"));
                QVERIFY(screen->currentPeriodMoved());
                click(screen, "CloseBtn");
            });
        // trigger() returns only after every modal screen the command opened has closed, because
        // each step runs inside that screen's event loop, so the counts below are final.
        form->action(QStringLiteral("ReportingCalendar1"))->trigger();
        // unexpected at 0 means no screen opened without a step or stayed open after one; pending
        // at 0 means every step ran.
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        // Storing makes cycle 2026 current and, for 12/13/2026, period 11, whose dates the first
        // status-bar panel shows.
        QCOMPARE(f.dm().options().currentCycle(), 2026);
        QCOMPARE(f.dm().options().currentPeriod(), 11);
        QVERIFY(form->panelText(0).startsWith(QStringLiteral("Current Period:  Oct 20, 2026 through Dec 31, 2026")));
    }

    // A refused period keeps its screen open on the field at fault; nothing is stored.
    void refusedPeriodStaysOnItsField()
    {
        MainFormFixture f;
        f.clock.set(QDateTime(AfterShippedPeriods, QTime(9, 0)));
        f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        auto form = f.startForm();
        // The screen is made directly and never shown; clicking its buttons still opens the modal
        // period screen the script answers.
        TReportingCalendarForm screen(f.dm());
        DialogScript script;
        script.then([&](QDialog *dialog) {
            auto *edit = qobject_cast<TCalendarPeriodForm *>(dialog);
            QVERIFY(edit);
            // A new period in cycle 2024 gets the next id, 12, and starts on 01/01/2025, the day
            // after the newest period ends.
            QCOMPARE(edit->period().periodId, 12);
            QCOMPARE(edit->period().beginDate, QDate(2025, 1, 1));
            edit->findChild<QLineEdit *>(QStringLiteral("NameEdit"))
                ->setText(QStringLiteral("2025 1st Quarter Report"));
            auto *end = edit->findChild<QDateEdit *>(QStringLiteral("EndEdit"));
            // An end of 12/01/2024 lies before the 01/01/2025 begin, so OK is refused.
            end->setDate(QDate(2024, 12, 1));
            click(edit, "OkBtn");
            QVERIFY(edit->isVisible());
            // The refusal leaves the screen open, with focus on the end field and exactly one
            // message.
            QCOMPARE(edit->focusWidget(), end);
            QCOMPARE(f.prompts.messages(), QStringList{"The end date must come after the begin date."});
            click(edit, "CancelBtn");
        });
        click(&screen, "AddPeriodBtn");
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        // After Cancel, cycle 2024 still has 11 rows and no period 12 is stored.
        QCOMPARE(screen.periodModel()->rowCount(), 11);
        QVERIFY(!f.dm().periods().period(2024, 12));
    }

    // "Filing Due Date" is the last day to file, the day Report Selection and the status bar give as the end of the
    // filing period; the filing end is kept as the day after it, so a day typed on the period's screen is stored
    // one day later.
    void dueDateIsTheLastFilingDay()
    {
        MainFormFixture f;
        f.clock.set(QDateTime(AfterShippedPeriods, QTime(9, 0)));
        f.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        auto form = f.startForm();
        TReportingCalendarForm screen(f.dm());
        screen.showCycle(2024);
        const QList<Periods::Period> &periods = screen.periodModel()->periods();
        int row = -1;
        for (int i = 0; i < periods.size(); ++i) {
            if (periods.at(i).name == QLatin1String("2024 4th Quarter Report"))
                row = i;
        }
        QVERIFY(row >= 0);
        // The stored filing end is 01/16/2025, while the Filing Due Date column shows 01/15/2025,
        // one day earlier.
        QCOMPARE(periods.at(row).endFilingDate, QDate(2025, 1, 16));
        const QModelIndex due = screen.periodModel()->index(row, CalendarPeriodModel::EndFilingDate);
        QCOMPARE(screen.periodModel()->headerData(due.column(), Qt::Horizontal).toString(),
                 QStringLiteral("Filing Due Date"));
        QCOMPARE(due.data().toString(), QStringLiteral("01/15/2025"));

        DialogScript script;
        script.then([&](QDialog *dialog) {
            auto *edit = qobject_cast<TCalendarPeriodForm *>(dialog);
            QVERIFY(edit);
            auto *dueEdit = edit->findChild<QDateEdit *>(QStringLiteral("FilingEndEdit"));
            // The edit field shows the due day, 01/15/2025; typing 01/20/2025 must store
            // 01/21/2025.
            QCOMPARE(dueEdit->date(), QDate(2025, 1, 15));
            dueEdit->setDate(QDate(2025, 1, 20));
            click(edit, "OkBtn");
        });
        // The selected grid row picks the period that EditPeriodBtn opens.
        screen.periodGrid()->setCurrentRow(row);
        click(&screen, "EditPeriodBtn");
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        QVERIFY(f.prompts.messages().isEmpty());
        // Period 11 of cycle 2024 is the 4th quarter report found above, now stored one day after
        // the typed day.
        QCOMPARE(f.dm().periods().period(2024, 11)->endFilingDate, QDate(2025, 1, 21));
        QCOMPARE(screen.periodModel()->index(row, CalendarPeriodModel::EndFilingDate).data().toString(),
                 QStringLiteral("01/20/2025"));
    }

    void exportAndImportThroughTheScreen()
    {
        MainFormFixture f;
        auto form = f.startForm();
        TReportingCalendarForm screen(f.dm());
        ReportingCalendar calendar(f.dm());
        // A file name is queued on the scripted prompts before each click, so the export and the
        // import both use this path.
        const QString path = f.folder.path() + QStringLiteral("calendar.txt");
        f.prompts.queueFileName(path);
        click(&screen, "ExportBtn");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), calendar.exportText());
        file.close();

        // A file changing the 2024 limits is read back; the screen shows it.
        QString text = calendar.exportText();
        // The tabs on both sides make the match cover the whole fields 6650 and 5400 only; after
        // import the Local column shows 6800.
        text.replace(QStringLiteral("\t6650\t5400\t"), QStringLiteral("\t6800\t5500\t"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        // Clearing first leaves only the import's message to compare.
        f.prompts.clear();
        f.prompts.queueFileName(path);
        click(&screen, "ImportBtn");
        QCOMPARE(f.prompts.messages(), QStringList{"The reporting calendar was imported."});
        // After the import the screen is still on 2018, the cycle shown for this fixture's
        // 05/01/2018 clock, so the test selects 2024 to see the new limit.
        QCOMPARE(screen.shownCycle(), 2018);
        screen.showCycle(2024);
        QCOMPARE(screen.limitModel()->index(0, CalendarLimitModel::Local).data().toString(),
                 QStringLiteral("$6,800.00"));
    }

    // At start after the last period: one notice; "Don't show again" is kept; the calendar opens from it.
    void noticeAtStartOffersTheCalendar()
    {
        MainFormFixture f;
        f.clock.set(QDateTime(AfterShippedPeriods, QTime(9, 0)));
        auto form = f.startForm();
        // The probe stands in for the notice during start; it was asked once.
        QCOMPARE(form->calendarOffers, 1);

        QString shown;
        DialogScript script;
        script
            .then([&](QDialog *dialog) {
                auto *notice = qobject_cast<TCalendarNoticeForm *>(dialog);
                QVERIFY(notice);
                shown = notice->findChild<QLabel *>(QStringLiteral("NoticeText"))->text();
                screenshot(notice, QStringLiteral("calendar-notice"));
                // With the box checked, ShowCalendarNotice is stored as 0; the button then opens
                // the calendar, which the script's second step closes.
                notice->dontShowAgainBox()->setChecked(true);
                click(notice, "CalendarBtn");
            })
            .then([](QDialog *dialog) {
                QVERIFY(qobject_cast<TReportingCalendarForm *>(dialog));
                click(dialog, "CloseBtn");
            });
        form->runRealCalendarOffer();
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        QVERIFY(shown.contains(QStringLiteral("The newest period, \"2024 4th Quarter Report\" of cycle 2024, ends on "
                                              "12/31/2024.")));
        QCOMPARE(f.setting(QStringLiteral("General"), QStringLiteral("ShowCalendarNotice")), QStringLiteral("0"));

        // Not again in this run, nor in the next.
        form->runRealCalendarOffer();
        QCOMPARE(script.unexpected(), 0);
        // Resetting ends the first window, so the second start reads the stored setting through a
        // new data module.
        form.reset();
        auto next = f.startForm();
        QVERIFY(!next->dm().options().showCalendarNotice());
        next->runRealCalendarOffer();
        QCOMPARE(script.unexpected(), 0);
    }

    void noNoticeWhileAPeriodHoldsToday()
    {
        MainFormFixture f; // 05/01/2018
        auto form = f.startForm();
        DialogScript script;
        form->runRealCalendarOffer();
        // Processing events gives the script's 1 ms timer a turn, so any notice shown without
        // blocking would still be recorded in seen().
        QCoreApplication::processEvents();
        QCOMPARE(script.unexpected(), 0);
        QVERIFY(script.seen().isEmpty());
    }
};

// Registers the class during static initialisation, so runAll runs it, alone when given -class
// TestCalendarForms.
QEL_TEST(TestCalendarForms)
#include "tst_calendarforms.moc"
