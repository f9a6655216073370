#pragma once

#include "ReportRecord.h"
#include "ScheduleReader.h"
#include "SummaryRecord.h"
#include "TReportSetup.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Tdm;

// The values of one report run: the committee record, the report dates and texts, the parameters, the schedule
// catalogue and list, and the summary. It only reads. The schedules' rows are read by its ScheduleReader, which
// follows its report dates and publishes the running total as the parameter SumTotal ("$,0.00").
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
    // The reading of the schedules' rows in the report dates; its snapshot is the summary's too.
    ScheduleReader &schedules() { return m_schedules; }
    // The schedule list: one row per definition (Name, Description, Def, NumColumns, ColumnADesc, TotalLine),
    // sorted by Name.
    void fillScheduleList();
    const QList<ReportRecord> &scheduleList() const { return m_scheduleList; }
    // The schedules the report has, as entries of the schedule list in its order: D-1 alone for an
    // independent-expenditure committee, every schedule for any other. Fills the schedule list when it is empty.
    // Whoever writes them leaves out those without rows.
    QList<ReportRecord> reportSchedules();
    // Every row the report's schedules hold, schedule by schedule in the report's order, in one read snapshot (the
    // run's, when one is open): `take` gets the schedule's name and the row.
    void readScheduleRows(const std::function<void(const QString &schedule, const ReportRecord &row)> &take);

    // Computes the summary with the report dates and publishes it as the one-row summary data.
    void publishSummary();
    const SummaryRecord &summary() const { return m_summary; }
    // The summary data, published on first use for a committee that has summary pages (empty for an
    // independent-expenditure committee).
    const ReportRecord &summaryData();

    // The summary data's fields, in order.
    static QStringList summaryFieldNames();

private:
    Tdm &m_dm;
    TReportSetup m_setup;
    ScheduleReader m_schedules;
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
    SummaryRecord m_summary;
    ReportRecord m_summaryData;
    bool m_summaryPublished = false;
};
