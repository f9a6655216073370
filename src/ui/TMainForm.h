#pragma once

#include "core/ChildWindowList.h"
#include "core/CommitteeHeader.h"
#include "core/MainWindowState.h"
#include "core/MenuEntry.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class DataModule;
class Prompts;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class TReadMeForm;
class TSplashForm;

// The main window: a multi-document frame around the data module whose menu holds every command. It knows no
// subsystem: the composition root gives it the menu, installs the commands and child-window factories, and
// supplies the work of the program that the window runs at set moments (the hooks).
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    struct Hooks {
        std::function<QString()> periodLine;   // the status bar's period line
        std::function<void()> repairFilerId;   // start-up check
        std::function<void()> checkForUpdates; // start-up check
        std::function<void()> calendarNotice;  // start-up check: no reporting period holds today
        std::function<void()> firstStart;      // start-up: the ways in, while the database holds no committee
        std::function<void()> exitLimitCheck;  // at exit, when the committee's data changed in this run
        std::function<void()> backup;          // "&Backup ..." and the reminder at exit
        std::function<void()> restore;         // "&Restore ..." after its question
        // The committees as the names keep them: the one with a filer ID, the first, and whether the current
        // committee's books were written in this run.
        std::function<std::optional<CommitteeHeader>(const QString &filerId)> committee;
        std::function<std::optional<CommitteeHeader>()> firstCommittee;
        std::function<bool()> dataChangedInRun;
    };

    TMainForm(DataModule &dm, Prompts &prompts, const Clock &clock, std::vector<MenuEntry> menu,
              QWidget *parent = nullptr);
    ~TMainForm() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Runs the data start-up and the rest of the creation; false when the program must end.
    bool create();
    // The program's icon, drawn rather than shipped.
    static QIcon programIcon();
    DataModule &dm() { return m_dm; }
    Prompts &prompts() { return m_prompts; }
    bool started() const { return m_started; }

    // The command table: menu item object name -> what it does. Items without a handler say
    // "Not yet implemented".
    using CommandHandler = std::function<void()>;
    void setCommandHandler(const QString &objectName, CommandHandler handler);
    bool hasCommandHandler(const QString &objectName) const { return m_handlers.contains(objectName); }
    // The commands that have a handler.
    QStringList commandNames() const { return m_handlers.keys(); }
    void runCommand(const QString &objectName);
    QAction *action(const QString &objectName) const { return m_actions.value(objectName); }

    // The two states.
    bool openCommittee(const QString &filerId);
    void closeCommittee();
    bool committeeOpen() const { return m_committee.has_value(); }
    const std::optional<CommitteeHeader> &committee() const { return m_committee; }
    void setCaption();
    // Applies the menu enabling of the current state.
    void applyMenuState();

    // Child windows, known by class name and, for registers, the account id. A factory makes the window of a
    // class; the main window wraps it, keeps its placement and lists it in section Restore.
    using ChildFactory = std::function<QWidget *(int number)>;
    void setChildFactory(const QString &className, ChildFactory factory);
    QMdiSubWindow *addChildWindow(QWidget *widget, const QString &className, int number = 0);
    QMdiSubWindow *findChildWindow(const QString &className, int number = 0) const;
    // Brings an open window to the front, or makes it; says "Not yet implemented" when no factory exists.
    QWidget *showChildWindow(const QString &className, int number = 0);
    void openRegister(int accountId) { showChildWindow(ChildWindowList::Register, accountId); }
    QList<ChildWindowList::Entry> childWindows() const;
    void saveChildWindowList();
    void reopenChildWindows();
    void closeAllChildWindows();
    QMdiArea *mdiArea() const { return m_mdiArea; }

    // Status bar: the period line in the first panel.
    void refreshPeriodPanel();
    QString panelText(int index) const;
    MainWindowState::PanelWidths statusPanelWidths() const { return m_panelWidths; }

    // The folder of the notice file and the splash picture; the executable's folder unless a test says
    // otherwise (before create()).
    void setProgramFolder(const QString &folder) { m_programFolder = folder; }
    QString programFolder() const { return m_programFolder; }
    TSplashForm *splash() const;
    TReadMeForm *notice() const;
    bool splashTimerActive() const { return m_splashTimer.isActive(); }

    // Closes as at the user's exit but asks nothing and runs no modal step (the system is ending the program):
    // no on-exit limit check and no backup reminder; the backup count still grows by one.
    void closeWithoutQuestions();
    bool closingWithoutQuestions() const { return m_closingWithoutQuestions; }

    // The program-wide error handler: logs "App Exception: " + text and shows it; the program goes on.
    void handleException(const QString &text);

public slots:
    void splashTimerTimeout();
    // Runs once: the program queues it when the window is first shown and visible on the screen, so that
    // every question it asks stands over the main window.
    void runStartupChecks();
    void showAbout();

protected:
    // Start-up checks run once from the event loop.
    virtual void repairFilerId();
    virtual void checkForUpdates();
    // The notice when no reporting period holds today's date.
    virtual void offerReportingCalendar();
    // The first-start screen; runs only while the database holds no committee.
    virtual void offerFirstStart();
    // Exit: runs when names or transactions of the committee changed in this run.
    virtual void onExitLimitCheck();
    virtual void interactiveBackup();
    virtual void restoreData();

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construct();
    void buildMenus();
    void addMenuEntries(QMenu *menu, const std::vector<MenuEntry> &entries);
    QAction *makeAction(const MenuEntry &entry, QObject *parent);
    void installHandlers();
    void notYetImplemented();
    void enterNoCommitteeState();
    void restorePlacement();
    void savePlacement();
    void closeQuery();
    void formClose();
    void showSplash();
    void showNotice();
    void showFilingReminder();
    // The first-start screen, once the splash is gone, when the database holds no committee.
    void offerFirstStartWhenEmpty();
    void updateStatusPanels();
    void fillWindowMenu();
    void arrangeIcons();
    // Tile or Cascade inside the client area; the windows keep their own places for the next opening.
    void arrangeChildWindows(bool tile);
    void childWindowPlaced(QMdiSubWindow *sub);
    void backupCommand();
    void restoreCommand();
    void openHandbook();
    void runGuarded(const std::function<void()> &work);

    DataModule &m_dm;
    Prompts &m_prompts;
    const Clock &m_clock;
    const std::vector<MenuEntry> m_menu;
    Hooks m_hooks;
    QMdiArea *m_mdiArea = nullptr;
    QWidget *m_statusPanels = nullptr;
    QMenu *m_windowMenu = nullptr;
    QList<QAction *> m_windowListActions;
    QHash<QString, QAction *> m_actions;
    QHash<QString, CommandHandler> m_handlers;
    QHash<QString, ChildFactory> m_childFactories;
    std::optional<CommitteeHeader> m_committee;
    MainWindowState::PanelWidths m_panelWidths;
    QString m_programFolder;
    QPointer<TSplashForm> m_splash;
    QPointer<TReadMeForm> m_notice;
    QTimer m_splashTimer;
    bool m_started = false;
    bool m_startupChecksDue = true;
    bool m_firstStartAfterSplash = false;
    bool m_closed = false;
    bool m_closingWithoutQuestions = false;
    bool m_shown = false;
    bool m_arranging = false;
};
