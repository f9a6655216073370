#pragma once

#include "SampleDraws.h"
#include "SampleVocabulary.h"

#include "names/NameStore.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class ClientTransaction;
class Tdm;

// The demonstration committee and its names: the committee is read, or made when missing (a candidate committee
// for a legislative office) through the committee store, and its names are topped up through the name store, in
// the sample's one transaction. The transactions pick their names here.
class SampleNames : private SampleDraws {
public:
    // A name of the committee as the generator uses it.
    struct Entry {
        int id = 0;
        int type = 0;
        QString name;
        QString user4;
        int vendor = -1; // index into SampleVocabulary::Vendors for vendors of the catalogue
    };

    SampleNames(Tdm &dm, ClientTransaction &transaction, const QString &filerId, QRandomGenerator &rng,
                const QDateTime &now);
    ~SampleNames();

    // Reads the committee, or creates it when missing (true then). Throws QelError, with the committee store's
    // message when another program created it meanwhile.
    bool loadOrCreateCommittee();
    // Reads the committee's names, then adds what a run of `transactions` rows needs. Returns how many were added.
    int topUp(int transactions);

    // The ids of the names of a type (NAMETYPEID 1 to 11).
    const std::vector<int> &ofType(int type) const { return m_byType.at(size_t(type)); }
    const std::vector<int> &superPacs() const { return m_superPacs; }
    const Entry &entry(int nameId) const { return m_names.at(m_indexOfId.at(nameId)); }
    // The committee's bank, upper case.
    const QString &bankName() const { return m_bankName; }
    // A name of the type, or of one of the types, drawn at random. Throws QelError when there is none.
    int nameOf(int type);
    int nameOfTypes(std::initializer_list<int> types);
    // The catalogue entry of a vendor (a generic one for vendors the catalogue does not know).
    const SampleVocabulary::VendorInfo &vendorOf(int nameId) const;
    // A vendor that sells media, else any vendor.
    int mediaVendor();

private:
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

    Person person();
    Person uniquePerson(int type);
    Address address(bool mayBeOutOfState);
    QString phoneDigits(int areaCode);
    QString email(const Person &p);
    QString committeeId();
    bool isTaken(int type, const QString &name) const
    {
        return m_taken.contains(QString::number(type) + QLatin1Char('|') + name);
    }

    bool loadCommittee();
    void createCommittee();
    void loadNames();
    int topUpNames(int transactions);
    int insertName(int type, const QString &name, const Address &a, const QString &occupation = QString(),
                   const QString &employer = QString(), const QString &pacId = QString(),
                   const QString &user4 = QString(), const QString &emailText = QString(), int officeId = 0,
                   int candYear = 0, int vendor = -1);

    Tdm &m_dm;
    ClientTransaction &m_transaction;
    QString m_filerId;
    QDateTime m_now;

    Person m_candidate;
    int m_officeId = 0;
    QString m_bankName;

    std::vector<Entry> m_names;
    std::map<int, size_t> m_indexOfId;
    std::array<std::vector<int>, 12> m_byType; // name ids by NAMETYPEID
    std::vector<int> m_superPacs;
    QSet<QString> m_taken;
    int m_nextNameId = 1;
    int m_added = 0;
    std::optional<NameStore::BulkInsert> m_insertName;
};
