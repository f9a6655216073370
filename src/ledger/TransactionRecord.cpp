/*
 * Maps TransactionRecord to the TRANSACT table through one RecordTable built from the column list
 * below. Every member function forwards to that table, either on a Qt database connection or on a
 * client-library transaction or statement. Loads look a row up with a record that carries only the
 * key. Both update overloads turn a count of zero changed rows into a QelError that names the
 * transaction.
 */
#include "TransactionRecord.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/QelError.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

using Col = RecordColumn<TransactionRecord>;

// The entries follow the table order that table() promises. FILERID and TRANSID lead the list,
// matching the (FILERID, TRANSID) key documented for table(). FILERID alone goes through
// Col::Trimmed.
const Col Columns[] = {
    {"FILERID", Col::Trimmed{&TransactionRecord::filerId}},
    {"TRANSID", &TransactionRecord::transId},
    {"TRANSTS", &TransactionRecord::transTs},
    {"MASTERTRANSID", &TransactionRecord::masterTransId},
    {"TRANSDATE", &TransactionRecord::transDate},
    {"AMOUNT", &TransactionRecord::amount},
    {"NAMEID", &TransactionRecord::nameId},
    {"CREDITACCOUNTID", &TransactionRecord::creditAccountId},
    {"DEBITACCOUNTID", &TransactionRecord::debitAccountId},
    {"BENEFIT", &TransactionRecord::benefit},
    {"REFNO", &TransactionRecord::refNo},
    {"RECEIPTNO", &TransactionRecord::receiptNo},
    {"PAID", &TransactionRecord::paid},
    {"EVENTCODE", &TransactionRecord::eventCode},
    {"EVENTDATE", &TransactionRecord::eventDate},
    {"TRANSMEMO", &TransactionRecord::transMemo},
    {"CECSOLICITORNAMEID", &TransactionRecord::cecSolicitorNameId},
    {"DEPOSITBATCH", &TransactionRecord::depositBatch},
    {"MODIFIED_DATE", &TransactionRecord::modifiedDate},
    {"MODIFIED_USER", &TransactionRecord::modifiedUser},
    {"CLEARED", &TransactionRecord::cleared},
    {"DELETED", &TransactionRecord::deleted},
    {"CANDIDATEID", &TransactionRecord::candidateId},
    {"STARTDATE", &TransactionRecord::startDate},
    {"ENDDATE", &TransactionRecord::endDate},
    {"MEDIATYPE", &TransactionRecord::mediaType},
    {"ENTITYID", &TransactionRecord::entityId},
};

const RecordTable<TransactionRecord> Table{"TRANSACT", Columns, 2};

// Only the two key members are set and every other member keeps its default, so the record serves
// Table.load purely as a lookup key.
TransactionRecord keyOf(const QString &filerId, int transId)
{
    TransactionRecord key;
    key.filerId = filerId;
    key.transId = transId;
    return key;
}

// Both update overloads call this when the UPDATE touched no row, meaning no row with the record's
// key exists. The caller then gets a QelError instead of a silent no-op.
[[noreturn]] void raiseGone(int transId)
{
    throw QelError(QStringLiteral("The transaction %1 no longer exists.").arg(transId));
}

} // namespace

const RecordTable<TransactionRecord> &TransactionRecord::table()
{
    return Table;
}

TransactionRecord TransactionRecord::fromRecord(const QSqlRecord &record)
{
    return Table.fromRecord(record);
}

std::optional<TransactionRecord> TransactionRecord::load(const QSqlDatabase &db, const QString &filerId, int transId)
{
    return Table.load(db, keyOf(filerId, transId));
}

QSqlQuery TransactionRecord::prepareInsert(const QSqlDatabase &db)
{
    return Table.prepareInsert(db);
}

void TransactionRecord::insert(QSqlQuery &preparedInsert) const
{
    Table.insert(preparedInsert, *this);
}

void TransactionRecord::insert(const QSqlDatabase &db) const
{
    Table.insert(db, *this);
}

void TransactionRecord::update(const QSqlDatabase &db) const
{
    // A count of zero means no row matched the key; any other count is taken as success.
    if (Table.update(db, *this) == 0)
        raiseGone(transId);
}

std::optional<TransactionRecord> TransactionRecord::load(ClientTransaction &transaction, const QString &filerId,
                                                         int transId)
{
    return Table.load(transaction, keyOf(filerId, transId));
}

QString TransactionRecord::insertStatement()
{
    return Table.insertSql();
}

void TransactionRecord::insert(ClientStatement &preparedInsert) const
{
    Table.insert(preparedInsert, *this);
}

void TransactionRecord::update(ClientTransaction &transaction) const
{
    if (Table.update(transaction, *this) == 0)
        raiseGone(transId);
}
