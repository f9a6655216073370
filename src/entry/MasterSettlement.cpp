#include "entry/MasterSettlement.h"

#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/TOptData.h"
#include "core/Tdm.h"
#include "entry/KindEntry.h"
#include "ledger/TransactionStore.h"
#include "periods/Periods.h"

#include <algorithm>

namespace {
// An empty date counts as before any master.
bool before(const QDate &entered, const QDate &masterDate)
{
    return !entered.isValid() || entered < masterDate;
}
} // namespace

MasterSettlement::MasterSettlement(Tdm &dm, SettlementSpec spec)
    : m_dm(dm), m_spec(std::move(spec)), m_list(dm, m_spec.list)
{
}

bool MasterSettlement::load()
{
    try {
        m_list.reload();
    } catch (const QelError &e) {
        m_dm.reportException(e.text());
        return false;
    }
    return true;
}

std::optional<Currency> MasterSettlement::amountForRow(int row) const
{
    if (!m_spec.amountFollowsRow || row < 0 || row >= m_list.rowCount())
        return std::nullopt;
    return m_list.rows().at(row).balance;
}

bool MasterSettlement::refuse(const QString &text, Field field)
{
    m_dm.prompts().message(Prompts::Kind::Information, text);
    m_focus = field;
    return false;
}

bool MasterSettlement::settle(int row, const Entry &entry)
{
    m_focus = Field::None;
    if (row < 0 || row >= m_list.rowCount())
        return false;
    // A copy: posting refreshes the views, and the list may be re-read under it.
    const MasterListModel::Row master = m_list.rows().at(row);
    try {
        return settleChecked(master, entry);
    } catch (const QelError &e) {
        m_dm.reportException(e.text());
        return false;
    }
}

bool MasterSettlement::settleChecked(const MasterListModel::Row &master, const Entry &entry)
{
    switch (m_spec.kind) {
    case SettlementSpec::Kind::PayBill:
    case SettlementSpec::Kind::PayDebt:
        if (before(entry.date, master.date))
            return refuse(m_spec.earlyDateMessage, Field::Date);
        if (master.balance < entry.amount)
            return refuse(QStringLiteral("Cannot pay more than outstanding balance."), Field::None);
        return payMaster(master, entry);
    case SettlementSpec::Kind::ReceiveCredit:
        if (before(entry.date, master.date))
            return refuse(m_spec.earlyDateMessage, Field::Date);
        // A credit of 0 writes nothing and goes on as a posted one.
        return addLinked(master, entry, false);
    case SettlementSpec::Kind::Loan:
        if (before(entry.date, master.date))
            return refuse(m_spec.earlyDateMessage, Field::Date);
        return addLinked(master, entry, true);
    case SettlementSpec::Kind::CommitteeLoanRepayment:
        if (!entry.date.isValid() || entry.date < m_dm.statuteChangeDate().date())
            return refuse(KindEntry::statuteViolationMessage(), Field::Date);
        if (!m_dm.periods().dateInCurrentPeriod(entry.date))
            return refuse(QStringLiteral("Date not in period"), Field::Date);
        if (before(entry.date, master.date))
            return refuse(m_spec.earlyDateMessage, Field::Date);
        if (master.balance < entry.amount)
            return refuse(QStringLiteral("Repayment cannot exceed balance"), Field::Amount);
        return addLinked(master, entry, true);
    }
    return false;
}

bool MasterSettlement::payMaster(const MasterListModel::Row &master, const Entry &entry)
{
    TransactionStore &store = m_dm.transactions();
    if (m_spec.kind == SettlementSpec::Kind::PayBill)
        store.payBillTransaction(master.transId, master.nameId, entry.text, master.memo, entry.amount, entry.date);
    else
        store.payDebtTransaction(master.transId, master.nameId, entry.text, master.memo, entry.amount, entry.date);
    if (m_dm.options().sounds())
        m_dm.prompts().beep();
    return true;
}

bool MasterSettlement::addLinked(const MasterListModel::Row &master, const Entry &entry, bool amountRequired)
{
    const TransactionStore::Outcome outcome =
        m_dm.transactions().addTransaction(master.nameId, m_spec.posted.source, m_spec.posted.destination, entry.date,
                                           entry.amount, master.transId, entry.text, QString());
    if (amountRequired && outcome == TransactionStore::Outcome::NothingToDo) {
        m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Amount must be entered"));
        m_focus = Field::Amount;
        return false;
    }
    return true;
}

MasterSettlement::NextOutcome MasterSettlement::next(int row, const Entry &entry, const ReloadScope &scope)
{
    m_lastDate = entry.date;
    const int selectedId = row >= 0 && row < m_list.rowCount() ? m_list.rows().at(row).transId : 0;
    if (!settle(row, entry))
        return NextOutcome::Refused;

    const auto reload = [this] { load(); };
    if (scope)
        scope(reload);
    else
        reload();

    if (isEmpty()) {
        m_selected = -1;
        m_dm.prompts().message(Prompts::Kind::Information, m_spec.emptiedMessage);
        return NextOutcome::Closing;
    }
    const int kept = m_list.rowOf(selectedId);
    m_selected = kept >= 0 ? kept : std::clamp(row, 0, m_list.rowCount() - 1);
    return NextOutcome::Continue;
}

MasterSettlement::Entry MasterSettlement::nextEntry() const
{
    Entry entry;
    entry.date = m_lastDate;
    entry.amount = amountForRow(m_selected).value_or(Currency());
    return entry;
}
