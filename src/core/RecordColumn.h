#pragma once

#include "FieldRule.h"
#include "core/Database.h"
#include "core/QelError.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <span>
#include <variant>

// One table column bound to a member of a record struct, so that a record reads, writes and offers its
// fields by column name from one table. Empty texts, empty optionals and invalid times travel as NULL.
template <typename Record> struct RecordColumn {
    using Member = std::variant<QString Record::*, int Record::*, std::optional<int> Record::*, QDateTime Record::*>;

    const char *name;
    Member member;

    QVariant boundValue(const Record &r) const
    {
        return std::visit(
            [&r](auto m) -> QVariant {
                const auto &v = r.*m;
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, QString>)
                    return v.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v);
                else if constexpr (std::is_same_v<T, int>)
                    return v;
                else if constexpr (std::is_same_v<T, std::optional<int>>)
                    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
                else
                    return v.isValid() ? QVariant(v) : QVariant(QMetaType::fromType<QDateTime>());
            },
            member);
    }

    // The field as a screen shows it: texts as they are, a missing number or time as an invalid QVariant.
    QVariant value(const Record &r) const
    {
        if (isText())
            return r.*std::get<QString Record::*>(member);
        const QVariant v = boundValue(r);
        return v.isNull() ? QVariant() : v;
    }

    // Sets the field from a stored or typed value; an empty or non-numeric text clears a number.
    void setValue(Record &r, const QVariant &v) const
    {
        std::visit(
            [&r, &v](auto m) {
                auto &field = r.*m;
                using T = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<T, QString>) {
                    field = v.isNull() ? QString() : v.toString();
                } else if constexpr (std::is_same_v<T, int>) {
                    field = v.toInt();
                } else if constexpr (std::is_same_v<T, std::optional<int>>) {
                    bool ok = false;
                    const int n = v.toInt(&ok);
                    field = (v.isNull() || !ok) ? std::nullopt : std::optional<int>(n);
                } else {
                    field = v.toDateTime();
                }
            },
            member);
    }

    bool isText() const { return std::holds_alternative<QString Record::*>(member); }

    // The column of that name (any case) in a table, or nullptr.
    static const RecordColumn *find(std::span<const RecordColumn> columns, const QString &name)
    {
        for (const RecordColumn &c : columns)
            if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }

    // A field by column name; invalid for an unknown column.
    static QVariant valueOf(std::span<const RecordColumn> columns, const Record &r, const QString &name)
    {
        const RecordColumn *c = find(columns, name);
        return c ? c->value(r) : QVariant();
    }

    // Sets a field by column name, upper-casing text as the rules say; false for an unknown column.
    static bool setValueOf(std::span<const RecordColumn> columns, std::span<const FieldRule> rules, Record &r,
                           const QString &name, const QVariant &value)
    {
        const RecordColumn *c = find(columns, name);
        if (!c)
            return false;
        if (c->isText() && !value.isNull())
            c->setValue(r, FieldRule::applyCase(rules, name, value.toString()));
        else
            c->setValue(r, value);
        return true;
    }

    // The first required field that is empty, or nullptr.
    static const FieldRule *missingRequired(std::span<const RecordColumn> columns, std::span<const FieldRule> rules,
                                            const Record &r)
    {
        for (const FieldRule &rule : rules) {
            if (!rule.required)
                continue;
            const QVariant v = valueOf(columns, r, QLatin1String(rule.column));
            if (!v.isValid() || v.toString().trimmed().isEmpty())
                return &rule;
        }
        return nullptr;
    }

    static Record fromRecord(std::span<const RecordColumn> columns, const QSqlRecord &row)
    {
        Record r;
        for (const RecordColumn &c : columns)
            c.setValue(r, row.value(QLatin1String(c.name)));
        return r;
    }

    static void insert(std::span<const RecordColumn> columns, const QSqlDatabase &db, const QString &table,
                       const Record &r)
    {
        QStringList names;
        QStringList marks;
        for (const RecordColumn &c : columns) {
            names << QLatin1String(c.name);
            marks << QStringLiteral("?");
        }
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        for (const RecordColumn &c : columns)
            query.addBindValue(c.boundValue(r));
        if (!query.exec())
            Database::raise(query);
    }

    // Writes every column except the key columns over the row the key values select; returns the number of
    // rows changed.
    static int update(std::span<const RecordColumn> columns, const QSqlDatabase &db, const QString &table,
                      const QStringList &keyColumns, const QVariantList &keyValues, const Record &r)
    {
        QStringList assignments;
        QVariantList values;
        for (const RecordColumn &c : columns) {
            if (keyColumns.contains(QLatin1String(c.name), Qt::CaseInsensitive))
                continue;
            assignments << QLatin1String(c.name) + QStringLiteral(" = ?");
            values << c.boundValue(r);
        }
        QStringList conditions;
        for (const QString &key : keyColumns)
            conditions << key + QStringLiteral(" = ?");
        QSqlQuery query(db);
        query.prepare(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(table, assignments.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" AND "))));
        for (const QVariant &v : values)
            query.addBindValue(v);
        for (const QVariant &v : keyValues)
            query.addBindValue(v);
        if (!query.exec())
            Database::raise(query);
        return query.numRowsAffected();
    }
};
