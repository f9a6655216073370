/*
 * Settles rows of a master list. load reads the list, and settle or next post a payment or linked
 * transaction against one row after checks chosen by the setup's kind. A refused check shows a
 * message and records the field to focus, and database failures are reported and return false.
 * next also reloads the list, keeps the same master selected by its key when it survives, and says
 * whether the screen should close. nextEntry then fills in the next entry from the remembered date
 * and text and the selected row's balance.
 */
#include "entry/MasterSettlement.h"

#include "core/Clock.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/TOptData.h"
#include "entry/KindEntry.h"
#include "ledger/TransactionStore.h"
#include "periods/Periods.h"
#include "program/Tdm.h"

#include <algorithm>

namespace {
// An empty date counts as before any master.
bool before(const QDate &entered, const QDate &masterDate)
{
    // Same-day dates pass: an entry dated on the master's own date is accepted.
    return !entered.isValid() || entered < masterDate;
}
} // namespace

MasterSettlement::MasterSettlement(Tdm &dm, SettlementSetup setup)
    : m_dm(dm), m_setup(std::move(setup)), m_list(dm, m_setup.list)
{
}

bool MasterSettlement::load()
{
    try {
        // On failure the error is reported and the list keeps its previous rows.
        m_list.reload();
    } catch (const QelError &e) {
        m_dm.reportException(e.text());
        return false;
    }
    return true;
}

MasterSettlement::Entry MasterSettlement::openingEntry() const
{
    Entry entry;
    // Otherwise the entry starts with no date.
    if (m_setup.datesToday())
        entry.date = m_dm.clock().today();
    return entry;
}

std::optional<Currency> MasterSettlement::amountForRow(int row) const
{
    // The entry's default amount is the row's remaining balance, but only when the setup asks for
    // it.
    if (!m_setup.amountFollowsRow || row < 0 || row >= m_list.rowCount())
        return std::nullopt;
    return m_list.rows().at(row).balance;
}

bool MasterSettlement::refuse(const QString &text, Field field, Prompts::Kind kind)
{
    m_dm.prompts().message(kind, text);
    m_focus = field;
    return false;
}

bool MasterSettlement::settle(int row, const Entry &entry)
{
    return post(row, entry, Button::Main);
}

bool MasterSettlement::post(int row, const Entry &entry, Button button)
{
    m_focus = Field::None;
    // Out-of-range rows produce a message only on the in-kind screen; other kinds return false
    // silently.
    if (row < 0 || row >= m_list.rowCount()) {
        // The in-kind screen stays open on an empty list; its buttons then find no contribution.
        if (m_setup.kind == SettlementSetup::Kind::InKindExpenditure)
            return refuse(QStringLiteral("Internal Error 1601"), Field::None, Prompts::Kind::Error);
        return false;
    }
    // A copy: posting refreshes the views, and the list may be re-read under it.
    const MasterListModel::Row master = m_list.rows().at(row);
    try {
        return settleChecked(master, entry, button);
    } catch (const QelError &e) {
        m_dm.reportException(e.text());
        return false;
    }
}

bool MasterSettlement::settleChecked(const MasterListModel::Row &master, const Entry &entry, Button button)
{
    switch (m_setup.kind) {
    case SettlementSetup::Kind::PayBill:
    case SettlementSetup::Kind::PayDebt:
        // The date is checked first, then the amount; paying exactly the balance passes, e.g. a
        // balance of 100 and an amount of 100.
        if (before(entry.date, master.date))
            return refuse(m_setup.earlyDateMessage, Field::Date);
        if (master.balance < entry.amount)
            return refuse(QStringLiteral("Cannot pay more than outstanding balance."), Field::None);
        return payMaster(master, entry);
    case SettlementSetup::Kind::ReceiveCredit:
        if (before(entry.date, master.date))
            return refuse(m_setup.earlyDateMessage, Field::Date);
        // A credit of 0 writes nothing and goes on as a posted one.
        return addLinked(master, entry, master.transId, false);
    case SettlementSetup::Kind::Loan:
        if (before(entry.date, master.date))
            return refuse(m_setup.earlyDateMessage, Field::Date);
        return addLinked(master, entry, master.transId, true);
    case SettlementSetup::Kind::CommitteeLoanRepayment:
        // The order is statute date, current period, master date, then balance; an empty date
        // fails the first check.
        if (!entry.date.isValid() || entry.date < m_dm.statuteChangeDate().date())
            return refuse(KindEntry::statuteViolationMessage(), Field::Date);
        if (!m_dm.periods().dateInCurrentPeriod(entry.date))
            return refuse(QStringLiteral("Date not in period"), Field::Date);
        if (before(entry.date, master.date))
            return refuse(m_setup.earlyDateMessage, Field::Date);
        if (master.balance < entry.amount)
            return refuse(QStringLiteral("Repayment cannot exceed balance"), Field::Amount);
        return addLinked(master, entry, master.transId, true);
    case SettlementSetup::Kind::Refund:
        // A refund stands alone: it may exceed the name's balance and predate the contributions.
        if (!entry.date.isValid())
            return refuse(QStringLiteral("Date must be entered"), Field::Date);
        // Master ID 0 posts the refund without a link to any master.
        return addLinked(master, entry, 0, true);
    case SettlementSetup::Kind::InKindExpenditure: {
        // Expend takes any date; Next keeps the expenditure after the contribution.
        if (button == Button::Main && !entry.date.isValid())
            return refuse(QStringLiteral("Date must be entered"), Field::None);
        if (button == Button::Next && before(entry.date, master.date))
            return refuse(m_setup.earlyDateMessage, Field::Date);
        // The contribution is expended in full.
        Entry full = entry;
        full.amount = master.amount;
        return addLinked(master, full, master.transId, false);
    }
    }
    return false;
}

bool MasterSettlement::payMaster(const MasterListModel::Row &master, const Entry &entry)
{
    TransactionStore &store = m_dm.transactions();
    // The entry's text and the master's memo are both passed to the store.
    if (m_setup.kind == SettlementSetup::Kind::PayBill)
        store.payBillTransaction(master.transId, master.nameId, entry.text, master.memo, entry.amount, entry.date);
    else
        store.payDebtTransaction(master.transId, master.nameId, entry.text, master.memo, entry.amount, entry.date);
    if (m_dm.options().sounds())
        m_dm.prompts().beep();
    return true;
}

bool MasterSettlement::addLinked(const MasterListModel::Row &master, const Entry &entry, int masterId,
                                 bool amountRequired)
{
    const TransactionStore::Outcome outcome =
        m_dm.transactions().addTransaction(master.nameId, m_setup.posted.source, m_setup.posted.destination, entry.date,
                                           entry.amount, masterId, entry.text, QString());
    // The store's NothingToDo outcome is refused only when an amount is required; every other
    // outcome, and NothingToDo for credits and in-kind expenditures, counts as success.
    if (amountRequired && outcome == TransactionStore::Outcome::NothingToDo) {
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Amount must be entered"));
        m_focus = Field::Amount;
        return false;
    }
    return true;
}

MasterSettlement::NextOutcome MasterSettlement::next(int row, const Entry &entry, const ReloadScope &scope)
{
    // Remembered before posting, so a refused entry still sets what nextEntry fills in.
    m_lastDate = entry.date;
    m_lastText = entry.text;
    // The key is taken before posting because the reload may reorder or drop rows.
    const int selectedKey = m_list.keyOf(row);
    if (!post(row, entry, Button::Next))
        return NextOutcome::Refused;

    const auto reload = [this] { load(); };
    // A scope given by the caller wraps the reload; load reports its own errors, so a failed
    // reload goes on with the old rows.
    if (scope)
        scope(reload);
    else
        reload();

    if (isEmpty()) {
        m_selected = -1;
        // Without an emptied message the screen stays open on the empty list.
        if (m_setup.emptiedMessage.isEmpty())
            return NextOutcome::Continue;
        m_dm.prompts().message(Prompts::Kind::Information, m_setup.emptiedMessage);
        return NextOutcome::Closing;
    }
    const int kept = m_list.rowOf(selectedKey);
    // Example: settling row 4 of 5 drops it and leaves 4 rows, so the selection clamps to row 3.
    m_selected = kept >= 0 ? kept : std::clamp(row, 0, m_list.rowCount() - 1);
    return NextOutcome::Continue;
}

MasterSettlement::Entry MasterSettlement::nextEntry() const
{
    Entry entry;
    entry.date = m_setup.datesToday() ? m_dm.clock().today() : m_lastDate;
    // With no selection m_selected is -1, amountForRow gives nothing and the amount starts at
    // zero.
    entry.amount = amountForRow(m_selected).value_or(Currency());
    // The in-kind screen only puts today's date back; the memo stays as typed.
    if (m_setup.kind == SettlementSetup::Kind::InKindExpenditure)
        entry.text = m_lastText;
    return entry;
}
