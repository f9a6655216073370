#pragma once

#include "ledger/Accounts.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// The configurations of the multi-kind entry screen. The numbers are stored in no table but are fixed:
// the first 28 double as the kind pair table that finds the edit kind of a stored row.
enum class TransactionKind : quint8 {
    ReceiveIndividualContribution = 0,
    EditIndividualRefund = 1,
    ReceiveSmallContributions = 2,
    ReceivePACContribution = 3,
    EditPACRefund = 4,
    ReceiveInKind = 5,
    EditInKindExpenditure = 6,
    IndependentExpenditure = 7,
    CampaignLoanReceive = 8,
    EditCampaignLoanInterest = 9,
    EditCampaignLoanRepayment = 10,
    OtherLoanReceive = 11,
    EditOtherLoanInterest = 12,
    EditOtherLoanRepayment = 13,
    EnterDebt = 14,
    EditDebtPayment = 15,
    ReceiveRebates = 16,
    ReceiveInterest = 17,
    OtherDisbursement = 18,
    EditPreviousSurplus = 19,
    MakeLoan = 20,
    EnterBill = 21,
    EditBillPayment = 22,
    EditVendorCredit = 23,
    TransferFromCommittee = 24,
    TransferToCommittee = 25,
    OtherReceipts = 26,
    CashExpense = 27,
    CandidateCommitteeReceive = 28,
    CandidateFamilyReceive = 30,
    PartyReceive = 32,
    PartnershipReceive = 34,
    CorporationLLCReceive = 36,
    LaborOrganizationReceive = 38,
    BallotMeasureExpenditure = 40,
    RecallElectionExpenditure = 41,
    ContributeToCandidateCommittee = 42,
    ContributeToPAC = 44,
    ContributeToParty = 46,
    SmallExpenditures = 48,
};

// Optional field groups of the multi-kind screen, shown besides date, amount and memo.
enum class KindGroup {
    CheckNumber = 0x01,                // Chk: "Check #" and REFNO
    AdditionalInfo = 0x02,             // Add: RECEIPTNO, DEPOSITBATCH
    EventInfo = 0x04,                  // Evt: EVENTCODE, EVENTDATE
    InKindInfo = 0x08,                 // IK: with "Expended Immediately"
    IndependentExpenditureInfo = 0x10, // IE: BENEFIT, CANDIDATEID
    BallotMeasureInfo = 0x20,          // BM: BENEFIT, ENTITYID
    AdvertisingInfo = 0x40,            // Adv: STARTDATE, ENDDATE, MEDIATYPE
};
Q_DECLARE_FLAGS(KindGroups, KindGroup)
Q_DECLARE_OPERATORS_FOR_FLAGS(KindGroups)

enum class MemoRule { Normal, Disabled, Required };

// Everything the multi-kind screen needs to configure itself for one kind.
struct KindInfo {
    int number = 0;
    QString name; // the enumerator's name, e.g. "ReceiveIndividualContribution"
    QString caption;
    QString dateLabel;
    AccountPair pair;
    QList<int> nameTypes; // NAMETYPEIDs the name list offers; empty when anyNameType or noName
    bool anyNameType = false;
    bool noName = false; // the name row is hidden and NAMEID is stored as 0
    QString nameLabel;
    KindGroups groups;
    QString instruction; // empty: the instruction line stays hidden
    MemoRule memo = MemoRule::Normal;
    bool editOnly = false; // opened only in edit mode, from a register

    TransactionKind kind() const { return TransactionKind(number); }
    bool shows(KindGroup group) const { return groups.testFlag(group); }
    bool acceptsNameType(int nameTypeId) const { return !noName && (anyNameType || nameTypes.contains(nameTypeId)); }
};

// Window slots of the multi-kind screen, indexed by kind number.
inline constexpr int KindSlotCount = 49;

// The kinds in number order.
const std::vector<KindInfo> &allKinds();
// nullptr for a number no kind uses.
const KindInfo *kindInfo(int number);
const KindInfo &kindInfo(TransactionKind kind);

// Row i holds the pair of kind i, i = 0..27.
const std::vector<AccountPair> &kindPairTable();
// The kind that edits a stored row with this pair: the first matching row of the kind pair table.
std::optional<int> kindOf(int source, int destination);

// How the multi-kind screen is asked to open.
struct OpenRequest {
    static constexpr quint8 EditMode = 0;
    static constexpr quint8 EnterNewMode = 1;

    quint8 mode = EnterNewMode;
    qint32 transId = 0; // ignored when entering new transactions
    quint8 kind = 0;

    static OpenRequest enterNew(TransactionKind kind) { return {EnterNewMode, 0, quint8(kind)}; }
    static OpenRequest edit(qint32 transId, int kind) { return {EditMode, transId, quint8(kind)}; }
};
