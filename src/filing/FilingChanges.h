#pragma once

#include "FiledValues.h"
#include "FilingHistory.h"

#include <QList>
#include <optional>

class Tdm;

// What changed in the books since a filing: the summary values that now differ (filed value, value now) and the
// entries added, removed or changed in the filed schedules. The books are read now through a report run of the
// filing's dates, the same reading the filing used.
class FilingChanges {
public:
    struct Changes {
        FilingHistory::Filing filing;
        QList<FiledValues::ChangedValue> values;
        QList<int> entries; // TRANSIDs

        bool changed() const { return !values.isEmpty() || !entries.isEmpty(); }
    };

    explicit FilingChanges(Tdm &dm);

    // The changes since one filing of the current committee. Throws QelError.
    Changes since(const FilingHistory::Filing &filing);
    // The entries of the current committee's period (cycle and period; for a custom report the period that begins
    // and ends on those dates) changed after its latest accepted filing; nothing when that period was never filed.
    std::optional<Changes> afterFiling(int cycle, int periodId, const QDate &begin = QDate(),
                                       const QDate &end = QDate());

    // The values a report run of the filing's dates shows now.
    FiledValues valuesNow(const FilingHistory::Filing &filing);

private:
    Tdm &m_dm;
};
