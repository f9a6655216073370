#pragma once

#include <QList>
#include <QString>

// A group of extra fields that the Name Entry screen adds below the reportable information for some types.
struct NameSection {
    struct Field {
        QString label;
        const char *column;
    };
    QString title;
    QList<Field> fields;
};

// One entry of the fixed catalogue of name types (the NAMETYPEID of a name).
struct NameTypeInfo {
    int id = 0;
    QString typeName; // caption of the Name Entry screen and text of messages
    QString code;     // the short type of the exports
    QString nameHint; // shown beside the name field
    QList<NameSection> sections;
};

// The eleven name types, in id order; the NAMETYPE table carries the texts the Names List shows.
namespace NameTypes {
inline constexpr int Individual = 1;
inline constexpr int Pac = 2;
inline constexpr int Bank = 3;
inline constexpr int Vendor = 4;
inline constexpr int CandidateFamily = 5;
inline constexpr int Other = 6;
inline constexpr int CandidateCommittee = 7;
inline constexpr int Party = 8;
inline constexpr int Partnership = 9;
inline constexpr int CorporationLlc = 10;
inline constexpr int LaborOrganization = 11;
inline constexpr int AnyType = -1;

const QList<NameTypeInfo> &all();
// nullptr outside 1 to 11.
const NameTypeInfo *find(int id);
// "Name" for -1 (any type), the type name for 1 to 11, empty otherwise.
QString typeName(int id);
// The export code; "U" outside 1 to 11.
QString exportCode(int id);
} // namespace NameTypes
