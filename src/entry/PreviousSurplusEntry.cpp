/*
 * Builds and posts one new row from the previous-surplus account to cash. The constructor opens a
 * fresh row, and the setters change its amount and date and mark it modified. ok() checks the row,
 * then posts it through the transaction store and records the new id. A refusal leaves the row as
 * entered and sets the field the screen should focus.
 */
#include "entry/PreviousSurplusEntry.h"

#include "core/Prompts.h"
#include "ledger/Accounts.h"
#include "ledger/TransactionStore.h"
#include "program/Tdm.h"

PreviousSurplusEntry::PreviousSurplusEntry(Tdm &dm) : m_dm(dm)
{
    openNew();
}

void PreviousSurplusEntry::openNew()
{
    // Assigning a default-constructed row first means nothing from an earlier post carries over
    // before the fields below are set.
    m_row = TransactionRow();
    m_row.state = TransactionRow::State::Inserting;
    m_row.record.filerId = m_dm.currentFilerId();
    m_row.record.debitAccountId = Account::PreviousSurplus;
    m_row.record.creditAccountId = Account::Cash;
    m_row.record.amount = Currency();
    m_row.record.transDate = defaultDate();
    m_focus = Field::None;
    m_postedId = 0;
}

void PreviousSurplusEntry::setAmount(Currency amount)
{
    m_row.record.amount = amount;
    m_row.modified = true;
}

void PreviousSurplusEntry::setDate(const QDate &date)
{
    m_row.record.transDate = date;
    m_row.modified = true;
}

bool PreviousSurplusEntry::refuse(const QString &text, Field field)
{
    m_dm.prompts().message(Prompts::Kind::Error, text);
    m_focus = field;
    return false;
}

bool PreviousSurplusEntry::ok()
{
    m_focus = Field::None;
    TransactionStore &store = m_dm.transactions();
    // A row that is not being inserted is saved as it stands: it skips the checks and the fixed
    // name and memo below.
    if (m_row.state != TransactionRow::State::Inserting)
        return store.postTransaction(m_row);
    // The amount is checked before the date, so a row missing both puts the focus on the amount.
    if (m_row.record.amount.isZero())
        return refuse(QStringLiteral("Amount must be entered"), Field::Amount);
    if (!m_row.record.transDate.isValid())
        return refuse(QStringLiteral("Date must be specified"), Field::Date);
    m_row.record.nameId = 0;
    m_row.record.transMemo = QStringLiteral("Previous surplus");
    int id = 0;
    // When the post fails, m_postedId is left as it was.
    if (!store.postNewTransaction(m_row, Account::PreviousSurplus, Account::Cash, &id))
        return false;
    m_postedId = id;
    return true;
}
