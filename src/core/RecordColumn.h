#pragma once

#include "ClientStatement.h"
#include "Currency.h"
#include "FieldRule.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>
#include <span>
#include <variant>

// One table column bound to a member of a record struct, so that a record reads, writes and offers its fields by
// column name from one table. The member's kind carries the column's value rule, the same on both ways to the
// database (Qt's driver and the client library):
// - QString: a text; empty travels as NULL.
// - Trimmed: a key text such as a filer ID, trimmed both ways; empty travels as NULL.
// - int: a number; std::optional<int>: an optional id, NULL when empty.
// - QDateTime: a time stamp; QDate: a date, stored as a time stamp at midnight. Invalid travels as NULL.
// - Currency: an amount, stored as a double; NULL reads as 0.
// - bool: a flag stored as "Y" or "N"; anything but "Y" reads as false.
// Those rules as Qt's driver binds a value, for statements written out by hand as well as for RecordColumn.
namespace BoundValue {
inline QVariant text(const QString &v)
{
    return v.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v);
}
inline QVariant optionalId(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>());
}
inline QVariant stamp(const QDateTime &v)
{
    return v.isValid() ? QVariant(v) : QVariant(QMetaType::fromType<QDateTime>());
}
inline QVariant date(const QDate &v)
{
    return v.isValid() ? QVariant(QDateTime(v, QTime(0, 0))) : QVariant(QMetaType::fromType<QDateTime>());
}
inline QString flag(bool set)
{
    return set ? QStringLiteral("Y") : QStringLiteral("N");
}
} // namespace BoundValue

template <typename Record> struct RecordColumn {
    struct Trimmed {
        QString Record::*member;
    };
    using Member = std::variant<QString Record::*, Trimmed, int Record::*, std::optional<int> Record::*,
                                QDateTime Record::*, QDate Record::*, Currency Record::*, bool Record::*>;

    const char *name;
    Member member;

    // The value Qt's driver binds.
    QVariant boundValue(const Record &r) const
    {
        return std::visit(
            [&r](auto m) -> QVariant {
                using M = decltype(m);
                if constexpr (std::is_same_v<M, Trimmed>) {
                    return BoundValue::text((r.*m.member).trimmed());
                } else {
                    const auto &v = r.*m;
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, QString>)
                        return BoundValue::text(v);
                    else if constexpr (std::is_same_v<T, int>)
                        return v;
                    else if constexpr (std::is_same_v<T, std::optional<int>>)
                        return BoundValue::optionalId(v);
                    else if constexpr (std::is_same_v<T, QDateTime>)
                        return BoundValue::stamp(v);
                    else if constexpr (std::is_same_v<T, QDate>)
                        return BoundValue::date(v);
                    else if constexpr (std::is_same_v<T, bool>)
                        return BoundValue::flag(v);
                    else
                        return v.toDouble();
                }
            },
            member);
    }

    // The same value bound by position on a statement of the client library.
    void bind(ClientStatement &statement, int index, const Record &r) const
    {
        std::visit(
            [&](auto m) {
                using M = decltype(m);
                if constexpr (std::is_same_v<M, Trimmed>) {
                    const QString v = (r.*m.member).trimmed();
                    v.isEmpty() ? statement.bindNull(index) : statement.bind(index, QStringView(v));
                } else {
                    const auto &v = r.*m;
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, QString>)
                        v.isEmpty() ? statement.bindNull(index) : statement.bind(index, QStringView(v));
                    else if constexpr (std::is_same_v<T, int>)
                        statement.bind(index, v);
                    else if constexpr (std::is_same_v<T, std::optional<int>>)
                        v ? statement.bind(index, *v) : statement.bindNull(index);
                    else if constexpr (std::is_same_v<T, QDateTime>)
                        statement.bind(index, v);
                    else if constexpr (std::is_same_v<T, QDate>)
                        statement.bind(index, v.isValid() ? QDateTime(v, QTime(0, 0)) : QDateTime());
                    else if constexpr (std::is_same_v<T, bool>)
                        statement.bind(index, QStringView(BoundValue::flag(v)));
                    else
                        statement.bind(index, v.toDouble());
                }
            },
            member);
    }

    // Sets the field from column `column` of the client library's current row.
    void read(const ClientStatement &row, int column, Record &r) const
    {
        std::visit(
            [&](auto m) {
                using M = decltype(m);
                if constexpr (std::is_same_v<M, Trimmed>) {
                    r.*m.member = row.toString(column).trimmed();
                } else {
                    auto &field = r.*m;
                    using T = std::decay_t<decltype(field)>;
                    if constexpr (std::is_same_v<T, QString>)
                        field = row.toString(column);
                    else if constexpr (std::is_same_v<T, int>)
                        field = row.toInt(column);
                    else if constexpr (std::is_same_v<T, std::optional<int>>)
                        field = row.isNull(column) ? std::nullopt : std::optional<int>(row.toInt(column));
                    else if constexpr (std::is_same_v<T, QDateTime>)
                        field = row.toDateTime(column);
                    else if constexpr (std::is_same_v<T, QDate>)
                        field = row.toDate(column);
                    else if constexpr (std::is_same_v<T, bool>)
                        field = isFlagSet(row.toString(column));
                    else
                        field = row.isNull(column) ? Currency() : Currency::fromDouble(row.toDouble(column));
                }
            },
            member);
    }

    // The field as a screen shows it: texts as they are, a missing number or time as an invalid QVariant.
    QVariant value(const Record &r) const
    {
        if (const QString Record::*text = textMember())
            return r.*text;
        const QVariant v = boundValue(r);
        return v.isNull() ? QVariant() : v;
    }

    // Sets the field from a stored or typed value; an empty or non-numeric text clears a number.
    void setValue(Record &r, const QVariant &v) const
    {
        std::visit(
            [&r, &v](auto m) {
                using M = decltype(m);
                if constexpr (std::is_same_v<M, Trimmed>) {
                    r.*m.member = v.isNull() ? QString() : v.toString().trimmed();
                } else {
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
                    } else if constexpr (std::is_same_v<T, QDateTime>) {
                        field = v.toDateTime();
                    } else if constexpr (std::is_same_v<T, QDate>) {
                        field = v.toDateTime().date();
                    } else if constexpr (std::is_same_v<T, bool>) {
                        field = isFlagSet(v.toString());
                    } else {
                        field = Currency::fromVariant(v);
                    }
                }
            },
            member);
    }

    static bool isFlagSet(const QString &text) { return text.trimmed() == QLatin1String("Y"); }

    // The text member of a text column, or nullptr.
    QString Record::*textMember() const
    {
        if (const auto *text = std::get_if<QString Record::*>(&member))
            return *text;
        if (const auto *trimmed = std::get_if<Trimmed>(&member))
            return trimmed->member;
        return nullptr;
    }
    bool isText() const { return textMember() != nullptr; }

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
};
