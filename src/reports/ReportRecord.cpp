/*
 * Keeps field names and values in two parallel lists that share each index. Lookups by name search
 * the name list one entry at a time.
 */
#include "ReportRecord.h"

// Each value starts as a null QVariant, one for each name.
ReportRecord::ReportRecord(const QStringList &fieldNames) : m_fields(fieldNames), m_values(fieldNames.size()) {}

void ReportRecord::setValue(const QString &field, const QVariant &value)
{
    const qsizetype index = m_fields.indexOf(field);
    if (index >= 0) {
        m_values[index] = value;
        return;
    }
    // A new field is appended to both lists together, which keeps every index pointing at matching
    // entries.
    m_fields.append(field);
    m_values.append(value);
}

QVariant ReportRecord::value(const QString &field) const
{
    const qsizetype index = m_fields.indexOf(field);
    // An unknown field reads as a null QVariant.
    return index >= 0 ? m_values.at(index) : QVariant();
}

void ReportRecord::clear()
{
    m_fields.clear();
    m_values.clear();
}

QString ReportRecord::text(const QString &field) const
{
    return value(field).toString();
}

int ReportRecord::integer(const QString &field) const
{
    return value(field).toInt();
}
