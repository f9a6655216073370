/*
 * Keeps an INI file as a list of lines, each with its raw bytes and, for headers and keys, a
 * parsed name and value. read() fills the list at construction, and lookups walk it through
 * forEachKey so every block of a repeated section counts. Writes replace or insert single lines
 * and set m_dirty. text() joins the raw bytes again, and updateFile() passes them to AtomicFile
 * unless they equal what was read.
 */
#include "IniFile.h"

#include "AtomicFile.h"
#include "QelError.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a name or value would split it into lines of its own and could forge other keys.
QString singleLine(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String(" "));
    result.replace(QLatin1Char('\r'), QLatin1Char(' '));
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result;
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    read();
}

IniFile::~IniFile()
{
    if (m_dirty)
        updateFile();
}

void IniFile::read()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return; // a missing or unreadable file reads as an empty one
    // Marks that a file is there, so updateFile() writes even an emptied text over it, while a
    // file that never existed is not created empty.
    m_existed = true;
    m_original = file.readAll();
    if (m_original.isEmpty())
        return;
    m_finalBreak = m_original.endsWith('\n');
    QList<QByteArray> raws = m_original.split('\n');
    // "a\nb\n" splits into "a", "b" and an empty piece; m_original is not empty here, so at least
    // one piece remains.
    if (raws.last().isEmpty())
        raws.removeLast(); // the text ended with a line break
    // Only the first line decides: a file starting "[db]\r\n" gets "\r" on every line the program
    // adds.
    m_crlf = raws.first().endsWith('\r');

    bool inSection = false;
    for (qsizetype i = 0; i < raws.size(); ++i) {
        Line line;
        line.raw = raws.at(i);
        QString text = QString::fromUtf8(line.raw);
        // The byte-order mark is dropped for parsing only; raw keeps it, so it is written back.
        if (i == 0 && text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        text = text.trimmed();
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        // Lines kept as Other are blanks, comments, any line before the first header, and a line
        // with no '=' or one starting with '='. A header ends at its first ']', so "[db] x" names
        // section db.
        if (text.isEmpty() || text.startsWith(QLatin1Char(';'))) {
            // comment or blank line
        } else if (text.startsWith(QLatin1Char('[')) && close > 0) {
            line.kind = Line::Kind::Section;
            line.name = text.mid(1, close - 1).trimmed();
            inSection = true;
        } else if (inSection && equals > 0) {
            line.kind = Line::Kind::Key;
            line.name = text.left(equals).trimmed();
            line.value = text.mid(equals + 1).trimmed();
        }
        m_lines.append(line);
    }
}

template <typename Visit> void IniFile::forEachKey(const QString &section, Visit visit) const
{
    // Each header resets the flag, so keys in later blocks of the same section are visited too;
    // visit returning true ends the walk.
    bool inTarget = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines.at(i);
        if (line.kind == Line::Kind::Section)
            inTarget = sameName(line.name, section);
        else if (line.kind == Line::Kind::Key && inTarget && visit(i, line))
            return;
    }
}

qsizetype IniFile::findKey(const QString &section, const QString &key) const
{
    // A section repeated further down adds to the first one; the first line of a key is the one that counts.
    qsizetype found = -1;
    forEachKey(section, [&](qsizetype i, const Line &line) {
        if (!sameName(line.name, key))
            return false;
        found = i;
        return true;
    });
    return found;
}

IniFile::Line IniFile::keyLine(const QString &key, const QString &value) const
{
    Line line;
    line.kind = Line::Kind::Key;
    line.name = key;
    line.value = value;
    // The rebuilt line has no spaces around '=', so "Port = 1" rewritten becomes "Port=2".
    line.raw = (key + QLatin1Char('=') + value).toUtf8();
    if (m_crlf)
        line.raw += '\r';
    return line;
}

bool IniFile::sectionExists(const QString &section) const
{
    return std::any_of(m_lines.cbegin(), m_lines.cend(), [&](const Line &line) {
        return line.kind == Line::Kind::Section && sameName(line.name, section);
    });
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line &line : m_lines) {
        if (line.kind == Line::Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names << line.name;
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    forEachKey(section, [&](qsizetype, const Line &line) {
        names << line.name;
        return false;
    });
    return names;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const qsizetype i = findKey(section, key);
    return i < 0 ? defaultValue : m_lines.at(i).value;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    if (!valueExists(section, key))
        return defaultValue;
    bool ok = false;
    const int value = readString(section, key).trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QDateTime IniFile::readDateTime(const QString &section, const QString &key, const QDateTime &defaultValue) const
{
    if (!valueExists(section, key))
        return defaultValue;
    bool ok = false;
    const QDateTime value = parseDateTime(readString(section, key), &ok);
    return ok ? value : defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Values are read trimmed, so the written one is trimmed too, and an unchanged value then
    // compares equal and leaves its line and spacing alone.
    const QString text = singleLine(value).trimmed();
    const qsizetype existing = findKey(section, key);
    if (existing >= 0) {
        if (m_lines.at(existing).value != text) {
            // The key keeps its name as spelled in the file, so writing "PORT" over "Port=1" gives
            // "Port=2".
            m_lines[existing] = keyLine(m_lines.at(existing).name, text);
            m_dirty = true;
        }
        return;
    }
    // A new key goes after the last key of the section's first block.
    qsizetype header = -1;
    qsizetype insertAt = -1;
    // Example: in "[a]", "x=1", "[b]", "y=2", "[a]" the header is 0, insertAt moves to x at 1 and
    // the loop stops at [b], so the new key lands at 2. Comments after the last key are passed
    // over, so it goes before them; a header with no keys gets it right below.
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines.at(i);
        if (line.kind == Line::Kind::Section) {
            if (header >= 0)
                break;
            if (sameName(line.name, section))
                header = insertAt = i;
        } else if (line.kind == Line::Kind::Key && header >= 0) {
            insertAt = i;
        }
    }
    if (header < 0) {
        // A blank line separates the new section unless the file already ends with one; its "\r"
        // follows the file's line ending.
        if (!m_lines.isEmpty() && !m_lines.last().raw.trimmed().isEmpty()) {
            Line blank;
            if (m_crlf)
                blank.raw = "\r";
            m_lines.append(blank);
        }
        Line headerLine;
        headerLine.kind = Line::Kind::Section;
        headerLine.name = singleLine(section).trimmed();
        headerLine.raw = (QLatin1Char('[') + headerLine.name + QLatin1Char(']')).toUtf8();
        if (m_crlf)
            headerLine.raw += '\r';
        m_lines.append(headerLine);
        insertAt = m_lines.size() - 1;
    }
    m_lines.insert(insertAt + 1, keyLine(singleLine(key).trimmed(), text));
    m_dirty = true;
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeDateTime(const QString &section, const QString &key, const QDateTime &value)
{
    writeString(section, key, dateTimeText(value));
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    QList<qsizetype> doomed;
    forEachKey(section, [&](qsizetype i, const Line &line) {
        // Every line of the key in every block goes, unlike findKey; prepending keeps the indices
        // descending, so each removal leaves the rest in place.
        if (sameName(line.name, key))
            doomed.prepend(i);
        return false;
    });
    for (qsizetype i : doomed)
        m_lines.removeAt(i);
    if (!doomed.isEmpty())
        m_dirty = true;
}

void IniFile::eraseSection(const QString &section)
{
    // Every block of the section goes, from its header to the next header.
    bool inTarget = false;
    // The predicate carries inTarget from line to line, relying on removeIf visiting lines in
    // order; comments and blanks inside a block go with it.
    const auto removed = m_lines.removeIf([&](const Line &line) {
        if (line.kind == Line::Kind::Section)
            inTarget = sameName(line.name, section);
        return inTarget;
    });
    if (removed > 0)
        m_dirty = true;
}

QByteArray IniFile::text() const
{
    QByteArray bytes;
    for (const Line &line : m_lines) {
        if (!bytes.isEmpty() || &line != &m_lines.first())
            bytes += '\n';
        bytes += line.raw;
    }
    // A last line without a line break stays so until something changes.
    if (!m_lines.isEmpty() && (m_finalBreak || bytes != m_original))
        bytes += '\n';
    // So "[db]\nuser=a" read without a final break comes back byte for byte, while any change adds
    // the break.
    return bytes;
}

bool IniFile::updateFile()
{
    m_error.clear();
    const QByteArray bytes = text();
    // Setting a key and deleting it again leaves the text as read, so nothing is written and only
    // the dirty flag is cleared.
    if (m_existed ? bytes == m_original : m_lines.isEmpty()) {
        m_dirty = false;
        return true;
    }
    try {
        AtomicFile::writeWhole(m_path, bytes);
    } catch (const QelError &e) {
        // m_original and m_existed stay as they were, so a later call compares against the file
        // still on disk and tries again.
        m_error = e.text();
        return false;
    }
    m_original = bytes;
    m_existed = true;
    m_dirty = false;
    return true;
}

QString IniFile::dateTimeText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    QString text = value.date().toString(QStringLiteral("MM/dd/yyyy"));
    const QTime time = value.time();
    // Only hours, minutes and seconds count, so a time of 00:00:00.500 writes the date alone; the
    // date's fields are padded to two digits.
    if (QTime(time.hour(), time.minute(), time.second()) != QTime(0, 0))
        text += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
    return text;
}

QDateTime IniFile::parseDateTime(const QString &text, bool *ok)
{
    // Besides what dateTimeText writes, accept the unpadded forms and a 12-hour time that hand-edited files
    // may carry.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\s*([AaPp])[Mm])?)?$)"));
    if (ok)
        *ok = false;
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return QDateTime();
    // The groups are month, day and year; a day such as 2/30 gives an invalid QDate and is
    // refused.
    const QDate date(match.captured(3).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
    if (!date.isValid())
        return QDateTime();
    QTime time(0, 0);
    if (match.hasCaptured(4)) {
        int hour = match.captured(4).toInt();
        const QString meridiem = match.captured(7).toUpper();
        if (!meridiem.isEmpty()) {
            if (hour < 1 || hour > 12)
                return QDateTime();
            // 12 AM becomes hour 0, 12 PM stays 12 and 1 PM becomes 13.
            hour = (hour % 12) + (meridiem == QLatin1String("P") ? 12 : 0);
        }
        time = QTime(hour, match.captured(5).toInt(), match.hasCaptured(6) ? match.captured(6).toInt() : 0);
        if (!time.isValid())
            return QDateTime();
    }
    if (ok)
        *ok = true;
    return QDateTime(date, time);
}
