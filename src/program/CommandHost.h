#pragma once

#include <QString>
#include <functional>

class Prompts;
class QMdiArea;
class QWidget;
class Tdm;

// What a subsystem's command installer uses of the program's main window: it registers the handlers of its menu
// items and the factories of its child windows, and reaches the data module, the prompts and the committee.
class CommandHost {
public:
    using CommandHandler = std::function<void()>;
    // Makes the child window of a class; `number` tells windows of one class apart (a register's account id).
    using ChildFactory = std::function<QWidget *(int number)>;

    virtual ~CommandHost() = default;

    virtual Tdm &dm() = 0;
    virtual Prompts &prompts() = 0;
    // The main window, the parent of modal screens.
    virtual QWidget *window() = 0;

    virtual void setCommandHandler(const QString &objectName, CommandHandler handler) = 0;
    virtual void runCommand(const QString &objectName) = 0;
    virtual void setChildFactory(const QString &className, ChildFactory factory) = 0;
    // Brings an open child window to the front, or makes it.
    virtual QWidget *showChildWindow(const QString &className, int number = 0) = 0;
    virtual bool hasChildWindows() const = 0;
    // The area that holds the child windows.
    virtual QMdiArea *mdiArea() const = 0;

    virtual bool committeeOpen() const = 0;
    virtual bool openCommittee(const QString &filerId) = 0;
    virtual void closeCommittee() = 0;
    // Remembers the list of open child windows, closes them all, reopens the remembered list.
    virtual void saveChildWindowList() = 0;
    virtual void closeAllChildWindows() = 0;
    virtual void reopenChildWindows() = 0;
    virtual void setCaption() = 0;
    virtual void applyMenuState() = 0;
    virtual void refreshPeriodPanel() = 0;
    // The program-wide error report: logs and shows "App Exception: " + text; the program goes on.
    virtual void handleException(const QString &text) = 0;
};
