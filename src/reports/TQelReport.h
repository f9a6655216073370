#pragma once

#include "ReportRecord.h"
#include "RowSpill.h"
#include "SummaryRecord.h"
#include "TReportSetup.h"

#include "core/Currency.h"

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

// The report module of one report run: the committee record, the report dates and texts, the schedule
// catalogue and list, each schedule's rows with their running balances, and the summary. It only reads. A
// schedule's rows are read from the books once per run and kept in a RowSpill, from which every later use (the
// question whether it has rows, both passes of the pages) reads them again.
class TQelReport {
public:
    static constexpr int IndependentExpenditureType = 14;

    struct YearTerm {
        int year = 0;
        int term = 0;
    };
    // The Year and Term screen: its two values, or nothing when the user cancelled.
    using YearTermSource = std::function<std::optional<YearTerm>()>;

    // What the Report Selection screen chose.
    struct Request {
        bool custom = false;
        int cycle = 0;    // pre-defined report
        int periodId = 0; // pre-defined report
        QString reportName = QStringLiteral("Custom Report");
        QDate cycleStart{};
        QDate periodBegin{};
        QDate periodEnd{}; // inclusive
        QString filingDescription{};
    };

    enum class Start { Ready, InvalidOfficeCode, YearTermCancelled };

    explicit TQelReport(Tdm &dm);
    ~TQelReport();
    TQelReport(const TQelReport &) = delete;
    TQelReport &operator=(const TQelReport &) = delete;

    // Each read of a schedule's rows runs in a read-only snapshot on an attachment of its own with a small page
    // cache (it sees what was committed when it starts). While a LongRead is alive, every read shares one, so
    // that a report run opens one attachment and sees one state of the books from its first read to its last page.
    class LongRead {
    public:
        explicit LongRead(TQelReport &report);
        ~LongRead();
        LongRead(const LongRead &) = delete;
        LongRead &operator=(const LongRead &) = delete;

    private:
        TQelReport &m_report;
    };

    Tdm &dm() { return m_dm; }

    // Reads the current committee's record; throws QelError when no committee is open or it does not exist.
    void openCommittee();
    const ReportRecord &committee() const { return m_committee; }
    int committeeTypeId() const;
    bool isIndependentExpenditure() const { return committeeTypeId() == IndependentExpenditureType; }
    // True when a pre-defined report of this committee needs the Year and Term screen.
    bool needsYearAndTerm() const;

    // The first failing check of a custom report, as the selection screen shows it; empty when it passes.
    static QString customReportProblem(const Request &request);

    // Works out the report run values for the request (the committee record must be open). An
    // independent-expenditure committee ignores the request. Throws QelError for a period that does not exist.
    Start prepare(const Request &request, const YearTermSource &askYearTerm = {});
    void setCustomReport(const Request &request);
    Start setPredefinedReport(int cycle, int periodId, const YearTermSource &askYearTerm = {});
    void setIndependentExpenditureReport();

    // The report dates: all inclusive calendar dates.
    void setReportDates(const QDate &cycleStart, const QDate &periodBegin, const QDate &periodEnd);
    QDate cycleStartDate() const { return m_cycleStart; }
    QDate periodBeginDate() const { return m_periodBegin; }
    QDate periodEndDate() const { return m_periodEnd; }
    QString reportName() const { return m_reportName; }
    QString filingPeriod() const { return m_filingPeriod; }
    QString reportingPeriod() const { return m_reportingPeriod; }
    int cycle() const { return m_cycle; }
    int periodNumber() const { return m_periodNumber; }

    // Report parameters: named texts any page may show.
    void setStandardParameters();
    // The parameters of the register and account-list listings: the standard ones, with the validity notice
    // also after the version text in QelVer, and ReportTitle when a title is given.
    void setListingParameters(const QString &reportTitle = QString());
    QString parameter(const QString &name) const { return m_parameters.value(name); }
    void setParameter(const QString &name, const QString &value) { m_parameters.insert(name, value); }

    const TReportSetup &setup() const { return m_setup; }
    // The schedule list: one row per definition (Name, Description, Def, NumColumns, ColumnADesc, TotalLine),
    // sorted by Name.
    void fillScheduleList();
    const QList<ReportRecord> &scheduleList() const { return m_scheduleList; }
    // The schedules the report has, as entries of the schedule list in its order: D-1 alone for an
    // independent-expenditure committee, every schedule for any other. Fills the schedule list when it is empty.
    // Whoever writes them leaves out those without rows.
    QList<ReportRecord> reportSchedules();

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
    // running total, getRow adds the row's AMOUNT to it and publishes it as the parameter SumTotal ("$,0.00");
    // call getRow once per row.
    void first();
    bool endOfRows();
    const ReportRecord &getRow();
    void next();
    Currency runningTotal() const { return m_runningTotal; }

    // Computes the summary with the report dates and publishes it as the one-row summary data.
    void publishSummary();
    const SummaryRecord &summary() const { return m_summary; }
    // The summary data, published on first use for a committee that has summary pages (empty for an
    // independent-expenditure committee).
    const ReportRecord &summaryData();

    // The memory a schedule's kept rows may take before they go to a temporary file.
    void setRowMemoryLimit(qsizetype bytes) { m_rowMemoryLimit = bytes; }
    // The summary data's fields, in order.
    static QStringList summaryFieldNames();

private:
    struct KeptRows {
        QString rowQuery;
        QString balanceQuery;
        RowSpill rows;
        explicit KeptRows(qsizetype memoryLimit) : rows(memoryLimit) {}
    };

    ClientTransaction &reads();
    void endReads();
    void forgetRows();
    RowSpill &keptRows();
    const QStringList &currentRowFields() const;
    void keepFromBooks(RowSpill &rows);
    void loadOrdinaryRows(const std::function<void(const ScheduleRow &)> &onRow);
    void loadF3Rows(const std::function<void(const ScheduleRow &)> &onRow);
    QByteArray candidateText(std::optional<int> candidateId); // UTF-8

    Tdm &m_dm;
    TReportSetup m_setup;
    ReportRecord m_committee;
    QDate m_cycleStart;
    QDate m_periodBegin;
    QDate m_periodEnd;
    QString m_reportName;
    QString m_filingPeriod;
    QString m_reportingPeriod;
    int m_cycle = 0;
    int m_periodNumber = 0;
    QHash<QString, QString> m_parameters;
    QList<ReportRecord> m_scheduleList;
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
    SummaryRecord m_summary;
    ReportRecord m_summaryData;
    bool m_summaryPublished = false;
    std::unique_ptr<ClientTransaction> m_reads;
    int m_longReads = 0;
};
