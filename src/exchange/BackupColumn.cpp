#include "BackupColumn.h"

#include "core/ClientStatement.h"
#include "core/Sql.h"
#include "core/TextUtils.h"

#include <QRegularExpression>
#include <QSqlQuery>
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

void appendDigits(QByteArray &out, int value, int width)
{
    const QByteArray digits = QByteArray::number(value);
    for (qsizetype i = digits.size(); i < width; ++i)
        out += '0';
    out += digits;
}

void appendDate(QByteArray &out, const QDate &date)
{
    appendDigits(out, date.month(), 2);
    out += '/';
    appendDigits(out, date.day(), 2);
    out += '/';
    appendDigits(out, date.year(), 4);
}

void appendTime(QByteArray &out, const QTime &time)
{
    appendDigits(out, time.hour(), 2);
    out += ':';
    appendDigits(out, time.minute(), 2);
    out += ':';
    appendDigits(out, time.second(), 2);
}

// A TAB, CR or LF inside a text would split the line or the field: it is written as a blank.
void appendText(QByteArray &out, QByteArrayView utf8)
{
    const qsizetype from = out.size();
    out.append(utf8.data(), utf8.size());
    for (qsizetype i = from; i < out.size(); ++i) {
        const char c = out.at(i);
        if (c == '\t' || c == '\r' || c == '\n')
            out[i] = ' ';
    }
}

bool isMidnight(const QTime &time)
{
    return time.hour() == 0 && time.minute() == 0 && time.second() == 0;
}

void appendTimestamp(QByteArray &out, const QDateTime &stamp)
{
    appendDate(out, stamp.date());
    if (!isMidnight(stamp.time())) {
        out += ' ';
        appendTime(out, stamp.time());
    }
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
            column.type = scale == 0 ? Type::Integer : Type::Float;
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
            column.byteLength = query.value(5).toInt() == 0;
        }
        columns.append(column);
    }
    return columns;
}

QByteArray BackupColumn::format(const QVariant &value) const
{
    QByteArray out;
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
    if (row.isNull(column))
        return;
    switch (type) {
    case Type::Text:
    case Type::FixedText:
        appendText(out, row.utf8(column));
        return;
    case Type::Integer:
        out += QByteArray::number(row.toInt64(column));
        return;
    case Type::Float:
        out += QByteArray::number(row.toDouble(column), 'g', FloatDigits);
        return;
    case Type::Timestamp:
        appendTimestamp(out, row.toDateTime(column));
        return;
    case Type::Date:
        appendDate(out, row.toDate(column));
        return;
    case Type::Time:
        out += format(QTime::fromString(row.toString(column), Qt::ISODateWithMs));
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
        const QDateTime stamp = parseDateTime(QStringLiteral("01/01/2000 ") + piece.toString());
        if (!stamp.isValid()) {
            error = shown(piece) + QStringLiteral(" is not a time of day (hh:mm:ss)");
            return QVariant();
        }
        return stamp.time();
    }
    case Type::Binary: {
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

QDateTime BackupColumn::parseDateTime(QStringView text)
{
    static const QRegularExpression Pattern(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?"
                       "(?:\\s*([AaPp])[Mm])?)?$"));
    const QRegularExpressionMatch match = Pattern.match(text);
    if (!match.hasMatch())
        return QDateTime();
    const QDate date(match.capturedView(3).toInt(), match.capturedView(1).toInt(), match.capturedView(2).toInt());
    if (!date.isValid())
        return QDateTime();
    int hour = match.capturedView(4).toInt();
    const QStringView half = match.capturedView(8);
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return QDateTime();
        hour = hour % 12 + (half.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0 ? 12 : 0);
    }
    QString millis = match.captured(7);
    while (!millis.isEmpty() && millis.size() < 3)
        millis += QLatin1Char('0');
    const QTime time(hour, match.capturedView(5).toInt(), match.capturedView(6).toInt(), millis.toInt());
    if (!time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}
