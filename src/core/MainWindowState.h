#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

// The main window's rules kept apart from its widgets: caption, menu enabling per state, the status-bar
// split, the backup reminder count and the filing reminder.
class MainWindowState {
public:
    static const QString Title;

    // A menu item or submenu as the enabling rule sees it.
    struct MenuNode {
        int tag = 0;
        bool enabled = true;
        std::vector<MenuNode> children;
    };
    // No committee: top-level menus with a tag above 0 and the items of that kind directly below any
    // top-level menu are disabled; deeper items are left alone. Committee open: top-level menus with tag 1
    // are enabled, then at every level below them tag 1 is enabled and tag 2 disabled.
    static void applyMenuRules(std::vector<MenuNode> &topLevel, bool committeeOpen);

    // The title alone, or with "  Name: " and "  Filerid: " when a committee is open.
    static QString caption(bool committeeOpen, const QString &name, const QString &filerId);

    struct PanelWidths {
        int first = 0;
        int second = 0;
    };
    // The first status panel takes 70 per cent of the window's width, the second the rest.
    static PanelWidths statusPanelWidths(int windowWidth);

    struct BackupStep {
        bool ask = false; // ask the backup question
        int count = 0;    // the new BackupCount
    };
    // The exit-time backup reminder: the count grows up to 11, the next exit asks and starts again at 0.
    // Closing for an update never asks.
    static BackupStep backupStep(int count, bool closingForUpdate);
    static const QString BackupQuestion;

    // The filing reminder for a committee record; empty when none is due.
    static QString filingReminder(const QString &genReportFlag, const QDateTime &genReportDate);
};
