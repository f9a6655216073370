/*
 * Implements the host by passing each call to the main window it wraps, with the same arguments
 * and result, so command installers reach the window only through this narrower surface. The data
 * module is the one exception; it comes from the header's own reference and never touches the
 * form.
 */
#include "DesktopHost.h"

#include "ui/TMainForm.h"

Prompts &DesktopHost::prompts()
{
    return m_form.prompts();
}

QWidget *DesktopHost::window()
{
    // The form itself is the window, so dialogs that commands parent to it sit over the main
    // window.
    return &m_form;
}

void DesktopHost::setCommandHandler(const QString &objectName, CommandHandler handler)
{
    // The handler is moved into the form's table, so the form owns it from here on.
    m_form.setCommandHandler(objectName, std::move(handler));
}

void DesktopHost::runCommand(const QString &objectName)
{
    m_form.runCommand(objectName);
}

void DesktopHost::setChildFactory(const QString &className, ChildFactory factory)
{
    m_form.setChildFactory(className, std::move(factory));
}

QWidget *DesktopHost::showChildWindow(const QString &className, int number)
{
    return m_form.showChildWindow(className, number);
}

bool DesktopHost::hasChildWindows() const
{
    // True as soon as the form lists one child window, of any class.
    return !m_form.childWindows().isEmpty();
}

QMdiArea *DesktopHost::mdiArea() const
{
    return m_form.mdiArea();
}

bool DesktopHost::committeeOpen() const
{
    return m_form.committeeOpen();
}

bool DesktopHost::openCommittee(const QString &filerId)
{
    return m_form.openCommittee(filerId);
}

void DesktopHost::closeCommittee()
{
    m_form.closeCommittee();
}

void DesktopHost::saveChildWindowList()
{
    m_form.saveChildWindowList();
}

void DesktopHost::closeAllChildWindows()
{
    m_form.closeAllChildWindows();
}

void DesktopHost::reopenChildWindows()
{
    m_form.reopenChildWindows();
}

void DesktopHost::setCaption()
{
    m_form.setCaption();
}

void DesktopHost::applyMenuState()
{
    m_form.applyMenuState();
}

void DesktopHost::refreshPeriodPanel()
{
    m_form.refreshPeriodPanel();
}

void DesktopHost::handleException(const QString &text)
{
    m_form.handleException(text);
}
