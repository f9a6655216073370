#pragma once

#include "TQelReport.h"

class Tdm;

// One report for filing, the same for the desktop program and the companion: prepares a period, custom or
// independent-expenditure report from a request (run values, parameters, schedule list; the summary is published
// when first shown), knows whether a limit check comes before filing it, and holds one read snapshot from its first
// read to its last page, so that the summary, the schedules, both passes of the pages and the JSON writers show one
// state of the books. Which schedules it has is TQelReport::reportSchedules().
class ReportRun {
public:
    explicit ReportRun(Tdm &dm);
    ReportRun(const ReportRun &) = delete;
    ReportRun &operator=(const ReportRun &) = delete;

    TQelReport &report() { return m_report; }
    const TQelReport &report() const { return m_report; }

    // Reads the current committee's record; throws QelError when no committee is open or it does not exist.
    void openCommittee();
    bool isIndependentExpenditure() const { return m_report.isIndependentExpenditure(); }

    // Works out the run values for the request (opening the committee when it is not yet), then the standard
    // parameters and the schedule list. An independent-expenditure committee ignores the request. Throws
    // QelError for a period that does not exist.
    TQelReport::Start prepare(const TQelReport::Request &request, const TQelReport::YearTermSource &askYearTerm = {});
    const TQelReport::Request &request() const { return m_request; }
    // A custom report of a committee other than an independent-expenditure one: filed as a custom report.
    bool isCustom() const { return m_request.custom && !isIndependentExpenditure(); }

    // A pre-defined report is checked for limit violations before it is filed, unless its period is a special
    // report; custom and independent-expenditure reports are not. The committee must be open.
    bool limitCheckComesFirst(const TQelReport::Request &request) const;

private:
    Tdm &m_dm;
    TQelReport m_report;
    ScheduleReader::LongRead m_read;
    TQelReport::Request m_request;
};
