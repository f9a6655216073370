#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

class ClientTransaction;

// One statement prepared once in a ClientTransaction and run many times with values bound by position, without
// Qt's per-value costs. Values are handed to the engine in the program's types and the engine converts them to the
// parameter's own type (an integer into SMALLINT, a text into CHAR), as it does for literals. Results are read
// from the engine's buffers as they were fetched, without a QVariant per value.
//
// Errors throw QelError with the engine's text (KeyViolation when a primary or unique key is taken).
class ClientStatement {
public:
    ClientStatement(ClientTransaction &transaction, const QString &sql);
    ~ClientStatement();
    ClientStatement(const ClientStatement &) = delete;
    ClientStatement &operator=(const ClientStatement &) = delete;

    int parameterCount() const;
    // Values for the parameters, from 0; they stay bound until bound again.
    void bindNull(int index);
    void bind(int index, qint64 value);
    void bind(int index, int value) { bind(index, qint64(value)); }
    void bind(int index, double value);
    void bind(int index, QStringView text);           // a null QString binds NULL
    void bindUtf8(int index, const QByteArray &text); // text already in UTF-8; a null array binds NULL
    void bind(int index, const QDate &date);          // an invalid date binds NULL
    void bind(int index, const QDateTime &time);      // an invalid time binds NULL
    void bind(int index, const QTime &time);          // an invalid time binds NULL
    // The bytes of a BLOB parameter, written to a new blob of the transaction; a null array binds NULL.
    void bindBlob(int index, const QByteArray &bytes);
    // A value of any of the types above held in a QVariant (a null QVariant binds NULL; a bool binds 1 or 0, other
    // types their text), for writers that carry their rows as QVariants.
    void bindVariant(int index, const QVariant &value);

    // Runs the statement with the bound values. A select's rows are then read with next(); a select still open
    // from an earlier execute is closed first. A statement returning one row (EXECUTE PROCEDURE, RETURNING)
    // has that row ready at once.
    void execute();
    // Moves to the next row of a select; false after the last one (the cursor is then closed).
    bool next();
    // The rows the last execute of an INSERT, UPDATE or DELETE changed.
    int rowsAffected() const;

    int columnCount() const;
    QString columnName(int column) const; // the alias when given, else the column's name
    bool isNull(int column) const;
    // Integers (SMALLINT, INTEGER, BIGINT), also from a scaled or floating column (rounded); 0 for NULL.
    qint64 toInt64(int column) const;
    int toInt(int column) const { return int(toInt64(column)); }
    double toDouble(int column) const; // 0 for NULL
    // Text as the engine returned it (CHAR keeps its trailing blanks); numbers and dates as text; empty for NULL.
    QString toString(int column) const;
    // A text column's bytes in UTF-8, without a copy; valid until the next fetch. Empty for NULL or non-text.
    QByteArrayView utf8(int column) const;
    // A BLOB column's bytes, read whole; empty for NULL.
    QByteArray blob(int column) const;
    QDate toDate(int column) const;         // a DATE or the date of a TIMESTAMP; invalid for NULL
    QDateTime toDateTime(int column) const; // a TIMESTAMP (local time), or a DATE at midnight; invalid for NULL
    // The time of day of a TIMESTAMP or a TIME in milliseconds since midnight, as the engine holds it (no time
    // zone); 0 for NULL and other types.
    int timeOfDay(int column) const;
    bool isText(int column) const;
    bool isDate(int column) const;      // DATE
    bool isTimestamp(int column) const; // TIMESTAMP
    bool isInteger(int column) const;   // SMALLINT, INTEGER or BIGINT without a scale
    bool isFloating(int column) const;  // FLOAT, DOUBLE PRECISION or a scaled number

private:
    struct Area;
    void describe(const QString &sql);
    [[noreturn]] void raise(const char *what) const;
    Area &parameter(int index);

    ClientTransaction &m_transaction;
    unsigned int m_statement = 0;
    bool m_select = false;
    bool m_open = false;
    bool m_singleton = false; // EXECUTE PROCEDURE / RETURNING: the row comes with the execute
    std::unique_ptr<char[]> m_inDescriptor;
    std::unique_ptr<char[]> m_outDescriptor;
    std::vector<Area> m_parameters;
    std::vector<Area> m_columns;
    mutable std::intptr_t m_status[20]{};
};
