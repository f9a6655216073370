/*
 * Builds the program's main menu as a tree of MenuEntry values, made once on the first call to
 * entries and then reused. find searches that tree depth-first by object name. Most menus are
 * written out literally with small helpers for items, hidden items, submenus and separators. The
 * Transactions menu is instead built from the ledger's transactionCommands table: each command's
 * caption path creates or reuses submenus, so commands sharing the same captions at a level land
 * in one submenu.
 */
#include "MainMenu.h"

#include "core/CommandId.h"
#include "ledger/CommandTable.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// The tag defaults to 0, and the caption is converted from Latin-1.
MenuEntry item(QLatin1String objectName, const char *caption, int tag = 0)
{
    MenuEntry entry;
    entry.objectName = objectName;
    entry.caption = QString::fromLatin1(caption);
    entry.tag = tag;
    return entry;
}

// Takes a copy and returns it with hidden set; the entry stays in the tree, so find still reaches
// it.
MenuEntry hidden(MenuEntry entry)
{
    entry.hidden = true;
    return entry;
}

MenuEntry menu(QLatin1String objectName, const char *caption, int tag, std::vector<MenuEntry> items)
{
    MenuEntry entry = item(objectName, caption, tag);
    entry.items = std::move(items);
    return entry;
}

// A default-constructed MenuEntry stands for a separator line.
MenuEntry separator()
{
    return MenuEntry();
}

// The submenus of the Transactions menu carry no names of their own in the ledger's table; they are named
// after their caption, numbered so that "Candidate Committee" under From and under To stay apart.
class SubmenuNamer {
public:
    // The counter is shared across the whole Transactions menu, not kept per parent. The first
    // "Candidate Committee" becomes CandidateCommittee1 and the second CandidateCommittee2, since
    // a new key starts at 0 and is incremented before use.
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
    // Only a submenu directly under this parent with the same caption is reused; a leaf with that
    // caption is not.
    for (MenuEntry &child : parent.items)
        if (child.isMenu() && child.caption == caption)
            return &child;
    return nullptr;
}

MenuEntry transactionsMenu()
{
    MenuEntry root = item(CommandId::TransactionsMenu, "&Transactions", 1);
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
                // The pointer is taken from back() after the push, because push_back may move the
                // vector's elements.
                next = &parent->items.back();
            }
            parent = next;
        }
        MenuEntry leaf;
        leaf.objectName = command.objectName;
        leaf.caption = command.captionPath.last();
        // Hidden commands still get a leaf, carrying the table's flag.
        leaf.hidden = command.hidden;
        parent->items.push_back(leaf);
    }
    return root;
}

std::vector<MenuEntry> buildMenu()
{
    // Exit is the only entry given a shortcut here.
    MenuEntry exit = item(CommandId::Exit, "E&xit");
    exit.shortcut = QStringLiteral("Alt+F4");

    // The order of this list is the order of the menus on the menu bar, with Transactions built
    // from the table in third place.
    return {
        menu(CommandId::FileMenu, "&File", 0,
             {
                 item(CommandId::NewCommittee, "&New Committee"),
                 item(CommandId::OpenCommittee, "&Open Committee"),
                 item(CommandId::DeleteCommittee, "&Delete Committee"),
                 separator(),
                 item(CommandId::CommitteeProperties, "Co&mmittee Properties", 1),
                 menu(CommandId::CommitteeActionsMenu, "Committee &Actions", 1,
                      {
                          menu(CommandId::ExportMenu, "E&xport", 0,
                               {
                                   item(CommandId::ExportNames, "Names", 1),
                                   item(CommandId::ExportContributors, "Contributors with Totals"),
                                   item(CommandId::ExportFiltered, "Filtered"),
                                   hidden(item(CommandId::ExportFiveDollarContributions, "$5 Contributions")),
                               }),
                          menu(CommandId::ImportMenu, "I&mport", 0,
                               {
                                   item(CommandId::ImportNames, "&Import Names", 1),
                                   hidden(item(CommandId::ImportFiveDollarContributions, "Import $5 &Contributions")),
                               }),
                          separator(),
                          item(CommandId::CorrectFilerId, "Correct &Filer ID"),
                          item(CommandId::ClearAllTransactions, "Clear All &Transactions"),
                          item(CommandId::ClearAllNamesAndTransactions, "Clear All Names && Transactions"),
                          hidden(item(CommandId::TerminateCommittee, "&Terminate", 1)),
                          hidden(item(CommandId::ClearTriggers, "Clear Triggers")),
                          hidden(item(CommandId::ConvertExploratory, "Convert Exploratory to Candidate Committee", 2)),
                          separator(),
                          item(CommandId::TriggerAndLimitCheck, "Trigger and Limit Check"),
                      }),
                 separator(),
                 item(CommandId::SetCurrentPeriod, "&Set current period ..."),
                 item(CommandId::Preferences, "&Preferences"),
                 menu(CommandId::DatabaseMenu, "Data&base", 0,
                      {
                          item(CommandId::Backup, "&Backup ..."),
                          item(CommandId::Restore, "&Restore ..."),
                      }),
                 separator(),
                 exit,
             }),
        menu(CommandId::ListsMenu, "&Lists", 1,
             {
                 item(CommandId::Accounts, "&Accounts", 1),
                 item(CommandId::Names, "&Names", 1),
                 separator(),
                 item(CommandId::CampaignLimits, "&Campaign Limits"),
                 item(CommandId::ReportingCalendar, "Reporting Ca&lendar"),
             }),
        transactionsMenu(),
        menu(CommandId::ReportsMenu, "&Reports", 1,
             {
                 item(CommandId::StatementOfOrganization, "&Statement of Organization"),
                 hidden(item(CommandId::NamesReport, "&Names Report")),
                 hidden(item(CommandId::NamesFind, "Names &Find")),
                 item(CommandId::ReportForFiling, "&Report for Filing"),
                 item(CommandId::ReviewReport, "Review Report..."),
                 item(CommandId::FilingHistory, "Filing History..."),
             }),
        menu(CommandId::WindowMenu, "&Window", 0,
             {
                 item(CommandId::Cascade, "&Cascade"),
                 item(CommandId::Tile, "&Tile"),
                 item(CommandId::ArrangeIcons, "Arrange &Icons"),
                 item(CommandId::CloseAll, "Close &All"),
             }),
        menu(CommandId::OnlineMenu, "&Online", 0,
             {
                 item(CommandId::WebSite, "&Brenmoor Web Site"),
                 item(CommandId::CheckForUpdate, "Check for &Update"),
             }),
        menu(CommandId::HelpMenu, "&Help", 0,
             {
                 hidden(item(CommandId::HelpContents, "&Contents")),
                 hidden(item(CommandId::HelpSearch, "&Search for Help On...")),
                 hidden(item(CommandId::HelpHowToUse, "&How to Use Help")),
                 item(CommandId::OnlineHandbook, "&Online Handbook"),
                 separator(),
                 item(CommandId::HelpAbout, "&About..."),
             }),
    };
}

const MenuEntry *findIn(const std::vector<MenuEntry> &entries, const QString &objectName)
{
    for (const MenuEntry &entry : entries) {
        // Separators are skipped so their empty object name never matches. Each entry's children
        // are searched before its next sibling, and the first match wins.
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
    // A function-local static, built once on first use, so references from entries and pointers
    // from find stay valid for the rest of the program.
    static const std::vector<MenuEntry> table = buildMenu();
    return table;
}

const MenuEntry *MainMenu::find(const QString &objectName)
{
    // Yields nullptr when no entry has that object name.
    return findIn(entries(), objectName);
}
