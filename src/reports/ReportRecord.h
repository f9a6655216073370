#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One row of a data view that report pages pull from: values by field name, the fields in the order they
// were first set. Amounts are Currency, dates QDate, texts QString; a field never set reads as null. Rows
// built from one template share its field list.
class ReportRecord {
public:
    ReportRecord() = default;
    explicit ReportRecord(const QStringList &fieldNames);

    // Sets a field, adding it at the end when it is new.
    void setValue(const QString &field, const QVariant &value);
    // Sets the field at a position of fieldNames().
    void setValue(qsizetype index, const QVariant &value) { m_values[index] = value; }
    QVariant value(const QString &field) const;
    // The value at a position of fieldNames().
    const QVariant &value(qsizetype index) const { return m_values.at(index); }
    bool contains(const QString &field) const { return m_fields.contains(field); }
    const QStringList &fieldNames() const { return m_fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }
    void clear();

    // Typed reads: a null or missing field gives zero, an empty text, an invalid date.
    QString text(const QString &field) const;
    int integer(const QString &field) const;

private:
    QStringList m_fields;
    QList<QVariant> m_values;
};
