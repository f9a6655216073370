/*
 * Opens each list, entry and form screen of a sample committee inside a 1280 by 800 main window
 * and checks that what it draws fits. SampleWindow prepares the fixture's settings, data and a
 * local update list, starts the form and installs the DialogPlacer filter. Its withScreen opens a
 * child window or register directly, or reaches a modal dialog through a zero-interval timer.
 * checkGrid and checkFields hold the assertions for grid cells and for form fields and lists. The
 * other slots check the account list's Balance column, tile and cascade layout with the saved
 * placement, dialog caption width and centring, and an optional screenshot run that writes every
 * screen to a folder.
 */
#include "LocalHttpServer.h"
#include "MainFormFixture.h"
#include "TestMain.h"

#include "core/ChildWindowList.h"
#include "filing/forms/TElectronicFilingForm.h"
#include "names/forms/TCommitteeInfoForm.h"
#include "reports/TQelReport.h"
#include "reports/forms/TReportOutputDialog.h"
#include "sample/SampleData.h"
#include "ui/DialogPlacer.h"
#include "ui/TDBLedger.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace {
// Used both as the filer the sample data is written for and as the LastOrg setting, so the main
// window starts on that committee.
constexpr const char *SampleFiler = "555-0101";

// How a screen is reached from the main window.
enum class Opens { ChildWindow, Register, Modal };

// The name is the data row's name in the test output, the label in failure messages and, with
// spaces turned to hyphens, the screenshot file name.
struct Screen {
    const char *name;
    Opens opens;
    const char *command; // child window class, register account or menu item
};

// The list and entry screens with grids, as a user opens them on the sample committee.
const QList<Screen> &screens()
{
    // Built once on first call. A data row refers to a screen by its index here. Register commands
    // are account numbers as text, which withScreen turns into an int. The modal entry with
    // command IndividualReceive is the only one cellsFitOrShowTheyAreCut lets show no grid.
    static const QList<Screen> list = {
        {"account list", Opens::ChildWindow, "TAccountsListForm"},
        {"names list", Opens::ChildWindow, "TNamesListForm"},
        {"checking register", Opens::Register, "100"},
        {"unpaid bills register", Opens::Register, "400"},
        {"period selection", Opens::Modal, "OpenClosedPeriod1"},
        {"campaign limits", Opens::Modal, "DisplayLimits1"},
        {"committee select", Opens::Modal, "OpenOrganizationMenu"},
        {"pay bill", Opens::Modal, "PayBill"},
        {"receive credit", Opens::Modal, "ReceiveCreditfromVendor"},
        {"in-kind expenditure", Opens::Modal, "ExpendInKind"},
        {"committee loan repayment", Opens::Modal, "ReceiveLoanRepayment1"},
        {"campaign loan repayment", Opens::Modal, "CandidateLoanRepay"},
        {"individual refund", Opens::Modal, "IndividualRefund"},
        {"individual contribution", Opens::Modal, "IndividualReceive"},
    };
    return list;
}

// The screens of forms without a grid, opened by their menu item: each field is drawn whole.
const QList<Screen> &formScreens()
{
    // Index 0 must stay the report selection screen: fieldsAreDrawnWhole_data adds an extra row
    // that opens index 0 on a later date.
    static const QList<Screen> list = {
        {"report selection", Opens::Modal, "ReviewPeriodReport"},
        {"filter sort", Opens::Modal, "ExportFiltered1"},
        {"reporting calendar", Opens::Modal, "ReportingCalendar1"},
        {"committee properties", Opens::Modal, "OrganizationInfoMenu"},
    };
    return list;
}

// The sample committee open in a main window the size of a large screen's first-open frame.
struct SampleWindow {
    // Holds the database, the settings, the clock and the recorded prompts that the window and the
    // failure messages read.
    MainFormFixture fixture;
    // The update list the report command reads first: reachable, with nothing newer.
    LocalHttpServer updates;
    // Dialogs placed as the program places them.
    DialogPlacer placer;
    // Created in the constructor only after the settings and data are in place, since startForm
    // reads them.
    std::unique_ptr<ProbeMainForm> form;

    SampleWindow()
    {
        // Installed on the whole application before the form starts, so every dialog shown while
        // this window lives is placed by it. The destructor removes it again.
        qApp->installEventFilter(&placer);
        // The update check gets a 200 answer whose body holds only the [FILES] header line, so it
        // finds nothing to offer and prompts nothing.
        updates.setResponse(200, "OK", "[FILES]\r\n");
        fixture.setting(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL"), updates.url());
        // Fills the database with the sample committee under SampleFiler before the form starts,
        // so the form opens on real records.
        fixture.withData([](Tdm &dm) { SampleData(dm).run(QLatin1String(SampleFiler), 2000, 42); });
        // Splash and window restoring are turned off, so the main window opens alone and no stored
        // placement moves any screen.
        fixture.setting(QStringLiteral("General"), QStringLiteral("ShowSplash"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("General"), QStringLiteral("RestoreWindows"), QStringLiteral("0"));
        fixture.setting(QStringLiteral("General"), QStringLiteral("LastOrg"), QLatin1String(SampleFiler));
        form = fixture.startForm();
        // Every fit check measures against this first-open frame.
        form->resize(1280, 800);
        form->show();
        // Lets the show and the first layout finish before any screen is opened.
        QCoreApplication::processEvents();
    }
    ~SampleWindow() { qApp->removeEventFilter(&placer); }

    // Opens the screen, hands its window to the check and closes it again; false when no window came up.
    bool withScreen(const Screen &screen, const std::function<void(QWidget *)> &check)
    {
        // Child windows and registers come back from showChildWindow at once. A null result means
        // nothing opened, and the check is not run.
        if (screen.opens != Opens::Modal) {
            // For a register the command text is parsed as the account, for example "100" gives
            // register 100. Text that is not a number gives 0.
            QWidget *widget = screen.opens == Opens::Register
                                  ? form->showChildWindow(ChildWindowList::Register, QByteArray(screen.command).toInt())
                                  : form->showChildWindow(QLatin1String(screen.command));
            if (!widget)
                return false;
            // Lets the new window lay itself out before it is measured.
            QCoreApplication::processEvents();
            check(widget);
            // Leaves the MDI area empty again, because screenshots opens every screen in the same
            // SampleWindow.
            form->closeAllChildWindows();
            return true;
        }
        // A modal screen runs its own loop: it is looked at from inside it.
        bool seen = false;
        // runCommand blocks inside the dialog's own exec loop. A zero-interval timer fires on each
        // pass of that nested loop and waits until a visible QDialog is the active modal widget.
        // If the command shows no dialog, the timer just keeps polling until runCommand returns,
        // and seen stays false.
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the check runs, so the check's own event processing cannot enter this
            // handler a second time.
            poll.stop();
            seen = true;
            // Lets the dialog finish its layout before it is measured.
            QCoreApplication::processEvents();
            check(dialog);
            // Ends the dialog's exec, so runCommand returns to the caller.
            dialog->reject();
        });
        poll.start();
        form->runCommand(QLatin1String(screen.command));
        // Also covers the case where no dialog came up and the timer is still running.
        poll.stop();
        return seen;
    }
};

// Walks every row definition in order and returns the first cell whose title matches exactly.
// Returns nullptr when no cell matches.
const TDBLedgerCellDefItem *cellTitled(const TDBLedger *grid, const QString &title)
{
    for (int r = 0; r < grid->rowDefCount(); ++r)
        for (int c = 0; c < grid->rowDef(r)->cellDefCount(); ++c)
            if (grid->rowDef(r)->cellDef(c)->title() == title)
                return grid->rowDef(r)->cellDef(c);
    return nullptr;
}

// Every record cell drawn by the grid: its text fits its cell, or is visibly cut and the tool tip has it whole;
// dates and amounts (the cells with a fit text) are never cut; the whole line lies inside the grid.
void checkGrid(TDBLedger *grid, const QString &where)
{
    // Text widths below are measured with the grid's cell font and compared with the room
    // TDBLedger::textRoom gives each cell.
    const QFontMetrics metrics(grid->cellFont());
    // The horizontal ellipsis character, which a cut text must end with.
    const QChar ellipsis(0x2026);
    for (int r = 0; r < grid->rowDefCount(); ++r) {
        TDBLedgerRowDefItem *line = grid->rowDef(r);
        for (int c = 0; c < line->cellDefCount(); ++c) {
            const TDBLedgerCellDefItem *cell = line->cellDef(c);
            // Hidden cells are not drawn, so they are not checked.
            if (!cell->isVisible())
                continue;
            const QString at =
                where + QStringLiteral(", ") + grid->objectName() + QStringLiteral(" column ") + cell->title();
            // The cell's right edge (its left plus its computed width) must not pass the
            // viewport's width.
            QVERIFY2(cell->rect().left() + cell->computedWidth() <= grid->viewport()->width(), qPrintable(at));
            // Only the records scrolled into view are checked, starting at topRow. The loop stops
            // early when the model has fewer rows than the grid has room for.
            for (int i = 0; i < grid->visibleRecords(); ++i) {
                const int row = grid->topRow() + i;
                if (row >= grid->model()->rowCount())
                    break;
                const QString full = grid->cellText(row, cell);
                const QString shown = grid->shownText(row, cell);
                const QString what = at + QStringLiteral(" row %1: ").arg(row) + full;
                // What is actually drawn must fit the cell's text room, whether or not it was cut.
                QVERIFY2(metrics.horizontalAdvance(shown) <= TDBLedger::textRoom(cell), qPrintable(what));
                // A cut text must show that it is cut with a trailing ellipsis. Only cells without
                // a fit text may be cut at all.
                if (shown != full) {
                    QVERIFY2(shown.endsWith(ellipsis), qPrintable(what));
                    QVERIFY2(cell->fitText().isEmpty(), qPrintable(what));
                }
            }
        }
    }
}
// The Electronic Filing screen after a filing the committee's missing e-mail address stopped: its status list
// ends with the error line. The check runs while the screen is shown.
void withFilingError(SampleWindow &window, const std::function<void(QWidget *)> &check)
{
    // Clears EMAIL on every ORGS row, not just the sample committee's, before the report is
    // opened.
    Tdm &dm = window.fixture.dm();
    dm.execute(QStringLiteral("UPDATE ORGS SET EMAIL = NULL"));
    TQelReport report(dm);
    report.openCommittee();
    ElectronicFiling::Request request;
    request.reportName = QStringLiteral("2018 2nd Quarter Report");
    // The filing screen lives on this stack frame over the main window. The check therefore runs
    // before it is destroyed on return.
    TElectronicFilingForm filing(dm, report, request, window.form.get());
    filing.show();
    filing.findChild<QPushButton *>(QStringLiteral("btnSend"))->click();
    // Lets the send attempt post its status lines before the screen is checked.
    QCoreApplication::processEvents();
    check(&filing);
}

// Every field of a form screen is drawn at least as high as its style needs, and every list shows the rows it
// stands on whole: below its header and, lines of text, without a scroll bar over them.
void checkFields(QWidget *screen, const QString &where)
{
    // Only visible line edits, combo boxes and spin boxes are checked for height.
    for (QWidget *field : screen->findChildren<QWidget *>()) {
        if (!field->isVisible() || !(qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field) ||
                                     qobject_cast<QAbstractSpinBox *>(field)))
            continue;
        // A line edit inside a combo box or a spin box is sized by its owner.
        if (qobject_cast<QLineEdit *>(field) && field->parentWidget() &&
            (qobject_cast<QComboBox *>(field->parentWidget()) ||
             qobject_cast<QAbstractSpinBox *>(field->parentWidget())))
            continue;
        const QString what =
            where + QStringLiteral(", field ") + field->objectName() +
            QStringLiteral(": %1 high, needs %2").arg(field->height()).arg(field->minimumSizeHint().height());
        // minimumSizeHint includes the style's frame and the font's height, so a shorter field
        // clips its text.
        QVERIFY2(field->height() >= field->minimumSizeHint().height(), qPrintable(what));
    }
    for (QTableView *table : screen->findChildren<QTableView *>()) {
        // Empty tables are skipped, and so are TDBLedger grids, which checkGrid covers.
        if (!table->isVisible() || table->model()->rowCount() == 0 || qobject_cast<TDBLedger *>(table))
            continue;
        // Two rows are checked: the current row, and the row under pixel (1,1) of the viewport,
        // which is the topmost row in view. Either index may be invalid and is then skipped.
        const QModelIndex current = table->currentIndex();
        const QModelIndex top = table->indexAt(QPoint(1, 1));
        for (const QModelIndex &index : {current, top}) {
            if (!index.isValid())
                continue;
            const QRect row = table->visualRect(index);
            const QString what = where + QStringLiteral(", list ") + table->objectName() +
                                 QStringLiteral(" row %1 at %2..%3 in a view %4 high")
                                     .arg(index.row())
                                     .arg(row.top())
                                     .arg(row.bottom())
                                     .arg(table->viewport()->height());
            // visualRect is in viewport coordinates. A negative top means the row is cut off at
            // the top, and a bottom at or past the viewport's height means it is cut off below.
            QVERIFY2(row.top() >= 0 && row.bottom() < table->viewport()->height(), qPrintable(what));
        }
    }
    // For each non-empty list, only the last item is measured, at the list's current scroll
    // position. It must end inside the viewport and be no wider than it.
    for (QListWidget *list : screen->findChildren<QListWidget *>()) {
        if (!list->isVisible() || list->count() == 0)
            continue;
        const QString what = where + QStringLiteral(", list ") + list->objectName();
        QVERIFY2(!list->horizontalScrollBar()->isVisible(), qPrintable(what));
        const QString last = list->item(list->count() - 1)->text();
        const QRect shown = list->visualItemRect(list->item(list->count() - 1));
        QVERIFY2(shown.bottom() < list->viewport()->height(), qPrintable(what + QStringLiteral(": ") + last));
        QVERIFY2(shown.width() <= list->viewport()->width(), qPrintable(what + QStringLiteral(": ") + last));
    }
}
} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    // One data row per entry of screens(), named after the screen and carrying its index.
    void cellsFitOrShowTheyAreCut_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < screens().size(); ++i)
            QTest::newRow(screens().at(i).name) << i;
    }

    // Every row builds its own SampleWindow, so one screen's state cannot reach another.
    void cellsFitOrShowTheyAreCut()
    {
        QFETCH(int, index);
        const Screen &screen = screens().at(index);
        SampleWindow window;
        int grids = 0;
        const bool opened = window.withScreen(screen, [&](QWidget *widget) {
            const QList<TDBLedger *> found = widget->findChildren<TDBLedger *>();
            // Counted inside the check, because the widget is only reachable while it is open.
            grids = int(found.size());
            for (TDBLedger *grid : found)
                checkGrid(grid, QLatin1String(screen.name));
            // The first-open size shows the window's whole contents.
            QVERIFY2(widget->width() >= widget->minimumSizeHint().width(), screen.name);
        });
        // On failure the message is every prompt the fixture recorded, which shows why no window
        // came up.
        QVERIFY2(opened, qPrintable(window.fixture.prompts.messages().join(QLatin1Char('\n'))));
        // Every screen must contain a grid, except the modal IndividualReceive entry.
        if (screen.opens != Opens::Modal || QByteArray(screen.command) != "IndividualReceive")
            QVERIFY2(grids > 0, screen.name);
    }

    void fieldsAreDrawnWhole_data()
    {
        QTest::addColumn<int>("index");
        // An invalid date leaves the fixture's clock as it is.
        QTest::addColumn<QDate>("today");
        for (int i = 0; i < formScreens().size(); ++i)
            QTest::newRow(formScreens().at(i).name) << i << QDate();
        // After the last period Report Selection stands on its last row, at the end of its list.
        QTest::newRow("report selection at the end of its list") << 0 << QDate(2026, 12, 13);
        // Index -1 selects the Electronic Filing error screen, which is not in formScreens.
        QTest::newRow("electronic filing error") << -1 << QDate();
    }

    void fieldsAreDrawnWhole()
    {
        QFETCH(int, index);
        QFETCH(QDate, today);
        SampleWindow window;
        if (today.isValid())
            window.fixture.clock.set(QDateTime(today, QTime(9, 0)));
        if (index < 0) {
            withFilingError(window, [](QWidget *screen) { checkFields(screen, QStringLiteral("electronic filing")); });
            return;
        }
        const Screen &screen = formScreens().at(index);
        const bool opened = window.withScreen(screen, [&](QWidget *widget) {
            // A form with tabs is checked once per page. Each page is made current and laid out
            // first, and its tab text goes into the location. A form without tabs is checked once.
            if (auto *pages = widget->findChild<QTabWidget *>()) {
                for (int page = 0; page < pages->count(); ++page) {
                    pages->setCurrentIndex(page);
                    QCoreApplication::processEvents();
                    checkFields(widget, QLatin1String(screen.name) + QLatin1Char(' ') + pages->tabText(page));
                }
                return;
            }
            checkFields(widget, QLatin1String(screen.name));
        });
        QVERIFY2(opened, qPrintable(window.fixture.prompts.messages().join(QLatin1Char('\n'))));
    }

    void largestSampleAmountFitsTheAccountList()
    {
        SampleWindow window;
        // Opened directly rather than through withScreen, so the window stays open while its
        // column is measured.
        QWidget *list = window.form->showChildWindow(ChildWindowList::AccountsList);
        QVERIFY(list);
        auto *grid = list->findChild<TDBLedger *>();
        QVERIFY(grid);
        const TDBLedgerCellDefItem *balance = cellTitled(grid, QStringLiteral("Balance"));
        QVERIFY(balance);
        QString widest;
        const QFontMetrics metrics(grid->cellFont());
        // Finds the widest Balance text by drawn width, not by character count. The first
        // non-empty text always beats the empty starting value.
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QString text = grid->cellText(row, balance);
            if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
                widest = text;
        }
        // The sample reaches hundreds of thousands: the check is about amounts of that size.
        QVERIFY2(widest.size() >= QStringLiteral("$100,000.00").size(), qPrintable(widest));
        QVERIFY2(metrics.horizontalAdvance(widest) <= TDBLedger::textRoom(balance), qPrintable(widest));
        // The fit text for money, which every amount cell should be sized for, must also fit the
        // Balance cell.
        QVERIFY(metrics.horizontalAdvance(TDBLedger::moneyFitText()) <= TDBLedger::textRoom(balance));
    }

    void tileAndCascadeKeepWindowsInsideAndPlacementsUnchanged()
    {
        // Opens two lists and three registers, moves the names list to a known rectangle, and
        // records every window's geometry. Tile and then Cascade must keep every window inside the
        // MDI viewport with no MDI scroll bars. Closing all windows must then save the names
        // list's original placement, not its tiled or cascaded one.
        SampleWindow window;
        ProbeMainForm &form = *window.form;
        form.showChildWindow(ChildWindowList::AccountsList);
        form.showChildWindow(ChildWindowList::NamesList);
        form.openRegister(100);
        form.openRegister(400);
        form.openRegister(700);
        QMdiSubWindow *names = form.findChildWindow(ChildWindowList::NamesList);
        names->setGeometry(30, 40, 500, 300);
        QHash<QMdiSubWindow *, QRect> own;
        for (QMdiSubWindow *sub : form.mdiArea()->subWindowList())
            own.insert(sub, sub->geometry());
        // Five windows: two lists and three registers. The count is short if any register did not
        // open.
        QCOMPARE(own.size(), 5);

        for (const char *command : {"Tile1", "Cascade1"}) {
            form.runCommand(QLatin1String(command));
            // The windows' layouts follow their new sizes through posted events, a level at a time.
            for (int pass = 0; pass < 3; ++pass)
                QCoreApplication::processEvents();
            const QRect area = form.mdiArea()->viewport()->rect();
            for (QMdiSubWindow *sub : form.mdiArea()->subWindowList()) {
                const QString what = QLatin1String(command) + QLatin1Char(' ') + sub->windowTitle();
                // The viewport's rect starts at 0,0, the same coordinates subwindow geometry uses.
                QVERIFY2(area.contains(sub->geometry()), qPrintable(what));
                // Usable: its list shows several records.
                for (TDBLedger *grid : sub->findChildren<TDBLedger *>())
                    QVERIFY2(grid->visibleRecords() >= 3, qPrintable(what + QStringLiteral(" %1x%2 in %3x%4, grid %5")
                                                                                .arg(sub->width())
                                                                                .arg(sub->height())
                                                                                .arg(area.width())
                                                                                .arg(area.height())
                                                                                .arg(grid->viewport()->height())));
            }
            QVERIFY(!form.mdiArea()->horizontalScrollBar()->isVisible());
            QVERIFY(!form.mdiArea()->verticalScrollBar()->isVisible());
        }

        form.closeAllChildWindows();
        // The geometry recorded before Tile and Cascade ran.
        const QRect namesPlace = own.value(names);
        QCOMPARE(window.fixture.setting(QStringLiteral("Window_TNamesListForm"), QStringLiteral("Left")),
                 QString::number(namesPlace.left()));
        QCOMPARE(window.fixture.setting(QStringLiteral("Window_TNamesListForm"), QStringLiteral("Top")),
                 QString::number(namesPlace.top()));
        QCOMPARE(window.fixture.setting(QStringLiteral("Window_TNamesListForm"), QStringLiteral("Width")),
                 QString::number(namesPlace.width()));
        QCOMPARE(window.fixture.setting(QStringLiteral("Window_TNamesListForm"), QStringLiteral("Height")),
                 QString::number(namesPlace.height()));
    }

    void messageBoxShowsItsWholeCaption()
    {
        // The placer is installed only around each show, so only that show is placed by it. Before
        // the checks it is removed again.
        DialogPlacer placer;
        qApp->installEventFilter(&placer);
        QWidget owner;
        owner.resize(600, 400);
        owner.show();
        // A short text under the program's title: the box is narrower than the caption unless widened.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Zevavodi Devizuz"), QStringLiteral("Ok?"),
                        QMessageBox::Ok, &owner);
        box.show();
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&placer);
        QVERIFY2(box.width() >= DialogPlacer::captionWidth(&box), qPrintable(QString::number(box.width())));

        QDialog small(&owner);
        small.setWindowTitle(QStringLiteral("Enter Surplus From Previous Campaign"));
        // A fixed 120 by 80 size is narrower than its caption, so the width check needs the placer
        // to widen it even so.
        small.setFixedSize(120, 80);
        qApp->installEventFilter(&placer);
        small.show();
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&placer);
        QVERIFY(small.width() >= DialogPlacer::captionWidth(&small));
        // Centred on the window that owns it.
        QVERIFY(qAbs(small.frameGeometry().center().x() - owner.frameGeometry().center().x()) <= 1);
        QVERIFY(qAbs(small.frameGeometry().center().y() - owner.frameGeometry().center().y()) <= 1);
    }

    // Not a check: with QEL_SCREENSHOT_DIR set, writes a picture of every screen on the sample committee there.
    void screenshots()
    {
        // Skipped when the variable is unset or empty. Otherwise mkpath creates the folder and any
        // missing parents.
        const QString folder = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("QEL_SCREENSHOT_DIR is not set");
        QDir().mkpath(folder);
        SampleWindow window;
        // Spaces in the name become hyphens, for example "account list" is saved as
        // account-list.png. A failing QVERIFY here only leaves the lambda, so later screens are
        // still written.
        auto save = [&](QWidget *widget, const QString &name) {
            QString file = name;
            file.replace(QLatin1Char(' '), QLatin1Char('-'));
            QVERIFY(widget->grab().save(QDir(folder).filePath(file + QStringLiteral(".png"))));
        };
        for (const Screen &screen : screens()) {
            window.withScreen(screen, [&](QWidget *widget) {
                // Child windows and registers are pictured with the whole main window around them.
                // Modal dialogs are pictured alone.
                save(screen.opens == Opens::Modal ? widget : window.form.get(), QLatin1String(screen.name));
            });
        }
        for (const Screen &screen : formScreens()) {
            window.withScreen(screen, [&](QWidget *widget) {
                const QString name = QLatin1String(screen.name);
                auto *pages = widget->findChild<QTabWidget *>();
                if (!pages) {
                    save(widget, name);
                    return;
                }
                for (int page = 0; page < pages->count(); ++page) {
                    pages->setCurrentIndex(page);
                    QCoreApplication::processEvents();
                    // The tab text loses its '&' and is lowercased, so a tab "&Name" adds " name"
                    // to the file name.
                    save(widget, name + QLatin1Char(' ') + pages->tabText(page).remove(QLatin1Char('&')).toLower());
                }
            });
        }
        {
            // Shown without a modal loop inside its own block, so it is destroyed before the
            // filing screen opens.
            TReportOutputDialog output(QStringLiteral("2018 2nd Quarter Report"), window.form.get());
            output.show();
            QCoreApplication::processEvents();
            save(&output, QStringLiteral("report setup"));
        }
        withFilingError(window, [&](QWidget *filing) { save(filing, QStringLiteral("electronic filing error")); });
        // Two lists and a register are pictured tiled, then cascaded, then the main window alone
        // once all windows are closed.
        QWidget &form = *window.form;
        window.form->showChildWindow(ChildWindowList::AccountsList);
        window.form->showChildWindow(ChildWindowList::NamesList);
        window.form->openRegister(100);
        window.form->runCommand(QStringLiteral("Tile1"));
        QCoreApplication::processEvents();
        save(&form, QStringLiteral("main window tiled"));
        window.form->runCommand(QStringLiteral("Cascade1"));
        QCoreApplication::processEvents();
        save(&form, QStringLiteral("main window cascaded"));
        window.form->closeAllChildWindows();
        save(&form, QStringLiteral("main window"));
    }
};

QEL_TEST(TestScreenFit)
#include "tst_screenfit.moc"
