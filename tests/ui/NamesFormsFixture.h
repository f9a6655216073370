/*
 * A fixture for the name-screen tests: one started data module on a new database with a committee
 * current, plus direct SQL helpers and key-by-key typing helpers. The constructor keeps a fixed
 * order: the database first, then the started module, then the committee and the current filer id,
 * and last a cleared prompt list, so a test sees only its own messages.
 */
#pragma once

#include "FakeClock.h"
#include "Fixtures.h"
#include "ScriptedPrompts.h"
#include "TestDataFolder.h"
#include "TestScreens.h"

#include "core/Sql.h"
#include "core/TOptData.h"
#include "program/Tdm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

// A started data module on a fresh database with committee 123-4567 ("FRIENDS OF PAT", type 2) current.
struct NamesFormsFixture {
    static constexpr const char *FilerId = "123-4567";
    TestDataFolder folder;
    ScriptedPrompts prompts;
    TestScreens screens;
    FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
    std::unique_ptr<Tdm> dm;

    NamesFormsFixture()
    {
        folder.createDatabase();
        dm = std::make_unique<Tdm>(prompts, screens, clock);
        if (!dm->start())
            qFatal("the data module did not start");
        Fixtures::insertCommittee(dm->qeldb(), QLatin1String(FilerId), 2, QStringLiteral("FRIENDS OF PAT"));
        dm->options().setCurrentFilerId(QLatin1String(FilerId));
        prompts.clear();
    }

    QSqlDatabase db() const { return dm->qeldb(); }
    // The first value the query returns, read as an int; a null value reads as 0.
    int count(const QString &sql) const { return Sql::scalar(db(), sql).toInt(); }
    QVariant value(const QString &sql) const { return Sql::scalar(db(), sql); }
    int addName(int nameId, int type, const QString &name, const QString &filerId = QLatin1String(FilerId))
    {
        return Fixtures::insertName(db(), filerId, nameId, type, name);
    }
    void addTransaction(int transId, int nameId)
    {
        // Each row is its own master and always belongs to filer 123-4567, with amount 10 on
        // 05/01/2018 between accounts 100 and 210, whatever filer the name has.
        Sql::exec(db(), QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, MASTERTRANSID, TRANSDATE, AMOUNT, "
                                       "NAMEID, CREDITACCOUNTID, DEBITACCOUNTID) "
                                       "VALUES ('123-4567', %1, %1, '05/01/2018', 10, %2, 100, 210)")
                            .arg(transId)
                            .arg(nameId));
    }
};

// Typing into a field as the user does: key by key into a line edit (or an editable list's line), choosing a key
// in a drop-down list.
namespace Typing {
inline void type(QWidget *field, const QString &text)
{
    if (auto *box = qobject_cast<QComboBox *>(field); box && box->isEditable())
        field = box->lineEdit();
    auto *edit = qobject_cast<QLineEdit *>(field);
    QVERIFY2(edit, "a line edit");
    // With the old text selected, the typed keys replace it; an empty text deletes the selection
    // instead.
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

inline void choose(QWidget *field, const QVariant &key)
{
    auto *box = qobject_cast<QComboBox *>(field);
    QVERIFY2(box, "a drop-down list");
    // findData matches the item's data, not its shown text, and gives -1 when no item holds the
    // key.
    const int index = box->findData(key);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("no entry %1").arg(key.toString())));
    box->setCurrentIndex(index);
}
} // namespace Typing
