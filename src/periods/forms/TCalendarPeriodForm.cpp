/*
 * Edits one reporting period in a modal dialog. The editors are filled from the given period, and
 * period() reads them back into a new Period. OK hands that, with the original key, to savePeriod,
 * which checks it, may ask about a period in use, and stores it. A refusal focuses the editor its
 * column names, and the dialog closes only once the period is saved.
 */
#include "TCalendarPeriodForm.h"

#include "CalendarFields.h"

#include "periods/ReportingCalendar.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCalendarPeriodForm::TCalendarPeriodForm(ReportingCalendar &calendar, const Periods::Period &period,
                                         std::optional<Periods::CyclePeriod> original, QWidget *parent)
    : QDialog(parent), m_calendar(calendar), m_original(original)
{
    setObjectName(QStringLiteral("CalendarPeriodForm"));
    setWindowTitle(QStringLiteral("Reporting Period"));

    m_cycle = CalendarFields::numberEdit(QStringLiteral("CycleEdit"), period.cycle, 0, 9999, this);
    m_periodId = CalendarFields::numberEdit(QStringLiteral("PeriodEdit"), period.periodId, 0, 999, this);
    m_name = new QLineEdit(period.name, this);
    m_name->setObjectName(QStringLiteral("NameEdit"));
    m_name->setMaxLength(30);
    // dateEdit shows today for an invalid date, so an unset begin date is read back as today on
    // OK.
    m_begin = CalendarFields::dateEdit(QStringLiteral("BeginEdit"), period.beginDate, this);
    m_end = CalendarFields::dateEdit(QStringLiteral("EndEdit"), period.endDate, this);
    m_filingBegin = CalendarFields::dateEdit(QStringLiteral("FilingBeginEdit"), period.beginFilingDate, this);
    // The due-date editor shows lastFilingDay() and is written back through setLastFilingDay.
    m_filingEnd = CalendarFields::dateEdit(QStringLiteral("FilingEndEdit"), period.lastFilingDay(), this);
    m_special = new QCheckBox(QStringLiteral("&Special report"), this);
    m_special->setObjectName(QStringLiteral("SpecialCheck"));
    m_special->setChecked(period.specialReport);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Cycle"), m_cycle);
    form->addRow(QStringLiteral("&Period"), m_periodId);
    form->addRow(QStringLiteral("Period &Name"), m_name);
    form->addRow(QStringLiteral("&Begin Date"), m_begin);
    form->addRow(QStringLiteral("&End Date"), m_end);
    form->addRow(QStringLiteral("First &Filing Date"), m_filingBegin);
    form->addRow(QStringLiteral("Filing &Due Date"), m_filingEnd);
    // Empty label: the checkbox carries its own text.
    form->addRow(QString(), m_special);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TCalendarPeriodForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TCalendarPeriodForm::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_name->setFocus(Qt::OtherFocusReason);
}

Periods::Period TCalendarPeriodForm::period() const
{
    // Built fresh from the editors, so any Period field without an editor keeps its default rather
    // than the value passed in.
    Periods::Period p;
    p.cycle = m_cycle->value();
    p.periodId = m_periodId->value();
    p.name = m_name->text();
    p.beginDate = m_begin->date();
    p.endDate = m_end->date();
    p.beginFilingDate = m_filingBegin->date();
    p.setLastFilingDay(m_filingEnd->date());
    p.specialReport = m_special->isChecked();
    return p;
}

QWidget *TCalendarPeriodForm::fieldOf(const QString &column) const
{
    if (column == QLatin1String("CYCLE"))
        return m_cycle;
    if (column == QLatin1String("PERIODID"))
        return m_periodId;
    if (column == QLatin1String("BEGINDATE"))
        return m_begin;
    if (column == QLatin1String("ENDDATE"))
        return m_end;
    if (column == QLatin1String("BEGINFILINGDATE"))
        return m_filingBegin;
    if (column == QLatin1String("ENDFILINGDATE"))
        return m_filingEnd;
    // Any column not listed, the name's own among them, falls back to the name editor.
    return m_name;
}

void TCalendarPeriodForm::accept()
{
    // Refused and Cancelled both keep the dialog open; only Refused moves the focus.
    const ReportingCalendar::Result result = m_calendar.savePeriod(period(), m_original);
    if (result.outcome == ReportingCalendar::Outcome::Refused)
        fieldOf(result.problem.column)->setFocus(Qt::OtherFocusReason);
    if (result.saved())
        QDialog::accept();
}
