/*
 * Holds the main window's rules with no widgets involved: the caption, menu enabling for the
 * committee state, the status-bar split, the exit-time backup counter and the filing reminder
 * text.
 */
#include "MainWindowState.h"

#include "TextUtils.h"

const QString MainWindowState::Title = QStringLiteral("Zevavodi Devizuz");
const QString MainWindowState::BackupQuestion =
    QStringLiteral("We recommend that you periodically backup your data.  Would you like to backup your data now?");

namespace {
// Recurses through every level: tag 1 is enabled, tag 2 disabled, and tag 0 keeps whatever state
// it had.
void enableBelow(std::vector<MainWindowState::MenuNode> &nodes)
{
    for (MainWindowState::MenuNode &node : nodes) {
        if (node.tag == 1)
            node.enabled = true;
        else if (node.tag == 2)
            node.enabled = false;
        enableBelow(node.children);
    }
}
} // namespace

void MainWindowState::applyMenuRules(std::vector<MenuNode> &topLevel, bool committeeOpen)
{
    for (MenuNode &menu : topLevel) {
        if (committeeOpen) {
            if (menu.tag == 1)
                menu.enabled = true;
            enableBelow(menu.children);
        } else {
            // Without a committee only the top level and its direct children are touched, so
            // deeper items keep their state.
            if (menu.tag > 0)
                menu.enabled = false;
            for (MenuNode &child : menu.children)
                if (child.tag > 0)
                    child.enabled = false;
        }
    }
}

QString MainWindowState::caption(bool committeeOpen, const QString &name, const QString &filerId)
{
    if (!committeeOpen)
        return Title;
    return Title + QStringLiteral("  Name: ") + name + QStringLiteral("  Filerid: ") + filerId;
}

MainWindowState::PanelWidths MainWindowState::statusPanelWidths(int windowWidth)
{
    // Integer division rounds down and the remainder goes to the second panel: a width of 801
    // gives 560 and 241.
    const int first = windowWidth * 70 / 100;
    return {first, windowWidth - first};
}

MainWindowState::BackupStep MainWindowState::backupStep(int count, bool closingForUpdate)
{
    // A count of 10 becomes 11 without asking, and 11 asks and resets to 0. Closing for an update
    // only counts up, so 11 becomes 12 and the next normal exit asks.
    if (closingForUpdate || count <= 10)
        return {false, count + 1};
    return {true, 0};
}

QString MainWindowState::filingReminder(const QString &genReportFlag, const QDateTime &genReportDate)
{
    // The flag must be exactly "Y", with no trimming or case folding.
    if (genReportFlag != QLatin1String("Y") || !genReportDate.isValid())
        return QString();
    return QStringLiteral("Remember you're required to file on the next available filing date: ") +
           TextUtils::shortDate(genReportDate.date());
}
