/*
 * Declares the review dialog for a proposed cycle, which stores into a calendar it refers to and
 * keeps its own copy of the proposal.
 */
#pragma once

#include "periods/ReportingCalendar.h"

#include <QDialog>

class CalendarLimitModel;
class CalendarPeriodModel;
class TDBLedger;

// "New Cycle": shows a proposed cycle's periods and limits for review; "Store" adds them, "Cancel" drops them.
class TNewCycleForm : public QDialog {
    Q_OBJECT
public:
    TNewCycleForm(ReportingCalendar &calendar, const ReportingCalendar::Cycle &proposal, QWidget *parent = nullptr);

    TDBLedger *periodGrid() const { return m_periodGrid; }
    TDBLedger *limitGrid() const { return m_limitGrid; }
    CalendarPeriodModel *periodModel() const { return m_periods; }
    CalendarLimitModel *limitModel() const { return m_limits; }

public slots:
    void accept() override;

private:
    // Only a reference, so the calendar must outlive the dialog.
    ReportingCalendar &m_calendar;
    // Copied from the constructor argument; accept stores this copy.
    ReportingCalendar::Cycle m_proposal;
    CalendarPeriodModel *m_periods = nullptr;
    CalendarLimitModel *m_limits = nullptr;
    TDBLedger *m_periodGrid = nullptr;
    TDBLedger *m_limitGrid = nullptr;
};
