#pragma once

#include <QString>

// One thing a reviewer of the filed report would question: how serious it is, the schedule it shows on, the entry
// or name it concerns, what is wrong and how to put it right.
struct ReviewFinding {
    enum class Severity { Error, Warning };
    // What the finding points at: an entry (TRANSID), a name (NAMEID) or the report as a whole.
    enum class Subject { Report, Entry, Name };

    Severity severity = Severity::Error;
    QString rule;     // the id of the rule that found it
    QString schedule; // "A-2", "F-3", ...; "Summary" or "Report" for what no schedule shows
    Subject subject = Subject::Report;
    int subjectId = 0;
    QString subjectText; // the name, or the entry as "mm/dd/yyyy NAME"
    QString problem;
    QString fix;

    QString severityText() const
    {
        return severity == Severity::Error ? QStringLiteral("error") : QStringLiteral("warning");
    }
};
