#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <QVariant>

class ClientStatement;

// One column of a table as the backup file writes and reads it: its name, the kind of value it holds, whether
// the database requires a value and how long a text may be.
struct BackupColumn {
    enum class Type { Text, FixedText, Integer, Float, Timestamp, Date, Time, Binary };
    // The significant digits of an amount that a double holds exactly: the writer writes no more, the reader
    // takes no more.
    static constexpr int FloatDigits = 15;

    QString name;
    Type type = Type::Text;
    bool required = false;
    int length = 0;          // characters a text may hold; 0 when unlimited
    bool byteLength = false; // the text column holds bytes (character set NONE): its length counts UTF-8 bytes
    qint64 minimum = 0;      // range of an integer column
    qint64 maximum = 0;

    // The columns of `table` in table order (the order of "SELECT *"). Throws QelError.
    static QList<BackupColumn> ofTable(const QSqlDatabase &db, const QString &table);

    // The value as the file writes it (UTF-8): nothing for no value, texts as stored with TAB, CR and LF made
    // blanks, integers in decimal, amounts with up to 15 significant digits, dates "mm/dd/yyyy" and the time
    // of day after a blank unless it is midnight, the bytes of a blob in base64.
    QByteArray format(const QVariant &value) const;
    // The same for the column of a row read through the client library, appended to out.
    void append(QByteArray &out, const ClientStatement &row, int column) const;
    // A piece of a data line read back: a value of the column's type, a typed null for an empty piece (a
    // required variable-length text gets "<missing value>"). Sets `error` to the reason when the piece does
    // not fit the column (an amount with more significant digits than FloatDigits included).
    QVariant parse(QStringView piece, QString &error) const;
    // The null of the column's type.
    QVariant null() const;

    // The form of dates and times the reader accepts: "m/d/yyyy", optionally followed by "h:mm", "h:mm:ss"
    // or "h:mm:ss.zzz" and an optional AM or PM. Invalid when the text is not one.
    static QDateTime parseDateTime(QStringView text);
};
