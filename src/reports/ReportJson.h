#pragma once

#include "ReportRecord.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QTextStream>

class TQelReport;

// The machine-readable form of report data: amounts as two-decimal strings, dates "mm/dd/yyyy", multi-line
// texts with "\n" between the lines.
namespace ReportJson {
QJsonValue value(const QVariant &value);
// The summary data as one object keyed by its field names.
QJsonObject summary(const ReportRecord &summaryData);
// The current schedule: Name, Title, ColumnADesc, NumColumns, TotalLine, rows and SumTotal ("$,0.00"), the
// rows walked through the report's row source.
QJsonObject currentSchedule(TQelReport &report);
// Writes, as one JSON array, every schedule the report prints, in list order: for an independent-expenditure
// committee only D-1; schedules without rows are left out.
void writeSchedules(TQelReport &report, QTextStream &out);
} // namespace ReportJson
