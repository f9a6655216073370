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
// Writes, as one JSON array, every schedule the report prints, in list order: for an independent-expenditure
// committee only D-1; schedules without rows are left out. Each schedule is {Name, Title, ColumnADesc,
// NumColumns, TotalLine, rows, SumTotal ("$,0.00")}; its rows are read once and written as they come, their text
// held in memory up to memoryLimit bytes and in a temporary file beyond.
void writeSchedules(TQelReport &report, QTextStream &out, qsizetype memoryLimit = qsizetype(1) << 20);
} // namespace ReportJson
