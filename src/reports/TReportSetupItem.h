#pragma once

#include "TReportSetupTransItem.h"

#include <QString>
#include <QStringList>

// The definition of one schedule: its headings, layout, account pairs and the parts of a row's text.
struct TReportSetupItem {
    QString name;        // "A-1", "D-3A", ...
    QString title;       // the schedule heading
    QString columnADesc; // heading of the description column
    int numColumns = 3;  // 3, 4 or 5: the page layout
    TReportSetupTrans trans;
    QStringList fields;     // NAME, ADDRESS, OCCUPATION, EMPLOYER, TRANSMEMO, BENEFIT, CANDIDATE, ENTITYID
    bool totalLine = false; // rows carry the per-name running balance
};
