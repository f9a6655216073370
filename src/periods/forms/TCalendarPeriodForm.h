#pragma once

#include "periods/Periods.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;
class ReportingCalendar;

// "Reporting Period": adds a period or changes one. OK hands the values to the calendar, which checks and
// stores them; a refused value keeps the screen open on its field.
class TCalendarPeriodForm : public QDialog {
    Q_OBJECT
public:
    TCalendarPeriodForm(ReportingCalendar &calendar, const Periods::Period &period,
                        std::optional<Periods::CyclePeriod> original, QWidget *parent = nullptr);

    Periods::Period period() const;

public slots:
    void accept() override;

private:
    QWidget *fieldOf(const QString &column) const;

    ReportingCalendar &m_calendar;
    std::optional<Periods::CyclePeriod> m_original;
    QSpinBox *m_cycle = nullptr;
    QSpinBox *m_periodId = nullptr;
    QLineEdit *m_name = nullptr;
    QDateEdit *m_begin = nullptr;
    QDateEdit *m_end = nullptr;
    QDateEdit *m_filingBegin = nullptr;
    QDateEdit *m_filingEnd = nullptr;
    QCheckBox *m_special = nullptr;
};
