// A treasurer's program at work, for the tests of two writers at once: starts the data module on the data folder
// of its environment, opens committee FILERID and saves COUNT names and COUNT receipts, each the way the entry
// screens do (one save, one commit). Prints every message the program would have shown; exits 1 when there was
// one or a save did not go through.
//   qel_writer_program FILERID COUNT TAG
#include "FakeClock.h"
#include "ScriptedPrompts.h"

#include "core/TOptData.h"
#include "ledger/Accounts.h"
#include "ledger/TransactionStore.h"
#include "names/NameStore.h"
#include "program/Tdm.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: qel_writer_program FILERID COUNT TAG\n");
        return 2;
    }
    const QString filerId = args.at(1);
    const int count = args.at(2).toInt();
    const QString tag = args.at(3);

    ScriptedPrompts prompts;
    FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
    Tdm dm(prompts, clock);
    bool ok = dm.start();
    if (ok) {
        dm.options().setCurrentFilerId(filerId);
        for (int i = 0; i < count && ok; ++i) {
            NameRow name = dm.names().newName(1, QStringLiteral("%1 WRITER, NUMBER %2").arg(tag).arg(i));
            name.record.address1 = QStringLiteral("%1 Elm St").arg(i);
            name.record.city = QStringLiteral("Verde");
            name.record.zip = QStringLiteral("85001");
            const NameStore::PostResult saved = dm.names().post(name);
            ok = saved.outcome == NameStore::PostResult::Outcome::Saved;
            int id = 0;
            if (ok)
                ok = dm.transactions().addTransaction(saved.nameId, Account::IndividualContributions, Account::Cash,
                                                      QDate(2018, 5, 1), Currency::fromCents(100 + i), 0,
                                                      QStringLiteral("%1 %2").arg(tag).arg(i), QString(),
                                                      &id) == TransactionStore::Outcome::Done &&
                     id > 0;
        }
    }
    const QStringList shown = prompts.messages();
    for (const QString &message : shown)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    return ok && shown.isEmpty() ? 0 : 1;
}
