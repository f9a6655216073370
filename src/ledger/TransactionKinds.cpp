/*
 * Turns a fixed table of kind rows into the KindInfo descriptions the multi-kind screen configures
 * itself from, and finds kinds by number or by account pair. allKinds() converts every row once,
 * on first use, and the other lookups are built from that vector. kindInfo(int) keeps pointers
 * into it, indexed by kind number, and kindPairTable() reads those pointers for numbers 0..27.
 * kindOf() then scans that pair table, so a stored row's (source, destination) pair maps back to
 * the kind that edits it.
 */
#include "ledger/TransactionKinds.h"

#include <array>

namespace {

// How a row limits the name list: Listed copies the row's nameTypes into KindInfo, Any sets
// anyNameType, None sets noName; acceptsNameType reads those results.
enum NameRule { Listed, Any, None };

// Short int forms of the KindGroup flags, so a row's groups column can be written as a plain OR
// such as Chk | Add | Evt; fromRow turns it back into KindGroups.
constexpr int Chk = int(KindGroup::CheckNumber);
constexpr int Add = int(KindGroup::AdditionalInfo);
constexpr int Evt = int(KindGroup::EventInfo);
constexpr int IK = int(KindGroup::InKindInfo);
constexpr int IE = int(KindGroup::IndependentExpenditureInfo);
constexpr int BM = int(KindGroup::BallotMeasureInfo);
constexpr int Adv = int(KindGroup::AdvertisingInfo);

constexpr const char *Contribution = "&Date of Contribution";
constexpr const char *Expenditure = "&Date of Expenditure";

// Members with defaults come last, so a row initializer may stop after groups. nameTypes is
// brace-initialized: {1} leaves the other two slots 0, and fromRow skips zeros.
struct Row {
    int number;
    const char *name;
    const char *caption;
    const char *dateLabel; // nullptr: "&Date"
    int source;
    int destination;
    NameRule names;
    std::array<int, 3> nameTypes; // zeros unused
    const char *nameLabel;        // nullptr: "&From"
    int groups;
    bool editOnly = false;
    MemoRule memo = MemoRule::Normal;
    const char *instruction = nullptr;
};

// clang-format off
constexpr Row rows[] = {
    {0, "ReceiveIndividualContribution", "Receive Individual/Personal/Family Contribution", Contribution,
     210, 100, Listed, {1}, nullptr, Chk | Add | Evt},
    {1, "EditIndividualRefund", "Edit Individual/Personal/Family Contribution Refund", Contribution,
     100, 210, Listed, {1}, nullptr, 0, true},
    {2, "ReceiveSmallContributions", "Record Aggregate Small Contributions", Contribution,
     200, 100, None, {}, nullptr, 0, false, MemoRule::Normal, "Enter the total of small contributions"},
    {3, "ReceivePACContribution", "Receive PAC Contribution", Contribution,
     220, 100, Listed, {2}, nullptr, Chk | Add | Evt},
    {4, "EditPACRefund", "Edit PAC Contribution Refund", Contribution,
     100, 220, Listed, {2}, nullptr, 0, true},
    {5, "ReceiveInKind", "Receive In-Kind Contribution", Contribution,
     500, 100, Any, {}, nullptr, IK},
    {6, "EditInKindExpenditure", "Update In-Kind Expenditure", Expenditure,
     100, 510, Any, {}, nullptr, IK, true},
    {7, "IndependentExpenditure", "Independent Expenditures", nullptr,
     100, 410, Listed, {4}, "Vendor", IE | Adv},
    {8, "CampaignLoanReceive", "Receive Campaign Expenses Loans", nullptr,
     300, 100, Any, {}, nullptr, 0},
    {9, "EditCampaignLoanInterest", "Update Campaign Expenses Loan Interest", nullptr,
     300, 420, Any, {}, nullptr, 0, true},
    {10, "EditCampaignLoanRepayment", "Edit Campaign Expenses Loan Repayment", nullptr,
     100, 300, Any, {}, nullptr, 0, true},
    {11, "OtherLoanReceive", "Receive Non-Campaign Expenses Loans", nullptr,
     310, 100, Any, {}, nullptr, 0},
    {12, "EditOtherLoanInterest", "Update Non-Campaign Expenses Loan Interest", nullptr,
     310, 420, Any, {}, nullptr, 0, true},
    {13, "EditOtherLoanRepayment", "Update Non-Campaign Expenses Loan Repayment", nullptr,
     100, 310, Any, {}, nullptr, 0, true},
    {14, "EnterDebt", "Enter Transferred Debt from Previous Committee", nullptr,
     630, 1, Listed, {4}, nullptr, 0},
    {15, "EditDebtPayment", "Update Transferred Debt from Previous Committee Payment", nullptr,
     100, 630, Listed, {4}, nullptr, 0, true},
    {16, "ReceiveRebates", "Receive Rebates", nullptr,
     710, 100, Any, {}, nullptr, 0},
    {17, "ReceiveInterest", "Receive Dividends or Interest", nullptr,
     230, 100, Listed, {3}, nullptr, 0},
    {18, "OtherDisbursement", "Other Disbursements", nullptr,
     100, 440, Any, {}, "To", 0},
    {19, "EditPreviousSurplus", "Update Previous Surplus", nullptr,
     620, 100, None, {}, nullptr, 0, true, MemoRule::Disabled},
    {20, "MakeLoan", "Loans Made By Committee", nullptr,
     100, 320, Any, {}, "To", 0},
    {21, "EnterBill", "Enter Bill for Goods or Services (Campaign)", Expenditure,
     400, 700, Listed, {4}, nullptr, 0, false, MemoRule::Required},
    {22, "EditBillPayment", "Update Bill Payment", Expenditure,
     100, 400, Listed, {4}, nullptr, 0, true},
    {23, "EditVendorCredit", "Update Credit for Goods or Services (Campaign)", Expenditure,
     700, 400, Listed, {4}, nullptr, 0, true},
    {24, "TransferFromCommittee", "Receive Transfer From Another Committee", nullptr,
     610, 100, Listed, {2, 8, 7}, "From", 0},
    {25, "TransferToCommittee", "Transfer To Another Committee", nullptr,
     100, 600, Listed, {2, 8, 7}, "To", 0},
    {26, "OtherReceipts", "Other Receipts", nullptr,
     240, 100, Any, {}, nullptr, 0},
    {27, "CashExpense", "Record a Cash Operating Expense", Expenditure,
     100, 700, Listed, {4}, "Payee", Chk, false, MemoRule::Normal, "Enter expense"},
    {28, "CandidateCommitteeReceive", "Receive Candidate Committee Contribution", Contribution,
     221, 100, Listed, {7}, nullptr, Chk | Add | Evt},
    {30, "CandidateFamilyReceive", "Receive Candidate/Family Contribution", Contribution,
     211, 100, Listed, {5}, nullptr, Chk | Add | Evt},
    {32, "PartyReceive", "Receive Party Contribution", Contribution,
     222, 100, Listed, {8}, nullptr, Chk | Add | Evt},
    {34, "PartnershipReceive", "Receive Partnership Contribution", Contribution,
     223, 100, Listed, {9}, nullptr, Chk | Add | Evt},
    {36, "CorporationLLCReceive", "Receive Corporation/LLC Contribution", Contribution,
     224, 100, Listed, {10}, nullptr, Chk},
    {38, "LaborOrganizationReceive", "Receive Labor Organization Contribution", Contribution,
     225, 100, Listed, {11}, nullptr, Chk | Add | Evt},
    {40, "BallotMeasureExpenditure", "Ballot Measure Expenditures", nullptr,
     100, 460, Listed, {4}, "Vendor", BM | Adv},
    {41, "RecallElectionExpenditure", "Recall Election Expenditures", nullptr,
     100, 461, Listed, {4}, "Vendor", IE | Adv},
    {42, "ContributeToCandidateCommittee", "Contribute to Candidate Committee", Contribution,
     100, 810, Listed, {7}, "To", Chk},
    {44, "ContributeToPAC", "Contribute to PAC", Contribution,
     100, 811, Listed, {2}, "To", Chk},
    {46, "ContributeToParty", "Contribute to Party", Contribution,
     100, 812, Listed, {8}, "To", Chk},
    {48, "SmallExpenditures", "Record Aggregate Small Expenditures", Expenditure,
     100, 450, None, {}, nullptr, Chk, false, MemoRule::Normal, "Enter the total of small expenses"},
};
// clang-format on

constexpr int KindPairRows = 28;

// Null label pointers become the defaults "&Date" and "&From", and a null instruction becomes an
// empty string. Name types are copied only for Listed rows and only when nonzero: row 24's {2, 8,
// 7} gives [2, 8, 7], and row 0's {1} gives [1].
KindInfo fromRow(const Row &row)
{
    KindInfo info;
    info.number = row.number;
    info.name = QString::fromLatin1(row.name);
    info.caption = QString::fromLatin1(row.caption);
    info.dateLabel = QString::fromLatin1(row.dateLabel ? row.dateLabel : "&Date");
    info.pair = {row.source, row.destination};
    info.anyNameType = row.names == Any;
    info.noName = row.names == None;
    if (row.names == Listed) {
        for (int type : row.nameTypes) {
            if (type != 0)
                info.nameTypes.append(type);
        }
    }
    info.nameLabel = QString::fromLatin1(row.nameLabel ? row.nameLabel : "&From");
    info.groups = KindGroups::fromInt(row.groups);
    info.instruction = QString::fromLatin1(row.instruction ? row.instruction : "");
    info.memo = row.memo;
    info.editOnly = row.editOnly;
    return info;
}

} // namespace

// Filled once from rows, in table order. The vector is never changed afterwards, so the pointers
// kindInfo(int) keeps into it stay valid for the program's life.
const std::vector<KindInfo> &allKinds()
{
    static const std::vector<KindInfo> kinds = [] {
        std::vector<KindInfo> list;
        for (const Row &row : rows)
            list.push_back(fromRow(row));
        return list;
    }();
    return kinds;
}

const KindInfo *kindInfo(int number)
{
    // The table is value-initialized, so numbers with no row (29, 31, ..., 47) stay nullptr. Each
    // info.number must be below KindSlotCount; the highest used is 48, one under the 49 slots.
    static const std::array<const KindInfo *, KindSlotCount> byNumber = [] {
        std::array<const KindInfo *, KindSlotCount> table{};
        for (const KindInfo &info : allKinds())
            table[info.number] = &info;
        return table;
    }();
    // A number outside 0..48 returns nullptr instead of indexing past the array.
    if (number < 0 || number >= KindSlotCount)
        return nullptr;
    return byNumber[number];
}

const KindInfo &kindInfo(TransactionKind kind)
{
    // Every enumerator has a row.
    return *kindInfo(int(kind));
}

// Built from kindInfo(number) for 0..27 in order. Every number in that range has a row, so the
// dereference holds and a row's index equals its kind number.
const std::vector<AccountPair> &kindPairTable()
{
    static const std::vector<AccountPair> pairs = [] {
        std::vector<AccountPair> list;
        for (int number = 0; number < KindPairRows; ++number)
            list.push_back(kindInfo(number)->pair);
        return list;
    }();
    return pairs;
}

// A linear scan of the 28 pairs that returns the first matching index. The returned index is a
// kind number. (100, 400) gives 22, EditBillPayment. Kinds numbered 28 and above are not in the
// table, so (221, 100) gives nullopt even though kind 28 uses that pair.
std::optional<int> kindOf(int source, int destination)
{
    const std::vector<AccountPair> &pairs = kindPairTable();
    for (int row = 0; row < int(pairs.size()); ++row) {
        if (pairs[row] == AccountPair{source, destination})
            return row;
    }
    return std::nullopt;
}
