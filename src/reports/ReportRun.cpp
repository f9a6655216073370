/*
 * Prepares one report run over a long read of the report's schedules, taken at construction and
 * held for the run's life, and decides whether a limit check must come before filing.
 */
#include "ReportRun.h"

#include "periods/Periods.h"
#include "program/Tdm.h"

// m_read is declared after m_report, so the report exists before its schedules are read from.
ReportRun::ReportRun(Tdm &dm) : m_dm(dm), m_report(dm), m_read(m_report.schedules()) {}

void ReportRun::openCommittee()
{
    m_report.openCommittee();
}

TQelReport::Start ReportRun::prepare(const TQelReport::Request &request, const TQelReport::YearTermSource &askYearTerm)
{
    m_request = request;
    const TQelReport::Start start = m_report.prepare(request, askYearTerm);
    // The request is kept even when the start is not Ready.
    if (start != TQelReport::Start::Ready)
        return start;
    m_report.setStandardParameters();
    m_report.fillScheduleList();
    return start;
}

bool ReportRun::limitCheckComesFirst(const TQelReport::Request &request) const
{
    if (request.custom || isIndependentExpenditure())
        return false;
    const std::optional<Periods::Period> period = m_dm.periods().period(request.cycle, request.periodId);
    // An unknown period counts as not special, so the check comes first.
    return !period || !period->specialReport;
}
