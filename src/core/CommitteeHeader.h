#pragma once

#include <QDateTime>
#include <QString>

// The few columns of a committee record that the main window shows or checks.
struct CommitteeHeader {
    QString filerId; // trimmed
    QString name;
    QString genReportFlag;
    QDateTime genReportDate; // invalid when null
};
