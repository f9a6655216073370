/*
 * Checks the names list model on a names fixture: the rows each tab shows, what the columns and
 * roles return, the three sort states, the row refresh() reports after rows vanish, and a
 * committee whose filer ID holds a quote. Each test adds names through the fixture, builds a
 * NamesListModel over the fixture's data module and calls reload() before reading rows. Here
 * setTab() and setNameSortState() are always followed by reload(), so their effect is only checked
 * after one. Where a QAbstractItemModelTester is attached, it checks the model's signals and
 * indexes through each reload.
 */
#include "NamesFixture.h"
#include "TestMain.h"

#include "names/NamesListModel.h"

#include <QAbstractItemModelTester>

namespace {
// Reads the name of every row in model order, so one comparison checks filtering and sort order
// together.
QStringList names(const NamesListModel &model)
{
    QStringList list;
    for (const NamesListModel::Row &row : model.rows())
        list << row.name;
    return list;
}
} // namespace

// The Names List: tabs, sort order, count and the row kept selected across a refresh.
class TestNamesList : public QObject {
    Q_OBJECT

private:
    // One name of every type, named after it, plus a second individual and another committee's name.
    static void fill(NamesFixture &f)
    {
        // Type N gets name ID N. The zero-padded two-digit number makes the names sort as text in
        // numeric order, so TYPE 10 and TYPE 11 follow TYPE 09.
        for (int type = 1; type <= 11; ++type)
            f.addName(type, type, QStringLiteral("TYPE %1").arg(type, 2, 10, QLatin1Char('0')));
        // Name ID 12 is a second individual whose name sorts before every TYPE name, so the
        // Individuals tab has two rows and All Names begins with it.
        f.addName(12, 1, QStringLiteral("ADAMS, AL"));
        // A second committee with a type 1 name of its own. That name is in no expected list, so
        // every tab shows only the current committee's names.
        Fixtures::insertCommittee(f.db(), QStringLiteral("999-0000"), 2, QStringLiteral("Other"));
        f.addName(1, 1, QStringLiteral("ELSEWHERE"), QStringLiteral("999-0000"));
    }

private slots:
    void tabs_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("shown");
        // The All Names order: the extra individual first, then the eleven typed names in name
        // order.
        QStringList all{QStringLiteral("ADAMS, AL")};
        for (int type = 1; type <= 11; ++type)
            all << QStringLiteral("TYPE %1").arg(type, 2, 10, QLatin1Char('0'));
        QTest::newRow("all") << int(NamesListModel::AllNames) << "All Names" << all;
        // Each single-type tab shows just one type's names, types 1 to 6 in enum order; types 7 to
        // 11 appear in none of them.
        QTest::newRow("individuals") << int(NamesListModel::Individuals) << "Individuals"
                                     << QStringList{QStringLiteral("ADAMS, AL"), QStringLiteral("TYPE 01")};
        QTest::newRow("committees") << int(NamesListModel::Committees) << "Committees"
                                    << QStringList{QStringLiteral("TYPE 02")};
        QTest::newRow("banks") << int(NamesListModel::Banks) << "Banks" << QStringList{QStringLiteral("TYPE 03")};
        QTest::newRow("vendors") << int(NamesListModel::Vendors) << "Vendors" << QStringList{QStringLiteral("TYPE 04")};
        QTest::newRow("candidates") << int(NamesListModel::Candidates) << "Candidates"
                                    << QStringList{QStringLiteral("TYPE 05")};
        QTest::newRow("other") << int(NamesListModel::Other) << "Other" << QStringList{QStringLiteral("TYPE 06")};
    }
    // Types 7 to 11 show only under "All Names".
    void tabs()
    {
        QFETCH(int, tab);
        QFETCH(QString, caption);
        QFETCH(QStringList, shown);
        NamesFixture f;
        fill(f);
        NamesListModel model(*f.dm);
        QAbstractItemModelTester tester(&model);
        // tabs() is indexed by the enum value, so the enum's order must match the order of the
        // caption list.
        QCOMPARE(NamesListModel::tabs().at(tab).caption, caption);
        model.setTab(NamesListModel::Tab(tab));
        model.reload();
        QCOMPARE(names(model), shown);
        // count() must agree with the rows read.
        QCOMPARE(model.count(), shown.size());
    }

    void typeColumnShowsTheTableText()
    {
        NamesFixture f;
        // Name ID 1 has type 10; the Type column must show that type's text, not its number.
        f.addName(1, 10, QStringLiteral("ACME LLC"));
        NamesListModel model(*f.dm);
        model.reload();
        QCOMPARE(model.data(model.index(0, NamesListModel::Name)).toString(), QStringLiteral("ACME LLC"));
        QCOMPARE(model.data(model.index(0, NamesListModel::Type)).toString(), QStringLiteral("Corporation/LLC"));
        // NameIdRole on column 0 gives the row's name ID, whatever the shown text.
        QCOMPARE(model.data(model.index(0, 0), NamesListModel::NameIdRole).toInt(), 1);
        QCOMPARE(model.headerData(NamesListModel::Type, Qt::Horizontal).toString(), QStringLiteral("Type"));
    }

    void sortStates()
    {
        NamesFixture f;
        // The two equal names differ only in type: ID 2 is type 4 and ID 3 is type 1. The tie is
        // settled by type name, so ID 3 comes first.
        f.addName(1, 1, QStringLiteral("BAKER"));
        f.addName(2, 4, QStringLiteral("ACME"));
        f.addName(3, 1, QStringLiteral("ACME"));
        NamesListModel model(*f.dm);
        QAbstractItemModelTester tester(&model);
        model.reload();
        // Equal names go by type name: "Individual" before "Vendor".
        QCOMPARE(names(model), (QStringList{QStringLiteral("ACME"), QStringLiteral("ACME"), QStringLiteral("BAKER")}));
        QCOMPARE(model.nameIdAt(0), 3);
        // State 1 reverses the name order, putting the third name first; the tie still puts ID 3
        // ahead, at row 1.
        model.setNameSortState(1);
        model.reload();
        QCOMPARE(names(model), (QStringList{QStringLiteral("BAKER"), QStringLiteral("ACME"), QStringLiteral("ACME")}));
        QCOMPARE(model.nameIdAt(1), 3);
        // State 2 is checked only by its last row, name ID 1.
        model.setNameSortState(2);
        model.reload();
        QCOMPARE(model.nameIdAt(2), 1);
    }

    void refreshKeepsOrFallsBackToTheFirstRow()
    {
        NamesFixture f;
        f.addName(1, 1, QStringLiteral("A"));
        f.addName(2, 1, QStringLiteral("B"));
        f.addName(3, 1, QStringLiteral("C"));
        NamesListModel model(*f.dm);
        model.reload();
        // refresh() reloads and returns the row that holds the given name ID: ID 2 is at row 1.
        QCOMPARE(model.refresh(2), 1);
        // The selected last row deleted: the first row is selected.
        f.prompts.queueAnswer(Prompts::Yes);
        // deleteName asks for confirmation and takes the queued Yes; the deleted name is ID 3, in
        // the last row.
        QCOMPARE(f.names().deleteName(model.nameIdAt(2)), NameStore::DeleteOutcome::Deleted);
        // ID 3 is gone, so refresh() falls back to row 0 and two rows remain.
        QCOMPARE(model.refresh(3), 0);
        QCOMPARE(model.count(), 2);
        // Every name is removed straight from the table, so the reload finds no rows.
        Sql::exec(f.db(), QStringLiteral("DELETE FROM NAMELIST"));
        // With no rows, refresh() returns -1 rather than 0.
        QCOMPARE(model.refresh(1), -1);
        QCOMPARE(model.count(), 0);
    }

    void quotedFilerId()
    {
        NamesFixture f;
        // The filer ID holds a single quote, which must reach the model's query as text.
        Fixtures::insertCommittee(f.db(), QStringLiteral("O'1"), 2, QStringLiteral("Quoted"));
        f.addName(1, 1, QStringLiteral("INSIDE"), QStringLiteral("O'1"));
        // Makes this committee the current one before the model is built, so the list shows its
        // single name.
        f.dm->options().setCurrentFilerId(QStringLiteral("O'1"));
        NamesListModel model(*f.dm);
        model.reload();
        QCOMPARE(names(model), QStringList{QStringLiteral("INSIDE")});
    }
};

QEL_TEST(TestNamesList)
#include "tst_nameslist.moc"
