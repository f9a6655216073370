#pragma once

#include "FiledValues.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class DataModule;

// The record of every accepted filing (table FILINGHISTORY): the committee, cycle, period, report name and dates,
// the receipt, when and by whom, the summary values and row fingerprints as filed, the filed PDF, and the earlier
// filing of the same period that a filing amends.
class FilingHistory {
public:
    struct Filing {
        int id = 0;
        QString filerId;
        int cycle = 0;    // 0 for a custom report
        int periodId = 0; // 0 for a custom report
        bool custom = false;
        QString reportName;
        QDate cycleStart;
        QDate begin; // inclusive
        QDate end;   // inclusive
        QString receipt;
        QDateTime filedAt;
        QString filedBy;
        std::optional<int> amends; // the FILINGID of the earlier filing of the same period

        bool isAmendment() const { return amends.has_value(); }
        bool covers(const QDate &date) const { return date.isValid() && begin <= date && date <= end; }
    };

    explicit FilingHistory(DataModule &dm);

    // Stores an accepted filing in one transaction; the filing is an amendment of the latest earlier filing of the
    // same committee, cycle, period and dates. Returns the stored filing (id and amends set). Throws QelError.
    Filing record(Filing filing, const FiledValues &values, const QByteArray &pdf);

    // The filings of one committee (every committee's when filerId is empty), the latest first.
    QList<Filing> filings(const QString &filerId = QString()) const;
    std::optional<Filing> filing(int id) const;
    // The filing with that receipt (the latest, should a server repeat one).
    std::optional<Filing> byReceipt(const QString &receipt) const;
    // The latest filing of the committee whose period holds the date.
    std::optional<Filing> latestCovering(const QString &filerId, const QDate &date) const;
    // The latest filing of the committee's report of that cycle and period (custom reports: of those dates).
    std::optional<Filing> latestOfPeriod(const QString &filerId, int cycle, int periodId, const QDate &begin,
                                         const QDate &end) const;
    // The latest filing of each period of the committee (the one whose values stand).
    QList<Filing> standing(const QString &filerId) const;

    QByteArray pdf(int id) const;
    // Writes the filed PDF to a file, whole or not at all (AtomicFile). Throws QelError.
    void writePdf(int id, const QString &path) const;
    FiledValues values(int id) const;

private:
    QList<Filing> select(const QString &condition) const;

    DataModule &m_dm;
};
