/*
 * Defines eleven name types in one catalogue. Each has its id, display name, export code, a hint
 * for the NAME field and the sections of extra fields it shows, by column. all() builds the list
 * on first use and keeps it, and find, typeName and exportCode look types up by id through it.
 */
#include "NameTypes.h"

namespace {

NameSection individualInfo()
{
    return {QStringLiteral("Individual Info"),
            {{QStringLiteral("Occupation"), "OCCUPATION"}, {QStringLiteral("Employer"), "EMPLOYER"}}};
}

NameSection extraInfo()
{
    return {QStringLiteral("Extra Info"),
            {{QStringLiteral("Fax"), "FAXPHONE"},
             {QStringLiteral("Email"), "EMAIL"},
             {QStringLiteral("Affiliation"), "AFFILIATION"},
             {QStringLiteral("User 1"), "USER1"},
             {QStringLiteral("User 2"), "USER2"},
             {QStringLiteral("User 3"), "USER3"}}};
}

NameSection pacInfo()
{
    return {QStringLiteral("PAC Info"), {{QStringLiteral("Committee ID"), "PACID"}}};
}

NameSection candidateInfo()
{
    return {QStringLiteral("Candidate Info"),
            {{QStringLiteral("Elec Year"), "CANDYEAR"}, {QStringLiteral("Office"), "OFFICEID"}}};
}

NameSection corporationInfo()
{
    return {QStringLiteral("Corporation Commission Info"), {{QStringLiteral("ID"), "PACID"}}};
}

QList<NameTypeInfo> catalogue()
{
    const QString person = QStringLiteral("LAST, FIRST MI");
    const QString committee = QStringLiteral("Committee Name");
    const QString name = QStringLiteral("Name");
    // find indexes by id - 1, so entries must stay in id order 1 through 11 with no gaps. PAC and
    // Candidate Committee share pacInfo, and Corporation/LLC and Labor Organization show the same
    // PACID column under the label ID.
    return {
        {1, QStringLiteral("Individual"), QStringLiteral("I"), person, {individualInfo(), extraInfo()}},
        {2, QStringLiteral("PAC"), QStringLiteral("P"), committee, {pacInfo()}},
        {3, QStringLiteral("Bank"), QStringLiteral("B"), name, {}},
        {4, QStringLiteral("Vendor"), QStringLiteral("V"), name, {}},
        {5, QStringLiteral("Candidate/Family Member"), QStringLiteral("C"), person, {candidateInfo()}},
        {6, QStringLiteral("Other"), QStringLiteral("O"), person, {}},
        {7, QStringLiteral("Candidate Committee"), QStringLiteral("CC"), committee, {pacInfo()}},
        {8, QStringLiteral("Party"), QStringLiteral("PT"), name, {}},
        {9, QStringLiteral("Partnership"), QStringLiteral("PA"), name, {}},
        {10, QStringLiteral("Corporation/LLC"), QStringLiteral("CO"), name, {corporationInfo()}},
        {11, QStringLiteral("Labor Organization"), QStringLiteral("LA"), name, {corporationInfo()}},
    };
}

} // namespace

namespace NameTypes {

const QList<NameTypeInfo> &all()
{
    static const QList<NameTypeInfo> types = catalogue();
    return types;
}

const NameTypeInfo *find(int id)
{
    // For example, id 5 gives the entry at index 4, Candidate/Family Member; 0, negatives and 12
    // or more give nullptr.
    return id >= 1 && id <= all().size() ? &all().at(id - 1) : nullptr;
}

QString typeName(int id)
{
    if (id == AnyType)
        return QStringLiteral("Name");
    const NameTypeInfo *type = find(id);
    return type ? type->typeName : QString();
}

QString exportCode(int id)
{
    const NameTypeInfo *type = find(id);
    // An unknown id exports as "U", while typeName gives it an empty text, and gives "Name" only
    // for AnyType.
    return type ? type->code : QStringLiteral("U");
}

} // namespace NameTypes
