#pragma once

#include "FilingHistory.h"

#include <QDate>
#include <QString>
#include <optional>

class Tdm;

// Keeps a filed period from being changed by accident: before an entry dated inside a period with an accepted
// filing is saved, changed or deleted, the user is asked (the desktop asks; the companion refuses unless told yes).
class FiledPeriods {
public:
    explicit FiledPeriods(Tdm &dm);

    // The question for a change in the period of that filing.
    static QString question(const FilingHistory::Filing &filing);

    // The latest accepted filing of the current committee whose period holds the date.
    std::optional<FilingHistory::Filing> filingCovering(const QDate &date) const;

    // Before an entry is saved with the date `date` (invalid when it is deleted) in place of the stored row
    // `transId` (0 for a new entry): when either date lies in a filed period, asks the question once. True when the
    // change may go on.
    bool confirmChange(const QDate &date, int transId = 0);

private:
    Tdm &m_dm;
};
