/*
 * Supplies the names a sample run draws on. It loads or creates the committee record, loads the
 * filer's existing names into in-memory indexes, then adds names of each type until the type
 * reaches its target, so a repeated run adds only what is missing. Every record goes through the
 * caller's transaction. Every random choice comes from the shared generator in a fixed order, so a
 * seed reproduces the data on the same database. loadOrCreateCommittee() must come before topUp(),
 * which uses the candidate, office and bank it sets. Later callers pick names through nameOf(),
 * nameOfTypes() and mediaVendor(), which read the indexes kept by loadNames() and insertName().
 */
#include "SampleNames.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/QelError.h"
#include "core/ShutdownSignals.h"
#include "core/TextUtils.h"
#include "names/CommitteeRecord.h"
#include "names/CommitteeStore.h"
#include "names/NameRecord.h"
#include "program/Tdm.h"

#include <QRegularExpression>

using namespace SampleVocabulary;

SampleNames::SampleNames(Tdm &dm, ClientTransaction &transaction, const QString &filerId, QRandomGenerator &rng,
                         const QDateTime &now)
    : SampleDraws(rng), m_dm(dm), m_transaction(transaction), m_filerId(filerId), m_now(now)
{
}

SampleNames::~SampleNames() = default;

bool SampleNames::loadOrCreateCommittee()
{
    // Returns true only when the committee had to be created; either way m_candidate, m_officeId
    // and m_bankName end up set for topUpNames().
    if (loadCommittee())
        return false;
    createCommittee();
    return true;
}

int SampleNames::topUp(int transactions)
{
    loadNames();
    return topUpNames(transactions);
}

SampleNames::Person SampleNames::person()
{
    Person p;
    p.first = pickText(FirstNames, std::size(FirstNames));
    p.last = pickText(LastNames, std::size(LastNames));
    // About four people in five get a one-letter middle initial.
    if (chance(0.8))
        p.middle = QString(QChar(u'A' + m_rng.bounded(26)));
    return p;
}

SampleNames::Person SampleNames::uniquePerson(int type)
{
    Person p = person();
    // Up to 50 redraws look for a list name that is free for this type; after that a two-letter
    // middle is drawn until the name is free.
    for (int attempt = 0; isTaken(type, p.listName()) && attempt < 50; ++attempt)
        p = person();
    while (isTaken(type, p.listName()))
        p.middle = QString(QChar(u'A' + m_rng.bounded(26))) + QString(QChar(u'A' + m_rng.bounded(26)));
    return p;
}

QString SampleNames::phoneDigits(int areaCode)
{
    // Area code, then 555, then a number from 100 to 199 padded to four digits. Example: area code
    // 312 and a draw of 142 give 3125550142.
    return QString::number(areaCode) + QStringLiteral("555") +
           QString::number(between(100, 199)).rightJustified(4, QLatin1Char('0'));
}

SampleNames::Address SampleNames::address(bool mayBeOutOfState)
{
    // An out-of-state place is possible only when allowed, and then with a 6% chance.
    const Place &place = mayBeOutOfState && chance(0.06) ? pick(OtherPlaces) : pick(VandoriaPlaces);
    Address a;
    QString street = QString::number(between(100, 9899));
    if (chance(0.6))
        street += QLatin1Char(' ') + QLatin1String(pick(Directions));
    street += QLatin1Char(' ') + QLatin1String(pick(Streets)) + QLatin1Char(' ') + QLatin1String(pick(StreetSuffixes));
    a.line1 = street;
    // One draw in ten adds an apartment, one in ten a unit, and the rest leave the second line
    // empty.
    const int unit = m_rng.bounded(10);
    if (unit == 0)
        a.line2 = QStringLiteral("APT %1").arg(between(1, 350));
    else if (unit == 1)
        a.line2 = QStringLiteral("UNIT %1").arg(between(1, 40));
    a.city = QLatin1String(place.city);
    a.state = QLatin1String(place.state);
    // The place's base ZIP plus an offset below zipSpan, padded to five digits. Example: a base of
    // 1234 and an offset of 5 give 01239.
    a.zip5 = QString::number(place.zip + m_rng.bounded(place.zipSpan)).rightJustified(5, QLatin1Char('0'));
    if (chance(0.4))
        a.plus4 = QString::number(between(1000, 9999));
    a.areaCode = place.areaCode;
    a.phoneDigits = phoneDigits(place.areaCode);
    return a;
}

QString SampleNames::email(const Person &p)
{
    static const QRegularExpression NotLetter(QStringLiteral("[^a-z]"));
    // The first initial and last name are lowercased before every non-letter is removed; half the
    // time a number from 1 to 99 follows. Example: ANN O'NEIL gives aoneil. An address longer than
    // 30 characters comes back as an empty string.
    QString local = (p.first.left(1) + p.last).toLower();
    local.remove(NotLetter);
    if (chance(0.5))
        local += QString::number(between(1, 99));
    const QString result = local + QLatin1Char('@') + QLatin1String(pick(EmailDomains));
    return result.size() <= 30 ? result : QString();
}

QString SampleNames::committeeId()
{
    // Three digits, a dash and four zero-padded digits, the same shape the filer ID must have.
    return QStringLiteral("%1-%2").arg(between(100, 999)).arg(between(0, 9999), 4, 10, QLatin1Char('0'));
}

bool SampleNames::loadCommittee()
{
    CommitteeRecord key;
    key.filerId = m_filerId;
    const std::optional<CommitteeRecord> committee = CommitteeRecord::table().load(m_transaction, key);
    if (!committee)
        return false;
    // The candidate is read back by splitting the upper-cased stored candidate name; a missing
    // office ID becomes 0.
    const TextUtils::NameParts parts = TextUtils::splitName(committee->candName.toUpper());
    m_candidate.last = parts.last;
    m_candidate.first = parts.first;
    m_candidate.middle = parts.middle;
    m_officeId = committee->candOfficeId.value_or(0);
    m_bankName = committee->financialInstitution1.trimmed().toUpper();
    return true;
}

void SampleNames::createCommittee()
{
    std::vector<int> offices;
    {
        ClientStatement query(m_transaction, QStringLiteral("SELECT OFFICEID FROM OFFCODE WHERE OFFICEID BETWEEN "
                                                            "3000 AND 3999 ORDER BY OFFICEID"));
        query.execute();
        while (query.next())
            offices.push_back(query.toInt(0));
    }
    // Without a legislative office the run fails; an empty county list only leaves the candidate's
    // county unset further down.
    if (offices.empty())
        throw QelError(QStringLiteral("The database holds no legislative offices (3000 to 3999) for a candidate."));
    std::vector<int> counties;
    {
        ClientStatement query(m_transaction, QStringLiteral("SELECT COUNTYID FROM COUNTIES ORDER BY COUNTYID"));
        query.execute();
        while (query.next())
            counties.push_back(query.toInt(0));
    }
    m_officeId = offices.at(m_rng.bounded(int(offices.size())));
    m_candidate = person();
    m_bankName = QLatin1String(pick(Banks));
    QString officeName;
    {
        ClientStatement query(m_transaction, QStringLiteral("SELECT OFFICENAME FROM OFFCODE WHERE OFFICEID = ?"));
        query.bind(0, m_officeId);
        query.execute();
        if (query.next())
            officeName = query.toString(0);
    }
    // An office name containing "Senat" in any case gives the senate chamber; anything else,
    // including an empty name, gives the house.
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
    // The first two names appear twice, so each is picked two times in five and the third one time
    // in five.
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
        // Each column is looked up by the prefix joined to the suffix. Example: CH with NAME looks
        // up CHNAME.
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
    // About three committees in ten mark the candidate as the incumbent.
    r.candIncumbant = chance(0.3) ? QStringLiteral("T") : QStringLiteral("F");
    r.candPhone = candidateHome.phoneDigits;
    r.candEmail = email(m_candidate);
    r.candYear = 2024;
    // The registration day falls between October 3 and October 22, 2016.
    r.regDate = QDateTime(QDate(2016, 10, 3 + m_rng.bounded(20)), QTime(0, 0));
    r.financialInstitution1 = m_bankName;
    r.modifiedDate = m_now;
    r.modifiedUser = m_dm.rowUser();
    r.deleted = QStringLiteral("F");
    CommitteeStore(m_dm).insertNew(r, m_transaction);
}

void SampleNames::loadNames()
{
    // Reads the filer's stored names in name ID order into every index. The taken set is keyed as
    // type|name. The next free ID is one past the largest seen. The position of each ID is
    // recorded, and types 1 to 11 get their own per-type lists. A type-4 name that exactly matches
    // a vendor catalogue name gets that catalogue index.
    ClientStatement query(m_transaction, NameRecord::table().selectSql(QStringLiteral("FILERID = ? ORDER BY NAMEID")));
    query.bind(0, m_filerId);
    query.execute();
    while (query.next()) {
        const NameRecord name = NameRecord::table().read(query);
        Entry e;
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
        if (e.type == 2 && e.user4 == QLatin1String("SPAC"))
            m_superPacs.push_back(e.id);
        m_names.push_back(e);
    }
}

int SampleNames::insertName(int type, const QString &name, const Address &a, const QString &occupation,
                            const QString &employer, const QString &pacId, const QString &user4,
                            const QString &emailText, int officeId, int candYear, int vendor)
{
    // The insert helper is created on first use and reused for every later name.
    if (!m_insertName)
        m_insertName.emplace(m_dm.names(), m_transaction);
    // A shutdown request can stop the run here, between two names.
    ShutdownSignals::checkpoint();
    // The name is cut to 50 characters both in the record and in the index, so the taken set
    // matches what is stored.
    NameRecord r = NameRecord::added(m_filerId, m_nextNameId, type, name.left(50), m_now, m_dm.rowUser());
    r.address1 = a.line1;
    r.address2 = a.line2;
    r.city = a.city;
    r.state = a.state;
    r.zip = a.zipDashed();
    // About seven names in ten get a phone number.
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
    // Under a fresh key when another program took this one meanwhile.
    m_insertName->insert(r);
    // The ID is read back from the record after the insert and can differ from m_nextNameId.
    const int id = r.nameId;
    m_nextNameId = id + 1;
    ++m_added;

    Entry e;
    e.id = id;
    e.type = type;
    e.name = name.left(50);
    e.user4 = user4;
    e.vendor = vendor;
    m_taken.insert(QString::number(type) + QLatin1Char('|') + e.name);
    m_indexOfId[id] = m_names.size();
    m_byType[type].push_back(id);
    if (type == 2 && user4 == QLatin1String("SPAC"))
        m_superPacs.push_back(id);
    m_names.push_back(e);
    return id;
}

int SampleNames::topUpNames(int transactions)
{
    const int before = m_added;
    // Gives how many names a type lacks to reach a target; never negative.
    auto missing = [this](int type, int target) { return std::max(0, target - int(m_byType[type].size())); };

    // Individuals: enough that nobody gives more than a cycle's limit even in a large run.
    int totalWeight = 0;
    for (const Job &job : Jobs)
        totalWeight += job.weight;
    // Individuals are topped up to the larger of 220 and one per 40 transactions. Example: 20000
    // transactions ask for 500, so a filer with 300 individuals gets 200 more.
    for (int n = missing(1, std::max(220, transactions / 40)); n > 0; --n) {
        const Person p = uniquePerson(1);
        // Jobs are drawn by weight: a draw below the first job's weight picks that job, otherwise
        // its weight is subtracted and the next job is tried. Example: with weights 3 and 1, draws
        // 0 to 2 pick the first job and 3 picks the second.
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

    // Each catalogue entry is added only while its name is free and the type is still short of its
    // target, so a filer that already has that many names of the type gets none.
    for (const PacInfo &pac : Pacs)
        if (!isTaken(2, QLatin1String(pac.name)) && missing(2, int(std::size(Pacs))) > 0)
            insertName(2, QLatin1String(pac.name), address(false), QString(), QString(), committeeId(),
                       pac.super ? QStringLiteral("SPAC") : QStringLiteral("PAC"));

    // The committee's own bank comes first, then catalogue banks until the filer has five bank
    // names.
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
    for (Entry &e : m_names)
        if (e.type == 4 && e.vendor < 0)
            for (size_t i = 0; i < std::size(Vendors); ++i)
                if (e.name == QLatin1String(Vendors[i].name))
                    e.vendor = int(i);

    // The candidate and relatives are added only when no type-5 name exists. Relatives 0 to 2 take
    // the candidate's last name, relative 0 shares the candidate's home, and a relative whose name
    // turns out to be taken is skipped.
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
    // Makes sure at least one type-5 name exists, even when there is no candidate name.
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
        // Up to 100 pattern draws look for a free committee name; when none is found the loop for
        // this type stops and leaves it short of its target.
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
    // For corporations the PAC ID argument gets C or L followed by seven digits; labor
    // organizations below get F followed by seven digits.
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
    return m_added - before;
}

int SampleNames::nameOf(int type)
{
    const std::vector<int> &ids = m_byType[size_t(type)];
    // Throws when the type has no names, so topUp() has to run first.
    if (ids.empty())
        throw QelError(QStringLiteral("The committee has no name of type %1.").arg(type));
    return ids[size_t(m_rng.bounded(int(ids.size())))];
}

int SampleNames::nameOfTypes(std::initializer_list<int> types)
{
    const std::vector<int> list(types);
    // Picks one of the listed types evenly, then a name of it; a chosen type with no names throws
    // even when another listed type has some.
    return nameOf(list[size_t(m_rng.bounded(int(list.size())))]);
}

const VendorInfo &SampleNames::vendorOf(int nameId) const
{
    // Names without a catalogue entry get this generic vendor.
    static const VendorInfo Generic = {"", "SUPPLIES|SERVICES|MISC EXPENSES", 20, 900, nullptr};
    const int vendor = entry(nameId).vendor;
    return vendor < 0 ? Generic : Vendors[vendor];
}

int SampleNames::mediaVendor()
{
    // Prefers vendors whose catalogue entry has a media type; with none it falls back to any
    // vendor, and nameOf() throws when there are no vendors at all.
    std::vector<int> media;
    for (int id : m_byType[4])
        if (vendorOf(id).mediaType)
            media.push_back(id);
    if (media.empty())
        return nameOf(4);
    return media[size_t(m_rng.bounded(int(media.size())))];
}
