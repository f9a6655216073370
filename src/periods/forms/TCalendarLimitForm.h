#pragma once

#include "periods/ReportingCalendar.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QSpinBox;
class Prompts;

// "Contribution Limit": adds a limit or changes one. OK hands the values to the calendar, which checks and
// stores them; a refused value keeps the screen open on its field.
class TCalendarLimitForm : public QDialog {
    Q_OBJECT
public:
    // originalType 0 adds a limit.
    TCalendarLimitForm(ReportingCalendar &calendar, Prompts &prompts, const ReportingCalendar::Limit &limit,
                       int originalType, QWidget *parent = nullptr);

    // The values typed; an amount that is not a number names its column in `badColumn`.
    ReportingCalendar::Limit limit(QString *badColumn = nullptr) const;

public slots:
    void accept() override;

private:
    QWidget *fieldOf(const QString &column) const;

    ReportingCalendar &m_calendar;
    Prompts &m_prompts;
    int m_originalCycle = 0;
    int m_originalType = 0;
    QSpinBox *m_cycle = nullptr;
    QSpinBox *m_type = nullptr;
    QLineEdit *m_description = nullptr;
    QDateEdit *m_revised = nullptr;
    QLineEdit *m_statutes = nullptr;
    // LOCALLIMIT, STATEWIDELIMIT, LEGLIMIT, TARNLEGLIMIT, TARNSTATEWIDELIMIT
    QList<QLineEdit *> m_amounts;
};
