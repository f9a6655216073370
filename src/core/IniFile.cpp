#include "IniFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <utility>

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
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    Section *current = nullptr;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close > 0) {
                const QString name = line.mid(1, close - 1).trimmed();
                // A section repeated further down adds to the first one, which is the one lookups find.
                current = findSection(name);
                if (!current) {
                    m_sections.append(Section{name, {}});
                    current = &m_sections.last();
                }
                continue;
            }
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || !current)
            continue;
        current->entries.append({line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &section : m_sections) {
        if (sameName(section.name, name))
            return &section;
    }
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

IniFile::Section &IniFile::sectionForWrite(const QString &name)
{
    if (Section *found = findSection(name))
        return *found;
    m_sections.append(Section{singleLine(name).trimmed(), {}});
    return m_sections.last();
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const Section *found = findSection(section);
    if (!found)
        return false;
    for (const auto &entry : found->entries) {
        if (sameName(entry.first, key))
            return true;
    }
    return false;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &section : m_sections)
        names << section.name;
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *found = findSection(section)) {
        for (const auto &entry : found->entries)
            names << entry.first;
    }
    return names;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    if (const Section *found = findSection(section)) {
        for (const auto &entry : found->entries) {
            if (sameName(entry.first, key))
                return entry.second;
        }
    }
    return defaultValue;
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
    Section &target = sectionForWrite(section);
    const QString text = singleLine(value);
    for (auto &entry : target.entries) {
        if (sameName(entry.first, key)) {
            if (entry.second != text) {
                entry.second = text;
                m_dirty = true;
            }
            return;
        }
    }
    target.entries.append({singleLine(key).trimmed(), text});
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
    Section *found = findSection(section);
    if (!found)
        return;
    const auto removed = found->entries.removeIf([&](const auto &entry) { return sameName(entry.first, key); });
    if (removed > 0)
        m_dirty = true;
}

void IniFile::eraseSection(const QString &section)
{
    const auto removed = m_sections.removeIf([&](const Section &s) { return sameName(s.name, section); });
    if (removed > 0)
        m_dirty = true;
}

bool IniFile::updateFile()
{
    QString text;
    for (const Section &section : m_sections) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QLatin1Char('[') + section.name + QLatin1String("]\n");
        for (const auto &entry : section.entries)
            text += entry.first + QLatin1Char('=') + entry.second + QLatin1Char('\n');
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    m_dirty = false;
    return true;
}

QString IniFile::dateTimeText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    QString text = value.date().toString(QStringLiteral("MM/dd/yyyy"));
    const QTime time = value.time();
    if (QTime(time.hour(), time.minute(), time.second()) != QTime(0, 0))
        text += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
    return text;
}

QDateTime IniFile::parseDateTime(const QString &text, bool *ok)
{
    // Besides what dateTimeText writes, accept the unpadded forms and a 12-hour time that hand-edited files
    // may carry.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?(?:\s*([AaPp])[Mm])?)?$)"));
    if (ok)
        *ok = false;
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return QDateTime();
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
