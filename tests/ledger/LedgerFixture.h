/*
 * Sets up a started data module on a fresh database with committee 123-4567 current and four names
 * whose ids the tests reuse. The constructor runs the inserts in that order and then clears the
 * prompts, so tests count only the messages and sounds they cause themselves. add() writes one
 * transaction through the store and returns its new key.
 */
#pragma once

#include "DataModuleFixture.h"
#include "Fixtures.h"

#include "core/TOptData.h"
#include "ledger/TransactionStore.h"
#include "program/Tdm.h"

#include <QTest>
#include <memory>

// A started data module on a fresh database with committee 123-4567 current and a few names.
struct LedgerFixture : DataModuleFixture {
    static constexpr const char *FilerId = "123-4567";
    int individual = 0; // "O'NEIL, PAT"
    int smith = 0;      // "SMITH, JOHN"
    int smithers = 0;   // "SMITHERS, WAYLON"
    int vendor = 0;     // "ACME PRINTING"

    LedgerFixture()
    {
        Fixtures::insertCommittee(dm->qeldb(), QLatin1String(FilerId));
        dm->options().setCurrentFilerId(QLatin1String(FilerId));
        individual = Fixtures::insertName(dm->qeldb(), QLatin1String(FilerId), 1, 1, QStringLiteral("O'NEIL, PAT"));
        smith = Fixtures::insertName(dm->qeldb(), QLatin1String(FilerId), 2, 1, QStringLiteral("SMITH, JOHN"));
        smithers = Fixtures::insertName(dm->qeldb(), QLatin1String(FilerId), 3, 1, QStringLiteral("SMITHERS, WAYLON"));
        vendor = Fixtures::insertName(dm->qeldb(), QLatin1String(FilerId), 4, 4, QStringLiteral("ACME PRINTING"));
        prompts.clear();
    }

    TransactionStore &store() { return dm->transactions(); }

    int add(int nameId, int source, int destination, const QDate &date, const char *amount, int master = 0,
            const QString &memo = QString())
    {
        int id = 0;
        // amount is text that Currency::parse accepts, such as "35.5"; a master of 0 leaves the
        // row without a given master.
        const auto outcome = store().addTransaction(
            nameId, source, destination, date, *Currency::parse(QLatin1String(amount)), master, memo, QString(), &id);
        // Any outcome other than Done stops the whole test run, including NothingToDo for a zero
        // amount, so callers can use the returned id without checking it.
        if (outcome != TransactionStore::Outcome::Done)
            qFatal("add wrote nothing");
        return id;
    }
};
