#include "MainMenu.h"

#include "ledger/CommandTable.h"

#include <QHash>
#include <QRegularExpression>

namespace {

MenuEntry item(const char *objectName, const char *caption, int tag = 0)
{
    MenuEntry entry;
    entry.objectName = QString::fromLatin1(objectName);
    entry.caption = QString::fromLatin1(caption);
    entry.tag = tag;
    return entry;
}

MenuEntry hidden(MenuEntry entry)
{
    entry.hidden = true;
    return entry;
}

MenuEntry menu(const char *objectName, const char *caption, int tag, std::vector<MenuEntry> items)
{
    MenuEntry entry = item(objectName, caption, tag);
    entry.items = std::move(items);
    return entry;
}

MenuEntry separator()
{
    return MenuEntry();
}

// The submenus of the Transactions menu carry no names of their own in the ledger's table; they are named
// after their caption, numbered so that "Candidate Committee" under From and under To stay apart.
class SubmenuNamer {
public:
    QString name(const QString &caption)
    {
        QString base = caption;
        base.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
        return base + QString::number(++m_used[base]);
    }

private:
    QHash<QString, int> m_used;
};

MenuEntry *childMenu(MenuEntry &parent, const QString &caption)
{
    for (MenuEntry &child : parent.items)
        if (child.isMenu() && child.caption == caption)
            return &child;
    return nullptr;
}

MenuEntry transactionsMenu()
{
    MenuEntry root = item("Transactions1", "&Transactions", 1);
    SubmenuNamer namer;
    for (const TransactionCommand &command : transactionCommands()) {
        MenuEntry *parent = &root;
        // The path's first caption is the Transactions menu itself and its last is the item.
        for (qsizetype level = 1; level + 1 < command.captionPath.size(); ++level) {
            const QString &caption = command.captionPath.at(level);
            MenuEntry *next = childMenu(*parent, caption);
            if (!next) {
                MenuEntry submenu;
                submenu.objectName = namer.name(caption);
                submenu.caption = caption;
                parent->items.push_back(submenu);
                next = &parent->items.back();
            }
            parent = next;
        }
        MenuEntry leaf;
        leaf.objectName = command.objectName;
        leaf.caption = command.captionPath.last();
        leaf.hidden = command.hidden;
        parent->items.push_back(leaf);
    }
    return root;
}

std::vector<MenuEntry> buildMenu()
{
    MenuEntry exit = item("Exit1", "E&xit");
    exit.shortcut = QStringLiteral("Alt+F4");

    return {
        menu("File1", "&File", 0,
             {
                 item("NewOrganizationMenu", "&New Committee"),
                 item("OpenOrganizationMenu", "&Open Committee"),
                 item("DeleteOrganization1", "&Delete Committee"),
                 separator(),
                 item("OrganizationInfoMenu", "Co&mmittee Properties", 1),
                 menu("CommitteeActivitiesMenuItem", "Committee &Actions", 1,
                      {
                          menu("Export2", "E&xport", 0,
                               {
                                   item("Export1", "Names", 1),
                                   item("ContributorswithTotals1", "Contributors with Totals"),
                                   item("ExportFiltered1", "Filtered"),
                                   hidden(item("Export5Contributions1", "$5 Contributions")),
                               }),
                          menu("Import2", "I&mport", 0,
                               {
                                   item("Import1", "&Import Names", 1),
                                   hidden(item("Import5Contributions1", "Import $5 &Contributions")),
                               }),
                          separator(),
                          item("ChangeFilerid1", "Correct &Filer ID"),
                          item("ClearAllTransactions1", "Clear All &Transactions"),
                          item("ClearAllNamesTransactions1", "Clear All Names && Transactions"),
                          hidden(item("TerminateCommittee1", "&Terminate", 1)),
                          hidden(item("ClearTriggers1", "Clear Triggers")),
                          hidden(item("ConvertExploratoryMenuItem", "Convert Exploratory to Candidate Committee", 2)),
                          separator(),
                          item("TriggerandLimitCheck1", "Trigger and Limit Check"),
                      }),
                 separator(),
                 item("OpenClosedPeriod1", "&Set current period ..."),
                 item("Preferences1", "&Preferences"),
                 menu("DatabaseMenuItem", "Data&base", 0,
                      {
                          item("Backup1", "&Backup ..."),
                          item("RestoreData1", "&Restore ..."),
                      }),
                 separator(),
                 exit,
             }),
        menu("Lists1", "&Lists", 1,
             {
                 item("Accounts1", "&Accounts", 1),
                 item("Names1", "&Names", 1),
                 separator(),
                 item("DisplayLimits1", "&Campaign Limits"),
                 item("ReportingCalendar1", "Reporting Ca&lendar"),
             }),
        transactionsMenu(),
        menu("Reports1", "&Reports", 1,
             {
                 item("StatementofOrganization1", "&Statement of Organization"),
                 hidden(item("Names3", "&Names Report")),
                 hidden(item("Name1", "Names &Find")),
                 item("ReviewPeriodReport", "&Report for Filing"),
             }),
        menu("Window1", "&Window", 0,
             {
                 item("Cascade1", "&Cascade"),
                 item("Tile1", "&Tile"),
                 item("ArrangeIcons1", "Arrange &Icons"),
                 item("CloseAll1", "Close &All"),
             }),
        menu("Online1", "&Online", 0,
             {
                 item("BrenmoorWebSiteLink", "&Brenmoor Web Site"),
                 item("CheckforUpdate1", "Check for &Update"),
             }),
        menu("Help1", "&Help", 0,
             {
                 hidden(item("HelpContentsItem", "&Contents")),
                 hidden(item("HelpSearchItem", "&Search for Help On...")),
                 hidden(item("HelpHowToUseItem", "&How to Use Help")),
                 item("OnlineHandbook1", "&Online Handbook"),
                 separator(),
                 item("HelpAboutItem", "&About..."),
             }),
    };
}

const MenuEntry *findIn(const std::vector<MenuEntry> &entries, const QString &objectName)
{
    for (const MenuEntry &entry : entries) {
        if (!entry.isSeparator() && entry.objectName == objectName)
            return &entry;
        if (const MenuEntry *found = findIn(entry.items, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

const std::vector<MenuEntry> &MainMenu::entries()
{
    static const std::vector<MenuEntry> table = buildMenu();
    return table;
}

const MenuEntry *MainMenu::find(const QString &objectName)
{
    return findIn(entries(), objectName);
}
