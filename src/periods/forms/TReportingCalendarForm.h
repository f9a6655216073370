#pragma once

#include "periods/ReportingCalendar.h"

#include <QDialog>

class CalendarLimitModel;
class CalendarPeriodModel;
class QComboBox;
class QPushButton;
class TDBLedger;
class Tdm;

// "Reporting Calendar": the periods and limits of the cycle chosen in the cycle list, with adding, changing
// and deleting either, a new cycle proposed from the last one, and the calendar file's import and export.
class TReportingCalendarForm : public QDialog {
    Q_OBJECT
public:
    // Throws QelError when the calendar cannot be read.
    explicit TReportingCalendarForm(Tdm &dm, QWidget *parent = nullptr);

    QComboBox *cycleList() const { return m_cycleList; }
    TDBLedger *periodGrid() const { return m_periodGrid; }
    TDBLedger *limitGrid() const { return m_limitGrid; }
    CalendarPeriodModel *periodModel() const { return m_periods; }
    CalendarLimitModel *limitModel() const { return m_limits; }
    int shownCycle() const;
    void showCycle(int cycle);
    // Whether a new cycle or an import moved the current period to today's in this screen's run.
    bool currentPeriodMoved() const { return m_currentPeriodMoved; }

    void addPeriod();
    void editPeriod();
    void deletePeriod();
    void addLimit();
    void editLimit();
    void deleteLimit();
    void newCycle();
    void importCalendar();
    void exportCalendar();

private:
    void reload(int cycle);
    void cycleChosen();
    void afterNewCycles();
    QPushButton *button(const QString &objectName, const QString &text, void (TReportingCalendarForm::*slot)());

    Tdm &m_dm;
    ReportingCalendar m_calendar;
    QList<ReportingCalendar::Cycle> m_cycles;
    QComboBox *m_cycleList = nullptr;
    CalendarPeriodModel *m_periods = nullptr;
    CalendarLimitModel *m_limits = nullptr;
    TDBLedger *m_periodGrid = nullptr;
    TDBLedger *m_limitGrid = nullptr;
    bool m_currentPeriodMoved = false;
};
