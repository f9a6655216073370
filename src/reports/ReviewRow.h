#pragma once

#include "core/Currency.h"

#include <QDate>
#include <QString>

// A row the report prints on a schedule, as the review looks at it: the entry, its name and the name's address
// and particulars.
struct ReviewRow {
    QString schedule;
    int transId = 0;
    QDate date;
    Currency amount;
    Currency balance; // F-3: what the bill still owes at the period end
    int creditAccountId = 0;
    int nameId = 0; // 0: no name
    int nameTypeId = 0;
    QString name;
    QString address1;
    QString city;
    QString state;
    QString zip;
    QString occupation;
    QString employer;
};
