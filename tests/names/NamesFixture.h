/*
 * Test scaffolding for the names tests: a recording double for the Select Name Type and Name Entry
 * screens, and a fixture built on a started data module with committee 123-4567 inserted and made
 * current. Helpers give tests the database, the name store and a scalar-count query. They also
 * insert names and transactions for any filer ID, so a test can set up existing rows before
 * exercising the name store.
 */
#pragma once

#include "DataModuleFixture.h"
#include "Fixtures.h"

#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "names/CommitteeStore.h"
#include "names/NameStore.h"
#include "program/Tdm.h"

#include <QList>
#include <QPair>
#include <QTest>
#include <memory>

// Stands in for the Select Name Type and Name Entry screens: records what Add name asked for and answers
// from the values set.
struct RecordingNameDialogs : Screens {
    // Values the two screens return; both stay -1 until a test sets them.
    int typeAnswer = -1;
    int entryAnswer = -1;
    // Counts selectNameType calls, so a test can check whether the type was asked for at all.
    int typeQuestions = 0;
    // Holds each enterNewName call's type id and proposed text, in call order.
    QList<QPair<int, QString>> entries;

    int selectNameType() override
    {
        ++typeQuestions;
        return typeAnswer;
    }
    int enterNewName(int nameTypeId, const QString &proposed) override
    {
        entries.append({nameTypeId, proposed});
        return entryAnswer;
    }
};

// A started data module on a fresh database with committee 123-4567 current.
struct NamesFixture : DataModuleFixture {
    static constexpr const char *FilerId = "123-4567";

    NamesFixture()
    {
        Fixtures::insertCommittee(dm->qeldb(), QLatin1String(FilerId));
        dm->options().setCurrentFilerId(QLatin1String(FilerId));
        // Discards whatever was recorded during setup, so a test sees only the prompts raised by
        // its own steps.
        prompts.clear();
    }

    QSqlDatabase db() const { return dm->qeldb(); }
    NameStore &names() { return dm->names(); }
    int count(const QString &sql) const { return Sql::scalar(db(), sql).toInt(); }
    int addName(int nameId, int type, const QString &name, const QString &filerId = QLatin1String(FilerId))
    {
        return Fixtures::insertName(db(), filerId, nameId, type, name);
    }
    void addTransaction(int transId, int nameId, const QString &filerId = QLatin1String(FilerId))
    {
        // %2 fills both TRANSID and MASTERTRANSID, so the row is its own master. Accounts, date
        // and amount are fixed, and the filer ID goes through TextUtils::quote.
        Sql::exec(db(), QStringLiteral("INSERT INTO TRANSACT (FILERID, TRANSID, MASTERTRANSID, TRANSDATE, AMOUNT, "
                                       "NAMEID, CREDITACCOUNTID, DEBITACCOUNTID) "
                                       "VALUES (%1, %2, %2, '05/01/2018', 10, %3, 100, 210)")
                            .arg(TextUtils::quote(filerId))
                            .arg(transId)
                            .arg(nameId));
    }
};
