#pragma once

#include "NameRecord.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ClientStatement;
class ClientTransaction;
class DataModule;

// The names of the current committee: the data-module operations the entry screens use (type name,
// duplicate count, next id, adding a name and offering to add one), and the rules of the Name Entry
// screen's OK and Cancel and of deleting a name, so that the screens only show fields and route buttons.
// Every change refreshes the ledger views.
class NameStore {
public:
    struct PostResult {
        enum class Outcome {
            Unchanged, // nothing was changed: nothing happens, the screen stays open
            Invalid,   // a rule refused the values; the message was shown; focus `column`
            Failed,    // the save failed; the message (the reason) was shown; the screen keeps the values
            Saved,     // saved; the screen closes with OK
        };
        Outcome outcome = Outcome::Unchanged;
        QString column; // the field at fault, when one is
        int nameId = -1;
    };
    enum class DeleteOutcome { InUse, Cancelled, Deleted, Failed };

    // Adds names in a bulk job's transaction (the sample, the names import): one insert statement prepared once,
    // each name stored as Name Entry stores one, under a fresh key when another writer took the one given.
    class BulkInsert {
    public:
        // Prepares the statement in `transaction`, which must outlive this. Throws QelError.
        BulkInsert(NameStore &store, ClientTransaction &transaction);
        ~BulkInsert();
        BulkInsert(const BulkInsert &) = delete;
        BulkInsert &operator=(const BulkInsert &) = delete;

        // Stores `r` (the current committee's) under r.nameId, or under a fresh key that `r` then carries.
        // Throws QelError.
        void insert(NameRecord &r);

    private:
        NameStore &m_store;
        std::unique_ptr<ClientStatement> m_statement;
    };

    explicit NameStore(DataModule &dm);

    // "Name" for -1 (any type), otherwise the catalogue's type name.
    static QString nameTypeName(int type);
    // Other names of the current committee with exactly this text and type; ownNameId -1 for a new name.
    // Throws QelError.
    int countDuplicateNames(const QString &name, int type, int ownNameId);
    // The current committee's highest NAMEID plus 1 (1 for the first name). Throws QelError.
    int nextNameId();

    // The screens Add name shows (not owned); nullptr removes them.
    // Add name: asks for the type when any or several types are allowed (an empty list or one holding -1
    // means any), then runs Name Entry for a new name. Returns the new NAMEID, or -1 when nothing was added.
    int addName(const QString &proposed, const QList<int> &allowedTypes);
    // "<typed> not in <type name> list. Add to list?"
    static QString offerQuestion(const QString &typed, int type);
    // Offer to add a name: asks offerQuestion (OK/Cancel); OK runs Add name with that type (-1: any).
    int offerToAddName(const QString &typed, int type);

    // A new name of that type for the Name Entry screen: STATE "VD", NAME the proposed text (which counts as
    // a change, so OK saves it as it stands).
    NameRow newName(int type, const QString &proposed = QString()) const;
    // An existing name of the current committee for the Name Entry screen. When it cannot be read, shows
    // "Exception opening names table in name entry: " and the reason and returns nothing.
    std::optional<NameRow> openName(int nameId);
    // The Name Entry screen's OK: duplicate check, the new-name address checks, stamps, save, refresh, tones.
    PostResult post(NameRow &row);
    // The Name Entry screen's Cancel or close: true when it may close (no changes, or the user agreed to
    // quit without saving).
    bool confirmClose(const NameRow &row);

    // How many transactions of the current committee use the name. Throws QelError.
    int transactionCount(int nameId);
    // Deletes a name no transaction uses, after asking.
    DeleteOutcome deleteName(int nameId);

private:
    QString filer() const;
    PostResult invalid(const QString &text, const char *column);
    // Stores a new name through `insert`; when its key was taken meanwhile by another writer, under a fresh one
    // (`r` carries it).
    void insertName(NameRecord &r, const std::function<void(const NameRecord &)> &insert);

    DataModule &m_dm;
};
