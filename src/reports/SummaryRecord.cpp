/*
 * Works out the values of the two summary pages for one filer from the transactions a report run's
 * snapshot sees. compute reads the account sums once through AccountSums and fills the receipt
 * lines and disbursement lines from them. It then fills page one from those lines and a few more
 * sums. Subtotal lines are combinations of lines already filled, so the order of the steps in
 * compute matters. Disbursement line D14 is the exception: it runs its own queries on the
 * transaction instead of using the sums.
 */
#include "SummaryRecord.h"

#include "AccountSums.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "ledger/Accounts.h"

#include <initializer_list>
#include <utility>

namespace {
using namespace Account;

// D14's To Date column starts counting bills from this date rather than from the cycle start, so
// it takes in every earlier bill.
const QDate Beginning(1900, 1, 1);

const std::initializer_list<int> ContributionAccounts = {IndividualContributions,
                                                         CandidateFamilyContributions,
                                                         CandidateCommitteeContributions,
                                                         PACContributions,
                                                         PartyContributions,
                                                         CorporationLLCContributions,
                                                         PartnershipContributions,
                                                         LaborOrganizationContributions};

// Entry i labels receipt line i + 1, and the constructor reads ReceiptLines entries, so the array
// needs that many entries in printed order.
const char *const ReceiptLabels[] = {
    "1. Contributions - (A1-A8))",
    "2. Aggregate $50 or less (Total from Schedule A9)",
    "3. Subtotal Contributions [add 1 and 2]",
    "4. Refund of contributions including (Total from Schedule F-4)",
    "5. Total Contributions Other than Loans and In-Kind [subtract 4 from 3]",
    "6. Incoming Loans (From C-1 and C-2)",
    "7. In-Kind contributions (Total from Schedule E)",
    "8. Non-Contribution Income (from F-1)",
    "9. Dividends and Interest (from F-2)",
    "10. Transfers from other committees for shared expenses",
    "11. Total New Equity [add 4,5,6,7,8,9,10]",
};

// The constructor reads DisbursementLines entries from here, one per disbursement line in printed
// order, including the 7.5 and 7.6 lines.
const char *const DisbursementLabels[] = {
    "1. Cash Operating Expenses (Total from Schedule D-1)",
    "2. Independent and Recall Election Expenditures (Total from Schedule D-3)",
    "3. Ballot Measure Expenditures (Total from Schedule D-3A)",
    "4. Loans made by reporting committee (Total from Schedule D-4)",
    "5. Repayment of loans (Total from Schedule D-5)",
    "6. Transfers to other committees for Shared Expenses",
    "7. Contriubtions to Committees (Total from Schedule D-8(a,b,c))",
    "7.5. Aggregate Small Expenditures (D-2))",
    "7.6. Any other Disbursements (D-7))",
    "8. Subtotal Disbursements (Add 1,2,3,5,6,7,7.5,7.6)",
    "9. Rebates, refunds and other offsets to expenses (From Schedule D-3B)",
    "10. Total disbursements [subtract line 9 from line 8]",
    "11. Value of In-Kind expenditures (Total from Schedule E)",
    "12. Total Outstanding Debts owed by Committee (Schedule F-3)",
};

// What is still owed at `end` on the bills dated from `begin` through `end`.
Currency sumOf(ClientStatement &query)
{
    // Reads the first column of the first row. A sum over no rows comes back as SQL null, so null
    // and no row at all both give a zero Currency.
    query.execute();
    return query.next() && !query.isNull(0) ? Currency::fromDouble(query.toDouble(0)) : Currency();
}

// The debt is the bills incurred in the range minus what was paid or credited against those bills
// by the end of the range. For example, 500 billed and 200 settled gives 300.
Currency outstandingDebts(ClientTransaction &transaction, const QString &filerId, const QDate &begin, const QDate &end)
{
    const QDateTime beginBound = begin.startOfDay();
    // With < on the day after the end at midnight, the whole end day counts even when transdate
    // carries a time of day: an end on the 30th gives a bound of the 1st at 00:00.
    const QDateTime endBound = end.addDays(1).startOfDay();
    ClientStatement incurred(transaction,
                             QStringList{QStringLiteral("select sum(amount)"), QStringLiteral("from transact"),
                                         QStringLiteral("where filerid=?"), QStringLiteral("and debitaccountid=400 "),
                                         QStringLiteral("and creditaccountid=700"),
                                         QStringLiteral("and transdate >= ?"), QStringLiteral("and transdate < ?")}
                                 .join(QLatin1Char('\n')));
    incurred.bind(0, filerId);
    incurred.bind(1, beginBound);
    incurred.bind(2, endBound);
    const Currency debts = sumOf(incurred);

    // Only rows whose master row (joined on mastertransid within the same filer) is a 400/700 row
    // dated inside the range are counted. Because the where clause tests t1's columns, rows
    // without a master drop out.
    ClientStatement settled(transaction,
                            QStringList{QStringLiteral("/* sum the credits and payments */"),
                                        QStringLiteral("select sum(t.amount)"), QStringLiteral("from transact t"),
                                        QStringLiteral("left join transact t1"),
                                        QStringLiteral("on t1.filerid=t.filerid and t1.transid=t.mastertransid"),
                                        QStringLiteral("where (t.filerid=?) "),
                                        QStringLiteral("  and ((t.debitaccountid=100 and t.creditaccountid=400)"),
                                        QStringLiteral("    or (t.debitaccountid=700 and t.creditaccountid=400))"),
                                        QStringLiteral("  and (t.transdate < ?)"),
                                        QStringLiteral("  and (t1.debitaccountid=400 and t1.creditaccountid=700)"),
                                        QStringLiteral("  and (t1.transdate < ?) and (t1.transdate >= ?)")}
                                .join(QLatin1Char('\n')));
    // The binds follow the order of the placeholders: the filer, t's end bound, then t1's end
    // bound before its begin bound, as the text lists them.
    settled.bind(0, filerId);
    settled.bind(1, endBound);
    settled.bind(2, endBound);
    settled.bind(3, beginBound);
    const Currency paid = sumOf(settled);
    return debts - paid;
}
} // namespace

// Sizes the three lists before labelling them. Page-one lines keep empty labels.
SummaryRecord::SummaryRecord() : m_pageOne(PageOneLines), m_receipts(ReceiptLines), m_disbursements(DisbursementLines)
{
    for (int i = 0; i < ReceiptLines; ++i)
        m_receipts[i].label = QLatin1String(ReceiptLabels[i]);
    for (int i = 0; i < DisbursementLines; ++i)
        m_disbursements[i].label = QLatin1String(DisbursementLabels[i]);
}

void SummaryRecord::compute(ClientTransaction &transaction, const QString &filerId, const QDate &cycleStart,
                            const QDate &periodBegin, const QDate &periodEnd)
{
    // The filer is trimmed here, so callers may pass a padded ID.
    const QString filer = filerId.trimmed();
    AccountSums sums;
    sums.read(transaction, filer, cycleStart, periodBegin, periodEnd);
    auto sum = [&sums](int source, int destination, AccountSums::Range range) {
        return sums.sum(source, destination, range);
    };
    // A line's two columns over a list of account pairs: This Period from the period begin, To Date from the
    // cycle start, both through the period end.
    auto line = [&](const QList<std::pair<int, int>> &pairs, Line &target) {
        // Both columns are reset before adding, so calling compute again on the same record does
        // not add to the old values.
        target.a = Currency();
        target.b = Currency();
        for (const auto &[source, destination] : pairs) {
            target.a += sum(source, destination, AccountSums::ThisPeriod);
            target.b += sum(source, destination, AccountSums::ToDate);
        }
    };
    // Adds the given lines with sign +1 or -1; each term must already be filled. For example, r[4]
    // = r[2] - r[3] gives 1000 - 50 = 950.
    auto combine = [](Line &target, std::initializer_list<std::pair<int, const Line *>> terms) {
        target.a = Currency();
        target.b = Currency();
        for (const auto &[sign, term] : terms) {
            target.a += term->a * sign;
            target.b += term->b * sign;
        }
    };
    QList<std::pair<int, int>> contributions;
    QList<std::pair<int, int>> refunds;
    for (int account : ContributionAccounts) {
        contributions.append({account, Cash});
        refunds.append({Cash, account});
    }

    QList<Line> &r = m_receipts;
    line(contributions, r[0]);
    line({{SmallContributions, Cash}}, r[1]);
    combine(r[2], {{1, &r[0]}, {1, &r[1]}});
    line(refunds, r[3]);
    combine(r[4], {{1, &r[2]}, {-1, &r[3]}});
    line({{CampaignLoans, 0}, {NonCampaignLoans, 0}}, r[5]);
    line({{InKindContributions, 0}}, r[6]);
    line({{OtherReceipts, Cash}}, r[7]);
    line({{DividendsInterest, Cash}, {LoansMade, Cash}}, r[8]);
    line({{TransfersFromCommittees, Cash}}, r[9]);
    // Line 4 is already inside line 5 and is not added again.
    combine(r[10], {{1, &r[4]}, {1, &r[5]}, {1, &r[6]}, {1, &r[7]}, {1, &r[8]}, {1, &r[9]}});

    QList<Line> &d = m_disbursements;
    line({{Cash, UnpaidBills}, {Cash, OperatingExpenses}}, d[0]);
    line({{Cash, IndependentExpenditures}, {Cash, RecallElectionExpenditures}}, d[1]);
    line({{Cash, BallotMeasureExpenditures}}, d[2]);
    line({{Cash, LoansMade}}, d[3]);
    line({{Cash, CampaignLoans}, {Cash, NonCampaignLoans}}, d[4]);
    line({{Cash, TransfersToCommittees}}, d[5]);
    line({{Cash, ContributionsToPACs}, {Cash, ContributionsToParties}, {Cash, ContributionsToCandidateCommittees}},
         d[6]);
    line({{Cash, SmallExpenditures}}, d[7]);
    line({{Cash, OtherDisbursements}, {Cash, TransferredDebts}}, d[8]);
    // Loans made (line 4) are not disbursements.
    combine(d[9], {{1, &d[0]}, {1, &d[1]}, {1, &d[2]}, {1, &d[4]}, {1, &d[5]}, {1, &d[6]}, {1, &d[7]}, {1, &d[8]}});
    line({{ExpenseOffsets, Cash}}, d[10]);
    combine(d[11], {{1, &d[9]}, {-1, &d[10]}});
    line({{0, InKindExpenditures}}, d[12]);
    // Column A counts bills dated from the period begin; column B counts bills from Beginning, not
    // from the cycle start.
    d[13].a = outstandingDebts(transaction, filer, periodBegin, periodEnd);
    d[13].b = outstandingDebts(transaction, filer, Beginning, periodEnd);

    m_debtCarryOver = sum(TransferredDebts, DebtCounterAccount, AccountSums::ToDate) -
                      sum(Cash, TransferredDebts, AccountSums::ToDate);

    // Surplus carried over (620 to 100) counts for the whole cycle in V1; V2 takes out the part before the
    // period, which its cash-in sum already holds.
    const auto before = AccountSums::BeforeCycle;
    const auto inCycle = AccountSums::CycleBeforePeriod;
    const Currency v1 = sum(0, Cash, before) - sum(Cash, 0, before) + sum(0, AccruedInterest, before) +
                        sum(PreviousSurplus, Cash, AccountSums::ToDate);
    const Currency v2 = sum(0, Cash, inCycle) - sum(Cash, 0, inCycle) + sum(0, AccruedInterest, inCycle) -
                        sum(PreviousSurplus, Cash, inCycle);

    // Page-one lines are reset because only some columns are set below; the rest stay zero.
    QList<Line> &p = m_pageOne;
    for (Line &each : p)
        each = Line();
    p[0].b = v1;
    p[1].a = v1 + v2;
    p[2].a = r[10].a;
    p[2].b = r[10].b;
    p[3].a = p[1].a + p[2].a;
    p[3].b = p[0].b + p[2].b;
    p[4].b = m_debtCarryOver;
    // Entries 12 and 13 of the disbursement list are the lines printed as 10 (total disbursements)
    // and 11 (in-kind value).
    p[5].a = d[11].a + d[12].a;
    p[5].b = d[11].b + d[12].b;
    p[6].a = p[3].a - p[5].a;
    p[6].b = p[3].b - p[5].b;
}
