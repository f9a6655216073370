#pragma once

#include "ClientStatement.h"
#include "ClientTransaction.h"
#include "Database.h"
#include "RecordColumn.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <optional>
#include <span>

// A database table described once: its name, its columns in table order (the key first) and how many leading
// columns make the key. Every statement on the table is made from it, and every value is bound and read through
// its columns, on Qt's driver and on the client library alike.
template <typename Record> struct RecordTable {
    using Column = RecordColumn<Record>;

    const char *name;
    std::span<const Column> columns;
    int keyCount = 1;

    // "A,B,C"
    QString columnList() const
    {
        QStringList names;
        for (const Column &c : columns)
            names << QLatin1String(c.name);
        return names.join(QLatin1Char(','));
    }
    // "K1 = ? AND K2 = ?"
    QString keyCondition() const
    {
        QStringList conditions;
        for (const Column &c : keyColumns())
            conditions << QLatin1String(c.name) + QStringLiteral(" = ?");
        return conditions.join(QStringLiteral(" AND "));
    }
    // The column of that name; the name must be one of the table's.
    const Column &column(const char *columnName) const
    {
        const Column *c = Column::find(columns, QLatin1String(columnName));
        Q_ASSERT(c);
        return *c;
    }
    std::span<const Column> keyColumns() const { return columns.first(size_t(keyCount)); }
    std::span<const Column> valueColumns() const { return columns.subspan(size_t(keyCount)); }

    // Every column, by position.
    QString insertSql() const
    {
        QStringList marks;
        for (size_t i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(QLatin1String(name), columnList(), marks.join(QLatin1Char(',')));
    }
    // The columns after the key, then the key.
    QString updateSql() const
    {
        QStringList assignments;
        for (const Column &c : valueColumns())
            assignments << QLatin1String(c.name) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(QLatin1String(name), assignments.join(QStringLiteral(", ")), keyCondition());
    }
    // Every column of the rows a condition selects (with its ORDER BY, if any); of the row of one key by default.
    QString selectSql(const QString &condition = QString()) const
    {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(columnList(), QLatin1String(name), condition.isEmpty() ? keyCondition() : condition);
    }

    // Qt's driver.

    Record fromRecord(const QSqlRecord &row) const
    {
        Record r;
        for (const Column &c : columns)
            c.setValue(r, row.value(QLatin1String(c.name)));
        return r;
    }
    // The row whose key columns hold `key` (in key order); nothing when there is none. Throws QelError.
    std::optional<Record> load(const QSqlDatabase &db, const Record &key) const
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(selectSql()))
            Database::raise(query);
        for (const Column &c : keyColumns())
            query.addBindValue(c.boundValue(key));
        if (!query.exec())
            Database::raise(query);
        if (!query.next())
            return std::nullopt;
        return fromRecord(query.record());
    }
    // The INSERT prepared once, for writers of many rows.
    QSqlQuery prepareInsert(const QSqlDatabase &db) const
    {
        QSqlQuery query(db);
        if (!query.prepare(insertSql()))
            Database::raise(query);
        return query;
    }
    void insert(QSqlQuery &preparedInsert, const Record &r) const
    {
        for (int i = 0; i < int(columns.size()); ++i)
            preparedInsert.bindValue(i, columns[size_t(i)].boundValue(r));
        if (!preparedInsert.exec())
            Database::raise(preparedInsert);
    }
    void insert(const QSqlDatabase &db, const Record &r) const
    {
        QSqlQuery query = prepareInsert(db);
        insert(query, r);
    }
    // Writes every column after the key over the row of the record's key; returns the number of rows changed.
    int update(const QSqlDatabase &db, const Record &r) const
    {
        QSqlQuery query(db);
        if (!query.prepare(updateSql()))
            Database::raise(query);
        for (const Column &c : valueColumns())
            query.addBindValue(c.boundValue(r));
        for (const Column &c : keyColumns())
            query.addBindValue(c.boundValue(r));
        if (!query.exec())
            Database::raise(query);
        return query.numRowsAffected();
    }

    // The client library.

    // Binds the columns from `columns` on, at parameters from `first` on; returns the next parameter.
    int bind(ClientStatement &statement, std::span<const Column> part, const Record &r, int first = 0) const
    {
        for (const Column &c : part)
            c.bind(statement, first++, r);
        return first;
    }
    // The row of a select of columnList(), from its column `first` on.
    Record read(const ClientStatement &row, int first = 0) const
    {
        Record r;
        for (const Column &c : columns)
            c.read(row, first++, r);
        return r;
    }
    std::optional<Record> load(ClientTransaction &transaction, const Record &key) const
    {
        ClientStatement query(transaction, selectSql());
        bind(query, keyColumns(), key);
        query.execute();
        if (!query.next())
            return std::nullopt;
        return read(query);
    }
    // Runs an INSERT of insertSql() prepared once.
    void insert(ClientStatement &preparedInsert, const Record &r) const
    {
        bind(preparedInsert, columns, r);
        preparedInsert.execute();
    }
    void insert(ClientTransaction &transaction, const Record &r) const
    {
        ClientStatement query(transaction, insertSql());
        insert(query, r);
    }
    int update(ClientTransaction &transaction, const Record &r) const
    {
        ClientStatement query(transaction, updateSql());
        bind(query, keyColumns(), r, bind(query, valueColumns(), r));
        query.execute();
        return query.rowsAffected();
    }
};
