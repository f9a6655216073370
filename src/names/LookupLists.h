#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// The choice lists of the committee and name screens, each a key and the text shown for it. All throw
// QelError on engine errors.
struct LookupItem {
    QVariant key;
    QString text;

    friend bool operator==(const LookupItem &, const LookupItem &) = default;
};

namespace LookupLists {
// COMTYPE by description: key COMMITTEETYPEID.
QList<LookupItem> committeeTypes(const QSqlDatabase &db);
// STATES by STATEID: key and text the state code.
QList<LookupItem> states(const QSqlDatabase &db);
// COUNTIES by name: key COUNTYID, text COUNTYNAME.
QList<LookupItem> counties(const QSqlDatabase &db);
// The offices a candidate can run for, by name: office 1 and every office tied to a county.
QList<LookupItem> offices(const QSqlDatabase &db);
// The even election years the Year list offers: 2010 through eight years after the current one (the list also
// takes a typed year).
QList<int> candidateYears(int currentYear);
} // namespace LookupLists
