/*
 * Tests MainWindowState's window rules as plain functions: enabling a MenuNode tree by tag and by
 * whether a committee is open, the window caption, the split of the status bar width, the backup
 * counter kept across exits, and the filing reminder text. It also checks the static MainMenu
 * table: the top-level order, unique object names, selected entries, and that the Transactions
 * submenu lists transactionCommands() item for item. Each test builds its own data, so no state is
 * shared between tests.
 */
#include "TestMain.h"

#include "core/MainWindowState.h"
#include "ledger/CommandTable.h"
#include "program/MainMenu.h"

#include <QTest>

namespace {
using Node = MainWindowState::MenuNode;

// Shorthand for a MenuNode aggregate of tag, enabled flag and children.
Node node(int tag, bool enabled, std::vector<Node> children = {})
{
    return Node{tag, enabled, std::move(children)};
}

// Top-level menus of tags 0, 1 and 2, each holding items of tags 0, 1 and 2, each of which holds one deeper
// item of the same three tags. Everything starts in the state `enabled`.
std::vector<Node> sampleMenu(bool enabled)
{
    // Three menus of three items of three deeper items give 3 + 9 + 27 nodes.
    std::vector<Node> top;
    for (int menuTag = 0; menuTag < 3; ++menuTag) {
        std::vector<Node> items;
        for (int itemTag = 0; itemTag < 3; ++itemTag) {
            std::vector<Node> deeper;
            for (int deepTag = 0; deepTag < 3; ++deepTag)
                deeper.push_back(node(deepTag, enabled));
            items.push_back(node(itemTag, enabled, deeper));
        }
        top.push_back(node(menuTag, enabled, items));
    }
    return top;
}

// Counts entries across a whole MenuEntry tree. test runs on every entry at every depth, and each
// entry adds one when test passes, plus its subtree's count. E.g. a menu whose test fails, holding
// two items that pass, counts 2.
int countEntries(const std::vector<MenuEntry> &entries, const std::function<bool(const MenuEntry &)> &test)
{
    int n = 0;
    for (const MenuEntry &entry : entries)
        n += (test(entry) ? 1 : 0) + countEntries(entry.items, test);
    return n;
}
} // namespace

// The main window's rules without the window.
class TestMainWindowState : public QObject {
    Q_OBJECT

private slots:
    // With no committee, tags 1 and 2 are switched off at the top level and one level down, tag 0
    // stays on, and the third level keeps whatever state it had.
    void noCommitteeDisablesTopLevelAndDirectItemsOnly()
    {
        std::vector<Node> menu = sampleMenu(true);
        MainWindowState::applyMenuRules(menu, false);
        for (int m = 0; m < 3; ++m) {
            QCOMPARE(menu[m].enabled, m == 0);
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(menu[m].children[i].enabled, i == 0);
                for (int d = 0; d < 3; ++d)
                    QVERIFY2(menu[m].children[i].children[d].enabled, "deeper items are left as they are");
            }
        }
    }

    void committeeOpenEnablesTagOneAndDisablesTagTwoAtEveryLevel()
    {
        // Starts from everything off, so every entry found on afterwards was switched on by the
        // rule.
        std::vector<Node> menu = sampleMenu(false);
        MainWindowState::applyMenuRules(menu, true);
        // Top level: only tag 1 is switched on; tag 0 and tag 2 menus keep their state.
        QCOMPARE(menu[0].enabled, false);
        QCOMPARE(menu[1].enabled, true);
        QCOMPARE(menu[2].enabled, false);
        for (int m = 0; m < 3; ++m) {
            for (int i = 0; i < 3; ++i) {
                // Below the top level, an entry ends up on exactly when its tag is 1.
                QCOMPARE(menu[m].children[i].enabled, i == 1);
                for (int d = 0; d < 3; ++d)
                    QCOMPARE(menu[m].children[i].children[d].enabled, d == 1);
            }
        }

        // A second pass from everything on shows the rest of the rule: tag 2 is switched off even
        // three levels deep, a top-level tag 2 menu keeps its state, and tag 0 items are left on.
        std::vector<Node> enabled = sampleMenu(true);
        MainWindowState::applyMenuRules(enabled, true);
        QCOMPARE(enabled[2].children[0].children[2].enabled, false);
        QCOMPARE(enabled[2].enabled, true);
        QCOMPARE(enabled[0].children[0].enabled, true);
    }

    // With no committee open, the name and filer id are ignored and only the fixed title remains.
    // With a committee open, the title is followed by two spaces, "Name: " and the name, then two
    // spaces, "Filerid: " and the id.
    void caption_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filerId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no committee") << false << QStringLiteral("IGNORED") << QStringLiteral("123-4567")
                                      << QStringLiteral("Zevavodi Devizuz");
        QTest::newRow("committee") << true << QStringLiteral("FRIENDS OF PAT") << QStringLiteral("123-4567")
                                   << QStringLiteral("Zevavodi Devizuz  Name: FRIENDS OF PAT  Filerid: 123-4567");
    }

    void caption()
    {
        QFETCH(bool, open);
        QFETCH(QString, name);
        QFETCH(QString, filerId);
        QFETCH(QString, expected);
        QCOMPARE(MainWindowState::caption(open, name, filerId), expected);
    }

    // The first panel gets 70% of the window width rounded down, and the second gets the rest: 999
    // gives 699.3, so 699 and 300; 3 gives 2 and 1; 0 gives 0 and 0.
    void statusPanelWidths_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("1000") << 1000 << 700 << 300;
        QTest::newRow("rounds down") << 999 << 699 << 300;
        QTest::newRow("small") << 3 << 2 << 1;
        QTest::newRow("empty") << 0 << 0 << 0;
    }

    void statusPanelWidths()
    {
        QFETCH(int, window);
        QFETCH(int, first);
        QFETCH(int, second);
        const MainWindowState::PanelWidths widths = MainWindowState::statusPanelWidths(window);
        QCOMPARE(widths.first, first);
        QCOMPARE(widths.second, second);
    }

    // backupStep returns the next count and whether to ask. From 0, eleven exits each add one
    // without asking, and the call made at count 11 asks and resets the count to 0.
    void backupCountOverTwelveExits()
    {
        int count = 0;
        for (int exit = 1; exit <= 11; ++exit) {
            const MainWindowState::BackupStep step = MainWindowState::backupStep(count, false);
            QVERIFY2(!step.ask, qPrintable(QStringLiteral("exit %1 asked").arg(exit)));
            QCOMPARE(step.count, exit);
            count = step.count;
        }
        const MainWindowState::BackupStep twelfth = MainWindowState::backupStep(count, false);
        QVERIFY(twelfth.ask);
        QCOMPARE(twelfth.count, 0);
    }

    void closingForUpdateNeverAsks()
    {
        // Closing for an update counts 11 up to 12 without asking; the next normal exit at 12 then
        // asks.
        const MainWindowState::BackupStep step = MainWindowState::backupStep(11, true);
        QVERIFY(!step.ask);
        QCOMPARE(step.count, 12);
        QVERIFY(MainWindowState::backupStep(12, false).ask);
    }

    // A reminder appears only when the flag is exactly "Y" and the date is valid; "y", "N" or an
    // empty flag give an empty string. The date is written as MM/dd/yyyy after the fixed sentence.
    void filingReminder_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("expected");
        const QDateTime due(QDate(2018, 7, 4), QTime(0, 0));
        QTest::newRow("due") << QStringLiteral("Y") << due
                             << QStringLiteral("Remember you're required to file on the next available filing "
                                               "date: 07/04/2018");
        QTest::newRow("no date") << QStringLiteral("Y") << QDateTime() << QString();
        QTest::newRow("flag N") << QStringLiteral("N") << due << QString();
        QTest::newRow("lower-case y") << QStringLiteral("y") << due << QString();
        QTest::newRow("no flag") << QString() << due << QString();
    }

    void filingReminder()
    {
        QFETCH(QString, flag);
        QFETCH(QDateTime, date);
        QFETCH(QString, expected);
        QCOMPARE(MainWindowState::filingReminder(flag, date), expected);
    }

    void menuTable()
    {
        const std::vector<MenuEntry> &menu = MainMenu::entries();
        QStringList captions;
        for (const MenuEntry &entry : menu)
            captions << entry.caption;
        // In Qt captions, "&" marks the mnemonic letter.
        QCOMPARE(captions,
                 (QStringList{"&File", "&Lists", "&Transactions", "&Reports", "&Window", "&Online", "&Help"}));

        // Every object name names one entry.
        QSet<QString> names;
        // Separators are skipped; every other entry's objectName goes into the set, so a set
        // smaller than the count means two entries share a name.
        const int named = countEntries(menu, [&](const MenuEntry &e) {
            if (e.isSeparator())
                return false;
            names.insert(e.objectName);
            return true;
        });
        QCOMPARE(names.size(), named);

        // find looks entries up by objectName and returns nullptr when none matches.
        QCOMPARE(MainMenu::find(QStringLiteral("Exit1"))->shortcut, QStringLiteral("Alt+F4"));
        QCOMPARE(MainMenu::find(QStringLiteral("ConvertExploratoryMenuItem"))->tag, 2);
        QVERIFY(MainMenu::find(QStringLiteral("ConvertExploratoryMenuItem"))->hidden);
        QCOMPARE(MainMenu::find(QStringLiteral("Export1"))->tag, 1);
        QCOMPARE(MainMenu::find(QStringLiteral("Transactions1"))->tag, 1);
        QCOMPARE(MainMenu::find(QStringLiteral("ClearAllNamesTransactions1"))->caption,
                 QStringLiteral("Clear All Names && Transactions"));
        QVERIFY(MainMenu::find(QStringLiteral("NoSuchItem")) == nullptr);
    }

    void transactionsMenuFollowsTheCommandTable()
    {
        const MenuEntry *transactions = MainMenu::find(QStringLiteral("Transactions1"));
        QVERIFY(transactions);
        // Walk the tree in menu order, noting each item with the captions above it.
        QList<QPair<QString, QStringList>> leaves;
        // path is taken by value, so each branch extends its own copy and siblings never see each
        // other's captions. Each path starts with the Transactions menu's own caption, because the
        // walk starts there.
        std::function<void(const MenuEntry &, QStringList)> walk = [&](const MenuEntry &entry, QStringList path) {
            path << entry.caption;
            if (!entry.isMenu()) {
                leaves.append({entry.objectName, path});
                return;
            }
            for (const MenuEntry &child : entry.items)
                walk(child, path);
        };
        walk(*transactions, {});

        const std::vector<TransactionCommand> &commands = transactionCommands();
        // Leaves and commands must match one to one in order: same object name, same caption path
        // and same hidden flag.
        QCOMPARE(leaves.size(), qsizetype(commands.size()));
        for (size_t i = 0; i < commands.size(); ++i) {
            QCOMPARE(leaves.at(qsizetype(i)).first, commands[i].objectName);
            QCOMPARE(leaves.at(qsizetype(i)).second, commands[i].captionPath);
            QCOMPARE(MainMenu::find(commands[i].objectName)->hidden, commands[i].hidden);
        }
        QVERIFY(MainMenu::find(QStringLiteral("ContributeTo"))->hidden);
    }
};

QEL_TEST(TestMainWindowState)
#include "tst_mainwindowstate.moc"
