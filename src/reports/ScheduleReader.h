#pragma once

#include "ReportRecord.h"
#include "RowSpill.h"
#include "TReportSetup.h"

#include "core/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class ClientStatement;
class ClientTransaction;
class Tdm;

// Reads the schedules' rows of one report run: the current schedule's queries, its rows with their running
// balances, and the row cursor the pages pull from. A schedule's rows are read from the books once per run and
// kept in a RowSpill, from which every later use (the question whether it has rows, both passes of the pages)
// reads them again. It only reads.
class ScheduleReader {
public:
    // Told the running total each time getRow adds a row's AMOUNT to it.
    using TotalSink = std::function<void(Currency total)>;

    ScheduleReader(Tdm &dm, const TReportSetup &setup, TotalSink onTotal);
    ~ScheduleReader();
    ScheduleReader(const ScheduleReader &) = delete;
    ScheduleReader &operator=(const ScheduleReader &) = delete;

    // Each read of a schedule's rows runs in a read-only snapshot on an attachment of its own with a small page
    // cache (it sees what was committed when it starts). While a LongRead is alive, every read shares one, so
    // that a report run opens one attachment and sees one state of the books from its first read to its last page.
    class LongRead {
    public:
        explicit LongRead(ScheduleReader &reader);
        ~LongRead();
        LongRead(const LongRead &) = delete;
        LongRead &operator=(const LongRead &) = delete;

    private:
        ScheduleReader &m_reader;
    };
    // The read snapshot, for other reads of the run (the summary) that must see the same books; call it under a
    // LongRead.
    ClientTransaction &reads();

    // The report dates (inclusive): the rows the run kept are forgotten and the current schedule's queries rebuilt.
    void setDates(const QDate &cycleStart, const QDate &periodBegin, const QDate &periodEnd);

    // Makes a definition the current schedule and rebuilds its queries; throws QelError for an index
    // outside the catalogue.
    void selectSchedule(int def);
    int currentSchedule() const { return m_current; }
    const TReportSetupItem &currentItem() const { return m_setup.at(m_current); }
    QString rowQueryText() const { return m_rowQuery; }
    QString balanceQueryText() const { return m_balanceQuery; }
    // Selects the schedule and tells whether it has rows in the period (reading its rows once for the run).
    bool scheduleHasRows(int def);
    // The current schedule's rows as a list, for small schedules and checks (the pages read them one by one). Ordinary
    // rows hold TRANSDATE, AMOUNT, NAME, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, OCCUPATION, EMPLOYER, NAMETYPEID,
    // FILERID, NAMEID, TRANSID, DEBITACCOUNTID, CREDITACCOUNTID, TRANSMEMO, BENEFIT, CANDIDATEID, BALANCE (null without
    // a running balance) and AddressML; F-3 rows hold NAME, FILERID, TRANSID, NAMEID, TRANSDATE, AMOUNT, ADDRESS1,
    // ADDRESS2, CITY, STATE, ZIP, TRANSMEMO, PriorBalance, ThisPeriod, Payments, Balance, address3 and AddressML.
    const QList<ReportRecord> &rows();
    // Hands the current schedule's rows, as rows() has them, to onRow one by one, from what the run keeps of them
    // (reading them from the books the first time). Throws QelError.
    void readRows(const std::function<void(const ReportRecord &)> &onRow);

    // A schedule row as it is read, before it becomes a ReportRecord: the row select's columns (rows()' fields up
    // to BALANCE or PriorBalance, in that order) and the values worked out for it. Valid during the call only.
    struct ScheduleRow {
        ScheduleRow(const ClientStatement &columns, int transIdColumn, int dateColumn)
            : columns(columns), transIdColumn(transIdColumn), dateColumn(dateColumn)
        {
        }
        const ClientStatement &columns;
        int transIdColumn;
        int dateColumn;
        Currency amount;  // AMOUNT, zero when null
        Currency balance; // the running BALANCE of a schedule with a total line; F-3: Balance
        Currency priorBalance;
        Currency thisPeriod;
        Currency payments;
        QByteArray address3;     // UTF-8
        QByteArray addressLines; // AddressML, UTF-8
    };
    // Reads the current schedule's rows from the books again and hands each to onRow as it is read: how the
    // schedules are written out without a record per row. Throws QelError.
    void readScheduleRows(const std::function<void(const ScheduleRow &)> &onRow);

    // The row source a renderer pulls from, over the rows the run keeps of the current schedule: first resets the
    // running total, getRow adds the row's AMOUNT to it and tells the total sink; call getRow once per row.
    void first();
    bool endOfRows();
    const ReportRecord &getRow();
    void next();
    Currency runningTotal() const { return m_runningTotal; }

    // The memory a schedule's kept rows may take before they go to a temporary file.
    void setRowMemoryLimit(qsizetype bytes) { m_rowMemoryLimit = bytes; }

private:
    struct KeptRows {
        QString rowQuery;
        QString balanceQuery;
        RowSpill rows;
        explicit KeptRows(qsizetype memoryLimit) : rows(memoryLimit) {}
    };

    void endReads();
    void forgetRows();
    RowSpill &keptRows();
    const QStringList &currentRowFields() const;
    void keepFromBooks(RowSpill &rows);
    void loadOrdinaryRows(const std::function<void(const ScheduleRow &)> &onRow);
    void loadF3Rows(const std::function<void(const ScheduleRow &)> &onRow);
    QByteArray candidateText(std::optional<int> candidateId); // UTF-8

    Tdm &m_dm;
    const TReportSetup &m_setup;
    TotalSink m_onTotal;
    QDate m_cycleStart;
    QDate m_periodBegin;
    QDate m_periodEnd;
    int m_current = -1;
    QString m_rowQuery;
    QString m_balanceQuery;
    qsizetype m_rowMemoryLimit = qsizetype(256) << 10;
    // Each schedule's rows as the run read them, by definition; m_kept is the current schedule's, when read.
    std::map<int, std::unique_ptr<KeptRows>> m_keptRows;
    KeptRows *m_kept = nullptr;
    bool m_listed = false;
    QList<ReportRecord> m_rows; // rows()
    ReportRecord m_row;         // getRow()
    bool m_atEnd = true;
    Currency m_runningTotal;
    QHash<int, QByteArray> m_candidates;
    std::unique_ptr<ClientTransaction> m_reads;
    int m_longReads = 0;
};
