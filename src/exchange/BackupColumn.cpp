/*
 * Describes one table column for a text backup and converts its values in both directions. ofTable
 * reads a table's columns from Firebird's system tables. format (from a QVariant) and append
 * (straight from a ClientStatement row) write a value as text: nothing for null, mm/dd/yyyy dates,
 * hh:mm:ss times, numbers to FloatDigits significant digits, base64 blobs, and text with TAB, CR
 * and LF turned to blanks. parse reads such a piece back into a typed QVariant, or sets `error`
 * and returns an invalid QVariant; it relies on parseDateTime for dates and times.
 */
#include "BackupColumn.h"

#include "core/ClientStatement.h"
#include "core/Sql.h"
#include "core/TextUtils.h"

#include <QSqlQuery>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Firebird's codes of column types (RDB$FIELDS.RDB$FIELD_TYPE).
enum FieldType {
    SmallInt = 7,
    Integer = 8,
    Float = 10,
    Date = 12,
    Time = 13,
    Char = 14,
    BigInt = 16,
    Double = 27,
    Timestamp = 35,
    VarChar = 37,
    Blob = 261
};

// Numbers are written straight into the line, without a string of their own.
template <typename Number> void appendNumber(QByteArray &out, Number value)
{
    char digits[32];
    // to_chars writes no terminator, so only the bytes up to end.ptr are appended. 32 characters
    // hold any 64-bit integer.
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end.ptr - digits);
}

void appendAmount(QByteArray &out, double value)
{
    char digits[40];
    const std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, BackupColumn::FloatDigits);
    out.append(digits, end.ptr - digits);
}

void appendDigits(QByteArray &out, int value, int width)
{
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    // Zero-pads on the left up to `width`; a longer value is written whole. (7, 2) gives "07", and
    // (12345, 4) gives "12345".
    for (qsizetype i = end.ptr - digits; i < width; ++i)
        out += '0';
    out.append(digits, end.ptr - digits);
}

void appendDate(QByteArray &out, const QDate &date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // Month, day, year order, each padded: month 3, day 5 and year 987 give "03/05/0987".
    appendDigits(out, month, 2);
    out += '/';
    appendDigits(out, day, 2);
    out += '/';
    appendDigits(out, year, 4);
}

// The time of day from milliseconds since midnight: "hh:mm:ss".
void appendTime(QByteArray &out, int msecs)
{
    // Milliseconds are dropped. 45296789 ms is 45296 s, and 45296 / 3600 = 12, 45296 / 60 % 60 =
    // 34, 45296 % 60 = 56, giving "12:34:56".
    const int seconds = msecs / 1000;
    appendDigits(out, seconds / 3600, 2);
    out += ':';
    appendDigits(out, seconds / 60 % 60, 2);
    out += ':';
    appendDigits(out, seconds % 60, 2);
}

void appendTime(QByteArray &out, const QTime &time)
{
    appendTime(out, time.msecsSinceStartOfDay());
}

// A TAB, CR or LF inside a text would split the line or the field: it is written as a blank.
void appendText(QByteArray &out, QByteArrayView utf8)
{
    const qsizetype from = out.size();
    out.append(utf8.data(), utf8.size());
    // Only the bytes just appended are scanned. UTF-8 bytes of multi-byte characters are all 0x80
    // or above, so they never match these codes.
    for (qsizetype i = from; i < out.size(); ++i) {
        const char c = out.at(i);
        if (c == '\t' || c == '\r' || c == '\n')
            out[i] = ' ';
    }
}

bool isMidnight(const QTime &time)
{
    // Milliseconds are ignored, so 00:00:00.500 counts as midnight.
    return time.hour() == 0 && time.minute() == 0 && time.second() == 0;
}

void appendTimestamp(QByteArray &out, const QDate &date, int msecs)
{
    appendDate(out, date);
    // Fractions of a second are not written: a stamp within the first second of the day is written as midnight.
    if (msecs >= 1000) {
        out += ' ';
        appendTime(out, msecs);
    }
}

void appendTimestamp(QByteArray &out, const QDateTime &stamp)
{
    // A stamp at midnight, to the second, is passed as 0 and written as the date alone.
    appendTimestamp(out, stamp.date(), isMidnight(stamp.time()) ? 0 : stamp.time().msecsSinceStartOfDay());
}

QString shown(QStringView piece)
{
    return QLatin1Char('"') + piece.toString() + QLatin1Char('"');
}

// The significant digits of a number as written: from the first digit that is not 0 to the last one, the
// exponent left out ("0.0150" has 2, "1e+20" has 1).
int significantDigits(QStringView number)
{
    int first = -1;
    int last = -1;
    int position = 0;
    // The sign and the point take no position. For "0.0150" the digits sit at positions 0 to 4,
    // the first non-zero at 2 and the last at 3, giving 2. With no non-zero digit the count is 0.
    for (const QChar c : number) {
        if (c == QLatin1Char('e') || c == QLatin1Char('E'))
            break;
        if (!c.isDigit())
            continue;
        if (c != QLatin1Char('0')) {
            if (first < 0)
                first = position;
            last = position;
        }
        ++position;
    }
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

QList<BackupColumn> BackupColumn::ofTable(const QSqlDatabase &db, const QString &table)
{
    // The table name goes into the SQL as a quoted literal, and ordering by field position keeps
    // the table's column order. The column's own null flag wins over its domain's, and missing
    // values become 0.
    QSqlQuery query = Sql::select(
        db, QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SCALE, 0), "
                           "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
                           "COALESCE(F.RDB$CHARACTER_SET_ID, 0)\n"
                           "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE\n"
                           "WHERE RF.RDB$RELATION_NAME = %1\n"
                           "ORDER BY RF.RDB$FIELD_POSITION")
                .arg(TextUtils::quote(table)));
    QList<BackupColumn> columns;
    while (query.next()) {
        BackupColumn column;
        column.name = query.value(0).toString();
        const int fieldType = query.value(1).toInt();
        const int scale = query.value(2).toInt();
        column.required = query.value(4).toInt() != 0;
        switch (fieldType) {
        case SmallInt:
        case Integer:
        case BigInt:
            // An integer code with a non-zero scale holds fixed-point values and is handled as
            // Float. The range set below is then unused, because parse checks it only for Integer.
            column.type = scale == 0 ? Type::Integer : Type::Float;
            // Range by storage size: the 16-, 32- or 64-bit signed limits.
            column.minimum = fieldType == SmallInt ? SHRT_MIN : fieldType == Integer ? INT_MIN : LLONG_MIN;
            column.maximum = fieldType == SmallInt ? SHRT_MAX : fieldType == Integer ? INT_MAX : LLONG_MAX;
            break;
        case Float:
        case Double:
            column.type = Type::Float;
            break;
        case Timestamp:
            column.type = Type::Timestamp;
            break;
        case Date:
            column.type = Type::Date;
            break;
        case Time:
            column.type = Type::Time;
            break;
        case Char:
            column.type = Type::FixedText;
            break;
        case Blob:
            column.type = Type::Binary;
            break;
        default:
            column.type = Type::Text;
            break;
        }
        if (fieldType == Char || fieldType == VarChar) {
            column.length = query.value(3).toInt();
            // byteLength holds when the character set id is 0. parse then measures the length in
            // UTF-8 bytes instead of characters.
            column.byteLength = query.value(5).toInt() == 0;
        }
        columns.append(column);
    }
    return columns;
}

QByteArray BackupColumn::format(const QVariant &value) const
{
    QByteArray out;
    // Null gives an empty piece, which parse reads back as null (except for a required Text
    // column).
    if (value.isNull())
        return out;
    switch (type) {
    case Type::Text:
    case Type::FixedText:
        appendText(out, value.toString().toUtf8());
        break;
    case Type::Integer:
        out = QByteArray::number(value.toLongLong());
        break;
    case Type::Float:
        // At most FloatDigits significant digits, the limit parse enforces on reading back.
        out = QByteArray::number(value.toDouble(), 'g', FloatDigits);
        break;
    case Type::Timestamp:
        appendTimestamp(out, value.toDateTime());
        break;
    case Type::Date:
        appendDate(out, value.toDate());
        break;
    case Type::Time:
        appendTime(out, value.toTime());
        break;
    case Type::Binary:
        out = value.toByteArray().toBase64();
        break;
    }
    return out;
}

void BackupColumn::append(QByteArray &out, const ClientStatement &row, int column) const
{
    // Null adds nothing to `out`, leaving the field empty in the line.
    if (row.isNull(column))
        return;
    switch (type) {
    case Type::Text:
    case Type::FixedText:
        // The row's UTF-8 bytes go straight in, with no QString in between.
        appendText(out, row.utf8(column));
        return;
    case Type::Integer:
        appendNumber(out, row.toInt64(column));
        return;
    case Type::Float:
        appendAmount(out, row.toDouble(column));
        return;
    case Type::Timestamp:
        // The engine's own date and time of day, without a local date and time in between.
        appendTimestamp(out, row.toDate(column), row.timeOfDay(column));
        return;
    case Type::Date:
        appendDate(out, row.toDate(column));
        return;
    case Type::Time:
        appendTime(out, row.timeOfDay(column));
        return;
    case Type::Binary:
        out += row.blob(column).toBase64();
        return;
    }
}

QVariant BackupColumn::null() const
{
    switch (type) {
    case Type::Text:
    case Type::FixedText:
        return QVariant(QMetaType::fromType<QString>());
    case Type::Integer:
        // Integer columns whose range exceeds int map to qlonglong, the same split parse uses for
        // its values.
        return maximum > INT_MAX ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(QMetaType::fromType<int>());
    case Type::Float:
        return QVariant(QMetaType::fromType<double>());
    case Type::Timestamp:
        return QVariant(QMetaType::fromType<QDateTime>());
    case Type::Date:
        return QVariant(QMetaType::fromType<QDate>());
    case Type::Time:
        return QVariant(QMetaType::fromType<QTime>());
    case Type::Binary:
        return QVariant(QMetaType::fromType<QByteArray>());
    }
    return QVariant();
}

QVariant BackupColumn::parse(QStringView piece, QString &error) const
{
    if (piece.isEmpty())
        return type == Type::Text && required ? QVariant(QStringLiteral("<missing value>")) : null();
    switch (type) {
    case Type::Text:
    case Type::FixedText: {
        // With byteLength the limit counts UTF-8 bytes, else UTF-16 units. Five characters
        // including one "é" are 6 bytes, so they fail a byte length of 5.
        if (length > 0 && (byteLength ? piece.toUtf8().size() : piece.size()) > length) {
            error = QStringLiteral("the text is longer than %1 characters").arg(length);
            return QVariant();
        }
        return piece.toString();
    }
    case Type::Integer: {
        bool ok = false;
        const qlonglong number = piece.toLongLong(&ok);
        if (!ok) {
            error = shown(piece) + QStringLiteral(" is not a whole number");
            return QVariant();
        }
        if (number < minimum || number > maximum) {
            error = shown(piece) + QStringLiteral(" is out of range (%1 to %2)").arg(minimum).arg(maximum);
            return QVariant();
        }
        // int for columns that fit in int, qlonglong for wider ones, matching null().
        return maximum > INT_MAX ? QVariant(number) : QVariant(int(number));
    }
    case Type::Float: {
        bool ok = false;
        const double number = piece.toDouble(&ok);
        if (!ok || !std::isfinite(number)) {
            error = shown(piece) + QStringLiteral(" is not a number");
            return QVariant();
        }
        // A double keeps 15 significant digits exactly; more would be stored rounded.
        if (significantDigits(piece) > FloatDigits) {
            error = shown(piece) + QStringLiteral(" has more than %1 significant digits, more than an amount holds "
                                                  "exactly")
                                       .arg(FloatDigits);
            return QVariant();
        }
        return number;
    }
    case Type::Timestamp: {
        // A timestamp takes the full parseDateTime syntax: a date alone or a date with a time.
        const QDateTime stamp = parseDateTime(piece);
        if (!stamp.isValid()) {
            error = shown(piece) + QStringLiteral(" is not a date (mm/dd/yyyy)");
            return QVariant();
        }
        return stamp;
    }
    case Type::Date: {
        // The zero date of older files and an unreadable all-zero date mean no date.
        if (piece == QLatin1String("12/30/1899") || piece == QLatin1String("00/00/0000"))
            return null();
        const QDateTime stamp = parseDateTime(piece);
        if (!stamp.isValid()) {
            error = shown(piece) + QStringLiteral(" is not a date (mm/dd/yyyy)");
            return QVariant();
        }
        // The zero date with a time of day is still no date: the time is dropped, and written back alone the
        // day would read as no date, so one backup and restore would lose what the next keeps.
        if (stamp.date() == QDate(1899, 12, 30))
            return null();
        return stamp.date();
    }
    case Type::Time: {
        // A fixed valid date is put in front so parseDateTime's time syntax can be reused; only
        // the time is kept.
        const QDateTime stamp = parseDateTime(QStringLiteral("01/01/2000 ") + piece.toString());
        if (!stamp.isValid()) {
            error = shown(piece) + QStringLiteral(" is not a time of day (hh:mm:ss)");
            return QVariant();
        }
        return stamp.time();
    }
    case Type::Binary: {
        // Any character outside base64 fails the decode instead of being skipped.
        const auto decoded = QByteArray::fromBase64Encoding(piece.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            error = QStringLiteral("the value is not in base64");
            return QVariant();
        }
        return *decoded;
    }
    }
    return QVariant();
}

namespace {
// Reads 1 to `most` digits at `at` into `value`; false when there is none.
bool readNumber(QStringView text, qsizetype &at, int least, int most, int &value)
{
    value = 0;
    qsizetype count = 0;
    // Stops after `most` digits, so "123" read with most 2 yields 12 and leaves `at` on the 3.
    // Succeeds only when at least `least` digits were read. Only ASCII digits count.
    while (at < text.size() && count < most && text.at(at).unicode() >= '0' && text.at(at).unicode() <= '9') {
        value = value * 10 + (text.at(at).unicode() - '0');
        ++at;
        ++count;
    }
    return count >= least;
}

bool isBlank(QChar c)
{
    return c.isSpace();
}
} // namespace

QDateTime BackupColumn::parseDateTime(QStringView text)
{
    // "m/d/yyyy", then optionally blanks and "h:mm", ":ss", ".zzz" and AM or PM, read by hand: a pattern matcher
    // costs more than the rest of a row.
    qsizetype at = 0;
    int month = 0;
    int day = 0;
    int year = 0;
    // Each step advances `at`: the month and the day take one or two digits, each followed by a
    // slash, and the year takes exactly four.
    if (!readNumber(text, at, 1, 2, month) || at >= text.size() || text.at(at++) != QLatin1Char('/') ||
        !readNumber(text, at, 1, 2, day) || at >= text.size() || text.at(at++) != QLatin1Char('/') ||
        !readNumber(text, at, 4, 4, year))
        return QDateTime();
    // A digit right after the year means a year longer than four digits, as in "1/2/20245".
    if (at < text.size() && text.at(at).isDigit())
        return QDateTime();
    const QDate date(year, month, day);
    // QDate rejects impossible days, such as month 2 with day 30.
    if (!date.isValid())
        return QDateTime();
    if (at == text.size())
        return QDateTime(date, QTime(0, 0));
    const qsizetype afterDate = at;
    while (at < text.size() && isBlank(text.at(at)))
        ++at;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millis = 0;
    // at == afterDate means no blank separates the date and the time, which is refused. The hour
    // takes one or two digits, the minute exactly two.
    if (at == afterDate || !readNumber(text, at, 1, 2, hour) || at >= text.size() ||
        text.at(at++) != QLatin1Char(':') || !readNumber(text, at, 2, 2, minute))
        return QDateTime();
    if (at < text.size() && text.at(at) == QLatin1Char(':')) {
        ++at;
        if (!readNumber(text, at, 2, 2, second))
            return QDateTime();
        if (at < text.size() && text.at(at) == QLatin1Char('.')) {
            ++at;
            const qsizetype from = at;
            if (!readNumber(text, at, 1, 3, millis))
                return QDateTime();
            // The fraction is scaled to milliseconds: ".5" gives 500, ".05" gives 50.
            for (qsizetype digits = at - from; digits < 3; ++digits)
                millis *= 10;
        }
    }
    // Refuses extra digits, such as a fourth fraction digit or a third digit of seconds or
    // minutes.
    if (at < text.size() && text.at(at).isDigit())
        return QDateTime();
    while (at < text.size() && isBlank(text.at(at)))
        ++at;
    if (at < text.size()) {
        // AM or PM, in either case.
        if (text.size() - at != 2 || text.at(at + 1).toLower() != QLatin1Char('m'))
            return QDateTime();
        const QChar half = text.at(at).toLower();
        if (half != QLatin1Char('a') && half != QLatin1Char('p'))
            return QDateTime();
        if (hour < 1 || hour > 12)
            return QDateTime();
        // 12 AM gives 12 % 12 + 0 = 0, 12 PM gives 0 + 12 = 12, and 1 PM gives 13.
        hour = hour % 12 + (half == QLatin1Char('p') ? 12 : 0);
    }
    const QTime time(hour, minute, second, millis);
    // Without AM or PM, the hour must still be a valid 0 to 23, and minutes and seconds 0 to 59.
    if (!time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}
