#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class DataModule;

// The few columns of a committee record that the main window shows or checks.
struct CommitteeHeader {
    QString filerId; // trimmed
    QString name;
    QString genReportFlag;
    QDateTime genReportDate; // invalid when null
};

// What the main window reads from the database: the committee it opens and the exit-time change check.
class MainWindowData {
public:
    // The ORGS row with that filer ID; none when it does not exist.
    static std::optional<CommitteeHeader> committee(DataModule &dm, const QString &filerId);
    // The first ORGS row, on which the committee list stands while no committee is open.
    static std::optional<CommitteeHeader> firstCommittee(DataModule &dm);

    // Whether names or transactions of the current committee were written in this run.
    static bool dataChangedInRun(DataModule &dm);
};
