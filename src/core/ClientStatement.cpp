/*
 * Prepares one SQL statement through the InterBase/Firebird client API inside a ClientTransaction,
 * binds its parameters, runs it and reads its result columns. Each parameter and column has an
 * Area that owns a data buffer and a null indicator, and its XSQLVAR points at them, so the engine
 * reads and writes those buffers directly. The constructor prepares and describes the statement.
 * Then come the bind calls and execute; for a select, next is called until it returns false, and
 * columns are read after each true result. Engine failures go through raise.
 */
#include "ClientStatement.h"

#include "ClientTransaction.h"
#include "Database.h"
#include "QelError.h"

#include <cmath>
#include <cstring>
#include <ibase.h>

namespace {
// The engine counts days from 17 November 1858 and times of day in ten-thousandths of a second.
constexpr qint64 EngineDayZero = 2400001;
// The character-set id compared with sqlsubtype when text is bound or read as UTF8.
constexpr int Utf8CharacterSet = 4;

// Allocates a zeroed XSQLDA with room for count variables, and at least one. XSQLDA_LENGTH gives a
// byte size larger than the struct itself, so the memory is a char array.
std::unique_ptr<char[]> newDescriptor(int count)
{
    const size_t size = XSQLDA_LENGTH(std::max(count, 1));
    auto memory = std::make_unique<char[]>(size);
    std::memset(memory.get(), 0, size);
    auto *descriptor = reinterpret_cast<XSQLDA *>(memory.get());
    descriptor->version = SQLDA_VERSION1;
    descriptor->sqln = short(std::max(count, 1));
    return memory;
}

XSQLDA *descriptorOf(const std::unique_ptr<char[]> &memory)
{
    return reinterpret_cast<XSQLDA *>(memory.get());
}

// Undoes a negative sqlscale: a scale of -2 divides the stored integer by 100.
qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}
} // namespace

// A parameter's or a column's buffer and null indicator, pointed at by its XSQLVAR.
struct ClientStatement::Area {
    XSQLVAR *var = nullptr;
    std::unique_ptr<char[]> data;
    // The buffer's size, so that reserve reallocates only when it has to grow.
    size_t capacity = 0;
    short indicator = 0;

    // Grows the buffer only when it is too small, but always points sqldata at it again, because a
    // reallocation moves it.
    char *reserve(size_t size)
    {
        if (size > capacity) {
            data = std::make_unique<char[]>(size);
            capacity = size;
        }
        var->sqldata = data.get();
        return data.get();
    }
    // The low bit of sqltype marks a nullable value; masking it off leaves the type itself.
    int type() const { return var->sqltype & ~1; }
    // A value is null only when it is nullable and its indicator is negative.
    bool null() const { return (var->sqltype & 1) && indicator < 0; }

    // A value of a fixed-size type (an integer, a double, a date, a time, a timestamp), handed over as it is.
    template <typename T> void setFixed(short sqlType, const T &value)
    {
        std::memcpy(reserve(sizeof value), &value, sizeof value);
        // The +1 marks the parameter nullable, so the engine reads the indicator, which is set to
        // 0 here.
        var->sqltype = short(sqlType + 1);
        var->sqllen = sizeof value;
        var->sqlscale = 0;
        indicator = 0;
    }
};

ClientStatement::ClientStatement(ClientTransaction &transaction, const QString &sql) : m_transaction(transaction)
{
    if (!transaction.isActive())
        throw QelError(QStringLiteral("The transaction is over."));
    auto *attachment = reinterpret_cast<isc_db_handle *>(transaction.attachmentHandle());
    auto *statement = reinterpret_cast<isc_stmt_handle *>(&m_statement);
    if (isc_dsql_allocate_statement(m_status, attachment, statement))
        raise("allocate");

    // If describe throws, the new statement handle is dropped before rethrowing, because the
    // destructor does not run for a constructor that throws.
    try {
        describe(sql);
    } catch (...) {
        ISC_STATUS_ARRAY ignored{};
        isc_dsql_free_statement(ignored, statement, DSQL_drop);
        m_statement = 0;
        throw;
    }
    XSQLDA *in = descriptorOf(m_inDescriptor);
    // sqln is set to sqld so the descriptor claims exactly the variables that were described.
    in->sqln = in->sqld;
    m_parameters.resize(size_t(in->sqld));
    for (int i = 0; i < in->sqld; ++i) {
        Area &area = m_parameters[size_t(i)];
        area.var = &in->sqlvar[i];
        area.var->sqlind = &area.indicator;
        // Unbound parameters are NULL.
        area.var->sqltype = short(area.type() | 1);
        area.indicator = -1;
        // Each parameter buffer starts at 8 bytes or more plus 2, which holds any fixed-size bind
        // and a VARCHAR length prefix; bindUtf8 grows it for longer text.
        area.reserve(size_t(std::max<short>(area.var->sqllen, 8)) + 2);
    }

    XSQLDA *out = descriptorOf(m_outDescriptor);
    out->sqln = out->sqld;
    // A statement that is not a select but still returns columns, such as EXECUTE PROCEDURE, gets
    // its one row from execute itself instead of from a cursor.
    m_singleton = !m_select && out->sqld > 0;
    m_columns.resize(size_t(out->sqld));
    for (int i = 0; i < out->sqld; ++i) {
        Area &area = m_columns[size_t(i)];
        area.var = &out->sqlvar[i];
        area.var->sqlind = &area.indicator;
        // VARCHAR columns need 2 more bytes for their length prefix.
        area.reserve(size_t(area.var->sqllen) + (area.type() == SQL_VARYING ? 2 : 0));
    }
}

void ClientStatement::describe(const QString &sql)
{
    auto *trans = reinterpret_cast<isc_tr_handle *>(m_transaction.transactionHandle());
    auto *statement = reinterpret_cast<isc_stmt_handle *>(&m_statement);
    ISC_STATUS *status = m_status;
    // There is room for 20 columns at first; when the statement has more, the descriptor is remade
    // at full size and described again.
    m_outDescriptor = newDescriptor(20);
    const QByteArray text = sql.toUtf8();
    if (isc_dsql_prepare(status, trans, statement, 0, text.constData(), SQL_DIALECT_V6, descriptorOf(m_outDescriptor)))
        raise("prepare");
    if (descriptorOf(m_outDescriptor)->sqld > descriptorOf(m_outDescriptor)->sqln) {
        m_outDescriptor = newDescriptor(descriptorOf(m_outDescriptor)->sqld);
        if (isc_dsql_describe(status, statement, SQL_DIALECT_V6, descriptorOf(m_outDescriptor)))
            raise("describe");
    }
    m_inDescriptor = newDescriptor(20);
    if (isc_dsql_describe_bind(status, statement, SQL_DIALECT_V6, descriptorOf(m_inDescriptor)))
        raise("describe");
    if (descriptorOf(m_inDescriptor)->sqld > descriptorOf(m_inDescriptor)->sqln) {
        m_inDescriptor = newDescriptor(descriptorOf(m_inDescriptor)->sqld);
        if (isc_dsql_describe_bind(status, statement, SQL_DIALECT_V6, descriptorOf(m_inDescriptor)))
            raise("describe");
    }

    static const char request[] = {isc_info_sql_stmt_type};
    char answer[16]{};
    if (isc_dsql_sql_info(status, statement, sizeof request, request, sizeof answer, answer))
        raise("describe");
    // The answer is a tag byte, a 2-byte little-endian length, then the value; the type is taken
    // as 0 when the tag is missing.
    const int type =
        answer[0] == isc_info_sql_stmt_type ? isc_vax_integer(answer + 3, short(isc_vax_integer(answer + 1, 2))) : 0;
    m_select = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

ClientStatement::~ClientStatement()
{
    if (m_statement) {
        ISC_STATUS_ARRAY status{};
        // DSQL_drop frees the statement handle itself, not only its cursor.
        isc_dsql_free_statement(status, reinterpret_cast<isc_stmt_handle *>(&m_statement), DSQL_drop);
    }
}

void ClientStatement::raise(const char *what) const
{
    // When the status vector holds no error code, a plain message naming the step is thrown;
    // otherwise the status goes to Database::raise with the database path.
    if (m_status[1] == 0)
        throw QelError(QStringLiteral("The engine could not %1 the statement.").arg(QLatin1String(what)));
    Database::raise(m_status, m_transaction.databasePath());
}

ClientStatement::Area &ClientStatement::parameter(int index)
{
    // Indices count from 0 but the message counts from 1, so index 2 is reported as parameter 3.
    if (index < 0 || size_t(index) >= m_parameters.size())
        throw QelError(QStringLiteral("The statement has no parameter %1.").arg(index + 1));
    return m_parameters[size_t(index)];
}

void ClientStatement::bindNull(int index)
{
    Area &area = parameter(index);
    // A null bind keeps the parameter's current type and only marks it nullable with a negative
    // indicator.
    area.var->sqltype = short(area.type() | 1);
    area.indicator = -1;
}

void ClientStatement::bind(int index, qint64 value)
{
    parameter(index).setFixed(SQL_INT64, value);
}

void ClientStatement::bind(int index, double value)
{
    parameter(index).setFixed(SQL_DOUBLE, value);
}

void ClientStatement::bind(int index, QStringView text)
{
    // A null view binds NULL, while an empty but non-null text binds an empty string.
    if (text.isNull())
        return bindNull(index);
    bindUtf8(index, text.toUtf8());
}

void ClientStatement::bindUtf8(int index, const QByteArray &text)
{
    if (text.isNull())
        return bindNull(index);
    Area &area = parameter(index);
    // Longer text is refused before the buffer is touched, so the parameter keeps its earlier
    // value.
    if (text.size() > 32765)
        throw QelError(QStringLiteral("A text of %1 bytes is too long for the database.").arg(text.size()));
    const auto length = short(text.size());
    char *buffer = area.reserve(size_t(length) + 2);
    // The VARYING layout is a 2-byte length followed by the bytes, and reserve sized the buffer as
    // length + 2.
    std::memcpy(buffer, &length, 2);
    std::memcpy(buffer + 2, text.constData(), size_t(length));
    area.var->sqltype = SQL_VARYING + 1;
    area.var->sqllen = length;
    // For text parameters sqlsubtype carries the character set, so the engine reads the bytes as
    // UTF8.
    area.var->sqlsubtype = Utf8CharacterSet;
    area.var->sqlscale = 0;
    area.indicator = 0;
}

void ClientStatement::bindBlob(int index, const QByteArray &bytes)
{
    if (bytes.isNull())
        return bindNull(index);
    Area &area = parameter(index);
    auto *attachment = reinterpret_cast<isc_db_handle *>(m_transaction.attachmentHandle());
    auto *trans = reinterpret_cast<isc_tr_handle *>(m_transaction.transactionHandle());
    isc_blob_handle handle = 0;
    ISC_QUAD id{};
    // The bytes are first written into a new blob, and only the blob's id is bound to the
    // parameter.
    if (isc_create_blob2(m_status, attachment, trans, &handle, &id, 0, nullptr))
        raise("write a value of");
    constexpr qsizetype Segment = 32768;
    // A segment's length is an unsigned short, so the bytes go in pieces of at most 32768: 70000
    // bytes go as 32768, 32768 and 4464.
    for (qsizetype at = 0; at < bytes.size(); at += Segment) {
        const auto length = static_cast<unsigned short>(std::min(Segment, bytes.size() - at));
        if (isc_put_segment(m_status, &handle, length, bytes.constData() + at)) {
            ISC_STATUS_ARRAY ignored{};
            // The cancel uses its own status array, so m_status still holds the put error that
            // raise reports.
            isc_cancel_blob(ignored, &handle);
            raise("write a value of");
        }
    }
    if (isc_close_blob(m_status, &handle))
        raise("write a value of");
    area.setFixed(SQL_BLOB, id);
}

void ClientStatement::bind(int index, const QDate &date)
{
    if (!date.isValid())
        return bindNull(index);
    // Julian day 2400001 (17 November 1858) becomes day 0, and 1 January 2000 (Julian day 2451545)
    // becomes 51544.
    const ISC_DATE value = ISC_DATE(date.toJulianDay() - EngineDayZero);
    parameter(index).setFixed(SQL_TYPE_DATE, value);
}

void ClientStatement::bind(int index, const QDateTime &time)
{
    if (!time.isValid())
        return bindNull(index);
    ISC_TIMESTAMP value;
    value.timestamp_date = ISC_DATE(time.date().toJulianDay() - EngineDayZero);
    // Milliseconds times 10 give ten-thousandths of a second: noon, 43200000 ms, is stored as
    // 432000000.
    value.timestamp_time = ISC_TIME(time.time().msecsSinceStartOfDay() * 10);
    parameter(index).setFixed(SQL_TIMESTAMP, value);
}

void ClientStatement::bind(int index, const QTime &time)
{
    if (!time.isValid())
        return bindNull(index);
    const ISC_TIME value = ISC_TIME(time.msecsSinceStartOfDay() * 10);
    parameter(index).setFixed(SQL_TYPE_TIME, value);
}

void ClientStatement::bindVariant(int index, const QVariant &value)
{
    if (value.isNull())
        return bindNull(index);
    // Every integer type binds as a 64-bit integer and a bool binds as 0 or 1; any type not listed
    // binds as its string form.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return bind(index, value.toLongLong());
    case QMetaType::Bool:
        return bind(index, qint64(value.toBool() ? 1 : 0));
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::QString:
        return bind(index, QStringView(*static_cast<const QString *>(value.constData())));
    case QMetaType::QByteArray:
        // A byte array is bound as UTF8 text, not as a blob.
        return bindUtf8(index, value.toByteArray());
    case QMetaType::QDate:
        return bind(index, value.toDate());
    case QMetaType::QDateTime:
        return bind(index, value.toDateTime());
    case QMetaType::QTime:
        return bind(index, value.toTime());
    default:
        return bind(index, value.toString());
    }
}

void ClientStatement::execute()
{
    auto *trans = reinterpret_cast<isc_tr_handle *>(m_transaction.transactionHandle());
    auto *statement = reinterpret_cast<isc_stmt_handle *>(&m_statement);
    // A cursor left open by an earlier run is closed first, so the statement can run again with
    // new parameters.
    if (m_open) {
        isc_dsql_free_statement(m_status, statement, DSQL_close);
        m_open = false;
    }
    // With no parameters, no input descriptor is passed.
    XSQLDA *in = m_parameters.empty() ? nullptr : descriptorOf(m_inDescriptor);
    if (m_singleton) {
        // execute2 fills the column areas with the single row at once, so no cursor stays open and
        // next returns false.
        if (isc_dsql_execute2(m_status, trans, statement, SQL_DIALECT_V6, in, descriptorOf(m_outDescriptor)))
            raise("run");
        return;
    }
    if (isc_dsql_execute(m_status, trans, statement, SQL_DIALECT_V6, in))
        raise("run");
    // Only a select leaves a cursor for next to read.
    m_open = m_select;
}

bool ClientStatement::next()
{
    if (!m_open)
        return false;
    auto *statement = reinterpret_cast<isc_stmt_handle *>(&m_statement);
    const ISC_STATUS result = isc_dsql_fetch(m_status, statement, SQL_DIALECT_V6, descriptorOf(m_outDescriptor));
    if (result == 0)
        return true;
    m_open = false;
    // Status 100 means no more rows; the cursor is closed then, so a later execute starts fresh.
    if (result == 100) {
        isc_dsql_free_statement(m_status, statement, DSQL_close);
        return false;
    }
    raise("fetch from");
}

int ClientStatement::rowsAffected() const
{
    static const char request[] = {isc_info_sql_records};
    char answer[64]{};
    ISC_STATUS_ARRAY status{};
    auto *statement = const_cast<isc_stmt_handle *>(reinterpret_cast<const isc_stmt_handle *>(&m_statement));
    if (isc_dsql_sql_info(status, statement, sizeof request, request, sizeof answer, answer) ||
        answer[0] != isc_info_sql_records)
        return 0;
    // The counts of the last execute, one item per kind of change.
    int rows = 0;
    // Items begin after the tag byte and its 2-byte length. Each item is a kind byte, a 2-byte
    // length and a count. Reading stops at isc_info_end, or where an item would run past the
    // buffer.
    const char *item = answer + 3;
    const char *end = answer + sizeof answer;
    while (item + 3 <= end && *item != isc_info_end) {
        const char kind = item[0];
        const auto length = short(isc_vax_integer(item + 1, 2));
        if (item + 3 + length > end)
            break;
        const int count = int(isc_vax_integer(item + 3, length));
        // Only inserts, updates and deletes are counted: 3 rows updated and 2 deleted give 5.
        if (kind == isc_info_req_insert_count || kind == isc_info_req_update_count || kind == isc_info_req_delete_count)
            rows += count;
        item += 3 + length;
    }
    return rows;
}

int ClientStatement::parameterCount() const
{
    return int(m_parameters.size());
}

int ClientStatement::columnCount() const
{
    return int(m_columns.size());
}

QString ClientStatement::columnName(int column) const
{
    const XSQLVAR *var = m_columns.at(size_t(column)).var;
    // An alias given in the query comes before the column's own name.
    if (var->aliasname_length > 0)
        return QString::fromUtf8(var->aliasname, var->aliasname_length);
    return QString::fromUtf8(var->sqlname, var->sqlname_length);
}

bool ClientStatement::isNull(int column) const
{
    return m_columns.at(size_t(column)).null();
}

qint64 ClientStatement::toInt64(int column) const
{
    const Area &area = m_columns.at(size_t(column));
    // A null value reads as 0, just as the other readers give their empty value for null.
    if (area.null())
        return 0;
    const char *data = area.var->sqldata;
    qint64 value = 0;
    switch (area.type()) {
    case SQL_SHORT:
        value = *reinterpret_cast<const short *>(data);
        break;
    case SQL_LONG:
        value = *reinterpret_cast<const ISC_LONG *>(data);
        break;
    case SQL_INT64:
        value = *reinterpret_cast<const ISC_INT64 *>(data);
        break;
    case SQL_BOOLEAN:
        return *reinterpret_cast<const FB_BOOLEAN *>(data) ? 1 : 0;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        // Floating values are rounded half away from zero, so 2.5 gives 3.
        return qint64(std::llround(toDouble(column)));
    default:
        // Text and other types are parsed after trimming; text that is not a number gives 0.
        return toString(column).trimmed().toLongLong();
    }
    // A scaled integer is divided, then rounded: a stored 12345 at scale -2 is 123.45 and gives
    // 123.
    if (area.var->sqlscale < 0)
        return qint64(std::llround(double(value) / double(powerOfTen(-area.var->sqlscale))));
    return value;
}

double ClientStatement::toDouble(int column) const
{
    const Area &area = m_columns.at(size_t(column));
    if (area.null())
        return 0;
    const char *data = area.var->sqldata;
    switch (area.type()) {
    case SQL_FLOAT:
        return *reinterpret_cast<const float *>(data);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return *reinterpret_cast<const double *>(data);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        qint64 value = 0;
        if (area.type() == SQL_SHORT)
            value = *reinterpret_cast<const short *>(data);
        else if (area.type() == SQL_LONG)
            value = *reinterpret_cast<const ISC_LONG *>(data);
        else
            value = *reinterpret_cast<const ISC_INT64 *>(data);
        // For example, a stored 12345 at scale -2 gives 123.45.
        return area.var->sqlscale < 0 ? double(value) / double(powerOfTen(-area.var->sqlscale)) : double(value);
    }
    default:
        return toString(column).trimmed().toDouble();
    }
}

QByteArrayView ClientStatement::utf8(int column) const
{
    const Area &area = m_columns.at(size_t(column));
    if (area.null())
        return {};
    const char *data = area.var->sqldata;
    // The view points into the column buffer, so its contents change with the next fetch.
    if (area.type() == SQL_VARYING) {
        short length = 0;
        std::memcpy(&length, data, 2);
        return QByteArrayView(data + 2, length);
    }
    if (area.type() != SQL_TEXT)
        return {};
    qsizetype length = area.var->sqllen;
    // The low byte of sqlsubtype is the character set; the high byte holds the collation.
    if ((area.var->sqlsubtype & 0xff) == Utf8CharacterSet) {
        // A UTF8 CHAR(n) arrives padded to 4n bytes: keep its n characters.
        const qsizetype characters = length / 4;
        qsizetype seen = 0;
        qsizetype end = 0;
        // Characters are counted by their lead bytes. A UTF8 CHAR(3) holding "añb" arrives as 12
        // bytes; the lead bytes give 1, 2 and 1 bytes, so the view keeps 4 bytes and drops the
        // padding.
        while (end < length && seen < characters) {
            const auto lead = static_cast<unsigned char>(data[end]);
            end += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            ++seen;
        }
        // The minimum stops a last multi-byte lead from reaching past the buffer.
        length = std::min(end, length);
    }
    return QByteArrayView(data, length);
}

QString ClientStatement::toString(int column) const
{
    const Area &area = m_columns.at(size_t(column));
    if (area.null())
        return QString();
    switch (area.type()) {
    case SQL_TEXT:
    case SQL_VARYING:
        return QString::fromUtf8(utf8(column));
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (area.var->sqlscale < 0)
            return QString::number(toDouble(column), 'f', -area.var->sqlscale);
        return QString::number(toInt64(column));
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        // Fifteen significant digits print a double without float noise such as 0.1 coming out as
        // 0.1000000000000000055.
        return QString::number(toDouble(column), 'g', 15);
    case SQL_TYPE_DATE:
        return toDate(column).toString(Qt::ISODate);
    case SQL_TIMESTAMP:
        return toDateTime(column).toString(Qt::ISODateWithMs);
    case SQL_TYPE_TIME: {
        const auto time = *reinterpret_cast<const ISC_TIME *>(area.var->sqldata);
        // Dividing by 10 gives milliseconds and drops the last digit of the engine's precision.
        return QTime::fromMSecsSinceStartOfDay(int(time / 10)).toString(Qt::ISODateWithMs);
    }
    case SQL_BOOLEAN:
        return toInt64(column) ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString();
    }
}

QByteArray ClientStatement::blob(int column) const
{
    const Area &area = m_columns.at(size_t(column));
    if (area.null() || area.type() != SQL_BLOB)
        return QByteArray();
    auto *attachment = reinterpret_cast<isc_db_handle *>(m_transaction.attachmentHandle());
    auto *trans = reinterpret_cast<isc_tr_handle *>(m_transaction.transactionHandle());
    auto id = *reinterpret_cast<const ISC_QUAD *>(area.var->sqldata);
    isc_blob_handle handle = 0;
    if (isc_open_blob2(m_status, attachment, trans, &handle, &id, 0, nullptr))
        raise("read a value of");
    QByteArray bytes;
    // Segments are read into a 32 KiB stack buffer until the engine reports the end of the blob.
    char segment[32768];
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS result = isc_get_segment(m_status, &handle, &length, sizeof segment, segment);
        // isc_segment means a segment was delivered only in part; its bytes still count, and
        // reading goes on.
        if (result != 0 && result != isc_segment)
            break;
        bytes.append(segment, length);
    }
    // Only the end-of-blob code counts as success. The blob is closed with its own status array,
    // so m_status keeps the read error for raise.
    const bool ended = m_status[1] == isc_segstr_eof;
    ISC_STATUS_ARRAY closing{};
    isc_close_blob(closing, &handle);
    if (!ended)
        raise("read a value of");
    return bytes;
}

QDate ClientStatement::toDate(int column) const
{
    const Area &area = m_columns.at(size_t(column));
    if (area.null())
        return QDate();
    if (area.type() == SQL_TYPE_DATE)
        return QDate::fromJulianDay(*reinterpret_cast<const ISC_DATE *>(area.var->sqldata) + EngineDayZero);
    if (area.type() == SQL_TIMESTAMP)
        return QDate::fromJulianDay(reinterpret_cast<const ISC_TIMESTAMP *>(area.var->sqldata)->timestamp_date +
                                    EngineDayZero);
    return QDate();
}

QDateTime ClientStatement::toDateTime(int column) const
{
    const Area &area = m_columns.at(size_t(column));
    if (area.null())
        return QDateTime();
    if (area.type() == SQL_TYPE_DATE)
        return QDateTime(toDate(column), QTime(0, 0));
    if (area.type() != SQL_TIMESTAMP)
        return QDateTime();
    const auto *value = reinterpret_cast<const ISC_TIMESTAMP *>(area.var->sqldata);
    return QDateTime(QDate::fromJulianDay(value->timestamp_date + EngineDayZero),
                     QTime::fromMSecsSinceStartOfDay(int(value->timestamp_time / 10)));
}

int ClientStatement::timeOfDay(int column) const
{
    const Area &area = m_columns.at(size_t(column));
    if (area.null())
        return 0;
    if (area.type() == SQL_TIMESTAMP)
        return int(reinterpret_cast<const ISC_TIMESTAMP *>(area.var->sqldata)->timestamp_time / 10);
    if (area.type() == SQL_TYPE_TIME)
        return int(*reinterpret_cast<const ISC_TIME *>(area.var->sqldata) / 10);
    return 0;
}

bool ClientStatement::isText(int column) const
{
    const int type = m_columns.at(size_t(column)).type();
    return type == SQL_TEXT || type == SQL_VARYING;
}

bool ClientStatement::isDate(int column) const
{
    return m_columns.at(size_t(column)).type() == SQL_TYPE_DATE;
}

bool ClientStatement::isTimestamp(int column) const
{
    return m_columns.at(size_t(column)).type() == SQL_TIMESTAMP;
}

bool ClientStatement::isInteger(int column) const
{
    const Area &area = m_columns.at(size_t(column));
    const int type = area.type();
    // A scaled integer column does not count as an integer here; isFloating claims it instead.
    return (type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64) && area.var->sqlscale == 0;
}

bool ClientStatement::isFloating(int column) const
{
    const Area &area = m_columns.at(size_t(column));
    const int type = area.type();
    return type == SQL_FLOAT || type == SQL_DOUBLE || type == SQL_D_FLOAT ||
           ((type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64) && area.var->sqlscale < 0);
}
