#pragma once

#include "TReportSetupItem.h"

#include <QList>

// The catalogue of schedules, in its fixed order (A-1 ... F-4, then F-3 last).
class TReportSetup {
public:
    static inline const QString F3 = QStringLiteral("F-3");

    // Builds the catalogue.
    TReportSetup();

    qsizetype count() const { return m_items.size(); }
    const TReportSetupItem &at(qsizetype index) const { return m_items.at(index); }
    const QList<TReportSetupItem> &items() const { return m_items; }
    // The index of the schedule with that name; -1 when none.
    qsizetype indexOf(const QString &name) const;

private:
    QList<TReportSetupItem> m_items;
};
