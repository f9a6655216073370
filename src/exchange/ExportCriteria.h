#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What the Filtered export keeps and how it orders it: texts as typed (empty means no criterion), the
// optional date ranges (an invalid date means that bound is off) and up to three sort fields.
struct ExportCriteria {
    QString city, affiliation, zip, occupation, employer, state;
    QString minimum, maximum, event;
    QDate dateFrom, dateTo;       // transaction dates, both inclusive
    QDate enteredFrom, enteredTo; // entry dates (TRANSTS), both inclusive
    QStringList sortFields;       // NAME, CITY, ZIP, CONTRIBUTION, AFFILIATION
};
