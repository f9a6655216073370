#pragma once

#include "PageLayout.h"

// The page layouts of every report. Items address the report's records as "view.FIELD": dvOrg (the committee
// record), dvReportData (the summary data) and dvSchedules (the current schedule's list row); fields of the
// rows a listing draws (dvTrans, dvF3Trans, dvRegister, dvAccounts) go unqualified.
namespace ReportDesign {
// The two pages of "PeriodReport".
PageLayout summaryPage1();
PageLayout summaryPage2();
// "ScheduleReport" in the column layout of NumColumns (3, 4 or 5; see schedulePage's rule for others) and
// "ScheduleF3Report".
PageLayout scheduleReport(int numColumns);
PageLayout scheduleF3Report();
PageLayout indExpReport();
PageLayout statementOfOrganization();
PageLayout indExpRegistration();
PageLayout registerReport();
PageLayout accountsReport();
} // namespace ReportDesign
