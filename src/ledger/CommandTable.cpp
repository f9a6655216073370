/*
 * Builds, once, the table of commands for the Transactions menu. Each command has an object name,
 * a caption path through the submenus, and either a transaction kind to open or a special screen
 * with the account pairs that screen works on. Helper constructors fill in the fields each sort of
 * command needs, and refund and loan commands also carry their account and window texts.
 * transactionCommand finds a command by object name in that table, and refundPairs gives the pairs
 * a refund screen lists and posts for a contribution account.
 */
#include "ledger/CommandTable.h"

#include <algorithm>

namespace {

using K = TransactionKind;

// Only the name, caption path and kind are set; every other field keeps TransactionCommand's
// default.
TransactionCommand opensKind(const char *objectName, const QStringList &path, TransactionKind kind)
{
    TransactionCommand command;
    command.objectName = QString::fromLatin1(objectName);
    command.captionPath = path;
    command.kind = kind;
    return command;
}

// Sets up a special screen with two account pairs: `posted`, and `listed`, which may be empty (the
// previous-surplus command passes none). Each caller supplies its own empty-list message.
TransactionCommand opensScreen(const char *objectName, const QStringList &path, SpecialScreen screen,
                               std::optional<AccountPair> listed, AccountPair posted, const char *emptyMessage)
{
    TransactionCommand command;
    command.objectName = QString::fromLatin1(objectName);
    command.captionPath = path;
    command.screen = screen;
    command.listedPair = listed;
    command.postedPair = posted;
    // Only refunds and the previous surplus stand alone.
    command.linksMaster = screen != SpecialScreen::Refund && screen != SpecialScreen::PreviousSurplus;
    command.emptyMessage = QString::fromLatin1(emptyMessage);
    return command;
}

// The account must be one refundPairs knows, that is, one of its eight incoming or three outgoing
// contribution accounts; the pairs are used exactly as returned. For IndividualContributions (210)
// the screen lists {210, 100} and posts {100, 210}; for ContributionsToPACs (811) it lists {100,
// 811} and posts {811, 100}.
TransactionCommand opensRefund(const char *objectName, const QStringList &path, int account, const char *windowCaption,
                               const char *listTitle, const char *emptyMessage)
{
    const RefundPairs pairs = *refundPairs(account);
    TransactionCommand command =
        opensScreen(objectName, path, SpecialScreen::Refund, pairs.listed, pairs.posted, emptyMessage);
    // The account kept on a refund command is the contribution account itself, the same number
    // refundPairs was given.
    command.account = account;
    command.windowCaption = QString::fromLatin1(windowCaption);
    command.listTitle = QString::fromLatin1(listTitle);
    return command;
}

// The listed pair always runs from the loan account into Cash; only the posted pair differs
// between commands. For CampaignLoans (300), Repay posts {100, 300} and Accrue Interest posts
// {300, 420}, while both list {300, 100}.
TransactionCommand opensLoan(const char *objectName, const QStringList &path, int loanAccount, AccountPair posted,
                             const char *windowCaption, const char *listTitle, const char *emptyMessage)
{
    TransactionCommand command = opensScreen(objectName, path, SpecialScreen::Loan,
                                             AccountPair{loanAccount, Account::Cash}, posted, emptyMessage);
    command.account = loanAccount;
    command.windowCaption = QString::fromLatin1(windowCaption);
    command.listTitle = QString::fromLatin1(listTitle);
    return command;
}

// Takes the command by value and returns the copy marked hidden. The hidden "Contribute to ..."
// command shares its kind, OtherDisbursement, with the Other > Disbursements item.
TransactionCommand hiddenItem(TransactionCommand command)
{
    command.hidden = true;
    return command;
}

// A submenu's or an item's caption path: its parent's path plus its own caption.
QStringList operator/(const QStringList &parent, const char *caption)
{
    // transactions / "&Loans" gives {"&Transactions", "&Loans"}, and loans / "Committee Loan" then
    // adds a third caption.
    return parent + QStringList{QString::fromLatin1(caption)};
}

std::vector<TransactionCommand> buildCommands()
{
    using namespace Account;

    // Every path is built from this one, so each command's caption path begins with
    // "&Transactions".
    const QStringList transactions = {QStringLiteral("&Transactions")};
    // Holds Set Previous Campaign Surplus, Enter Previous Debt(s) and Pay on Previous Debt(s); the
    // last of these lists {630, 1} and posts {100, 630}.
    const QStringList previous = transactions / "&Previous Committee";
    const QStringList from = transactions / "&Contributions From";
    const QStringList individual = from / "Individual";
    const QStringList candidateFamily = from / "Candidate/Family";
    const QStringList candidateCommittee = from / "Candidate Committee";
    const QStringList pac = from / "PAC";
    const QStringList party = from / "Party";
    const QStringList partnership = from / "Partnership";
    const QStringList corporation = from / "Corporation/LLC";
    const QStringList labor = from / "Labor Organization";
    const QStringList to = transactions / "Contributions To";
    const QStringList toCandidateCommittee = to / "Candidate Committee";
    const QStringList toPac = to / "PAC";
    const QStringList toParty = to / "Party";
    const QStringList expenditures = transactions / "&Expenditures";
    const QStringList loans = transactions / "&Loans";
    const QStringList campaignLoan = loans / "&Campaign Expense Loan";
    const QStringList otherLoan = loans / "&Non Campaign Expense Loan";
    const QStringList committeeLoan = loans / "Committee Loan";
    const QStringList transfers = transactions / "&Transfers";
    const QStringList other = transactions / "&Other";

    // Shared by Pay Bill and Receive Credit from Vendor. Both list this same pair but post
    // different ones: {100, 400} for Pay Bill and {700, 400} for Receive Credit.
    const AccountPair bill{UnpaidBills, OperatingExpenses};

    // The vector keeps this order, which is the order transactionCommands() returns. Refund and
    // loan commands pass their account and texts through opensRefund and opensLoan. The other
    // screens take their pairs directly here; for example, In-Kind Expenditure lists {500, 100}
    // and posts {100, 510}, and Receive Repayment lists {100, 320} and posts {320, 100}.
    return {
        opensScreen("Surplus1", previous / "Set Previous Campaign &Surplus", SpecialScreen::PreviousSurplus,
                    std::nullopt, {PreviousSurplus, Cash}, ""),
        opensKind("EnterDebt", previous / "&Enter Previous Debt(s)", K::EnterDebt),
        opensScreen("PayDebt1", previous / "&Pay on Previous Debt(s)", SpecialScreen::PayDebt,
                    AccountPair{TransferredDebts, DebtCounterAccount}, {Cash, TransferredDebts},
                    "There are no outstanding expenses."),

        opensKind("IndividualReceive", individual / "Receive", K::ReceiveIndividualContribution),
        opensRefund("IndividualRefund", individual / "Refund", IndividualContributions,
                    "Refund Contribution from an Individual", "Individual Contribution Totals",
                    "There are no outstanding individual contributions."),
        opensKind("CandidateFamilyReceive", candidateFamily / "Receive", K::CandidateFamilyReceive),
        opensRefund("CandidateFamilyRefund", candidateFamily / "Refund", CandidateFamilyContributions,
                    "Refund Contribution from Candidate/Family", "Candidate/Family Contribution Totals",
                    "There are no outstanding candidate/family contributions."),
        opensKind("Receive1", candidateCommittee / "Receive", K::CandidateCommitteeReceive),
        opensRefund("Refund1", candidateCommittee / "Refund", CandidateCommitteeContributions,
                    "Refund Contributions from CandidateCommittee", "CandidateCommittee Contributions Totals",
                    "There are no outstanding CandidateCommittee contributions."),
        opensKind("ReceivePACContribution", pac / "Receive", K::ReceivePACContribution),
        opensRefund("RefundPACContribution", pac / "Refund", PACContributions, "Refund Contributions from a Committee",
                    "Committee Contributions Totals", "There are no outstanding committee Contributionss."),
        opensKind("Receive3", party / "Receive", K::PartyReceive),
        opensRefund("Refund3", party / "Refund", PartyContributions, "Refund Contributions from Party",
                    "Party Contributions Totals", "There are no outstanding Party contributions."),
        opensKind("Receive5", partnership / "Receive", K::PartnershipReceive),
        opensRefund("Refund4", partnership / "Refund", PartnershipContributions,
                    "Refund Contributions from Partnership", "Partnership Contributions Totals",
                    "There are no outstanding Partnership contributions."),
        opensKind("Receive6", corporation / "Receive", K::CorporationLLCReceive),
        opensRefund("Refund5", corporation / "Refund", CorporationLLCContributions,
                    "Refund Contributions from Corporation/LLC", "Corporation/LLC Contributions Totals",
                    "There are no outstanding Corporation/LLC contributions."),
        opensKind("LaborOrgnanizationReceive", labor / "Receive", K::LaborOrganizationReceive),
        opensRefund("LaborOrgnaizationRefund", labor / "Refund", LaborOrganizationContributions,
                    "Refund Contributions from a Labor Organization", "Labor Organization Contributions Totals",
                    "There are no outstanding labor organization contributions."),
        opensKind("ReceiveSmallContributions", from / "&Small (Aggregate $100 or less)", K::ReceiveSmallContributions),
        opensKind("ReceiveInKind", from / "In-&Kind Contribution", K::ReceiveInKind),

        opensKind("ContributeToCandiateCommittee1", toCandidateCommittee / "Contribute To",
                  K::ContributeToCandidateCommittee),
        opensRefund("RefundFromCandidateCommittee1", toCandidateCommittee / "Refund From",
                    ContributionsToCandidateCommittees, "Refund of Contribution to a Candidate Committee",
                    "Candidate Committee Contribution Totals",
                    "There are no outstanding candidate committee contributions."),
        opensKind("ContributeToPAC1", toPac / "Contribute To", K::ContributeToPAC),
        opensRefund("RefundFromPAC1", toPac / "Refund From", ContributionsToPACs, "Refund of Contribution to a PAC",
                    "PAC Contribution Totals", "There are no outstanding PAC contributions."),
        opensKind("ContributeToParty1", toParty / "Contribute To", K::ContributeToParty),
        opensRefund("RefundFromParty1", toParty / "Refund From", ContributionsToParties,
                    "Refund Contribution to a Party", "Party Contribution Totals",
                    "There are no outstanding party contributions."),
        hiddenItem(opensKind("ContributeTo", to / "&Contribute to ...", K::OtherDisbursement)),

        opensKind("RecordExpenditure", expenditures / "Cash Operating Expense", K::CashExpense),
        opensKind("ReceiveGoodsServices", expenditures / "Operating Expense on Credit", K::EnterBill),
        opensScreen("PayBill", expenditures / "&Pay Bill", SpecialScreen::PayBill, bill, {Cash, UnpaidBills},
                    "There are no outstanding expenses."),
        opensScreen("ReceiveCreditfromVendor", expenditures / "Receive &Credit from Vendor",
                    SpecialScreen::ReceiveCredit, bill, {OperatingExpenses, UnpaidBills}, "There are no expenses."),
        opensKind("ReceiveRebatesRefunds1", expenditures / "&Receive Rebates or Refunds", K::ReceiveRebates),
        opensScreen("ExpendInKind", expenditures / "In-&Kind Expenditure", SpecialScreen::InKindExpenditure,
                    AccountPair{InKindContributions, Cash}, {Cash, InKindExpenditures},
                    "There are no outstanding In-Kind contributions."),
        opensKind("SmallExpenditures1", expenditures / "Small Expenditures", K::SmallExpenditures),
        opensKind("IndependentExpenditure1", expenditures / "In&dependent Expenditure", K::IndependentExpenditure),
        opensKind("BallotMeasureExpenditure1", expenditures / "Ballot Measure Expenditure",
                  K::BallotMeasureExpenditure),
        opensKind("RecallElectionExpenditures1", expenditures / "Recall Election Expenditure",
                  K::RecallElectionExpenditure),

        opensKind("CandidateLoanReceive", campaignLoan / "&Receive", K::CampaignLoanReceive),
        opensLoan("CandidateLoanRepay", campaignLoan / "Re&pay", CampaignLoans, {Cash, CampaignLoans},
                  "Repay Campaign Expense Loan", "Campaign Expense Loans",
                  "There are no outstanding Campaign Expense Loans."),
        opensLoan("CandidateLoanInterest", campaignLoan / "&Accrue Interest", CampaignLoans,
                  {CampaignLoans, AccruedInterest}, "Accrued Interest Campaign Expense Loan", "Campaign Expense Loans",
                  "There are no Campaign Expense Loans."),
        opensKind("OtherLoanReceive", otherLoan / "&Receive", K::OtherLoanReceive),
        opensLoan("OtherLoanRepay", otherLoan / "Re&pay", NonCampaignLoans, {Cash, NonCampaignLoans},
                  "Repay Non Campaign Expense Loan", "Non Campaign Expensee Loans",
                  "There are no outstanding Non Campaign Expense Loans."),
        opensLoan("OtherLoanInterest", otherLoan / "&Accrue Interest", NonCampaignLoans,
                  {NonCampaignLoans, AccruedInterest}, "Accrued Interest Non Campaign Expense Loan",
                  "Non Campaign Expense Loans", "There are no Non Campaign Expense Loans."),
        opensKind("MakeLoan1", committeeLoan / "&Make Loan", K::MakeLoan),
        opensScreen("ReceiveLoanRepayment1", committeeLoan / "Receive Repayment", SpecialScreen::CommitteeLoanRepayment,
                    AccountPair{Cash, LoansMade}, {LoansMade, Cash}, "There are no outstanding committee loans made."),

        opensKind("TransferFromPreviousCommittee", transfers / "&From Another Committee ID", K::TransferFromCommittee),
        opensKind("TransferToAnotherCommittee", transfers / "&To Another Committee ID", K::TransferToCommittee),

        opensKind("OtherReceipts", other / "Non-Contribution Receipts", K::OtherReceipts),
        opensKind("OtherDisbursement", other / "&Disbursements", K::OtherDisbursement),

        opensKind("DividendsandInterest1", transactions / "&Interest", K::ReceiveInterest),
    };
}

} // namespace

// Built on the first call and held in static storage, so the reference returned here and the
// pointers transactionCommand returns stay valid for the rest of the program.
const std::vector<TransactionCommand> &transactionCommands()
{
    static const std::vector<TransactionCommand> commands = buildCommands();
    return commands;
}

// A linear, case-sensitive scan for an exact object name; the first match wins, and an unknown
// name gives nullptr.
const TransactionCommand *transactionCommand(const QString &objectName)
{
    const std::vector<TransactionCommand> &commands = transactionCommands();
    const auto found = std::find_if(commands.begin(), commands.end(), [&](const TransactionCommand &command) {
        return command.objectName == objectName;
    });
    return found == commands.end() ? nullptr : &*found;
}

// An incoming contribution account lists {account, Cash} and posts the reverse as its refund; an
// outgoing one lists {Cash, account} and posts {account, Cash}. Any other account gives no pairs,
// SmallContributions (200) among them, which is why the table has no refund command for small
// contributions.
std::optional<RefundPairs> refundPairs(int contributionAccount)
{
    using namespace Account;
    static constexpr int incoming[] = {
        IndividualContributions,
        CandidateFamilyContributions,
        PACContributions,
        CandidateCommitteeContributions,
        PartyContributions,
        PartnershipContributions,
        CorporationLLCContributions,
        LaborOrganizationContributions,
    };
    static constexpr int outgoing[] = {
        ContributionsToCandidateCommittees,
        ContributionsToPACs,
        ContributionsToParties,
    };
    // Both branches start from this pair and only choose which direction is listed and which is
    // posted.
    const AccountPair intoCash{contributionAccount, Cash};
    if (std::find(std::begin(incoming), std::end(incoming), contributionAccount) != std::end(incoming))
        return RefundPairs{intoCash, intoCash.reversed()};
    if (std::find(std::begin(outgoing), std::end(outgoing), contributionAccount) != std::end(outgoing))
        return RefundPairs{intoCash.reversed(), intoCash};
    return std::nullopt;
}
