/*
 * Builds the fixed, ordered catalogue of report schedules and finds a schedule by its name. The
 * constructor fills m_items once through the local item helper. The helper turns each schedule's
 * name, heading, description column, layout, row-text parts and account pairs into a
 * TReportSetupItem. Each account pair says which ledger moves belong on the schedule: into Cash
 * from a contribution or income account, out of Cash to an expense or disbursement account, or
 * from a source account to any account when the target is 0. Callers see the order of m_items
 * through at() and items(), and indexOf maps a name back to that position.
 */
#include "TReportSetup.h"

#include "ledger/Accounts.h"

namespace {
using namespace Account;

// Headings of the description column that several schedules share; schedules with wording of their
// own pass it inline.
const QString ContributorDesc = QStringLiteral("Name, Address, Occupation and Employer of Contributor");
const QString ReceivedFromDesc = QStringLiteral("Name and Address from whom received");
const QString ExpenditureToDesc = QStringLiteral("Name and Address to whom expenditure was made");
const QString RepaymentToDesc = QStringLiteral("Name and Address to whom repayment was made");
const QString DisbursementToDesc = QStringLiteral("Name and Address to whom disbursement was made");
const QString NameAddressDesc = QStringLiteral("Name and Address");

// The parts of a row's text, in the order listed. A-6 and D-5 pass shorter lists of their own, and
// D-3, D-3A and E pass five-part lists of their own.
const QStringList ContributorFields = {QStringLiteral("NAME"), QStringLiteral("ADDRESS"), QStringLiteral("OCCUPATION"),
                                       QStringLiteral("EMPLOYER"), QStringLiteral("TRANSMEMO")};
// The parts for schedules that show only a name and address: NAME, ADDRESS and TRANSMEMO.
const QStringList AddressFields = {QStringLiteral("NAME"), QStringLiteral("ADDRESS"), QStringLiteral("TRANSMEMO")};

// The helper takes fields before the account pairs, but the braced list below follows the member
// order of TReportSetupItem (trans before fields, totalLine last), so a reorder on either side
// must keep the two in step.
TReportSetupItem item(const char *name, const char *title, const QString &columnADesc, int numColumns, bool totalLine,
                      const QStringList &fields, const TReportSetupTrans &trans)
{
    // name and title arrive as plain Latin-1 literals and become QStrings here; the other members
    // are passed through as given.
    return {QLatin1String(name), QLatin1String(title), columnADesc, numColumns, trans, fields, totalLine};
}
} // namespace

TReportSetup::TReportSetup()
{
    // F-4 pairs Cash as source with each contribution account, the reverse of the A-schedules'
    // pairs. The eight pairs cover the accounts of A-1 through A-8, but not SmallContributions of
    // A-9.
    const TReportSetupTrans refunds = {{Cash, IndividualContributions},      {Cash, PACContributions},
                                       {Cash, CandidateFamilyContributions}, {Cash, CandidateCommitteeContributions},
                                       {Cash, PartyContributions},           {Cash, CorporationLLCContributions},
                                       {Cash, PartnershipContributions},     {Cash, LaborOrganizationContributions}};
    // This order is the catalogue's order, with F-4 before F-3. The A, B and C schedules use 4
    // columns and carry the running balance, except A-9. B, C-1 and C-2 take moves from their
    // account to any account (target 0). The D, E and F schedules use 3 columns without a total
    // line. F-3 alone has 5 columns and an empty pair list.
    m_items = {
        item("A-1", "Contributions from Family Members", ContributorDesc, 4, true, ContributorFields,
             {{CandidateFamilyContributions, Cash}}),
        item("A-2", "Contributions from Individuals", ContributorDesc, 4, true, ContributorFields,
             {{IndividualContributions, Cash}}),
        item("A-3", "Contributions from Candidate Committees", ContributorDesc, 4, true, ContributorFields,
             {{CandidateCommitteeContributions, Cash}}),
        item("A-4", "Contributions from PACs", ContributorDesc, 4, true, ContributorFields, {{PACContributions, Cash}}),
        item("A-5", "Contributions from Parties", ContributorDesc, 4, true, ContributorFields,
             {{PartyContributions, Cash}}),
        item("A-6", "Contributions from Partnerships", ContributorDesc, 4, true,
             {QStringLiteral("NAME"), QStringLiteral("ADDRESS"), QStringLiteral("OCCUPATION"),
              QStringLiteral("TRANSMEMO")},
             {{PartnershipContributions, Cash}}),
        item("A-7", "Contributions from Corps/LLC", ContributorDesc, 4, true, ContributorFields,
             {{CorporationLLCContributions, Cash}}),
        item("A-8", "Contributions from Labor Unions", ContributorDesc, 4, true, ContributorFields,
             {{LaborOrganizationContributions, Cash}}),
        item("A-9", "Small Contributions", ContributorDesc, 4, false, ContributorFields, {{SmallContributions, Cash}}),
        item("B", "Transfers from other Committees", ReceivedFromDesc, 4, true, AddressFields,
             {{TransfersFromCommittees, 0}}),
        item("C-1", "Loans for Campaign Expenses", ReceivedFromDesc, 4, true, AddressFields, {{CampaignLoans, 0}}),
        item("C-2", "Loans for Non Campaign Expenses", ReceivedFromDesc, 4, true, AddressFields,
             {{NonCampaignLoans, 0}}),
        item("D-1", "Cash Operating Expenses", ExpenditureToDesc, 3, false, AddressFields,
             {{Cash, UnpaidBills}, {Cash, OperatingExpenses}}),
        item("D-2", "Agregate Small Expenditures", ExpenditureToDesc, 3, false, AddressFields,
             {{Cash, SmallExpenditures}}),
        item("D-3", "Independent and Recall Election Expenditures",
             QStringLiteral("Recipient of Expenditure and Candidate who is benefitted or opposed"), 3, false,
             {QStringLiteral("NAME"), QStringLiteral("ADDRESS"), QStringLiteral("TRANSMEMO"), QStringLiteral("BENEFIT"),
              QStringLiteral("CANDIDATE")},
             {{Cash, IndependentExpenditures}, {Cash, RecallElectionExpenditures}}),
        item("D-3A", "Ballot Measure Expenditures",
             QStringLiteral("Recipient of Expenditure and Ballot Measure which is benefitted or opposed"), 3, false,
             {QStringLiteral("NAME"), QStringLiteral("ADDRESS"), QStringLiteral("TRANSMEMO"), QStringLiteral("BENEFIT"),
              QStringLiteral("ENTITYID")},
             {{Cash, BallotMeasureExpenditures}}),
        item("D-3B", "Rebates, refunds and other offsets to expenses", RepaymentToDesc, 3, false, AddressFields,
             {{ExpenseOffsets, Cash}}),
        item("D-4", "Loans Made by Reporting Committee", QStringLiteral("Name and Address to whom loan was made"), 3,
             false, AddressFields, {{Cash, LoansMade}}),
        item("D-5", "Repayment of Loans", RepaymentToDesc, 3, false,
             {QStringLiteral("NAME"), QStringLiteral("ADDRESS")}, {{Cash, CampaignLoans}, {Cash, NonCampaignLoans}}),
        item("D-6", "Transfers to Other Political Committees",
             QStringLiteral("Name and Address to whom transfer was made"), 3, false, AddressFields,
             {{Cash, TransfersToCommittees}}),
        item("D-7", "Any Other Disbursement", DisbursementToDesc, 3, false, AddressFields,
             {{Cash, OtherDisbursements}, {Cash, TransferredDebts}}),
        item("D-8a", "Contributions to PACs", DisbursementToDesc, 3, false, AddressFields,
             {{Cash, ContributionsToPACs}}),
        item("D-8b", "Contributions to Parties", DisbursementToDesc, 3, false, AddressFields,
             {{Cash, ContributionsToParties}}),
        item("D-8c", "Contributions to Candidate Committees", DisbursementToDesc, 3, false, AddressFields,
             {{Cash, ContributionsToCandidateCommittees}}),
        item("E", "In-Kind Contributions and Expenditures",
             QStringLiteral("Name and Address from whom received or whom given"), 3, false,
             {QStringLiteral("NAME"), QStringLiteral("ADDRESS"), QStringLiteral("TRANSMEMO"),
              QStringLiteral("OCCUPATION"), QStringLiteral("EMPLOYER")},
             {{InKindContributions, Cash}, {Cash, InKindExpenditures}}),
        item("F-1", "Non_Contribution Income", NameAddressDesc, 3, false, AddressFields, {{OtherReceipts, Cash}}),
        item("F-2", "Dividends and Interest", NameAddressDesc, 3, false, AddressFields,
             {{DividendsInterest, Cash}, {LoansMade, Cash}}),
        item("F-4", "Refunds and Offsets to Contributions Received", NameAddressDesc, 3, false, AddressFields, refunds),
        item("F-3", "Outstanding Debts", NameAddressDesc, 5, false, AddressFields, {}),
    };
}

// Linear scan with exact, case-sensitive comparison; the catalogue's names are distinct, so the
// first match is the only one. For example indexOf("A-2") gives 1, while indexOf("a-2") gives -1.
qsizetype TReportSetup::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).name == name)
            return i;
    }
    // Also the result for an empty name, since no schedule has one.
    return -1;
}
