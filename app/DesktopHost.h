/*
 * Adapts the main window to the command host that subsystems install their commands into. It holds
 * the window and the data module by reference and answers every call through the window except the
 * data module.
 */
#pragma once

#include "program/CommandHost.h"

class TMainForm;

// The main window as the subsystems' command installers see it.
class DesktopHost : public CommandHost {
public:
    // Both are references, so the form and the data module must outlive the host; nothing here
    // owns or copies them.
    DesktopHost(TMainForm &form, Tdm &dm) : m_form(form), m_dm(dm) {}

    // Answered from the stored reference, without the form.
    Tdm &dm() override { return m_dm; }
    Prompts &prompts() override;
    QWidget *window() override;
    void setCommandHandler(const QString &objectName, CommandHandler handler) override;
    void runCommand(const QString &objectName) override;
    void setChildFactory(const QString &className, ChildFactory factory) override;
    QWidget *showChildWindow(const QString &className, int number = 0) override;
    bool hasChildWindows() const override;
    QMdiArea *mdiArea() const override;
    bool committeeOpen() const override;
    bool openCommittee(const QString &filerId) override;
    void closeCommittee() override;
    void saveChildWindowList() override;
    void closeAllChildWindows() override;
    void reopenChildWindows() override;
    void setCaption() override;
    void applyMenuState() override;
    void refreshPeriodPanel() override;
    void handleException(const QString &text) override;

private:
    // Every call except dm() is forwarded to this form.
    TMainForm &m_form;
    Tdm &m_dm;
};
