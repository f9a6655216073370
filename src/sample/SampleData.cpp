#include "SampleData.h"
#include "SampleVocabulary.h"

#include "core/Currency.h"
#include "ledger/Accounts.h"
#include "ledger/TransactionRecord.h"
#include "ledger/TransactionStore.h"
#include "names/CommitteeRecord.h"
#include "names/NameRecord.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/Database.h"
#include "core/QelError.h"
#include "core/ShutdownSignals.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "program/Tdm.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

using namespace SampleVocabulary;

// What one step of the generator does. The first group are the multi-kind screen's new-mode kinds, the rest the
// special screens; the previous surplus is written once, first.
enum Action {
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
    ActionCount
};

// Relative frequencies per 10,000 rows: most rows are individual contributions and cash expenses.
struct ActionWeight {
    Action action;
    int weight;
};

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
    bool incoming;
    Action contribution;
    const char *memo;
};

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
        if (const RefundInfo *info = refundInfo(action))
            return info->contribution;
        return action;
    }
}

// What a committee can give a legislative candidate per cycle stays below the smallest limit of the cycles.
constexpr qint64 CycleLimitCents = 450000;

struct Person {
    QString first;
    QString middle;
    QString last;

    // "LAST, FIRST M": how names of people are written.
    QString listName() const
    {
        return last + QStringLiteral(", ") + first + (middle.isEmpty() ? QString() : QLatin1Char(' ') + middle);
    }
    QString fullName() const { return first + QLatin1Char(' ') + last; }
};

struct Address {
    QString line1;
    QString line2;
    QString city;
    QString state;
    QString zip5;
    QString plus4;
    int areaCode = 602;
    QString phoneDigits;

    QString zipDashed() const { return plus4.isEmpty() ? zip5 : zip5 + QLatin1Char('-') + plus4; }
    QString zipDigits() const { return zip5 + plus4; }
    QString phoneMasked() const
    {
        return QStringLiteral("(%1)%2-%3").arg(phoneDigits.left(3), phoneDigits.mid(3, 3), phoneDigits.mid(6));
    }
};

// A name of the committee as the generator uses it.
struct NameEntry {
    int id = 0;
    int type = 0;
    QString name;
    QString user4;
    int vendor = -1; // index into Vendors for vendors of the catalogue
};

// A master row that later rows settle, with what it still owes.
struct OpenMaster {
    int transId = 0;
    int nameId = 0;
    QDate date;
    Currency amount;
    Currency settled;  // payments and credits, or repayments
    Currency interest; // accrued on loans
    QString memo;

    Currency balance() const { return amount + interest - settled; }
};

struct Day {
    QDate date;
    int cycle = 0;
};

class Writer {
public:
    Writer(Tdm &dm, const QString &filerId, quint32 seed)
        : m_dm(dm), m_filerId(filerId), m_rng(seed), m_now(dm.clock().now())
    {
    }

    SampleData::Summary run(int transactions);

private:
    // The number a count query of the job's transaction gives.
    int count(const QString &sql);
    // Randomness, all from the one seeded generator so that a seed always gives the same data.
    int between(int low, int high) { return low >= high ? low : int(m_rng.bounded(low, high + 1)); }
    bool chance(double probability) { return m_rng.generateDouble() < probability; }
    template <typename T, size_t N> const T &pick(const T (&list)[N]) { return list[m_rng.bounded(int(N))]; }
    QString pickText(const char *const *list, size_t count) { return QLatin1String(list[m_rng.bounded(int(count))]); }
    QString pickMemo(const char *memos)
    {
        const QStringList parts = QString::fromLatin1(memos).split(QLatin1Char('|'));
        return parts.at(m_rng.bounded(int(parts.size())));
    }
    // A value between low and high dollars, spread evenly on a log scale, in cents.
    Currency logAmount(double low, double high, bool wholeDollars)
    {
        const double value = low * std::pow(high / low, m_rng.generateDouble());
        const qint64 cents = wholeDollars ? std::max<qint64>(1, std::llround(value)) * 100 : std::llround(value * 100);
        return Currency::fromCents(std::max<qint64>(cents, 1));
    }
    Currency dollars(qint64 amount) { return Currency::fromCents(amount * 100); }

    Person person();
    Person uniquePerson(int type);
    Address address(bool mayBeOutOfState);
    QString phoneDigits(int areaCode);
    QString email(const Person &p);
    bool isTaken(int type, const QString &name) const
    {
        return m_taken.contains(QString::number(type) + QLatin1Char('|') + name);
    }

    // Committee and names.
    bool loadCommittee();
    void createCommittee();
    void loadNames();
    int topUpNames(int transactions);
    int insertName(int type, const QString &name, const Address &a, const QString &occupation = QString(),
                   const QString &employer = QString(), const QString &pacId = QString(),
                   const QString &user4 = QString(), const QString &emailText = QString(), int officeId = 0,
                   int candYear = 0, int vendor = -1);
    QString committeeId();

    // Transactions.
    std::vector<Day> loadDays() const;
    std::vector<Day> sampleDays(const std::vector<Day> &days, int count);
    int weightOf(const ActionWeight &weight, const QDate &date) const;
    bool feasible(Action action, int cycle);
    int cost(Action action, int cycle);
    Action choose(const Day &day, int remaining);
    int perform(Action action, const Day &day, int remaining);
    void markSeen(Action action) { m_unseen.erase(action); }

    int nameOf(int type);
    int nameOfTypes(std::initializer_list<int> types);
    int donor(int type, int cycle, Currency amount, bool limited);
    const NameEntry &entry(int nameId) const { return m_names.at(m_indexOfId.at(nameId)); }
    const VendorInfo &vendorOf(int nameId) const;
    int mediaVendor();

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
    QString m_filerId;
    QRandomGenerator m_rng;
    QDateTime m_now;

    Person m_candidate;
    int m_officeId = 0;
    QString m_bankName;
    bool m_committeeCreated = false;

    std::vector<NameEntry> m_names;
    std::map<int, size_t> m_indexOfId;
    std::array<std::vector<int>, 12> m_byType; // name ids by NAMETYPEID
    std::vector<int> m_superPacs;
    std::vector<int> m_plainPacs;
    std::vector<int> m_family;
    QSet<QString> m_taken;
    int m_nextNameId = 1;
    ClientTransaction *m_transaction = nullptr; // the bulk job's, while it runs
    std::unique_ptr<ClientStatement> m_insertName;

    std::set<int> m_unseen;
    std::vector<OpenMaster> m_bills, m_debts, m_campaignLoans, m_otherLoans, m_committeeLoans, m_inKinds;
    std::map<std::tuple<int, int, int>, Currency> m_contributed; // (account, cycle, name) -> net
    std::map<std::pair<int, int>, Currency> m_limitTotals;       // (cycle, name) -> counted toward the limit
    QDate m_debtWindowEnd;
    int m_checkNumber = 1001;
    int m_receiptNumber = 1;
    int m_written = 0;
    std::vector<std::pair<QDate, QString>> m_events;
};

Person Writer::person()
{
    Person p;
    p.first = pickText(FirstNames, std::size(FirstNames));
    p.last = pickText(LastNames, std::size(LastNames));
    if (chance(0.8))
        p.middle = QString(QChar(u'A' + m_rng.bounded(26)));
    return p;
}

Person Writer::uniquePerson(int type)
{
    Person p = person();
    for (int attempt = 0; isTaken(type, p.listName()) && attempt < 50; ++attempt)
        p = person();
    while (isTaken(type, p.listName()))
        p.middle = QString(QChar(u'A' + m_rng.bounded(26))) + QString(QChar(u'A' + m_rng.bounded(26)));
    return p;
}

QString Writer::phoneDigits(int areaCode)
{
    return QString::number(areaCode) + QStringLiteral("555") +
           QString::number(between(100, 199)).rightJustified(4, QLatin1Char('0'));
}

Address Writer::address(bool mayBeOutOfState)
{
    const Place &place = mayBeOutOfState && chance(0.06) ? pick(OtherPlaces) : pick(VandoriaPlaces);
    Address a;
    QString street = QString::number(between(100, 9899));
    if (chance(0.6))
        street += QLatin1Char(' ') + QLatin1String(pick(Directions));
    street += QLatin1Char(' ') + QLatin1String(pick(Streets)) + QLatin1Char(' ') + QLatin1String(pick(StreetSuffixes));
    a.line1 = street;
    const int unit = m_rng.bounded(10);
    if (unit == 0)
        a.line2 = QStringLiteral("APT %1").arg(between(1, 350));
    else if (unit == 1)
        a.line2 = QStringLiteral("UNIT %1").arg(between(1, 40));
    a.city = QLatin1String(place.city);
    a.state = QLatin1String(place.state);
    a.zip5 = QString::number(place.zip + m_rng.bounded(place.zipSpan)).rightJustified(5, QLatin1Char('0'));
    if (chance(0.4))
        a.plus4 = QString::number(between(1000, 9999));
    a.areaCode = place.areaCode;
    a.phoneDigits = phoneDigits(place.areaCode);
    return a;
}

QString Writer::email(const Person &p)
{
    static const QRegularExpression NotLetter(QStringLiteral("[^a-z]"));
    QString local = (p.first.left(1) + p.last).toLower();
    local.remove(NotLetter);
    if (chance(0.5))
        local += QString::number(between(1, 99));
    const QString result = local + QLatin1Char('@') + QLatin1String(pick(EmailDomains));
    return result.size() <= 30 ? result : QString();
}

QString Writer::committeeId()
{
    return QStringLiteral("%1-%2").arg(between(100, 999)).arg(between(0, 9999), 4, 10, QLatin1Char('0'));
}

int Writer::count(const QString &sql)
{
    ClientStatement query(*m_transaction, sql);
    query.execute();
    return query.next() ? query.toInt(0) : 0;
}

bool Writer::loadCommittee()
{
    CommitteeRecord key;
    key.filerId = m_filerId;
    const std::optional<CommitteeRecord> committee = CommitteeRecord::table().load(*m_transaction, key);
    if (!committee)
        return false;
    const TextUtils::NameParts parts = TextUtils::splitName(committee->candName.toUpper());
    m_candidate.last = parts.last;
    m_candidate.first = parts.first;
    m_candidate.middle = parts.middle;
    m_officeId = committee->candOfficeId.value_or(0);
    m_bankName = committee->financialInstitution1.trimmed().toUpper();
    return true;
}

void Writer::createCommittee()
{
    std::vector<int> offices;
    {
        ClientStatement query(*m_transaction, QStringLiteral("SELECT OFFICEID FROM OFFCODE WHERE OFFICEID BETWEEN "
                                                             "3000 AND 3999 ORDER BY OFFICEID"));
        query.execute();
        while (query.next())
            offices.push_back(query.toInt(0));
    }
    if (offices.empty())
        throw QelError(QStringLiteral("The database holds no legislative offices (3000 to 3999) for a candidate."));
    std::vector<int> counties;
    {
        ClientStatement query(*m_transaction, QStringLiteral("SELECT COUNTYID FROM COUNTIES ORDER BY COUNTYID"));
        query.execute();
        while (query.next())
            counties.push_back(query.toInt(0));
    }
    m_officeId = offices.at(m_rng.bounded(int(offices.size())));
    m_candidate = person();
    m_bankName = QLatin1String(pick(Banks));
    QString officeName;
    {
        ClientStatement query(*m_transaction, QStringLiteral("SELECT OFFICENAME FROM OFFCODE WHERE OFFICEID = ?"));
        query.bind(0, m_officeId);
        query.execute();
        if (query.next())
            officeName = query.toString(0);
    }
    const QString chamber = officeName.contains(QLatin1String("Senat"), Qt::CaseInsensitive)
                                ? QStringLiteral("STATE SENATE")
                                : QStringLiteral("STATE HOUSE");
    const QString committeeName = chance(0.5) ? m_candidate.fullName() + QStringLiteral(" FOR ") + chamber
                                              : QStringLiteral("FRIENDS OF ") + m_candidate.fullName();
    const Address office = address(false);
    const Address mail = address(false);
    const Address candidateHome = address(false);
    const Person chair = person();
    const Address chairHome = address(false);
    const Person treasurer = person();
    const Address treasurerHome = address(false);
    const Job &chairJob = pick(Jobs);
    QString site = m_candidate.last.toLower();
    site.remove(QRegularExpression(QStringLiteral("[^a-z]")));
    const QString mailBox = QStringLiteral("PO BOX %1").arg(between(1000, 49999));
    static const char *const PartyNames[] = {"DEMOCRATIC", "REPUBLICAN", "DEMOCRATIC", "REPUBLICAN", "LIBERTARIAN"};

    // Filled in the order the generator draws its values, so that a seed always gives the same committee.
    CommitteeRecord r = CommitteeRecord::withDefaults();
    r.filerId = m_filerId;
    r.committeeTypeId = 1;
    r.name = committeeName;
    r.address1 = office.line1;
    r.address2 = QStringLiteral("SUITE %1").arg(between(100, 450));
    r.city = office.city;
    r.state = office.state;
    r.zip = office.zipDigits();
    r.mailAddress1 = mailBox;
    r.mailCity = mail.city;
    r.mailState = mail.state;
    r.mailZip = mail.zipDigits();
    r.phone = office.phoneDigits;
    r.email = QStringLiteral("info@%1forvandoria.com").arg(site);
    // The chairman's and the treasurer's columns differ only in their prefix.
    const auto setOfficer = [&r](const char *prefix, const Person &p, const Address &home, const QString &occupation,
                                 const QString &employer, const QString &mail) {
        const auto set = [&r, prefix](const char *column, const QString &value) {
            RecordColumn<CommitteeRecord>::find(CommitteeRecord::columns(),
                                                QLatin1String(prefix) + QLatin1String(column))
                ->setValue(r, value);
        };
        set("NAME", p.listName());
        set("ADDRESS1", home.line1);
        set("CITY", home.city);
        set("STATE", home.state);
        set("ZIP", home.zipDigits());
        set("PHONE", home.phoneDigits);
        set("OCCUPATION", occupation);
        set("EMPLOYER", employer);
        set("EMAIL", mail);
    };
    setOfficer("CH", chair, chairHome, QLatin1String(chairJob.occupation), QLatin1String(chairJob.employer),
               email(chair));
    setOfficer("TR", treasurer, treasurerHome, QStringLiteral("ACCOUNTANT"), QStringLiteral("BRIGHTLINE CPAS"),
               email(treasurer));
    r.candName = m_candidate.listName();
    r.candAddress1 = candidateHome.line1;
    r.candCity = candidateHome.city;
    r.candState = candidateHome.state;
    r.candZip = candidateHome.zipDigits();
    r.candParty = QLatin1String(pick(PartyNames));
    r.candOfficeId = m_officeId;
    if (!counties.empty())
        r.candCountyId = counties.at(m_rng.bounded(int(counties.size())));
    r.candIncumbant = chance(0.3) ? QStringLiteral("T") : QStringLiteral("F");
    r.candPhone = candidateHome.phoneDigits;
    r.candEmail = email(m_candidate);
    r.candYear = 2024;
    r.regDate = QDateTime(QDate(2016, 10, 3 + m_rng.bounded(20)), QTime(0, 0));
    r.financialInstitution1 = m_bankName;
    r.modifiedDate = m_now;
    r.modifiedUser = QStringLiteral("USER");
    r.deleted = QStringLiteral("F");
    CommitteeRecord::table().insert(*m_transaction, r);
    m_committeeCreated = true;
}

void Writer::loadNames()
{
    ClientStatement query(*m_transaction, NameRecord::table().selectSql(QStringLiteral("FILERID = ? ORDER BY NAMEID")));
    query.bind(0, m_filerId);
    query.execute();
    while (query.next()) {
        const NameRecord name = NameRecord::table().read(query);
        NameEntry e;
        e.id = name.nameId;
        e.type = name.nameTypeId;
        e.name = name.name;
        e.user4 = name.user4.trimmed();
        for (size_t i = 0; i < std::size(Vendors); ++i)
            if (e.type == 4 && e.name == QLatin1String(Vendors[i].name))
                e.vendor = int(i);
        m_taken.insert(QString::number(e.type) + QLatin1Char('|') + e.name);
        m_nextNameId = std::max(m_nextNameId, e.id + 1);
        m_indexOfId[e.id] = m_names.size();
        if (e.type >= 1 && e.type <= 11)
            m_byType[e.type].push_back(e.id);
        if (e.type == 2)
            (e.user4 == QLatin1String("SPAC") ? m_superPacs : m_plainPacs).push_back(e.id);
        if (e.type == 5 && e.user4 == QLatin1String("FAM"))
            m_family.push_back(e.id);
        m_names.push_back(e);
    }
}

int Writer::insertName(int type, const QString &name, const Address &a, const QString &occupation,
                       const QString &employer, const QString &pacId, const QString &user4, const QString &emailText,
                       int officeId, int candYear, int vendor)
{
    if (!m_insertName)
        m_insertName = std::make_unique<ClientStatement>(*m_transaction, NameRecord::table().insertSql());
    ShutdownSignals::checkpoint();
    const int id = m_nextNameId++;
    NameRecord r = NameRecord::added(m_filerId, id, type, name.left(50), m_now);
    r.address1 = a.line1;
    r.address2 = a.line2;
    r.city = a.city;
    r.state = a.state;
    r.zip = a.zipDashed();
    if (chance(0.7))
        r.phone = a.phoneMasked();
    r.occupation = occupation;
    r.employer = employer;
    r.pacId = pacId;
    r.email = emailText;
    r.user4 = user4;
    if (officeId != 0)
        r.officeId = officeId;
    if (candYear != 0)
        r.candYear = candYear;
    NameRecord::table().insert(*m_insertName, r);

    NameEntry e;
    e.id = id;
    e.type = type;
    e.name = name.left(50);
    e.user4 = user4;
    e.vendor = vendor;
    m_taken.insert(QString::number(type) + QLatin1Char('|') + e.name);
    m_indexOfId[id] = m_names.size();
    m_byType[type].push_back(id);
    if (type == 2)
        (user4 == QLatin1String("SPAC") ? m_superPacs : m_plainPacs).push_back(id);
    if (type == 5 && user4 == QLatin1String("FAM"))
        m_family.push_back(id);
    m_names.push_back(e);
    return id;
}

int Writer::topUpNames(int transactions)
{
    const int before = m_nextNameId;
    auto missing = [this](int type, int target) { return std::max(0, target - int(m_byType[type].size())); };

    // Individuals: enough that nobody gives more than a cycle's limit even in a large run.
    int totalWeight = 0;
    for (const Job &job : Jobs)
        totalWeight += job.weight;
    for (int n = missing(1, std::max(220, transactions / 40)); n > 0; --n) {
        const Person p = uniquePerson(1);
        int w = m_rng.bounded(totalWeight);
        const Job *job = &Jobs[0];
        for (const Job &j : Jobs) {
            if (w < j.weight) {
                job = &j;
                break;
            }
            w -= j.weight;
        }
        insertName(1, p.listName(), address(true), QLatin1String(job->occupation), QLatin1String(job->employer),
                   QString(), QStringLiteral("IND"), chance(0.4) ? email(p) : QString());
    }

    for (const PacInfo &pac : Pacs)
        if (!isTaken(2, QLatin1String(pac.name)) && missing(2, int(std::size(Pacs))) > 0)
            insertName(2, QLatin1String(pac.name), address(false), QString(), QString(), committeeId(),
                       pac.super ? QStringLiteral("SPAC") : QStringLiteral("PAC"));

    if (!m_bankName.isEmpty() && !isTaken(3, m_bankName))
        insertName(3, m_bankName, address(false));
    for (const char *bank : Banks)
        if (!isTaken(3, QLatin1String(bank)) && missing(3, 5) > 0)
            insertName(3, QLatin1String(bank), address(false));

    for (size_t i = 0; i < std::size(Vendors); ++i)
        if (!isTaken(4, QLatin1String(Vendors[i].name)) && missing(4, int(std::size(Vendors))) > 0)
            insertName(4, QLatin1String(Vendors[i].name), address(false), QString(), QString(), QString(), QString(),
                       QString(), 0, 0, int(i));
    // Vendors known by name get their catalogue entry; others buy generic supplies.
    for (NameEntry &e : m_names)
        if (e.type == 4 && e.vendor < 0)
            for (size_t i = 0; i < std::size(Vendors); ++i)
                if (e.name == QLatin1String(Vendors[i].name))
                    e.vendor = int(i);

    if (m_byType[5].empty() && !m_candidate.last.isEmpty()) {
        const Address home = address(false);
        insertName(5, m_candidate.listName(), home, QString(), QString(), QString(), QString(), email(m_candidate),
                   m_officeId, 2024);
        // Spouse, parents and a married sibling.
        for (int i = 0; i < 4; ++i) {
            Person relative = uniquePerson(5);
            if (i != 3)
                relative.last = m_candidate.last;
            if (isTaken(5, relative.listName()))
                continue;
            insertName(5, relative.listName(), i == 0 ? home : address(false), QString(), QString(), QString(),
                       QStringLiteral("FAM"));
        }
    }
    for (int n = missing(5, 1); n > 0; --n) {
        const Person p = uniquePerson(5);
        insertName(5, p.listName(), address(false), QString(), QString(), QString(), QStringLiteral("FAM"));
    }

    for (int n = missing(6, 10); n > 0; --n) {
        const Person p = uniquePerson(6);
        insertName(6, p.listName(), address(true));
    }

    for (int n = missing(7, 20); n > 0; --n) {
        QString name;
        for (int attempt = 0; attempt < 100 && (name.isEmpty() || isTaken(7, name)); ++attempt) {
            const Person p = person();
            name = QString::fromLatin1(pick(CommitteeNamePatterns))
                       .replace(QLatin1String("%1"), p.first)
                       .replace(QLatin1String("%2"), p.last);
        }
        if (isTaken(7, name))
            break;
        insertName(7, name, address(false), QString(), QString(), committeeId());
    }

    for (const char *party : Parties)
        if (!isTaken(8, QLatin1String(party)) && missing(8, int(std::size(Parties))) > 0)
            insertName(8, QLatin1String(party), address(false), QString(), QString(), committeeId());
    for (const char *firm : Partnerships)
        if (!isTaken(9, QLatin1String(firm)) && missing(9, int(std::size(Partnerships))) > 0)
            insertName(9, QLatin1String(firm), address(false));
    for (const char *company : Corporations)
        if (!isTaken(10, QLatin1String(company)) && missing(10, int(std::size(Corporations))) > 0)
            insertName(10, QLatin1String(company), address(false), QString(), QString(),
                       QStringLiteral("%1%2")
                           .arg(chance(0.5) ? QLatin1Char('C') : QLatin1Char('L'))
                           .arg(between(1000000, 9999999)));
    for (const char *union_ : LaborOrganizations)
        if (!isTaken(11, QLatin1String(union_)) && missing(11, int(std::size(LaborOrganizations))) > 0)
            insertName(11, QLatin1String(union_), address(false), QString(), QString(),
                       QStringLiteral("F%1").arg(between(1000000, 9999999)));
    return m_nextNameId - before;
}

std::vector<Day> Writer::loadDays() const
{
    // Among overlapping periods a day belongs to the one that began first, as the period of a date is found.
    std::map<QDate, int> cycles;
    ClientStatement query(*m_transaction, QStringLiteral("SELECT CYCLE, BEGINDATE, ENDDATE FROM PERIODS\n"
                                                         "WHERE CYCLE BETWEEN 2018 AND 2024\n"
                                                         "ORDER BY BEGINDATE, CYCLE, PERIODID"));
    query.execute();
    const QDate first =
        m_dm.statuteChangeDate().date().isValid() ? m_dm.statuteChangeDate().date() : QDate(2016, 11, 9);
    while (query.next()) {
        const int cycle = query.toInt(0);
        const QDate begin = query.toDate(1);
        const QDate end = query.toDate(2);
        for (QDate d = std::max(begin, first); d.isValid() && d <= end; d = d.addDays(1))
            cycles.emplace(d, cycle);
    }
    std::vector<Day> days;
    for (const auto &[date, cycle] : cycles)
        days.push_back({date, cycle});
    return days;
}

std::vector<Day> Writer::sampleDays(const std::vector<Day> &days, int count)
{
    // Activity rises in the months before each general election.
    std::vector<double> cumulative;
    double total = 0;
    for (const Day &day : days) {
        const bool season = day.date.year() % 2 == 0 && day.date.month() >= 8 && day.date.month() <= 10;
        total += season ? 3.0 : 1.0;
        cumulative.push_back(total);
    }
    std::vector<Day> chosen;
    chosen.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const double at = m_rng.generateDouble() * total;
        const auto it = std::upper_bound(cumulative.begin(), cumulative.end(), at);
        chosen.push_back(days.at(std::min<size_t>(size_t(it - cumulative.begin()), days.size() - 1)));
    }
    std::sort(chosen.begin(), chosen.end(), [](const Day &a, const Day &b) { return a.date < b.date; });
    return chosen;
}

int Writer::weightOf(const ActionWeight &weight, const QDate &date) const
{
    // Debts of a previous committee are taken over when the campaign starts.
    if (weight.action == Debt && date > m_debtWindowEnd)
        return 0;
    return weight.weight;
}

OpenMaster *Writer::openMaster(std::vector<OpenMaster> &list, Currency minimumBalance)
{
    if (list.empty())
        return nullptr;
    // Mostly the oldest open items are settled first.
    const int count = int(list.size());
    const int index = chance(0.6) ? m_rng.bounded(std::min(count, 3)) : m_rng.bounded(count);
    if (list[size_t(index)].balance() >= minimumBalance)
        return &list[size_t(index)];
    for (OpenMaster &m : list)
        if (m.balance() >= minimumBalance)
            return &m;
    return nullptr;
}

bool Writer::feasible(Action action, int cycle)
{
    auto anyBalance = [](const std::vector<OpenMaster> &list, Currency minimum) {
        return std::any_of(list.begin(), list.end(), [&](const OpenMaster &m) { return m.balance() >= minimum; });
    };
    switch (action) {
    case PayBill:
        return anyBalance(m_bills, Currency::fromCents(1));
    case VendorCredit:
        return anyBalance(m_bills, Currency::fromCents(200));
    case PayDebt:
        return anyBalance(m_debts, Currency::fromCents(1));
    case RepayCampaignLoan:
    case CampaignLoanInterest:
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
        const auto from = m_contributed.lower_bound({info->account, cycle, INT_MIN});
        for (auto it = from;
             it != m_contributed.end() && std::get<0>(it->first) == info->account && std::get<1>(it->first) == cycle;
             ++it)
            if (it->second >= Currency::fromCents(100))
                return true;
        return false;
    }
    return true;
}

int Writer::cost(Action action, int cycle)
{
    if (feasible(action, cycle))
        return 1;
    // A follow-up without an open master needs its master first, unless that is still to come anyway.
    return m_unseen.count(masterOf(action)) ? 1 : 2;
}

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
            return masterOf(Action(*m_unseen.begin()));
        }
    }
    int total = 0;
    for (const ActionWeight &w : Weights)
        total += weightOf(w, day.date);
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

int Writer::nameOf(int type)
{
    const std::vector<int> &ids = m_byType[size_t(type)];
    if (ids.empty())
        throw QelError(QStringLiteral("The committee has no name of type %1.").arg(type));
    return ids[size_t(m_rng.bounded(int(ids.size())))];
}

int Writer::nameOfTypes(std::initializer_list<int> types)
{
    const std::vector<int> list(types);
    return nameOf(list[size_t(m_rng.bounded(int(list.size())))]);
}

int Writer::donor(int type, int cycle, Currency amount, bool limited)
{
    const std::vector<int> &ids = m_byType[size_t(type)];
    if (ids.empty())
        throw QelError(QStringLiteral("The committee has no name of type %1.").arg(type));
    for (int attempt = 0; attempt < 12; ++attempt) {
        // Early names give more often: a campaign has its regular donors.
        const double u = m_rng.generateDouble();
        const int id = ids[std::min(ids.size() - 1, size_t(u * u * double(ids.size())))];
        if (type == 2 && entry(id).user4 == QLatin1String("SPAC"))
            continue;
        if (!limited)
            return id;
        const auto it = m_limitTotals.find({cycle, id});
        const Currency given = it == m_limitTotals.end() ? Currency() : it->second;
        if (given + amount <= Currency::fromCents(CycleLimitCents))
            return id;
    }
    return 0;
}

const VendorInfo &Writer::vendorOf(int nameId) const
{
    static const VendorInfo Generic = {"", "SUPPLIES|SERVICES|MISC EXPENSES", 20, 900, nullptr};
    const int vendor = entry(nameId).vendor;
    return vendor < 0 ? Generic : Vendors[vendor];
}

int Writer::mediaVendor()
{
    std::vector<int> media;
    for (int id : m_byType[4])
        if (vendorOf(id).mediaType)
            media.push_back(id);
    if (media.empty())
        return nameOf(4);
    return media[size_t(m_rng.bounded(int(media.size())))];
}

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
    for (const auto &[eventDate, code] : m_events) {
        if (date <= eventDate && date.daysTo(eventDate) <= 21 && chance(0.35)) {
            record.eventCode = code;
            record.eventDate = eventDate;
            break;
        }
    }
}

int Writer::post(int source, int destination, TransactionRecord record)
{
    TransactionRow row;
    row.record = std::move(record);
    row.state = TransactionRow::State::Inserting;
    row.modified = true;
    ShutdownSignals::checkpoint();
    int id = 0;
    if (!m_dm.transactions().postNewTransaction(row, source, destination, &id))
        throw QelError(
            QStringLiteral("A sample transaction %1 to %2 could not be posted.").arg(source).arg(destination));
    ++m_written;
    return id;
}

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

void Writer::noteContribution(int account, int cycle, int nameId, Currency amount)
{
    m_contributed[{account, cycle, nameId}] += amount;
    if (account == Account::IndividualContributions || account == Account::PACContributions ||
        account == Account::InKindContributions)
        m_limitTotals[{cycle, nameId}] += amount;
}

void Writer::settle(std::vector<OpenMaster> &list, OpenMaster *master, Currency amount)
{
    master->settled += amount;
    if (master->balance().isZero() || master->balance().isNegative())
        list.erase(list.begin() + (master - list.data()));
}

Currency Writer::partOf(Currency balance, qint64 roundingCents)
{
    // A part of the balance, rounded down, never the whole and never nothing.
    const qint64 cents = balance.units() / Currency::UnitsPerCent;
    qint64 part = cents * between(20, 75) / 100;
    part -= part % roundingCents;
    if (part <= 0 || part >= cents)
        part = std::max<qint64>(1, cents / 2);
    return Currency::fromCents(part);
}

int Writer::writeContribution(Action action, const Day &day)
{
    struct Source {
        int account;
        int type;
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
        return 0;
    }
    Currency amount;
    if (action == Individual) {
        static const int Amounts[] = {5,   10,  20,  25,  25,  35,  50,  50,   50,   75,   100,  100,  100, 150,
                                      200, 250, 250, 300, 500, 500, 750, 1000, 1000, 1500, 2000, 2500, 25,  50};
        amount = dollars(pick(Amounts));
    } else {
        amount = logAmount(source.low, source.high, true);
        if (amount.units() >= 100 * Currency::UnitsPerDollar)
            amount = dollars((amount.units() / Currency::UnitsPerDollar) / 50 * 50);
    }
    const bool limited = action == Individual || action == Pac;
    int nameId = 0;
    if (action == CandidateFamily && !m_byType[5].empty())
        nameId = nameOf(5);
    else
        nameId = donor(source.type, day.cycle, amount, limited);
    if (nameId == 0) {
        // Everyone asked has given the most a cycle allows: the money comes in as small contributions.
        return writeExpense(Small, day);
    }
    TransactionRecord r;
    r.transDate = day.date;
    r.nameId = nameId;
    r.amount = amount;
    r.refNo = contributorCheck();
    if (action != Corporation)
        addContributionDetails(r, day.date);
    if (chance(0.15))
        r.transMemo = pickText(ContributionMemos, std::size(ContributionMemos));
    post(source.account, Account::Cash, r);
    noteContribution(source.account, day.cycle, nameId, amount);
    markSeen(action);
    return 1;
}

int Writer::writeInKind(const Day &day, bool immediately)
{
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
        add(nameId, Account::Cash, Account::InKindExpenditures, day.date, amount, id, r.transMemo);
        markSeen(ExpendInKind);
        return 2;
    }
    m_inKinds.push_back({id, nameId, day.date, amount, Currency(), Currency(), r.transMemo});
    return 1;
}

int Writer::writeExpense(Action action, const Day &day)
{
    TransactionRecord r;
    r.transDate = day.date;
    switch (action) {
    case CashExpense: {
        r.nameId = nameOf(4);
        const VendorInfo &v = vendorOf(r.nameId);
        r.amount = logAmount(v.low, std::min(v.high, 3000), false);
        r.transMemo = pickMemo(v.memos);
        r.refNo = committeeCheck();
        post(Account::Cash, Account::OperatingExpenses, r);
        break;
    }
    case Bill: {
        r.nameId = nameOf(4);
        const VendorInfo &v = vendorOf(r.nameId);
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
        r.candidateId = nameOf(7);
        r.benefit = chance(0.6) ? QStringLiteral("B") : QStringLiteral("O");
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
        for (int id : m_byType[3])
            if (entry(id).name == m_bankName)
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
        r.nameId = campaign && chance(0.7) && !m_byType[5].empty() ? m_byType[5].front() : nameOfTypes({3, 6});
        r.amount = dollars(qint64(between(5, 150)) * 100);
        r.transMemo = campaign ? QStringLiteral("LOAN FOR CAMPAIGN EXPENSES") : QStringLiteral("LINE OF CREDIT DRAW");
        const int id = post(campaign ? Account::CampaignLoans : Account::NonCampaignLoans, Account::Cash, r);
        (campaign ? m_campaignLoans : m_otherLoans)
            .push_back({id, r.nameId, day.date, r.amount, Currency(), Currency(), r.transMemo});
        break;
    }
    case MakeLoan: {
        r.nameId = nameOfTypes({7, 6});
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
            r.nameId = !m_superPacs.empty() && chance(0.3) ? m_superPacs[size_t(m_rng.bounded(int(m_superPacs.size())))]
                                                           : nameOf(2);
        r.amount = logAmount(100, 2500, true);
        r.amount = dollars(std::max<qint64>(50, r.amount.units() / Currency::UnitsPerDollar / 50 * 50));
        r.refNo = committeeCheck();
        post(Account::Cash, account, r);
        noteContribution(account, day.cycle, r.nameId, r.amount);
        break;
    }
    default:
        return 0;
    }
    markSeen(action);
    return 1;
}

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
    if (net > dollars(500) || chance(0.3))
        amount = partOf(net, 100);
    if (info.incoming)
        add(nameId, Account::Cash, info.account, day.date, amount, 0, QLatin1String(info.memo));
    else
        add(nameId, info.account, Account::Cash, day.date, amount, 0, QLatin1String(info.memo));
    m_contributed[{info.account, day.cycle, nameId}] -= amount;
    if (info.account == Account::IndividualContributions || info.account == Account::PACContributions)
        m_limitTotals[{day.cycle, nameId}] -= amount;
    markSeen(info.refund);
    return 1;
}

int Writer::writeFollowUp(Action action, const Day &day)
{
    switch (action) {
    case PayBill: {
        OpenMaster *bill = openMaster(m_bills);
        if (!bill)
            return 0;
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
        loan->interest += Currency::fromCents(cents);
        break;
    }
    case ExpendInKind: {
        if (m_inKinds.empty())
            return 0;
        const size_t index = size_t(m_rng.bounded(int(m_inKinds.size())));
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
    if (written == 0)
        written = writeExpense(action, day);
    if (written == 0)
        written = writeContribution(Individual, day);
    return written;
}

SampleData::Summary Writer::run(int transactions)
{
    SampleData::Summary summary;
    m_dm.options().setCurrentFilerId(m_filerId);
    TransactionStore::BulkScope bulk(m_dm.transactions());
    m_transaction = &bulk.transaction();

    if (!loadCommittee())
        createCommittee();
    summary.committeeCreated = m_committeeCreated;
    loadNames();
    summary.namesAdded = topUpNames(transactions);

    const std::vector<Day> days = loadDays();
    if (days.empty() && transactions > 0)
        throw QelError(QStringLiteral("There are no reporting periods for the cycles 2018 to 2024."));
    const QString filer = TextUtils::quote(m_filerId);
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1").arg(filer));
    if (transactions > 0) {
        m_debtWindowEnd = days.front().date.addDays(180);
        for (int year = 2018; year <= 2024; year += 2) {
            const QString yy = QString::number(year % 100);
            m_events.push_back({QDate(year - 1, 3, 18), QStringLiteral("KICKOFF") + yy});
            m_events.push_back({QDate(year, 4, 21), QStringLiteral("SPRGALA") + yy});
            m_events.push_back({QDate(year, 7, 4), QStringLiteral("BBQ") + yy});
            m_events.push_back({QDate(year, 9, 22), QStringLiteral("FALLFR") + yy});
        }
        for (int a = 0; a < ActionCount; ++a)
            m_unseen.insert(a);

        const std::vector<Day> dates = sampleDays(days, transactions);
        int i = 0;
        const bool hasSurplus = count(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 "
                                                     "AND DEBITACCOUNTID = 620 AND CREDITACCOUNTID = 100")
                                          .arg(filer)) > 0;
        if (!hasSurplus) {
            // What the committee had when it began keeping its books here, on the day the books begin.
            TransactionRecord r;
            r.transDate = days.front().date;
            r.amount = dollars(qint64(between(5, 150)) * 100 + between(0, 99));
            r.transMemo = QStringLiteral("Previous surplus");
            post(Account::PreviousSurplus, Account::Cash, r);
            ++i;
        }
        const bool hasDebts = count(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1 "
                                                   "AND DEBITACCOUNTID = 630 AND CREDITACCOUNTID = 1")
                                        .arg(filer)) > 0;
        if (!hasDebts && transactions - i >= 20) {
            // The previous committee's unpaid bills are entered when the books begin.
            for (int n = between(2, 4); n > 0; --n, ++i)
                writeExpense(Debt, dates[size_t(i)]);
        }
        while (i < transactions) {
            const Day &day = dates[size_t(i)];
            const int remaining = transactions - i;
            i += perform(choose(day, remaining), day, remaining);
        }
    }
    const int after = count(QStringLiteral("SELECT COUNT(*) FROM TRANSACT WHERE FILERID = %1").arg(filer));
    if (after - before != transactions || m_written != transactions)
        throw QelError(QStringLiteral("The sample transactions could not all be written (%1 of %2).")
                           .arg(after - before)
                           .arg(transactions));
    m_insertName.reset();
    ShutdownSignals::checkpoint();
    m_transaction = nullptr;
    bulk.commit();
    summary.transactionsAdded = transactions;
    return summary;
}

} // namespace

SampleData::Summary SampleData::run(const QString &filerId, int transactions, quint32 seed)
{
    static const QRegularExpression FilerIdPattern(QStringLiteral("^\\d{3}-\\d{4}$"));
    const QString id = filerId.trimmed();
    if (!FilerIdPattern.match(id).hasMatch())
        throw QelError(QStringLiteral("The filer ID must be three digits, a dash and four digits: %1").arg(id));
    if (transactions < 0)
        throw QelError(QStringLiteral("The number of transactions cannot be negative."));
    m_dm.writeLog(QStringLiteral("Sample data for %1: %2 transactions, seed %3.").arg(id).arg(transactions).arg(seed));
    Writer writer(m_dm, id, seed);
    const Summary summary = writer.run(transactions);
    Database::refreshIndexStatistics(m_dm.qeldb());
    return summary;
}
