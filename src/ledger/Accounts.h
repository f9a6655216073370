#pragma once

#include <QString>

#include <vector>

// The fixed chart of accounts. Logic knows accounts by number only; the names live in the ACCOUNTS table.
namespace Account {
inline constexpr int DebtCounterAccount = 1; // counter-account of debts taken over from a previous committee
inline constexpr int Cash = 100;
inline constexpr int SmallContributions = 200;
inline constexpr int IndividualContributions = 210;
inline constexpr int CandidateFamilyContributions = 211;
inline constexpr int PACContributions = 220;
inline constexpr int CandidateCommitteeContributions = 221;
inline constexpr int PartyContributions = 222;
inline constexpr int PartnershipContributions = 223;
inline constexpr int CorporationLLCContributions = 224;
inline constexpr int LaborOrganizationContributions = 225;
inline constexpr int DividendsInterest = 230;
inline constexpr int OtherReceipts = 240;
inline constexpr int CampaignLoans = 300;
inline constexpr int NonCampaignLoans = 310;
inline constexpr int LoansMade = 320;
inline constexpr int UnpaidBills = 400;
inline constexpr int IndependentExpenditures = 410;
inline constexpr int AccruedInterest = 420;
inline constexpr int OtherDisbursements = 440;
inline constexpr int SmallExpenditures = 450;
inline constexpr int BallotMeasureExpenditures = 460;
inline constexpr int RecallElectionExpenditures = 461;
inline constexpr int InKindContributions = 500;
inline constexpr int InKindExpenditures = 510;
inline constexpr int TransfersToCommittees = 600;
inline constexpr int TransfersFromCommittees = 610;
inline constexpr int PreviousSurplus = 620;
inline constexpr int TransferredDebts = 630; // debts taken over from a previous committee
inline constexpr int OperatingExpenses = 700;
inline constexpr int ExpenseOffsets = 710; // rebates, refunds and other offsets to expenses
inline constexpr int ContributionsToCandidateCommittees = 810;
inline constexpr int ContributionsToPACs = 811;
inline constexpr int ContributionsToParties = 812;

// Every account number of the chart, ascending.
const std::vector<int> &all();
} // namespace Account

struct RegisterCaptions {
    QString increase;
    QString decrease;
};
// The column captions of an account's register, chosen by the account number alone.
RegisterCaptions registerCaptions(int accountId);

// A posting's two accounts: money moves from source (DEBITACCOUNTID) to destination (CREDITACCOUNTID).
struct AccountPair {
    int source = 0;
    int destination = 0;

    constexpr AccountPair reversed() const { return {destination, source}; }
    friend constexpr bool operator==(const AccountPair &, const AccountPair &) = default;
};

// The account types of the `accttype` table.
namespace AccountType {
inline constexpr int Bank = 1;
inline constexpr int Equity = 2;
inline constexpr int Liability = 3;
inline constexpr int Income = 4;
inline constexpr int Expense = 5;
inline constexpr int AccountsPayable = 6;
inline constexpr int AccountsReceivable = 7;
} // namespace AccountType

// "Bank" ... "Accounts Receivable"; empty for an unknown id.
QString accountTypeName(int accountTypeId);
// True when an account of this type has balance = (sum as destination) - (sum as source); otherwise the
// balance is (sum as source) - (sum as destination).
bool isDestinationPositive(int accountTypeId);
