#pragma once

class CalendarLimitModel;
class CalendarPeriodModel;
class TDBLedger;
class QWidget;

// The period and limit grids of the calendar's screens, laid out alike.
namespace CalendarGrids {
TDBLedger *periodGrid(CalendarPeriodModel *model, QWidget *parent);
TDBLedger *limitGrid(CalendarLimitModel *model, QWidget *parent);
} // namespace CalendarGrids
