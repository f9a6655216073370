/*
 * Writes a requested number of sample ledger rows for the current filer inside the job's
 * transaction, dated on reporting-period days of the 2018 to 2024 cycles.
 * SampleTransactions::write builds a fresh Writer for each call. The Writer loads the days and
 * samples one sorted date per row. It then writes a previous surplus and prior-committee debts
 * when the filer has none, and loops: choose() picks a weighted action for the next date and
 * perform() writes it. Bills, debts, loans and unspent in-kind gifts wait in open lists until
 * follow-ups settle them. Contributions are netted per account, cycle and name, so refunds and
 * donor limits match what was written, and the final row count is checked against the table.
 */
#include "SampleTransactions.h"
#include "SampleDraws.h"
#include "SampleNames.h"
#include "SampleVocabulary.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/QelError.h"
#include "core/ShutdownSignals.h"
#include "core/TextUtils.h"
#include "ledger/Accounts.h"
#include "ledger/TransactionRecord.h"
#include "ledger/TransactionStore.h"
#include "program/Tdm.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace {

using namespace SampleVocabulary;

// What one step of the generator does. The first group are the multi-kind screen's new-mode kinds, the rest the
// special screens; the previous surplus is written once, first.
enum Action {
    // The trailing kind numbers are existing labels. masterOf() and perform() tell the groups
    // apart by behaviour, not by position in this enum.
    Individual,           // kind 0
    Small,                // kind 2
    Pac,                  // kind 3
    InKind,               // kind 5
    IndependentExpense,   // kind 7
    CampaignLoan,         // kind 8
    OtherLoan,            // kind 11
    Debt,                 // kind 14
    Rebate,               // kind 16
    Interest,             // kind 17
    OtherDisbursement,    // kind 18
    MakeLoan,             // kind 20
    Bill,                 // kind 21
    TransferFrom,         // kind 24
    TransferTo,           // kind 25
    OtherReceipt,         // kind 26
    CashExpense,          // kind 27
    CandidateCommittee,   // kind 28
    CandidateFamily,      // kind 30
    Party,                // kind 32
    Partnership,          // kind 34
    Corporation,          // kind 36
    Labor,                // kind 38
    BallotMeasure,        // kind 40
    Recall,               // kind 41
    ToCandidateCommittee, // kind 42
    ToPac,                // kind 44
    ToParty,              // kind 46
    SmallExpense,         // kind 48
    // PayBill through ExpendInKind are follow-ups that masterOf() maps to the action that opens
    // their master. The Refund entries after them are found through refundInfo().
    PayBill,
    VendorCredit,
    PayDebt,
    RepayCampaignLoan,
    CampaignLoanInterest,
    RepayOtherLoan,
    OtherLoanInterest,
    CommitteeLoanRepayment,
    ExpendInKind,
    RefundIndividual,
    RefundFamily,
    RefundPac,
    RefundCandidateCommittee,
    RefundParty,
    RefundPartnership,
    RefundCorporation,
    RefundLabor,
    RefundFromCandidateCommittee,
    RefundFromPac,
    RefundFromParty,
    // Not an action: write() fills m_unseen with 0 to ActionCount - 1, so this must stay last and
    // the values before it must stay contiguous.
    ActionCount
};

// Relative frequencies per 10,000 rows: most rows are individual contributions and cash expenses.
struct ActionWeight {
    Action action;
    // Relative only: choose() draws against the sum of weightOf() values, not against a fixed
    // 10,000.
    int weight;
};

// The listed weights sum to 9132, or 9102 once weightOf() drops Debt. For example, Individual's
// 3900 gets about 43% of draws, before choose() swaps an infeasible pick for Individual or
// CashExpense.
const ActionWeight Weights[] = {
    {Individual, 3900},
    {CashExpense, 1650},
    {Small, 300},
    {SmallExpense, 200},
    {Pac, 330},
    {CandidateFamily, 110},
    {CandidateCommittee, 90},
    {Party, 90},
    {Partnership, 70},
    {Corporation, 110},
    {Labor, 70},
    {InKind, 150},
    {ExpendInKind, 30},
    {IndependentExpense, 50},
    {BallotMeasure, 30},
    {Recall, 20},
    {CampaignLoan, 35},
    {RepayCampaignLoan, 60},
    {CampaignLoanInterest, 30},
    {OtherLoan, 20},
    {RepayOtherLoan, 30},
    {OtherLoanInterest, 15},
    {MakeLoan, 20},
    {CommitteeLoanRepayment, 30},
    {Debt, 30}, // only in the first months, see weightOf()
    {PayDebt, 15},
    {Rebate, 50},
    {Interest, 120},
    {OtherDisbursement, 60},
    {Bill, 520},
    {PayBill, 470},
    {VendorCredit, 50},
    {TransferFrom, 30},
    {TransferTo, 30},
    {OtherReceipt, 50},
    {ToCandidateCommittee, 70},
    {ToPac, 40},
    {ToParty, 40},
    {RefundIndividual, 60},
    {RefundFamily, 5},
    {RefundPac, 10},
    {RefundCandidateCommittee, 5},
    {RefundParty, 5},
    {RefundPartnership, 5},
    {RefundCorporation, 8},
    {RefundLabor, 5},
    {RefundFromCandidateCommittee, 6},
    {RefundFromPac, 4},
    {RefundFromParty, 4},
};

// The contribution account of a refund, whether the committee received (true) or made the contribution, and the
// action that makes the contributions.
struct RefundInfo {
    Action refund;
    int account;
    // Decides the posting direction in writeRefund(): an incoming refund moves money from Cash
    // back to the contribution account, an outgoing one from the account into Cash.
    bool incoming;
    // feasible() and writeRefund() look up net amounts under this account, not under this action.
    // The action is only what masterOf() reports, so choose() can open contributions when a refund
    // has nothing to return.
    Action contribution;
    const char *memo;
};

// Every refund action must have exactly one entry here. refundInfo() returns the first match, and
// perform() relies on it to route refunds.
const RefundInfo Refunds[] = {
    {RefundIndividual, Account::IndividualContributions, true, Individual, "EXCESS CONTRIBUTION REFUND"},
    {RefundFamily, Account::CandidateFamilyContributions, true, CandidateFamily, "RETURN OF FAMILY CONTRIBUTION"},
    {RefundPac, Account::PACContributions, true, Pac, "CONTRIBUTION RETURNED"},
    {RefundCandidateCommittee, Account::CandidateCommitteeContributions, true, CandidateCommittee,
     "CONTRIBUTION RETURNED"},
    {RefundParty, Account::PartyContributions, true, Party, "CONTRIBUTION RETURNED"},
    {RefundPartnership, Account::PartnershipContributions, true, Partnership, "CONTRIBUTION RETURNED"},
    {RefundCorporation, Account::CorporationLLCContributions, true, Corporation, "RETURNED - NOT PERMITTED"},
    {RefundLabor, Account::LaborOrganizationContributions, true, Labor, "CONTRIBUTION RETURNED"},
    {RefundFromCandidateCommittee, Account::ContributionsToCandidateCommittees, false, ToCandidateCommittee,
     "REFUND OF CONTRIBUTION - RACE ENDED"},
    {RefundFromPac, Account::ContributionsToPACs, false, ToPac, "REFUND OF CONTRIBUTION"},
    {RefundFromParty, Account::ContributionsToParties, false, ToParty, "REFUND OF CONTRIBUTION"},
};

// Linear search. The null result for every non-refund action is how feasible(), masterOf() and
// perform() recognise that an action is not a refund.
const RefundInfo *refundInfo(Action action)
{
    for (const RefundInfo &info : Refunds)
        if (info.refund == action)
            return &info;
    return nullptr;
}

// The action whose rows a follow-up settles; the action itself for the rest.
Action masterOf(Action action)
{
    // Follow-ups share a master: a bill payment and a vendor credit both need an open bill, and a
    // loan's repayment and its interest both need an open loan.
    switch (action) {
    case PayBill:
    case VendorCredit:
        return Bill;
    case PayDebt:
        return Debt;
    case RepayCampaignLoan:
    case CampaignLoanInterest:
        return CampaignLoan;
    case RepayOtherLoan:
    case OtherLoanInterest:
        return OtherLoan;
    case CommitteeLoanRepayment:
        return MakeLoan;
    case ExpendInKind:
        return InKind;
    default:
        // Refunds report the contribution action that creates the netted amounts they return.
        if (const RefundInfo *info = refundInfo(action))
            return info->contribution;
        return action;
    }
}

// A master row that later rows settle, with what it still owes.
struct OpenMaster {
    int transId = 0;
    int nameId = 0;
    QDate date;
    // The master row's original amount, never changed after it is pushed onto a list.
    Currency amount;
    // Grows with each settle() call. Interest rows add to `interest` instead, so they raise the
    // balance rather than settle it.
    Currency settled;  // payments and credits, or repayments
    Currency interest; // accrued on loans
    QString memo;

    // Loans: a $1,000.00 loan with $12.00 accrued and $400.00 repaid has $612.00 left. settle()
    // removes the entry once this reaches zero or less.
    Currency balance() const { return amount + interest - settled; }
};

struct Day {
    QDate date;
    // The CYCLE of the PERIODS row that loadDays() assigned to the date; it keys contribution and
    // limit totals.
    int cycle = 0;
};

// Holds all state for one write() call: the open master lists, contribution nets, limit totals and
// counters start empty for each Writer. SampleTransactions therefore never reuses one.
class Writer : private SampleDraws {
public:
    Writer(Tdm &dm, ClientTransaction &transaction, SampleNames &names, QRandomGenerator &rng, Currency donorLimit)
        : SampleDraws(rng), m_dm(dm), m_transaction(transaction), m_names(names), m_donorLimit(donorLimit)
    {
    }

    // Writes exactly `transactions` rows or throws; the rows are counted both by m_written and by
    // the table.
    void write(int transactions);

private:
    // The number a count query of the job's transaction gives.
    int count(const QString &sql);

    std::vector<Day> loadDays() const;
    std::vector<Day> sampleDays(const std::vector<Day> &days, int count);
    int weightOf(const ActionWeight &weight, const QDate &date) const;
    bool feasible(Action action, int cycle);
    int cost(Action action, int cycle);
    Action choose(const Day &day, int remaining);
    int perform(Action action, const Day &day, int remaining);
    void markSeen(Action action) { m_unseen.erase(action); }

    int nameOf(int type) { return m_names.nameOf(type); }
    int nameOfTypes(std::initializer_list<int> types) { return m_names.nameOfTypes(types); }
    int donor(int type, int cycle, Currency amount, bool limited);
    const SampleNames::Entry &entry(int nameId) const { return m_names.entry(nameId); }
    const VendorInfo &vendorOf(int nameId) const { return m_names.vendorOf(nameId); }
    int mediaVendor() { return m_names.mediaVendor(); }

    QString contributorCheck() { return chance(0.6) ? QString::number(between(101, 9999)) : QString(); }
    QString committeeCheck();
    void addContributionDetails(TransactionRecord &record, const QDate &date);

    int post(int source, int destination, TransactionRecord record);
    int add(int nameId, int source, int destination, const QDate &date, Currency amount, int master,
            const QString &memo, const QString &refNo = QString());
    void noteContribution(int account, int cycle, int nameId, Currency amount);
    OpenMaster *openMaster(std::vector<OpenMaster> &list, Currency minimumBalance = Currency::fromCents(1));
    void settle(std::vector<OpenMaster> &list, OpenMaster *master, Currency amount);
    Currency partOf(Currency balance, qint64 roundingCents);

    int writeContribution(Action action, const Day &day);
    int writeExpense(Action action, const Day &day);
    int writeFollowUp(Action action, const Day &day);
    int writeRefund(const RefundInfo &info, const Day &day);
    int writeInKind(const Day &day, bool immediately);

    Tdm &m_dm;
    ClientTransaction &m_transaction;
    SampleNames &m_names;
    Currency m_donorLimit;

    // Action values with no row yet; markSeen() erases them. choose() uses the set to bring every
    // kind in before the rows run out.
    std::set<int> m_unseen;
    // Open masters in the order they were written, so earlier entries are older. openMaster()
    // prefers the front, and settle() erases entries without reordering the rest.
    std::vector<OpenMaster> m_bills, m_debts, m_campaignLoans, m_otherLoans, m_committeeLoans, m_inKinds;
    // Net of contributions minus refunds, keyed so that one account and cycle form a contiguous
    // range of the map, which feasible() and writeRefund() scan.
    std::map<std::tuple<int, int, int>, Currency> m_contributed; // (account, cycle, name) -> net
    // Only individual, PAC and in-kind contributions count here. donor() compares these totals
    // with m_donorLimit.
    std::map<std::pair<int, int>, Currency> m_limitTotals;       // (cycle, name) -> counted toward the limit
    // Set by write() to 180 days after the first book day; after it weightOf() gives Debt no
    // weight.
    QDate m_debtWindowEnd;
    // The next committee check number, shared by every action that draws a numbered check.
    int m_checkNumber = 1001;
    int m_receiptNumber = 1;
    // Incremented by every posted row, including bill and debt payments; write() requires it to
    // equal the requested count.
    int m_written = 0;
    // Fundraising events as (date, code) pairs in insertion order; addContributionDetails() tags
    // the first eligible one.
    std::vector<std::pair<QDate, QString>> m_events;
};

// Reads the first column of the first row; a query returning no row counts as 0.
int Writer::count(const QString &sql)
{
    ClientStatement query(m_transaction, sql);
    query.execute();
    return query.next() ? query.toInt(0) : 0;
}

// The result is sorted by date and holds each date once, because it is built from a std::map. Days
// before `first` are dropped, and each day keeps the cycle of the first period row that covered
// it.
std::vector<Day> Writer::loadDays() const
{
    // Among overlapping periods a day belongs to the one that began first, as the period of a date is found.
    std::map<QDate, int> cycles;
    ClientStatement query(m_transaction, QStringLiteral("SELECT CYCLE, BEGINDATE, ENDDATE FROM PERIODS\n"
                                                        "WHERE CYCLE BETWEEN 2018 AND 2024\n"
                                                        "ORDER BY BEGINDATE, CYCLE, PERIODID"));
    query.execute();
    // The statute change date when the data module has a valid one, else a fixed start date.
    const QDate first =
        m_dm.statuteChangeDate().date().isValid() ? m_dm.statuteChangeDate().date() : QDate(2016, 11, 9);
    while (query.next()) {
        const int cycle = query.toInt(0);
        const QDate begin = query.toDate(1);
        const QDate end = query.toDate(2);
        // Walks every day from the later of the period's start and `first` through its end
        // inclusive. emplace() leaves a day already claimed by an earlier-beginning period
        // unchanged.
        for (QDate d = std::max(begin, first); d.isValid() && d <= end; d = d.addDays(1))
            cycles.emplace(d, cycle);
    }
    std::vector<Day> days;
    for (const auto &[date, cycle] : cycles)
        days.push_back({date, cycle});
    return days;
}

// Weighted sampling with replacement, so a day can get several rows or none. For weights 1, 1, 3
// the cumulative totals are 1, 2, 5; a draw of 2.4 lands on the third day through upper_bound.
std::vector<Day> Writer::sampleDays(const std::vector<Day> &days, int count)
{
    // Activity rises in the months before each general election.
    std::vector<double> cumulative;
    double total = 0;
    for (const Day &day : days) {
        // August to October of even years weigh three times as much as other days.
        const bool season = day.date.year() % 2 == 0 && day.date.month() >= 8 && day.date.month() <= 10;
        total += season ? 3.0 : 1.0;
        cumulative.push_back(total);
    }
    std::vector<Day> chosen;
    chosen.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const double at = m_rng.generateDouble() * total;
        const auto it = std::upper_bound(cumulative.begin(), cumulative.end(), at);
        // The min() guard covers a draw equal to the total, where upper_bound would return end().
        chosen.push_back(days.at(std::min<size_t>(size_t(it - cumulative.begin()), days.size() - 1)));
    }
    // Sorting puts the rows in date order, so a settling row drawn later never comes before its
    // master.
    std::sort(chosen.begin(), chosen.end(), [](const Day &a, const Day &b) { return a.date < b.date; });
    return chosen;
}

// Debt's weight is zero after the debt window; every other action keeps its fixed weight.
int Writer::weightOf(const ActionWeight &weight, const QDate &date) const
{
    // Debts of a previous committee are taken over when the campaign starts.
    if (weight.action == Debt && date > m_debtWindowEnd)
        return 0;
    return weight.weight;
}

// Returns a pointer into `list`. It stays valid only until that list changes, and settle() may
// erase the entry it points to.
OpenMaster *Writer::openMaster(std::vector<OpenMaster> &list, Currency minimumBalance)
{
    if (list.empty())
        return nullptr;
    // Mostly the oldest open items are settled first.
    const int count = int(list.size());
    // With 60% probability the draw is among the first three (the oldest) entries, otherwise among
    // all of them.
    const int index = chance(0.6) ? m_rng.bounded(std::min(count, 3)) : m_rng.bounded(count);
    if (list[size_t(index)].balance() >= minimumBalance)
        return &list[size_t(index)];
    // If the drawn entry is too small, the oldest entry that qualifies is used instead. With none,
    // the result is null.
    for (OpenMaster &m : list)
        if (m.balance() >= minimumBalance)
            return &m;
    return nullptr;
}

// Whether performing the action now writes its own row rather than a fallback. The minimum
// balances match what the follow-up writers need.
bool Writer::feasible(Action action, int cycle)
{
    auto anyBalance = [](const std::vector<OpenMaster> &list, Currency minimum) {
        return std::any_of(list.begin(), list.end(), [&](const OpenMaster &m) { return m.balance() >= minimum; });
    };
    switch (action) {
    case PayBill:
        return anyBalance(m_bills, Currency::fromCents(1));
    case VendorCredit:
        // A vendor credit needs a balance of at least 200 cents, so its clamp of 100 cents to
        // balance minus 1 has a valid range.
        return anyBalance(m_bills, Currency::fromCents(200));
    case PayDebt:
        return anyBalance(m_debts, Currency::fromCents(1));
    case RepayCampaignLoan:
    case CampaignLoanInterest:
        // Lender loans need at least $1.00 left, the same minimum that writeFollowUp() asks of
        // openMaster().
        return anyBalance(m_campaignLoans, Currency::fromCents(100));
    case RepayOtherLoan:
    case OtherLoanInterest:
        return anyBalance(m_otherLoans, Currency::fromCents(100));
    case CommitteeLoanRepayment:
        return anyBalance(m_committeeLoans, Currency::fromCents(1));
    case ExpendInKind:
        return !m_inKinds.empty();
    default:
        break;
    }
    if (const RefundInfo *info = refundInfo(action)) {
        // Tuples compare element by element, so INT_MIN as the name finds the first key of this
        // account and cycle. The loop stops where either of them changes.
        const auto from = m_contributed.lower_bound({info->account, cycle, INT_MIN});
        for (auto it = from;
             it != m_contributed.end() && std::get<0>(it->first) == info->account && std::get<1>(it->first) == cycle;
             ++it)
            if (it->second >= Currency::fromCents(100))
                return true;
        return false;
    }
    // Contributions, expenses and masters can always be written.
    return true;
}

// The rows needed to bring in an unseen action: 1 if it can be written now, else 2 (master, then
// follow-up). It stays 1 when the master is itself unseen and so counted separately.
int Writer::cost(Action action, int cycle)
{
    if (feasible(action, cycle))
        return 1;
    // A follow-up without an open master needs its master first, unless that is still to come anyway.
    return m_unseen.count(masterOf(action)) ? 1 : 2;
}

// `remaining` is the number of rows still to write, counting this one.
Action Writer::choose(const Day &day, int remaining)
{
    if (!m_unseen.empty()) {
        int required = 0;
        for (int a : m_unseen)
            required += cost(Action(a), day.cycle);
        // Every kind appears at least once: kinds still missing come in now and then, spread over the rows
        // left, and all of them when the rows left are just enough.
        if (remaining <= required || m_rng.generateDouble() * remaining < 3.0 * required) {
            std::vector<Action> ready;
            for (int a : m_unseen)
                if (feasible(Action(a), day.cycle))
                    ready.push_back(Action(a));
            if (!ready.empty())
                return ready[size_t(m_rng.bounded(int(ready.size())))];
            // No unseen kind can be written yet, so the master of the lowest unseen action is
            // written to open something it can settle later.
            return masterOf(Action(*m_unseen.begin()));
        }
    }
    int total = 0;
    for (const ActionWeight &w : Weights)
        total += weightOf(w, day.date);
    // A standard weighted draw: walk the table subtracting weights until the draw falls inside
    // one. For example, a draw of 4000 skips Individual's 3900 and lands on CashExpense.
    int at = m_rng.bounded(total);
    Action action = Individual;
    for (const ActionWeight &w : Weights) {
        const int weight = weightOf(w, day.date);
        if (at < weight) {
            action = w.action;
            break;
        }
        at -= weight;
    }
    if (!feasible(action, day.cycle))
        action = chance(0.6) ? Individual : CashExpense;
    return action;
}

// Returns 0 when twelve draws all fail the limit, and callers must handle that. Throws when the
// committee has no names of the type at all.
int Writer::donor(int type, int cycle, Currency amount, bool limited)
{
    const std::vector<int> &ids = m_names.ofType(size_t(type));
    if (ids.empty())
        throw QelError(QStringLiteral("The committee has no name of type %1.").arg(type));
    for (int attempt = 0; attempt < 12; ++attempt) {
        // Early names give more often: a campaign has its regular donors.
        const double u = m_rng.generateDouble();
        // Squaring the uniform draw favours the front of the list. With 100 ids, u = 0.5 picks
        // index 25, and half of all draws land in the first quarter.
        const int id = ids[std::min(ids.size() - 1, size_t(u * u * double(ids.size())))];
        // Type 2 names whose user4 is "SPAC" never receive limited contribution draws; they are
        // reached through superPacs() instead.
        if (type == 2 && entry(id).user4 == QLatin1String("SPAC"))
            continue;
        // A zero limit disables the check, and so does an unlimited action.
        if (!limited || m_donorLimit.isZero())
            return id;
        const auto it = m_limitTotals.find({cycle, id});
        const Currency given = it == m_limitTotals.end() ? Currency() : it->second;
        if (given + amount <= m_donorLimit)
            return id;
    }
    return 0;
}

// Of the 20 outcomes, 13 give the next check number (65%), 4 give "DEBIT" (20%) and 3 give no
// reference (15%).
QString Writer::committeeCheck()
{
    const int kind = m_rng.bounded(20);
    if (kind < 13)
        return QString::number(m_checkNumber++);
    return kind < 17 ? QStringLiteral("DEBIT") : QString();
}

void Writer::addContributionDetails(TransactionRecord &record, const QDate &date)
{
    if (chance(0.3))
        record.receiptNo = QStringLiteral("R%1").arg(m_receiptNumber++, 6, 10, QLatin1Char('0'));
    if (chance(0.5))
        record.depositBatch = QStringLiteral("D%1").arg(date.toString(QStringLiteral("yyyyMMdd")));
    // An event applies to contributions dated on its day or up to 21 days before. Each eligible
    // event gets a 35% chance, in list order, and the first hit is used.
    for (const auto &[eventDate, code] : m_events) {
        if (date <= eventDate && date.daysTo(eventDate) <= 21 && chance(0.35)) {
            record.eventCode = code;
            record.eventDate = eventDate;
            break;
        }
    }
}

// Posts through the same path as a new row entered on screen, with the state set to inserting and
// marked modified. Any refusal aborts the whole run.
int Writer::post(int source, int destination, TransactionRecord record)
{
    TransactionRow row;
    row.record = std::move(record);
    row.state = TransactionRow::State::Inserting;
    row.modified = true;
    // Lets a shutdown request interrupt a long run between rows.
    ShutdownSignals::checkpoint();
    int id = 0;
    if (!m_dm.transactions().postNewTransaction(row, source, destination, &id))
        throw QelError(
            QStringLiteral("A sample transaction %1 to %2 could not be posted.").arg(source).arg(destination));
    ++m_written;
    return id;
}

// Writes a row linked to `master`; callers pass 0 when there is no master. Any result other than
// Done aborts the run.
int Writer::add(int nameId, int source, int destination, const QDate &date, Currency amount, int master,
                const QString &memo, const QString &refNo)
{
    ShutdownSignals::checkpoint();
    int id = 0;
    if (m_dm.transactions().addTransaction(nameId, source, destination, date, amount, master, memo, refNo, &id) !=
        TransactionStore::Outcome::Done)
        throw QelError(QStringLiteral("A sample transaction %1 to %2 wrote nothing.").arg(source).arg(destination));
    ++m_written;
    return id;
}

// Records a contribution in both directions: outgoing contributions are netted too, so the refunds
// that come back from candidates, PACs and parties have amounts to draw on.
void Writer::noteContribution(int account, int cycle, int nameId, Currency amount)
{
    m_contributed[{account, cycle, nameId}] += amount;
    if (account == Account::IndividualContributions || account == Account::PACContributions ||
        account == Account::InKindContributions)
        m_limitTotals[{cycle, nameId}] += amount;
}

// `master` must point into `list`. After an erase the pointer and any other pointer into the list
// are invalid, so callers do not touch `master` afterwards.
void Writer::settle(std::vector<OpenMaster> &list, OpenMaster *master, Currency amount)
{
    master->settled += amount;
    if (master->balance().isZero() || master->balance().isNegative())
        list.erase(list.begin() + (master - list.data()));
}

// `roundingCents` sets the rounding step: 100 for whole dollars, 1 for exact cents.
Currency Writer::partOf(Currency balance, qint64 roundingCents)
{
    // A part of the balance, rounded down, never the whole and never nothing.
    const qint64 cents = balance.units() / Currency::UnitsPerCent;
    // For example, a balance of $1,234.56 is 123456 cents; a draw of 40% gives 49382 cents, and
    // rounding to 100 makes it 49300, that is $493.00.
    qint64 part = cents * between(20, 75) / 100;
    part -= part % roundingCents;
    // When rounding leaves nothing or the whole balance, half is used instead. For example, $1.50
    // at 40% is 60 cents, which rounds down to 0, so 75 cents is returned.
    if (part <= 0 || part >= cents)
        part = std::max<qint64>(1, cents / 2);
    return Currency::fromCents(part);
}

int Writer::writeContribution(Action action, const Day &day)
{
    struct Source {
        int account;
        int type;
        // Dollar bounds passed to logAmount(); individual contributions draw from Amounts instead.
        double low;
        double high;
    };
    Source source{};
    switch (action) {
    case Individual:
        source = {Account::IndividualContributions, 1, 0, 0};
        break;
    case Pac:
        source = {Account::PACContributions, 2, 250, 4000};
        break;
    case CandidateCommittee:
        source = {Account::CandidateCommitteeContributions, 7, 100, 2500};
        break;
    case CandidateFamily:
        source = {Account::CandidateFamilyContributions, 5, 100, 10000};
        break;
    case Party:
        source = {Account::PartyContributions, 8, 250, 5000};
        break;
    case Partnership:
        source = {Account::PartnershipContributions, 9, 250, 4000};
        break;
    case Corporation:
        source = {Account::CorporationLLCContributions, 10, 250, 5000};
        break;
    case Labor:
        source = {Account::LaborOrganizationContributions, 11, 250, 5000};
        break;
    default:
        // A non-contribution action returns 0, so perform() falls through to writeExpense().
        return 0;
    }
    Currency amount;
    if (action == Individual) {
        // Repeated values make common gift sizes likelier: $25 and $50 appear three times each,
        // $100 twice.
        static const int Amounts[] = {5,   10,  20,  25,  25,  35,  50,  50,   50,   75,   100,  100,  100, 150,
                                      200, 250, 250, 300, 500, 500, 750, 1000, 1000, 1500, 2000, 2500, 25,  50};
        amount = dollars(pick(Amounts));
    } else {
        amount = logAmount(source.low, source.high, true);
        // Amounts of $100 or more are rounded down to a multiple of $50, for example $1,234.56
        // becomes $1,200. Smaller amounts keep their cents.
        if (amount.units() >= 100 * Currency::UnitsPerDollar)
            amount = dollars((amount.units() / Currency::UnitsPerDollar) / 50 * 50);
    }
    const bool limited = action == Individual || action == Pac;
    int nameId = 0;
    // Family contributions skip the limit search and take any type 5 name when one exists.
    // Otherwise donor() searches type 5 with no limit, and it throws if none exists.
    if (action == CandidateFamily && !m_names.ofType(5).empty())
        nameId = nameOf(5);
    else
        nameId = donor(source.type, day.cycle, amount, limited);
    // The Small row is marked seen, not this action, which stays unseen for choose() to retry.
    if (nameId == 0) {
        // Everyone asked has given the most a cycle allows: the money comes in as small contributions.
        return writeExpense(Small, day);
    }
    TransactionRecord r;
    r.transDate = day.date;
    r.nameId = nameId;
    r.amount = amount;
    r.refNo = contributorCheck();
    // Corporate contributions get no receipt, deposit batch or event tag.
    if (action != Corporation)
        addContributionDetails(r, day.date);
    if (chance(0.15))
        r.transMemo = pickText(ContributionMemos, std::size(ContributionMemos));
    post(source.account, Account::Cash, r);
    // Noted after posting, so a refused post leaves the totals untouched.
    noteContribution(source.account, day.cycle, nameId, amount);
    markSeen(action);
    return 1;
}

// Writes one in-kind contribution. When `immediately` is set it also writes its matching
// expenditure and returns 2; perform() only allows that when at least two rows are left.
int Writer::writeInKind(const Day &day, bool immediately)
{
    // Type 1 fills 6 of the 11 slots, so about 55% of gifts come from it. Only those gifts are
    // checked against the donor limit.
    static const int Types[] = {1, 1, 1, 1, 1, 1, 10, 10, 9, 6, 11};
    const int type = pick(Types);
    const Currency amount = logAmount(25, 1500, chance(0.5));
    int nameId = donor(type, day.cycle, amount, type == 1);
    if (nameId == 0)
        nameId = nameOf(10);
    TransactionRecord r;
    r.transDate = day.date;
    r.nameId = nameId;
    r.amount = amount;
    r.transMemo = pickText(InKindMemos, std::size(InKindMemos));
    const int id = post(Account::InKindContributions, Account::Cash, r);
    noteContribution(Account::InKindContributions, day.cycle, nameId, amount);
    markSeen(InKind);
    if (immediately) {
        // The expenditure spends the whole gift on the same day and links to it through `id`.
        add(nameId, Account::Cash, Account::InKindExpenditures, day.date, amount, id, r.transMemo);
        markSeen(ExpendInKind);
        return 2;
    }
    // Unspent gifts wait here for ExpendInKind, which spends them whole.
    m_inKinds.push_back({id, nameId, day.date, amount, Currency(), Currency(), r.transMemo});
    return 1;
}

// Writes one row for a master or standalone action and returns 1. Other actions, follow-ups and
// refunds included, return 0 so that perform() can fall back.
int Writer::writeExpense(Action action, const Day &day)
{
    TransactionRecord r;
    r.transDate = day.date;
    switch (action) {
    case CashExpense: {
        r.nameId = nameOf(4);
        const VendorInfo &v = vendorOf(r.nameId);
        // Cash expenses stay within the vendor's range but never exceed $3,000.
        r.amount = logAmount(v.low, std::min(v.high, 3000), false);
        r.transMemo = pickMemo(v.memos);
        r.refNo = committeeCheck();
        post(Account::Cash, Account::OperatingExpenses, r);
        break;
    }
    case Bill: {
        r.nameId = nameOf(4);
        const VendorInfo &v = vendorOf(r.nameId);
        // Bills have floors of $200 and $400, so most leave enough for a partial payment or a
        // vendor credit.
        r.amount = logAmount(std::max(v.low, 200), std::max(v.high, 400), false);
        r.transMemo = pickMemo(v.memos);
        const int id = post(Account::UnpaidBills, Account::OperatingExpenses, r);
        m_bills.push_back({id, r.nameId, day.date, r.amount, Currency(), Currency(), r.transMemo});
        break;
    }
    case Debt: {
        r.nameId = nameOf(4);
        const VendorInfo &v = vendorOf(r.nameId);
        r.amount = logAmount(std::max(v.low, 150), std::max(v.high, 600), false);
        // Memos are cut to 70 characters here and for independent expenditures.
        r.transMemo = (QStringLiteral("PRIOR COMMITTEE - ") + pickMemo(v.memos)).left(70);
        const int id = post(Account::TransferredDebts, Account::DebtCounterAccount, r);
        m_debts.push_back({id, r.nameId, day.date, r.amount, Currency(), Currency(), r.transMemo});
        break;
    }
    case Small:
        r.amount = logAmount(40, 1800, false);
        r.transMemo = pickText(SmallContributionMemos, std::size(SmallContributionMemos));
        post(Account::SmallContributions, Account::Cash, r);
        break;
    case SmallExpense:
        r.amount = logAmount(15, 240, false);
        r.transMemo = pickText(SmallExpenseMemos, std::size(SmallExpenseMemos));
        r.refNo = chance(0.3) ? QString::number(m_checkNumber++) : QString();
        post(Account::Cash, Account::SmallExpenditures, r);
        break;
    case IndependentExpense:
    case Recall: {
        r.nameId = mediaVendor();
        const VendorInfo &v = vendorOf(r.nameId);
        r.amount = logAmount(std::max(v.low, 250), std::max(v.high, 1000), false);
        // The supported or opposed candidate comes from type 7 names; "B" and "O" pick the support
        // or oppose wording in the memo.
        r.candidateId = nameOf(7);
        r.benefit = chance(0.6) ? QStringLiteral("B") : QStringLiteral("O");
        // The vendor's own media type when the catalogue gives one, else a random one.
        r.mediaType = v.mediaType ? QLatin1String(v.mediaType) : QLatin1String(pick(MediaTypes));
        r.startDate = day.date;
        r.endDate = day.date.addDays(between(7, 45));
        r.transMemo =
            (r.mediaType +
             (r.benefit == QLatin1String("B") ? QStringLiteral(" - SUPPORT ") : QStringLiteral(" - OPPOSE ")) +
             entry(*r.candidateId).name)
                .left(70);
        post(Account::Cash, action == Recall ? Account::RecallElectionExpenditures : Account::IndependentExpenditures,
             r);
        break;
    }
    case BallotMeasure: {
        r.nameId = mediaVendor();
        const VendorInfo &v = vendorOf(r.nameId);
        r.amount = logAmount(std::max(v.low, 250), std::max(v.high, 1000), false);
        r.benefit = chance(0.5) ? QStringLiteral("B") : QStringLiteral("O");
        r.entityId = QStringLiteral("PROP %1").arg(between(100, 499));
        r.mediaType = v.mediaType ? QLatin1String(v.mediaType) : QLatin1String(pick(MediaTypes));
        r.startDate = day.date;
        r.endDate = day.date.addDays(between(7, 45));
        r.transMemo =
            QStringLiteral("%1 - %2 %3")
                .arg(r.mediaType, r.benefit == QLatin1String("B") ? QStringLiteral("YES ON") : QStringLiteral("NO ON"),
                     r.entityId);
        post(Account::Cash, Account::BallotMeasureExpenditures, r);
        break;
    }
    case Rebate: {
        r.nameId = nameOf(4);
        r.amount = logAmount(10, 600, false);
        r.transMemo = pickText(RebateMemos, std::size(RebateMemos));
        post(Account::ExpenseOffsets, Account::Cash, r);
        break;
    }
    case Interest: {
        r.nameId = 0;
        // The bank name matching the committee's bank is preferred, and the last match wins. One
        // time in ten, or when nothing matches, any type 3 name is used.
        for (int id : m_names.ofType(3))
            if (entry(id).name == m_names.bankName())
                r.nameId = id;
        if (r.nameId == 0 || chance(0.1))
            r.nameId = nameOf(3);
        r.amount = logAmount(0.05, 30, false);
        r.transMemo = chance(0.8) ? QStringLiteral("INTEREST EARNED") : QStringLiteral("DIVIDEND");
        post(Account::DividendsInterest, Account::Cash, r);
        break;
    }
    case OtherDisbursement:
        r.nameId = nameOfTypes({6, 10, 4, 1});
        r.amount = logAmount(25, 1000, true);
        r.transMemo = pickText(OtherDisbursementMemos, std::size(OtherDisbursementMemos));
        r.refNo = committeeCheck();
        post(Account::Cash, Account::OtherDisbursements, r);
        break;
    case OtherReceipt:
        r.nameId = nameOfTypes({4, 6, 1, 10});
        r.amount = logAmount(10, 1500, false);
        r.transMemo = pickText(OtherReceiptMemos, std::size(OtherReceiptMemos));
        post(Account::OtherReceipts, Account::Cash, r);
        break;
    case CampaignLoan:
    case OtherLoan: {
        const bool campaign = action == CampaignLoan;
        // Campaign loans come 70% of the time from the first type 5 name; other loans come from
        // types 3 or 6.
        r.nameId =
            campaign && chance(0.7) && !m_names.ofType(5).empty() ? m_names.ofType(5).front() : nameOfTypes({3, 6});
        // Between $500 and $15,000 in steps of $100.
        r.amount = dollars(qint64(between(5, 150)) * 100);
        r.transMemo = campaign ? QStringLiteral("LOAN FOR CAMPAIGN EXPENSES") : QStringLiteral("LINE OF CREDIT DRAW");
        const int id = post(campaign ? Account::CampaignLoans : Account::NonCampaignLoans, Account::Cash, r);
        (campaign ? m_campaignLoans : m_otherLoans)
            .push_back({id, r.nameId, day.date, r.amount, Currency(), Currency(), r.transMemo});
        break;
    }
    case MakeLoan: {
        r.nameId = nameOfTypes({7, 6});
        // Loans made by the committee run from $500 to $5,000 in steps of $100.
        r.amount = dollars(qint64(between(5, 50)) * 100);
        r.transMemo = QStringLiteral("SHORT-TERM LOAN");
        r.refNo = committeeCheck();
        const int id = post(Account::Cash, Account::LoansMade, r);
        m_committeeLoans.push_back({id, r.nameId, day.date, r.amount, Currency(), Currency(), r.transMemo});
        break;
    }
    case TransferFrom:
        r.nameId = nameOfTypes({7, 7, 8, 2});
        r.amount = logAmount(200, 20000, true);
        r.transMemo = QStringLiteral("TRANSFER OF FUNDS");
        post(Account::TransfersFromCommittees, Account::Cash, r);
        break;
    case TransferTo:
        r.nameId = nameOfTypes({7, 8, 8, 2});
        r.amount = logAmount(100, 5000, true);
        r.transMemo = QStringLiteral("TRANSFER OF SURPLUS FUNDS");
        post(Account::Cash, Account::TransfersToCommittees, r);
        break;
    case ToCandidateCommittee:
    case ToPac:
    case ToParty: {
        const int account = action == ToCandidateCommittee ? Account::ContributionsToCandidateCommittees
                            : action == ToPac              ? Account::ContributionsToPACs
                                                           : Account::ContributionsToParties;
        if (action == ToCandidateCommittee)
            r.nameId = nameOf(7);
        else if (action == ToParty)
            r.nameId = nameOf(8);
        else
            r.nameId = !m_names.superPacs().empty() && chance(0.3)
                           ? m_names.superPacs()[size_t(m_rng.bounded(int(m_names.superPacs().size())))]
                           : nameOf(2);
        r.amount = logAmount(100, 2500, true);
        // Rounded down to a multiple of $50, with at least $50: for example $1,234.56 becomes
        // $1,200, and $37.10 becomes $50.
        r.amount = dollars(std::max<qint64>(50, r.amount.units() / Currency::UnitsPerDollar / 50 * 50));
        r.refNo = committeeCheck();
        post(Account::Cash, account, r);
        // Noted so that the matching Refund-from action has a net amount to return.
        noteContribution(account, day.cycle, r.nameId, r.amount);
        break;
    }
    default:
        // Follow-ups and refunds return 0 without marking anything seen.
        return 0;
    }
    markSeen(action);
    return 1;
}

// Returns money from one name's net contributions in this account and cycle. Returns 0 when no
// name has at least $1.00 left, and perform() then falls back.
int Writer::writeRefund(const RefundInfo &info, const Day &day)
{
    std::vector<std::pair<int, Currency>> candidates;
    const auto from = m_contributed.lower_bound({info.account, day.cycle, INT_MIN});
    for (auto it = from;
         it != m_contributed.end() && std::get<0>(it->first) == info.account && std::get<1>(it->first) == day.cycle;
         ++it)
        if (it->second >= Currency::fromCents(100))
            candidates.push_back({std::get<2>(it->first), it->second});
    if (candidates.empty())
        return 0;
    const auto &[nameId, net] = candidates[size_t(m_rng.bounded(int(candidates.size())))];
    Currency amount = net;
    // The whole net amount is returned unless it exceeds $500 or a 30% draw hits. In those cases a
    // part rounded to whole dollars is returned, for example $300 of a $750 net.
    if (net > dollars(500) || chance(0.3))
        amount = partOf(net, 100);
    // The row runs opposite to the original posting: incoming contributions were posted into Cash,
    // so their refund leaves Cash.
    if (info.incoming)
        add(nameId, Account::Cash, info.account, day.date, amount, 0, QLatin1String(info.memo));
    else
        add(nameId, info.account, Account::Cash, day.date, amount, 0, QLatin1String(info.memo));
    m_contributed[{info.account, day.cycle, nameId}] -= amount;
    // Only individual and PAC refunds free room under the donor limit. In-kind gifts have no
    // refund action.
    if (info.account == Account::IndividualContributions || info.account == Account::PACContributions)
        m_limitTotals[{day.cycle, nameId}] -= amount;
    markSeen(info.refund);
    return 1;
}

// Settles one open master for the action. Returns 0, without marking anything seen, when no master
// has enough balance left.
int Writer::writeFollowUp(Action action, const Day &day)
{
    switch (action) {
    case PayBill: {
        OpenMaster *bill = openMaster(m_bills);
        if (!bill)
            return 0;
        // The balance is paid in full 70% of the time, otherwise a part rounded to the cent.
        const Currency amount = chance(0.7) ? bill->balance() : partOf(bill->balance(), 1);
        int id = 0;
        if (m_dm.transactions().payBillTransaction(bill->transId, bill->nameId, committeeCheck(), bill->memo, amount,
                                                   day.date, &id) != TransactionStore::Outcome::Done)
            throw QelError(QStringLiteral("The payment of bill %1 was refused.").arg(bill->transId));
        ++m_written;
        settle(m_bills, bill, amount);
        break;
    }
    case VendorCredit: {
        OpenMaster *bill = openMaster(m_bills, Currency::fromCents(200));
        if (!bill)
            return 0;
        // Smaller than the balance: a credit never settles a bill, so its PAID flag stays true to the balance.
        qint64 cents = bill->balance().units() / Currency::UnitsPerCent * between(5, 20) / 100;
        cents = std::clamp<qint64>(cents, 100, bill->balance().units() / Currency::UnitsPerCent - 1);
        add(bill->nameId, Account::OperatingExpenses, Account::UnpaidBills, day.date, Currency::fromCents(cents),
            bill->transId, pickText(CreditMemos, std::size(CreditMemos)));
        settle(m_bills, bill, Currency::fromCents(cents));
        break;
    }
    case PayDebt: {
        OpenMaster *debt = openMaster(m_debts);
        if (!debt)
            return 0;
        const Currency amount = chance(0.6) ? debt->balance() : partOf(debt->balance(), 1);
        int id = 0;
        if (m_dm.transactions().payDebtTransaction(debt->transId, debt->nameId, committeeCheck(), debt->memo, amount,
                                                   day.date, &id) != TransactionStore::Outcome::Done)
            throw QelError(QStringLiteral("The payment of debt %1 was refused.").arg(debt->transId));
        ++m_written;
        settle(m_debts, debt, amount);
        break;
    }
    case RepayCampaignLoan:
    case RepayOtherLoan:
    case CommitteeLoanRepayment: {
        std::vector<OpenMaster> &loans = action == RepayCampaignLoan ? m_campaignLoans
                                         : action == RepayOtherLoan  ? m_otherLoans
                                                                     : m_committeeLoans;
        // Committee loans need only a cent left; the lenders' loans need $1.00, as feasible()
        // assumes.
        OpenMaster *loan = openMaster(loans, Currency::fromCents(action == CommitteeLoanRepayment ? 1 : 100));
        if (!loan)
            return 0;
        const Currency amount =
            loan->balance() <= dollars(500) || chance(0.3) ? loan->balance() : partOf(loan->balance(), 5000);
        if (action == CommitteeLoanRepayment)
            add(loan->nameId, Account::LoansMade, Account::Cash, day.date, amount, loan->transId,
                QStringLiteral("LOAN REPAYMENT RECEIVED"));
        else
            add(loan->nameId, Account::Cash,
                action == RepayCampaignLoan ? Account::CampaignLoans : Account::NonCampaignLoans, day.date, amount,
                loan->transId, QStringLiteral("LOAN REPAYMENT"));
        settle(loans, loan, amount);
        break;
    }
    case CampaignLoanInterest:
    case OtherLoanInterest: {
        std::vector<OpenMaster> &loans = action == CampaignLoanInterest ? m_campaignLoans : m_otherLoans;
        OpenMaster *loan = openMaster(loans, Currency::fromCents(100));
        if (!loan)
            return 0;
        const qint64 cents =
            std::max<qint64>(100, loan->balance().units() / Currency::UnitsPerCent * between(5, 20) / 1000);
        const int account = action == CampaignLoanInterest ? Account::CampaignLoans : Account::NonCampaignLoans;
        add(loan->nameId, account, Account::AccruedInterest, day.date, Currency::fromCents(cents), loan->transId,
            QStringLiteral("ACCRUED INTEREST"));
        // Interest raises the balance instead of settling it, so the loan stays open and a later
        // repayment includes the interest.
        loan->interest += Currency::fromCents(cents);
        break;
    }
    case ExpendInKind: {
        if (m_inKinds.empty())
            return 0;
        const size_t index = size_t(m_rng.bounded(int(m_inKinds.size())));
        // Copied, because the erase below invalidates references into m_inKinds.
        const OpenMaster gift = m_inKinds[index];
        add(gift.nameId, Account::Cash, Account::InKindExpenditures, day.date, gift.amount, gift.transId, gift.memo);
        m_inKinds.erase(m_inKinds.begin() + std::ptrdiff_t(index));
        break;
    }
    default:
        return 0;
    }
    markSeen(action);
    return 1;
}

// Returns the number of rows written (1, or 2 for an immediate in-kind pair) and never 0.
int Writer::perform(Action action, const Day &day, int remaining)
{
    int written = 0;
    if (const RefundInfo *info = refundInfo(action))
        written = writeRefund(*info, day);
    else if (action == InKind)
        written = writeInKind(day, remaining >= 2 && chance(0.8) && m_unseen.size() + 2 < size_t(remaining));
    else if (masterOf(action) != action)
        written = writeFollowUp(action, day);
    else
        written = writeContribution(action, day);
    // A writer that could not act (for example, no donor or no open master) falls back, first to
    // the same action as an expense and finally to an individual contribution.
    if (written == 0)
        written = writeExpense(action, day);
    if (written == 0)
        written = writeContribution(Individual, day);
    return written;
}

void Writer::write(int transactions)
{
    const std::vector<Day> days = loadDays();
    // With no days and a request of 0 rows, the run only checks counts.
    if (days.empty() && transactions > 0)
        throw QelError(QStringLiteral("There are no reporting periods for the cycles 2018 to 2024."));
    // The filer id is quoted once and reused by every count query below.
    const QString filer = TextUtils::quote(m_dm.currentFilerId());
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1").arg(filer));
    if (transactions > 0) {
        m_debtWindowEnd = days.front().date.addDays(180);
        // Each even cycle year gets four events. Their codes end in the two-digit year, for
        // example "BBQ20" for 2020, and the first falls in the year before.
        for (int year = 2018; year <= 2024; year += 2) {
            const QString yy = QString::number(year % 100);
            m_events.push_back({QDate(year - 1, 3, 18), QStringLiteral("KICKOFF") + yy});
            m_events.push_back({QDate(year, 4, 21), QStringLiteral("SPRGALA") + yy});
            m_events.push_back({QDate(year, 7, 4), QStringLiteral("BBQ") + yy});
            m_events.push_back({QDate(year, 9, 22), QStringLiteral("FALLFR") + yy});
        }
        for (int a = 0; a < ActionCount; ++a)
            m_unseen.insert(a);

        // One sampled date per requested row. Rows written ahead of the loop use up dates from the
        // front.
        const std::vector<Day> dates = sampleDays(days, transactions);
        int i = 0;
        // A row with these fixed debit and credit account ids counts as an existing surplus, so a
        // repeated run does not write a second one.
        const bool hasSurplus = count(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 "
                                                     "AND DEBITACCOUNTID = 620 AND CREDITACCOUNTID = 100")
                                          .arg(filer)) > 0;
        if (!hasSurplus) {
            // What the committee had when it began keeping its books here, on the day the books begin.
            TransactionRecord r;
            // Dated on the first book day, not on a sampled date, although it uses up one row.
            r.transDate = days.front().date;
            r.amount = dollars(qint64(between(5, 150)) * 100 + between(0, 99));
            r.transMemo = QStringLiteral("Previous surplus");
            post(Account::PreviousSurplus, Account::Cash, r);
            ++i;
        }
        const bool hasDebts = count(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 "
                                                   "AND DEBITACCOUNTID = 630 AND CREDITACCOUNTID = 1")
                                        .arg(filer)) > 0;
        // Debts are taken over only when at least 20 rows are left after the surplus, so a small
        // run keeps its rows for other kinds.
        if (!hasDebts && transactions - i >= 20) {
            // The previous committee's unpaid bills are entered when the books begin.
            for (int n = between(2, 4); n > 0; --n, ++i)
                writeExpense(Debt, dates[size_t(i)]);
        }
        // `i` counts rows, not actions, because perform() can write two rows at once.
        while (i < transactions) {
            const Day &day = dates[size_t(i)];
            const int remaining = transactions - i;
            i += perform(choose(day, remaining), day, remaining);
        }
    }
    const int after = count(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1").arg(filer));
    // Both counts must match: the table's change and the rows this Writer posted itself.
    if (after - before != transactions || m_written != transactions)
        throw QelError(QStringLiteral("The sample transactions could not all be written (%1 of %2).")
                           .arg(after - before)
                           .arg(transactions));
}

} // namespace

// Holds references only; the data module, transaction, names and generator must outlive the
// object.
SampleTransactions::SampleTransactions(Tdm &dm, ClientTransaction &transaction, SampleNames &names,
                                       QRandomGenerator &rng, Currency donorLimit)
    : m_dm(dm), m_transaction(transaction), m_names(names), m_rng(rng), m_donorLimit(donorLimit)
{
}

// A fresh Writer per call, so open masters and contribution totals never carry over from an
// earlier call.
void SampleTransactions::write(int transactions)
{
    Writer(m_dm, m_transaction, m_names, m_rng, m_donorLimit).write(transactions);
}
