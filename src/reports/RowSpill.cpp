/*
 * Stores report rows as a compact byte stream that stays in memory until it passes a size limit
 * and then goes to a temporary file. append encodes each value as a one-byte tag plus its payload,
 * and endRow writes the row's size and value count into its header. rewind resets reading and
 * writes any rows still in memory to the file. read then decodes one row per call into a record
 * whose field count must match. Numbers are copied with memcpy in the machine's own byte layout.
 */
#include "RowSpill.h"

#include "core/Currency.h"
#include "core/QelError.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cstring>

namespace {
// Each value's tag is written as one byte, so these enumerator values are part of the stored
// format.
enum Tag : char { Null, Money, Date, DateTime, Text, Whole, Real };

template <typename T> void put(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// memcpy reads the value without needing the bytes to be aligned, then moves from past it.
template <typename T> T take(const char *&from)
{
    T value;
    std::memcpy(&value, from, sizeof value);
    from += sizeof value;
    return value;
}

QVariant takeValue(const char *&from)
{
    switch (Tag(*from++)) {
    case Null:
        return QVariant();
    case Money:
        return QVariant::fromValue(Currency::fromUnits(take<qint64>(from)));
    case Date:
        return QDate::fromJulianDay(take<qint64>(from));
    case DateTime:
        return QDateTime::fromMSecsSinceEpoch(take<qint64>(from));
    case Whole: {
        const qint64 whole = take<qint64>(from);
        // A whole number that fits in an int reads back as an int, otherwise as a qint64.
        return whole == qint64(int(whole)) ? QVariant(int(whole)) : QVariant(whole);
    }
    case Real:
        return take<double>(from);
    case Text: {
        const quint32 size = take<quint32>(from);
        const QString text = QString::fromUtf8(from, qsizetype(size));
        from += size;
        return text;
    }
    }
    // A tag byte outside the enum ends in an error.
    throw QelError(QStringLiteral("Cannot read a temporary file: it is damaged"));
}

QelError fileError(const char *what, const QFile &file)
{
    return QelError(QStringLiteral("Cannot %1 a temporary file: %2").arg(QLatin1String(what), file.errorString()));
}
} // namespace

void RowSpill::append(const ReportRecord &row)
{
    startRow();
    for (qsizetype i = 0; i < row.fieldNames().size(); ++i) {
        const QVariant &value = row.value(i);
        if (value.isNull() || !value.isValid()) {
            addNull();
            continue;
        }
        // Currency is tested before the switch because the switch names only built-in types.
        if (value.metaType() == QMetaType::fromType<Currency>()) {
            addMoney(value.value<Currency>());
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::QDate:
            addDate(value.toDate());
            break;
        case QMetaType::QDateTime:
            addDateTime(value.toDateTime());
            break;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::LongLong:
            addWhole(value.toLongLong());
            break;
        case QMetaType::Double:
            addReal(value.toDouble());
            break;
        // Any other type is stored as its text, so it reads back as a QString.
        default:
            addText(value.toString().toUtf8());
        }
    }
    endRow();
}

// Each row: its size, its number of values, then each value with its kind.
void RowSpill::startRow()
{
    // Two 32-bit placeholders for the size and the value count, which endRow fills in. m_rowStart
    // marks where they are.
    m_rowStart = m_bytes.size();
    m_rowValues = 0;
    put(m_bytes, quint32(0));
    put(m_bytes, quint32(0));
}

void RowSpill::addNull()
{
    m_bytes += Null;
    ++m_rowValues;
}

void RowSpill::addMoney(Currency amount)
{
    m_bytes += Money;
    put(m_bytes, amount.units());
    ++m_rowValues;
}

void RowSpill::addDate(const QDate &date)
{
    m_bytes += Date;
    put(m_bytes, date.toJulianDay());
    ++m_rowValues;
}

void RowSpill::addDateTime(const QDateTime &time)
{
    m_bytes += DateTime;
    put(m_bytes, time.toMSecsSinceEpoch());
    ++m_rowValues;
}

void RowSpill::addText(QByteArrayView utf8)
{
    m_bytes += Text;
    put(m_bytes, quint32(utf8.size()));
    m_bytes += utf8;
    ++m_rowValues;
}

void RowSpill::addWhole(qint64 value)
{
    m_bytes += Whole;
    put(m_bytes, value);
    ++m_rowValues;
}

void RowSpill::addReal(double value)
{
    m_bytes += Real;
    put(m_bytes, value);
    ++m_rowValues;
}

void RowSpill::endRow()
{
    // The size covers the whole row, header included: a row of one Null is 4 + 4 + 1 = 9 bytes.
    const quint32 size = quint32(m_bytes.size() - m_rowStart);
    std::memcpy(m_bytes.data() + m_rowStart, &size, sizeof size);
    std::memcpy(m_bytes.data() + m_rowStart + sizeof size, &m_rowValues, sizeof m_rowValues);
    ++m_count;
    // The limit is checked only when a row ends, so memory always holds whole rows.
    if (m_bytes.size() > m_memoryLimit)
        spill();
}

void RowSpill::spill()
{
    // The file is opened at the first spill; later spills append after the earlier ones.
    if (!m_file.isOpen() && !m_file.open())
        throw fileError("make", m_file);
    if (m_file.write(m_bytes) != m_bytes.size())
        throw fileError("write", m_file);
    m_bytes.clear();
    m_inFile = true;
}

void RowSpill::rewind()
{
    m_read = 0;
    m_position = 0;
    m_window.clear();
    if (!m_inFile)
        return;
    // Rows added since the last spill are written after it, so the file holds every row in order.
    if (!m_bytes.isEmpty())
        spill();
    // A write the file's buffer took but the disk refused shows here; the rows must not come back short.
    if (!m_file.flush() || !m_file.seek(0))
        throw fileError("write", m_file);
}

bool RowSpill::fill(qsizetype bytes)
{
    // Enough unread bytes are already in the window.
    if (m_window.size() - m_position >= bytes)
        return true;
    // Bytes already consumed are dropped before more are read.
    m_window.remove(0, m_position);
    m_position = 0;
    // Reads at least what is missing, or else a chunk the size of the memory limit clamped to 4
    // KiB to 1 MiB. With a limit of 100 and 20 bytes missing, 4096 bytes are read.
    const qsizetype wanted = std::max(bytes - m_window.size(), std::clamp<qsizetype>(m_memoryLimit, 4096, 1 << 20));
    const QByteArray more = m_file.read(wanted);
    m_window += more;
    return m_window.size() >= bytes;
}

bool RowSpill::read(ReportRecord &row)
{
    if (m_read >= m_count) {
        // Nothing is held for a read that is over: a run keeps many schedules' rows between its passes.
        m_window = QByteArray();
        return false;
    }
    // source is a reference, so a window that fill enlarges is read through constData afresh.
    const QByteArray &source = m_inFile ? m_window : m_bytes;
    if (m_inFile && !fill(sizeof(quint32)))
        throw fileError("read", m_file);
    quint32 size;
    // The size comes first so that fill can fetch the rest of the row.
    std::memcpy(&size, source.constData() + m_position, sizeof size);
    if (m_inFile && !fill(size))
        throw fileError("read", m_file);
    const char *from = source.constData() + m_position + sizeof size;
    const quint32 values = take<quint32>(from);
    // A row must have as many values as the record has fields.
    if (qsizetype(values) != row.fieldNames().size())
        throw QelError(QStringLiteral("Cannot read a temporary file: its rows have %1 values, not %2")
                           .arg(values)
                           .arg(row.fieldNames().size()));
    for (quint32 i = 0; i < values; ++i)
        row.setValue(qsizetype(i), takeValue(from));
    // The position moves past the whole row, header included.
    m_position += size;
    ++m_read;
    return true;
}
