/*
 * Reads, saves and lists data for the general entry screen through the DataModule. Errors from
 * load and apply appear as messages rather than exceptions, and a successful save is stamped and
 * followed by a beep and a refresh of the ledger views.
 */
#include "entry/GeneralEntry.h"

#include "core/DataModule.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/Sql.h"

#include <QSqlQuery>

std::optional<TransactionRecord> GeneralEntry::load(int transId)
{
    try {
        auto record = TransactionRecord::load(m_dm.qeldb(), m_dm.currentFilerId(), transId);
        // A missing row gives an Error message, while an engine failure gives only an Information
        // message.
        if (!record)
            m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Transaction %1 not found").arg(transId));
        return record;
    } catch (const QelError &e) {
        m_dm.prompts().message(Prompts::Kind::Information, e.text());
        return std::nullopt;
    }
}

bool GeneralEntry::apply(TransactionRecord record)
{
    record.modifiedDate = m_dm.clock().now();
    record.modifiedUser = m_dm.rowUser();
    try {
        // When the write throws, there is no beep and no refresh.
        record.update(m_dm.qeldb());
    } catch (const QelError &e) {
        m_dm.prompts().message(Prompts::Kind::Information, e.text());
        return false;
    }
    m_dm.prompts().beep();
    m_dm.refreshLedgerViews();
    return true;
}

QList<QPair<int, QString>> GeneralEntry::accounts() const
{
    QList<QPair<int, QString>> list;
    // Unlike load and apply, no catch here: a failing select reaches the caller. Names come back
    // trimmed.
    QSqlQuery q =
        Sql::select(m_dm.qeldb(), QStringLiteral("select AccountID, AccountName from Accounts order by AccountName"));
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return list;
}
