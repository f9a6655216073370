/*
 * The program's main MDI window. Menus are built from a MenuEntry tree, and every action is sent
 * by object name through runCommand to a handler table; runGuarded passes failures to the data
 * module. The open committee decides the caption and which menu items are enabled. The enabling
 * goes through MainWindowState rules applied to a mirror of the action tree. Child windows come
 * from registered factories and carry class and number properties, and their places are saved to
 * and read from the settings file. Start-up runs in order: the constructor, create(), the first
 * showEvent, then the startup checks on first expose. Closing saves settings, placement and open
 * windows once.
 */
#include "TMainForm.h"

#include "TOptionForm.h"
#include "TQelApplication.h"
#include "TReadMeForm.h"
#include "TSplashForm.h"

#include "core/Clock.h"
#include "core/CommandId.h"
#include "core/DataModule.h"
#include "core/IniFile.h"
#include "core/MenuEntry.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "core/WindowArrangement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QUrl>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// Set on each sub-window when it is added. findChildWindow, childWindows and the Close filter read
// these values back.
const char *const ChildClassProperty = "qelChildClass";
const char *const ChildNumberProperty = "qelChildNumber";
// The place a child window was given or the user gave it; Tile and Cascade leave it alone.
const char *const OwnGeometryProperty = "qelOwnGeometry";
// Each menu action carries its entry's tag under this name, and mirrorActions copies it into the
// nodes the enabling rule sees.
const char *const TagProperty = "tag";
const QString NotYetImplemented = QStringLiteral("Not yet implemented");
const QString RestoreQuestion = QStringLiteral(
    "Restoring data will delete all data from your current database. Are you sure you want to continue?");

// The two panels of the status bar, drawn at the widths the main window gives them.
class StatusPanels : public QWidget {
public:
    explicit StatusPanels(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("StatusPanels"));
        // The Ignored horizontal policy lets the status bar stretch the widget whatever its hint.
        // The panel widths come only from setWidths.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    // index must be 0 or 1, because it indexes a two-element array.
    void setText(int index, const QString &text)
    {
        m_texts[index] = text;
        update();
    }
    QString text(int index) const { return m_texts[index]; }
    void setWidths(const MainWindowState::PanelWidths &widths)
    {
        m_widths = widths;
        update();
    }

    // One text line plus 6 pixels for the sunken frame and margins.
    QSize sizeHint() const override { return QSize(200, fontMetrics().height() + 6); }
    QSize minimumSizeHint() const override { return QSize(0, fontMetrics().height() + 6); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The first panel stops 2 pixels short of the second. Example: widths {300, 200} give x
        // 0–297 and 300–499.
        const QRect panels[2] = {QRect(0, 0, m_widths.first - 2, height()),
                                 QRect(m_widths.first, 0, m_widths.second, height())};
        for (int i = 0; i < 2; ++i) {
            // A panel squeezed to no width by a narrow window is not drawn.
            if (panels[i].width() <= 0)
                continue;
            qDrawShadePanel(&painter, panels[i], palette(), true, 1);
            // Text keeps 4 pixels from each side and is cut with an ellipsis when too long.
            const QRect textArea = panels[i].adjusted(4, 0, -4, 0);
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(m_texts[i], Qt::ElideRight, textArea.width()));
        }
    }

private:
    QString m_texts[2];
    MainWindowState::PanelWidths m_widths;
};

// The menu as the enabling rule sees it, beside the actions it stands for.
struct MenuMirror {
    // Holds the action for one node, in the same place in its tree as that node has in the
    // MenuNode tree.
    QAction *action = nullptr;
    std::vector<MenuMirror> children;
};

// Builds both trees in step, so nodes[i] and mirrors[i] always describe the same action, at every
// level. Separators are skipped in both trees, which keeps the indexes aligned.
void mirrorActions(const QList<QAction *> &actions, std::vector<MainWindowState::MenuNode> &nodes,
                   std::vector<MenuMirror> &mirrors)
{
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        MainWindowState::MenuNode node;
        node.tag = action->property(TagProperty).toInt();
        node.enabled = action->isEnabled();
        MenuMirror mirror;
        mirror.action = action;
        if (const QMenu *submenu = QMenu::menuInAction(action))
            mirrorActions(submenu->actions(), node.children, mirror.children);
        nodes.push_back(std::move(node));
        mirrors.push_back(std::move(mirror));
    }
}

// Relies on both trees having the same shape. The rule may change the enabled flags but must not
// add or remove nodes.
void applyMirror(const std::vector<MainWindowState::MenuNode> &nodes, const std::vector<MenuMirror> &mirrors)
{
    for (size_t i = 0; i < nodes.size(); ++i) {
        mirrors[i].action->setEnabled(nodes[i].enabled);
        applyMirror(nodes[i].children, mirrors[i].children);
    }
}

} // namespace

TMainForm::TMainForm(DataModule &dm, Prompts &prompts, const Clock &clock, std::vector<MenuEntry> menu, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_prompts(prompts), m_clock(clock), m_menu(std::move(menu))
{
    // Only the parts that need no data module are built here. create() must follow before the
    // window is used.
    construct();
}

TMainForm::~TMainForm()
{
    // Child windows and dialogs read the data module: they go before it does.
    m_splashTimer.stop();
    delete m_splash;
    delete m_notice;
    // Deleting a sub-window sends it no close event, so no child placement is saved here.
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        delete sub;
}

QIcon TMainForm::programIcon()
{
    QIcon icon;
    // The same picture is drawn at five sizes, so each icon size gets its own pixmap instead of a
    // scaled one.
    for (const int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(0.5, 0.5, size - 1.0, size - 1.0);
        painter.setPen(QPen(QColor(10, 24, 52), 1));
        painter.setBrush(QColor(24, 58, 110));
        painter.drawRoundedRect(frame, size / 6.0, size / 6.0);
        // The stripes stay at least one pixel tall; at 16 pixels the height is 1.6.
        const double stripe = std::max(1.0, size / 10.0);
        painter.fillRect(QRectF(size * 0.18, size * 0.74, size * 0.32, stripe), QColor(196, 40, 52));
        painter.fillRect(QRectF(size * 0.50, size * 0.74, size * 0.32, stripe), QColor(92, 140, 226));
        QFont font;
        font.setBold(true);
        font.setPixelSize(int(size * 0.62));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 0, size, size * 0.78), Qt::AlignCenter, QStringLiteral("Z"));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void TMainForm::construct()
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowIcon(programIcon());
    // The folder where the splash and the notice file are looked for.
    m_programFolder = QCoreApplication::applicationDirPath();

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("ClientArea"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);

    auto *panels = new StatusPanels(statusBar());
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    // Stretch 1 lets the panels take the whole status bar.
    statusBar()->addWidget(panels, 1);
    m_statusPanels = panels;

    buildMenus();
    installHandlers();

    m_splashTimer.setSingleShot(true);
    // Four seconds after showSplash starts it, splashTimerTimeout removes the splash and goes on
    // to the notice and reminder.
    m_splashTimer.setInterval(4000);
    connect(&m_splashTimer, &QTimer::timeout, this, &TMainForm::splashTimerTimeout);

    resize(1000, 700);
    // No committee is set yet, so the caption is the no-committee one.
    setCaption();
}

bool TMainForm::create()
{
    // Returns false when the data module cannot start or opening the remembered committee throws.
    // m_started stays false, so closing then skips every save step.
    if (!m_dm.start())
        return false;
    TOptData &options = m_dm.options();
    // The status bar follows later option changes as well as the value read below.
    connect(&options, &TOptData::showStatusBarChanged, statusBar(), &QWidget::setVisible);

    m_dm.loadSettings();
    // The period in force shows from the start, as soon as the settings say which one it is.
    refreshPeriodPanel();
    if (options.showSplash())
        showSplash();
    restorePlacement();
    statusBar()->setVisible(options.showStatusBar());

    try {
        const QString remembered = options.currentFilerId();
        // An empty remembered id and a committee that cannot be opened both lead to the
        // no-committee state, which also clears the remembered id.
        if (remembered.isEmpty() || !openCommittee(remembered))
            enterNoCommitteeState();
    } catch (const QelError &e) {
        m_prompts.message(Prompts::Kind::Error, e.text());
        return false;
    }

    // The checks themselves wait until the window is on the screen (showEvent).
    m_dm.writeLog(QStringLiteral("Posting CheckforUpdates message."));
    // showEvent and closeEvent act only once this is set.
    m_started = true;
    return true;
}

void TMainForm::buildMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    // Top-level menus get the same object name, tag and visibility as items. This way m_actions
    // and the enabling rule treat them alike.
    for (const MenuEntry &entry : m_menu) {
        QMenu *menu = menuBar()->addMenu(entry.caption);
        menu->setObjectName(entry.objectName);
        QAction *menuAction = menu->menuAction();
        menuAction->setObjectName(entry.objectName);
        menuAction->setProperty(TagProperty, entry.tag);
        menuAction->setVisible(!entry.hidden);
        m_actions.insert(entry.objectName, menuAction);
        addMenuEntries(menu, entry.items);
        // The menu named "Window1" gets its window list rebuilt each time it opens.
        if (entry.objectName == QLatin1String("Window1")) {
            m_windowMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, &TMainForm::fillWindowMenu);
        }
    }
}

void TMainForm::addMenuEntries(QMenu *menu, const std::vector<MenuEntry> &entries)
{
    for (const MenuEntry &entry : entries) {
        if (entry.isSeparator()) {
            // Separators get no action name and are skipped by mirrorActions.
            menu->addSeparator();
        } else if (entry.isMenu()) {
            QMenu *submenu = menu->addMenu(entry.caption);
            submenu->setObjectName(entry.objectName);
            QAction *menuAction = submenu->menuAction();
            menuAction->setObjectName(entry.objectName);
            menuAction->setProperty(TagProperty, entry.tag);
            menuAction->setVisible(!entry.hidden);
            m_actions.insert(entry.objectName, menuAction);
            addMenuEntries(submenu, entry.items);
        } else {
            menu->addAction(makeAction(entry, menu));
        }
    }
}

QAction *TMainForm::makeAction(const MenuEntry &entry, QObject *parent)
{
    auto *action = new QAction(entry.caption, parent);
    action->setObjectName(entry.objectName);
    action->setProperty(TagProperty, entry.tag);
    action->setVisible(!entry.hidden);
    if (!entry.shortcut.isEmpty())
        action->setShortcut(QKeySequence(entry.shortcut, QKeySequence::PortableText));
    const QString name = entry.objectName;
    // Only the name is captured, so the handler is looked up when the action fires. A handler
    // installed or replaced later still applies.
    connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });
    m_actions.insert(entry.objectName, action);
    return action;
}

void TMainForm::installHandlers()
{
    // Handlers are keyed by object name. A command with no handler here reaches notYetImplemented
    // through runCommand.
    setCommandHandler(CommandId::Preferences, [this] {
        TOptionForm form(m_dm, this);
        form.exec();
    });
    setCommandHandler(CommandId::Backup, [this] { backupCommand(); });
    setCommandHandler(CommandId::Restore, [this] { restoreCommand(); });
    setCommandHandler(CommandId::Exit, [this] { close(); });
    setCommandHandler(CommandId::Accounts, [this] { showChildWindow(ChildWindowList::AccountsList); });
    setCommandHandler(CommandId::Names, [this] { showChildWindow(ChildWindowList::NamesList); });
    setCommandHandler(CommandId::Cascade, [this] { arrangeChildWindows(false); });
    setCommandHandler(CommandId::Tile, [this] { arrangeChildWindows(true); });
    setCommandHandler(CommandId::ArrangeIcons, [this] { arrangeIcons(); });
    setCommandHandler(CommandId::CloseAll, [this] { closeAllChildWindows(); });
    setCommandHandler(CommandId::WebSite, [this] { TextUtils::openAddress(m_prompts, m_dm.options().makerSiteUrl()); });
    setCommandHandler(CommandId::OnlineHandbook, [this] { openHandbook(); });
    setCommandHandler(CommandId::HelpAbout, [this] { showAbout(); });
    // Hidden items with nothing behind them in this edition.
    for (const QLatin1String inert :
         {CommandId::NamesReport, CommandId::NamesFind, CommandId::ExportFiveDollarContributions,
          CommandId::ImportFiveDollarContributions, CommandId::HelpContents, CommandId::HelpSearch,
          CommandId::HelpHowToUse})
        setCommandHandler(inert, [] {});
}

void TMainForm::setCommandHandler(const QString &objectName, CommandHandler handler)
{
    // A second handler for the same name replaces the first.
    m_handlers.insert(objectName, std::move(handler));
}

void TMainForm::runCommand(const QString &objectName)
{
    // A copy: the handler may replace itself in the table while it runs.
    const CommandHandler handler = m_handlers.value(objectName);
    // A name without a handler shows the "Not yet implemented" message instead of doing nothing.
    runGuarded([&] {
        if (handler)
            handler();
        else
            notYetImplemented();
    });
}

void TMainForm::notYetImplemented()
{
    m_prompts.message(Prompts::Kind::Information, NotYetImplemented);
}

void TMainForm::runGuarded(const std::function<void()> &work)
{
    // The work always reports success. A failure that guarded reports reaches handleException as
    // text.
    TQelApplication::guarded(
        [&] {
            work();
            return true;
        },
        [this](const QString &text) { handleException(text); });
}

void TMainForm::handleException(const QString &text)
{
    m_dm.reportException(text);
}

bool TMainForm::openCommittee(const QString &filerId)
{
    // A blank id, a missing committee hook or an unknown id returns false and leaves the current
    // committee as it was.
    if (filerId.trimmed().isEmpty())
        return false;
    const std::optional<CommitteeHeader> found = m_hooks.committee ? m_hooks.committee(filerId) : std::nullopt;
    if (!found)
        return false;
    m_committee = found;
    // The committee's own filer id is remembered, so it can be reopened on the next start.
    m_dm.options().setCurrentFilerId(found->filerId);
    applyMenuState();
    setCaption();
    return true;
}

void TMainForm::closeCommittee()
{
    // The window list is saved before the windows close, so it can be reopened later.
    saveChildWindowList();
    closeAllChildWindows();
    enterNoCommitteeState();
}

void TMainForm::enterNoCommitteeState()
{
    m_committee.reset();
    m_dm.options().setCurrentFilerId(QString());
    applyMenuState();
    setCaption();
}

void TMainForm::setCaption()
{
    setWindowTitle(MainWindowState::caption(committeeOpen(), m_committee ? m_committee->name : QString(),
                                            m_committee ? m_committee->filerId : QString()));
}

void TMainForm::applyMenuState()
{
    std::vector<MainWindowState::MenuNode> nodes;
    std::vector<MenuMirror> mirrors;
    // The nodes are mirrored, changed by the rule, then written back to the actions, in that
    // order.
    mirrorActions(menuBar()->actions(), nodes, mirrors);
    MainWindowState::applyMenuRules(nodes, committeeOpen());
    applyMirror(nodes, mirrors);
}

void TMainForm::setChildFactory(const QString &className, ChildFactory factory)
{
    m_childFactories.insert(className, std::move(factory));
}

QMdiSubWindow *TMainForm::addChildWindow(QWidget *widget, const QString &className, int number)
{
    // A window made at its designed size keeps it inside the frame.
    const std::optional<QSize> designed =
        widget->testAttribute(Qt::WA_Resized) ? std::optional<QSize>(widget->size()) : std::nullopt;
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(widget);
    // Closing frees the widget and removes the window from subWindowList.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setProperty(ChildClassProperty, className);
    sub->setProperty(ChildNumberProperty, number);
    if (!widget->testAttribute(Qt::WA_SetWindowIcon))
        sub->setWindowIcon(windowIcon());
    // The filter sees this window's Close, Move and Resize events.
    sub->installEventFilter(this);
    sub->show();
    if (designed)
        sub->resize(*designed + (sub->size() - widget->size()));

    const bool isRegister = className == ChildWindowList::Register;
    const TOptData::Placement placement =
        TOptData::childPlacement(m_dm.settingsFilePath(), className, isRegister ? number : -1);
    QRect geometry = sub->geometry();
    if (!placement.left && !placement.top) {
        // Without a remembered place, new windows cascade down from the top left.
        const int step = 24 * int((m_mdiArea->subWindowList().size() - 1) % 8);
        geometry.moveTopLeft(QPoint(step, step));
    }
    // Each remembered part is applied on its own, so a saved left edge alone moves only that edge.
    if (placement.left)
        geometry.moveLeft(*placement.left);
    if (placement.top)
        geometry.moveTop(*placement.top);
    if (placement.width)
        geometry.setWidth(*placement.width);
    if (placement.height)
        geometry.setHeight(*placement.height);
    // A place remembered under a larger frame, or a designed size larger than the frame, is kept inside it.
    if (m_mdiArea->isVisible())
        geometry = WindowArrangement::keptInside(geometry, m_mdiArea->viewport()->rect());
    sub->setGeometry(geometry);
    // Stored after keeping the window inside the frame. The Close filter saves this value if the
    // user never moves the window.
    sub->setProperty(OwnGeometryProperty, sub->geometry());
    return sub;
}

QMdiSubWindow *TMainForm::findChildWindow(const QString &className, int number) const
{
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        if (sub->property(ChildClassProperty).toString() != className)
            continue;
        // For classes other than Register the number is ignored, so at most one window of such a
        // class is found.
        if (className != ChildWindowList::Register || sub->property(ChildNumberProperty).toInt() == number)
            return sub;
    }
    return nullptr;
}

QWidget *TMainForm::showChildWindow(const QString &className, int number)
{
    // An open window is brought forward instead of a second one being made.
    if (QMdiSubWindow *open = findChildWindow(className, number)) {
        if (open->isMinimized())
            open->showNormal();
        m_mdiArea->setActiveSubWindow(open);
        open->raise();
        return open->widget();
    }
    const ChildFactory factory = m_childFactories.value(className);
    // Without a factory the user sees the not-implemented message. A factory returning null gives
    // null with no message.
    if (!factory) {
        notYetImplemented();
        return nullptr;
    }
    QWidget *widget = factory(number);
    if (!widget)
        return nullptr;
    addChildWindow(widget, className, number);
    return widget;
}

QList<ChildWindowList::Entry> TMainForm::childWindows() const
{
    QList<ChildWindowList::Entry> result;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        const QString className = sub->property(ChildClassProperty).toString();
        // Windows added without a class name are left out of the saved list.
        if (!className.isEmpty())
            result.append({className, sub->property(ChildNumberProperty).toInt()});
    }
    return result;
}

void TMainForm::saveChildWindowList()
{
    m_dm.logSettingsWriteFailure(ChildWindowList::save(m_dm.settingsFilePath(), childWindows()));
}

void TMainForm::reopenChildWindows()
{
    for (const ChildWindowList::Entry &entry : ChildWindowList::reopenList(m_dm.settingsFilePath())) {
        // Windows whose screens this build lacks are passed over quietly.
        if (!m_childFactories.contains(entry.className))
            continue;
        if (showChildWindow(entry.className, entry.number))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TMainForm::closeAllChildWindows()
{
    m_mdiArea->closeAllSubWindows();
    // Each window's close goes through the Close filter, which saves its place. The deferred
    // deletes are then flushed, so the windows are gone when this returns.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TMainForm::arrangeIcons()
{
    int x = 0;
    const int bottom = m_mdiArea->viewport()->height();
    // Minimised windows are lined up left to right along the bottom in creation order, with no
    // wrap to a second row.
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        sub->move(x, bottom - sub->height());
        x += sub->width();
    }
}

void TMainForm::fillWindowMenu()
{
    // The list from the last opening is removed first, so each opening shows only the windows open
    // now.
    for (QAction *action : std::as_const(m_windowListActions)) {
        m_windowMenu->removeAction(action);
        delete action;
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_windowListActions.append(m_windowMenu->addSeparator());
    int number = 0;
    for (QMdiSubWindow *sub : windows) {
        ++number;
        QString title = sub->windowTitle();
        // A literal & in a title is doubled so it is not read as a mnemonic.
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The first nine windows get &1 to &9 as keys; the third reads "&3 Title".
        const QString caption = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                            : QStringLiteral("%1 %2").arg(number).arg(title);
        QAction *action = m_windowMenu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(sub == m_mdiArea->activeSubWindow());
        // A window closed while the menu still lists it is passed over instead of activated.
        QPointer<QMdiSubWindow> target(sub);
        connect(action, &QAction::triggered, this, [this, target] {
            if (target)
                m_mdiArea->setActiveSubWindow(target);
        });
        m_windowListActions.append(action);
    }
}

void TMainForm::refreshPeriodPanel()
{
    QString line;
    try {
        if (m_hooks.periodLine)
            line = m_hooks.periodLine();
    } catch (const QelError &e) {
        handleException(e.text());
    }
    // m_statusPanels is always the StatusPanels made in construct(), which this cast relies on.
    static_cast<StatusPanels *>(m_statusPanels)->setText(0, line);
}

QString TMainForm::panelText(int index) const
{
    return static_cast<StatusPanels *>(m_statusPanels)->text(index);
}

void TMainForm::updateStatusPanels()
{
    // Recomputed from the window width on every show and resize.
    m_panelWidths = MainWindowState::statusPanelWidths(width());
    static_cast<StatusPanels *>(m_statusPanels)->setWidths(m_panelWidths);
}

void TMainForm::restorePlacement()
{
    const TOptData::MainPlacement placement = TOptData::mainPlacement(m_dm.settingsFilePath());
    if (placement.maximized) {
        // A maximised window restores only the state, not a rectangle.
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    const QRect available = screen()->availableGeometry();
    const QRect first = WindowArrangement::firstMainPlacement(available);
    const TOptData::Placement &p = placement.placement;
    // A place remembered on a larger screen, or a part of it missing, gives way to the first-open place.
    QRect remembered;
    // A rectangle is used only when all four parts were saved.
    if (p.left && p.top && p.width && p.height)
        remembered = QRect(*p.left, *p.top, *p.width, *p.height);
    const QRect place = WindowArrangement::fits(remembered, available) ? remembered : first;
    // The window's own rectangle, without the frame: that is what was saved, and the frame the window manager
    // draws around it is not known before the window shows.
    setGeometry(place);
}

void TMainForm::arrangeChildWindows(bool tile)
{
    QList<QMdiSubWindow *> windows;
    QList<QSize> minimumSizes;
    // Minimised and hidden windows keep their places. Maximised ones are restored first, under
    // m_arranging, so the restore is not recorded as the user's place.
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (sub->isMinimized() || sub->isHidden())
            continue;
        if (sub->isMaximized()) {
            const QScopedValueRollback arranging(m_arranging, true);
            sub->showNormal();
        }
        windows.append(sub);
        // Per dimension, the larger of the size hint and the set minimum.
        minimumSizes.append(sub->minimumSizeHint().expandedTo(sub->minimumSize()));
    }
    const QRect area = m_mdiArea->viewport()->rect();
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QList<QRect> places =
        tile ? WindowArrangement::tile(minimumSizes, area) : WindowArrangement::cascade(minimumSizes, area, step);
    const QScopedValueRollback arranging(m_arranging, true);
    // places.at(i) is read for every window, so the arrangement must return at least one rectangle
    // per size.
    for (int i = 0; i < windows.size(); ++i) {
        windows[i]->setGeometry(places.at(i));
        windows[i]->raise();
    }
    if (!windows.isEmpty())
        m_mdiArea->setActiveSubWindow(windows.last());
}

void TMainForm::childWindowPlaced(QMdiSubWindow *sub)
{
    // Only the user's own moves count as the window's place, not Tile or Cascade.
    if (!m_arranging && sub->isVisible() && !sub->isMinimized() && !sub->isMaximized())
        sub->setProperty(OwnGeometryProperty, sub->geometry());
}

void TMainForm::savePlacement()
{
    TOptData::WindowState state = TOptData::WindowState::Normal;
    if (isMinimized())
        state = TOptData::WindowState::Minimized;
    else if (isMaximized())
        state = TOptData::WindowState::Maximized;
    // geometry() is the rectangle without the frame, the same kind restorePlacement sets.
    m_dm.logSettingsWriteFailure(TOptData::saveMainPlacement(m_dm.settingsFilePath(), state, geometry()));
}

TSplashForm *TMainForm::splash() const
{
    return m_splash;
}

TReadMeForm *TMainForm::notice() const
{
    return m_notice;
}

void TMainForm::showSplash()
{
    m_splash = new TSplashForm(m_dm.options(), m_programFolder, this);
    m_splash->setAboutMode(false);
    m_splash->show();
    m_splash->repaint();
    // Lets the splash paint before create() goes on. The four seconds count from here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_splashTimer.start();
}

void TMainForm::splashTimerTimeout()
{
    m_splashTimer.stop();
    // The notice shows only when the option allows it and the file exists beside the program. The
    // filing reminder always follows.
    runGuarded([this] {
        delete m_splash;
        const QString noticePath = QDir(m_programFolder).filePath(TReadMeForm::NoticeFileName);
        if (m_dm.options().showNotice() && QFileInfo::exists(noticePath))
            showNotice();
        QCoreApplication::processEvents();
        showFilingReminder();
    });
    // Set by runStartupChecks when the checks ran while the splash was still up. The first-start
    // offer runs once, here.
    if (m_firstStartAfterSplash) {
        m_firstStartAfterSplash = false;
        runGuarded([this] { offerFirstStartWhenEmpty(); });
    }
}

void TMainForm::showNotice()
{
    // Any earlier notice window is replaced.
    delete m_notice;
    m_notice = new TReadMeForm(m_dm.options(), m_dm.settingsFilePath(), this);
    m_notice->loadFile(QDir(m_programFolder).filePath(TReadMeForm::NoticeFileName));
    m_notice->show();
}

void TMainForm::showFilingReminder()
{
    // The committee the committee list stands on: the current one, else the first.
    if (!m_hooks.committee || !m_hooks.firstCommittee)
        return;
    const std::optional<CommitteeHeader> record =
        committeeOpen() ? m_hooks.committee(m_committee->filerId) : m_hooks.firstCommittee();
    if (!record)
        return;
    const QString reminder = MainWindowState::filingReminder(record->genReportFlag, record->genReportDate);
    // An empty reminder means there is nothing due to mention.
    if (!reminder.isEmpty())
        m_prompts.message(Prompts::Kind::Information, reminder);
}

void TMainForm::runStartupChecks()
{
    if (!m_startupChecksDue)
        return;
    // Cleared first, so the checks run once. Each check is guarded alone, so a failing one does
    // not stop the others.
    m_startupChecksDue = false;
    runGuarded([this] { repairFilerId(); });
    runGuarded([this] { checkForUpdates(); });
    runGuarded([this] { offerReportingCalendar(); });
    // The splash stays on top for its few seconds: the way in comes once it is gone.
    if (m_splashTimer.isActive())
        m_firstStartAfterSplash = true;
    else
        runGuarded([this] { offerFirstStartWhenEmpty(); });
}

void TMainForm::offerFirstStartWhenEmpty()
{
    // Offered only when the hook finds no committee at all. Without the hook nothing is offered.
    if (m_hooks.firstCommittee && !m_hooks.firstCommittee())
        offerFirstStart();
}

void TMainForm::showAbout()
{
    TSplashForm about(m_dm.options(), m_programFolder, this);
    about.setAboutMode(true);
    about.exec();
}

void TMainForm::openHandbook()
{
    // The handbook opens in the desktop's viewer; a failure is not reported.
    QDesktopServices::openUrl(QUrl::fromUserInput(m_dm.options().handbookUrl()));
}

void TMainForm::backupCommand()
{
    interactiveBackup();
    // The counter is reset in the options and also written straight to the General section of the
    // settings file.
    m_dm.options().setBackupCount(0);
    IniFile ini(m_dm.settingsFilePath());
    ini.writeInteger(QStringLiteral("General"), QStringLiteral("BackupCount"), 0);
    if (!ini.updateFile())
        m_dm.logSettingsWriteFailure(ini.errorString());
}

void TMainForm::restoreCommand()
{
    // Restoring runs only on an explicit Yes.
    if (m_prompts.ask(Prompts::Kind::Confirmation, RestoreQuestion, Prompts::Yes | Prompts::No) == Prompts::Yes)
        restoreData();
}

void TMainForm::repairFilerId()
{
    if (m_hooks.repairFilerId)
        m_hooks.repairFilerId();
}

void TMainForm::offerReportingCalendar()
{
    if (m_hooks.calendarNotice)
        m_hooks.calendarNotice();
}

void TMainForm::offerFirstStart()
{
    if (m_hooks.firstStart)
        m_hooks.firstStart();
}

void TMainForm::checkForUpdates()
{
    if (m_hooks.checkForUpdates)
        m_hooks.checkForUpdates();
}

void TMainForm::onExitLimitCheck()
{
    if (m_hooks.exitLimitCheck)
        m_hooks.exitLimitCheck();
}

void TMainForm::interactiveBackup()
{
    if (m_hooks.backup)
        m_hooks.backup();
    else
        notYetImplemented();
}

void TMainForm::restoreData()
{
    if (m_hooks.restore)
        m_hooks.restore();
    else
        notYetImplemented();
}

void TMainForm::closeWithoutQuestions()
{
    // The flag skips the exit limit check and the backup question during this close.
    m_closingWithoutQuestions = true;
    close();
}

void TMainForm::closeQuery()
{
    // The window list is saved on every close. The exit check runs only when data changed in this
    // run, and not when closing for an update or without questions.
    saveChildWindowList();
    if (!m_dm.closingForUpdate() && !m_closingWithoutQuestions && m_hooks.dataChangedInRun &&
        m_hooks.dataChangedInRun())
        onExitLimitCheck();
}

void TMainForm::formClose()
{
    TOptData &options = m_dm.options();
    // Each step is guarded alone, so a failing backup still lets settings, placement and the child
    // windows be saved, in that order.
    runGuarded([&] {
        const MainWindowState::BackupStep step =
            MainWindowState::backupStep(options.backupCount(), m_dm.closingForUpdate() || m_closingWithoutQuestions);
        if (step.ask && m_prompts.ask(Prompts::Kind::Information, MainWindowState::BackupQuestion,
                                      Prompts::Yes | Prompts::No) == Prompts::Yes)
            interactiveBackup();
        options.setBackupCount(step.count);
    });
    runGuarded([this] { m_dm.saveSettings(); });
    runGuarded([this] { savePlacement(); });
    runGuarded([this] { closeAllChildWindows(); });
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // m_closed makes the closing steps run once. Before create() succeeds, the window just closes.
    if (m_started && !m_closed) {
        m_closed = true;
        m_splashTimer.stop();
        runGuarded([this] { closeQuery(); });
        formClose();
    }
    // The close is always accepted; nothing here can cancel it.
    event->accept();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Panel widths are set on every show; the rest runs on the first show after create().
    updateStatusPanels();
    if (m_shown || !m_started)
        return;
    m_shown = true;
    if (m_dm.options().restoreWindows() && committeeOpen())
        runGuarded([this] { reopenChildWindows(); });
    // The window is on the screen only once the system exposes it; the checks wait for that.
    if (m_startupChecksDue)
        windowHandle()->installEventFilter(this);
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    updateStatusPanels();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // The window handle's first real expose removes the filter and starts the checks once.
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        if (windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            // Queued, so that the window paints itself before any question covers it.
            QTimer::singleShot(0, this, &TMainForm::runStartupChecks);
        }
    } else if (event->type() == QEvent::Close) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(watched)) {
            const QString className = sub->property(ChildClassProperty).toString();
            // Minimised or maximised windows are not saved, so their last normal place stays in
            // the settings.
            if (!className.isEmpty() && !sub->isMinimized() && !sub->isMaximized()) {
                const int number =
                    className == ChildWindowList::Register ? sub->property(ChildNumberProperty).toInt() : -1;
                const QRect own = sub->property(OwnGeometryProperty).toRect();
                // A window never given its own place has an invalid rectangle here, so its current
                // geometry is saved instead.
                m_dm.logSettingsWriteFailure(TOptData::saveChildPlacement(m_dm.settingsFilePath(), className, number,
                                                                          own.isValid() ? own : sub->geometry()));
            }
        }
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(watched))
            childWindowPlaced(sub);
    }
    // Events are always passed on; this filter consumes none.
    return QMainWindow::eventFilter(watched, event);
}
