/*
 * Builds the date and number editors that the period and limit screens share, each given an object
 * name and owned by the parent passed in.
 */
#pragma once

#include <QDate>
#include <QDateEdit>
#include <QSpinBox>

// The small editors the calendar's screens share.
namespace CalendarFields {

inline QDateEdit *dateEdit(const QString &objectName, const QDate &date, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(objectName);
    edit->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    edit->setCalendarPopup(true);
    // An invalid date, such as one never set, shows today instead. On OK the screen then reads
    // back today's date, not an empty one.
    edit->setDate(date.isValid() ? date : QDate::currentDate());
    return edit;
}

inline QSpinBox *numberEdit(const QString &objectName, int value, int minimum, int maximum, QWidget *parent)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(objectName);
    // The range is set before the value, so the spin box clamps the value into it: a value of 120
    // with maximum 99 shows 99.
    edit->setRange(minimum, maximum);
    edit->setValue(value);
    return edit;
}

} // namespace CalendarFields
