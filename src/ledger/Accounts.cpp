/*
 * Backs the chart-of-accounts helpers: the full list of account numbers, the register captions
 * chosen by account, the display names of account types, and which types count a balance from the
 * destination side.
 */
#include "ledger/Accounts.h"

#include <array>

namespace Account {

const std::vector<int> &all()
{
    // Built on the first call and kept for the life of the program; every call returns the same
    // vector.
    static const std::vector<int> ids = {
        DebtCounterAccount,
        Cash,
        SmallContributions,
        IndividualContributions,
        CandidateFamilyContributions,
        PACContributions,
        CandidateCommitteeContributions,
        PartyContributions,
        PartnershipContributions,
        CorporationLLCContributions,
        LaborOrganizationContributions,
        DividendsInterest,
        OtherReceipts,
        CampaignLoans,
        NonCampaignLoans,
        LoansMade,
        UnpaidBills,
        IndependentExpenditures,
        AccruedInterest,
        OtherDisbursements,
        SmallExpenditures,
        BallotMeasureExpenditures,
        RecallElectionExpenditures,
        InKindContributions,
        InKindExpenditures,
        TransfersToCommittees,
        TransfersFromCommittees,
        PreviousSurplus,
        TransferredDebts,
        OperatingExpenses,
        ExpenseOffsets,
        ContributionsToCandidateCommittees,
        ContributionsToPACs,
        ContributionsToParties,
    };
    return ids;
}

} // namespace Account

RegisterCaptions registerCaptions(int accountId)
{
    using namespace Account;
    struct Special {
        int account;
        const char *increase;
        const char *decrease;
    };
    // Seven accounts have their own captions, found by a linear scan. Any other account, such as
    // OperatingExpenses (700), gets "Increase" and "Decrease".
    static constexpr std::array<Special, 7> specials = {{
        {Cash, "Deposit", "Payment"},
        {CampaignLoans, "Loan Amt", "Payment"},
        {NonCampaignLoans, "Loan Amt", "Payment"},
        {UnpaidBills, "Billed", "Paid"},
        {SmallContributions, "Contribution", "Refund"},
        {IndividualContributions, "Contribution", "Refund"},
        {PACContributions, "Contribution", "Refund"},
    }};
    for (const Special &row : specials) {
        if (row.account == accountId)
            return {QString::fromLatin1(row.increase), QString::fromLatin1(row.decrease)};
    }
    return {QStringLiteral("Increase"), QStringLiteral("Decrease")};
}

QString accountTypeName(int accountTypeId)
{
    using namespace AccountType;
    static constexpr std::array<const char *, 7> names = {
        "Bank", "Equity", "Liability", "Income", "Expense", "Accounts Payable", "Accounts Receivable",
    };
    // Valid ids run from 1 to 7 and index the array at id - 1: type 6 gives names[5], "Accounts
    // Payable", while 0 or 8 gives an empty string.
    if (accountTypeId < Bank || accountTypeId > AccountsReceivable)
        return QString();
    return QString::fromLatin1(names[accountTypeId - 1]);
}

bool isDestinationPositive(int accountTypeId)
{
    // Only the Bank and Expense types qualify; every other id, unknown ones included, follows the
    // source-minus-destination rule.
    return accountTypeId == AccountType::Bank || accountTypeId == AccountType::Expense;
}
