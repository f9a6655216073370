/*
 * Reads the published update list in stages. parse keeps only the key/value lines of the FILES
 * section as raw text. parseEntry splits each value into seven comma fields and reads its date,
 * time and target folder. newerFiles runs every line through parseEntry, skips the ones it
 * rejects, and keeps those whose version is numerically above the installed one. Versions are
 * compared as four 64-bit numbers, one per dotted part.
 */
#include "UpdateList.h"

#include "core/OutsideText.h"

#include <QHash>
#include <QLocale>
#include <QTime>

namespace {

const QString FilesSection = QStringLiteral("FILES");
// parseEntry rejects a value that splits into any other number of fields.
constexpr int FieldCount = 7;

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

std::optional<QDate> readDate(const QString &text)
{
    // The month comes first, then the day and a four-digit year; any other text gives nothing, and
    // the line is skipped.
    const QDate date = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QTime> readTime(const QString &text)
{
    const QLocale c = QLocale::c();
    // The 24-hour forms are tried before the 12-hour ones. Upper-casing lets "pm" match AP, and
    // the C locale keeps the AM/PM markers the same whatever the system language is.
    for (const QString &format :
         {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm"), QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP")}) {
        const QTime time = c.toTime(text.toUpper(), format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

} // namespace

QStringList UpdateList::splitFields(const QString &value)
{
    QStringList fields;
    // A blank value gives no fields rather than one empty field, so it fails the seven-field
    // check.
    if (value.trimmed().isEmpty())
        return fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < value.size() && value.at(i + 1) == QLatin1Char('"'))
                field += value.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            // A quote may open anywhere in a field, and the text before and after it joins the
            // same field: x"y,z"w gives the single field xy,zw.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            // The whole field is trimmed, so spaces at the edges inside quotes are lost as well.
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always added, so "a," gives two fields, the second one empty.
    fields << field.trimmed();
    return fields;
}

QList<qint64> UpdateList::versionParts(const QString &version)
{
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    QList<qint64> numbers;
    // Always four numbers come back. "2.5" gives 2,5,0,0, "2.x.1" gives 2,0,1,0, and any parts
    // past the fourth are ignored.
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const qint64 number = i < parts.size() ? parts.at(i).trimmed().toLongLong(&ok) : 0;
        numbers << (ok ? number : 0);
    }
    return numbers;
}

int UpdateList::compareVersions(const QString &a, const QString &b)
{
    const QList<qint64> left = versionParts(a);
    const QList<qint64> right = versionParts(b);
    for (int i = 0; i < 4; ++i) {
        // The first part that differs decides, so 1.10 is newer than 1.9.
        if (left.at(i) != right.at(i))
            return left.at(i) < right.at(i) ? -1 : 1;
    }
    return 0;
}

QString UpdateList::expandFolder(const QString &folder, const Folders &folders)
{
    // One pass per placeholder: a replacement that itself held a placeholder must not be expanded forever.
    QString result = folder;
    result.replace(QStringLiteral("<WINSYSDIR>"), folders.system, Qt::CaseInsensitive);
    result.replace(QStringLiteral("<WINDIR>"), folders.windows, Qt::CaseInsensitive);
    result.replace(QStringLiteral("<TEMPDIR>"), folders.temp, Qt::CaseInsensitive);
    result.replace(QStringLiteral("<INSTALLDIR>"), folders.install, Qt::CaseInsensitive);
    return result;
}

std::optional<UpdateList::Entry> UpdateList::parseEntry(const QString &key, const QString &value,
                                                        const Folders &folders)
{
    const QStringList fields = splitFields(value);
    // Only the field count, the date and the time can reject a line; the other fields are taken as
    // they are.
    if (fields.size() != FieldCount)
        return std::nullopt;
    const std::optional<QDate> date = readDate(fields.at(2));
    const std::optional<QTime> time = readTime(fields.at(3));
    if (!date || !time)
        return std::nullopt;

    Entry entry;
    entry.key = key;
    entry.fileName = fields.at(0);
    entry.version = fields.at(1);
    entry.timestamp = QDateTime(*date, *time);
    // An empty address stays empty instead of becoming "/".
    entry.downloadAddress = fields.at(4).isEmpty() ? QString() : withTrailingSlash(fields.at(4));
    // Placeholders are expanded before the slash is added, and an empty folder field becomes "/".
    entry.targetFolder = withTrailingSlash(expandFolder(fields.at(5), folders));
    bool ok = false;
    // Any field that reads as the integer 1, "01" included, sets the flag; other numbers and text
    // clear it.
    entry.flag = fields.at(6).toInt(&ok) == 1 && ok;
    return entry;
}

std::optional<UpdateList::Lines> UpdateList::parse(const QByteArray &text)
{
    if (text.contains('\0'))
        return std::nullopt;
    // The rules of IniFile, in one pass: a line is trimmed; blank lines and ";" comments say nothing; "[name]"
    // opens a section; "key=value" inside a section is a key.
    Lines lines;
    QHash<QString, QString> firstValues; // case-folded key -> the value of its first line
    bool sawSection = false;
    bool inFiles = false;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QString line = QString::fromUtf8(text.constData() + start, end - start);
        // A byte order mark at the very start is dropped, so the first line can still be a section
        // header.
        if (start == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        // end + 1 steps past the newline; trimmed() then removes a carriage return left before it.
        start = end + 1;
        line = line.trimmed();
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        } else if (line.startsWith(QLatin1Char('[')) && close > 0) {
            // Every section header resets inFiles, so keys under a later section are ignored until
            // FILES opens again.
            inFiles = line.mid(1, close - 1).trimmed().compare(FilesSection, Qt::CaseInsensitive) == 0;
            // Only FILES headers count here, so a text that has only other sections is rejected.
            sawSection = sawSection || inFiles;
        } else if (inFiles && equals > 0) {
            const QString key = line.left(equals).trimmed();
            const QString folded = key.toCaseFolded();
            auto first = firstValues.constFind(folded);
            // Keys are matched case-folded. "A=1" followed by "a=2" gives (A,1) and then (a,1).
            if (first == firstValues.constEnd())
                first = firstValues.insert(folded, line.mid(equals + 1).trimmed());
            lines.append({key, first.value()});
        }
    }
    if (!sawSection)
        return std::nullopt;
    return lines;
}

QList<UpdateList::Entry> UpdateList::newerFiles(const Lines &lines, const QString &lastVersion, const Folders &folders,
                                                const std::function<void(const QString &)> &log)
{
    QList<Entry> newer;
    int usable = 0;
    for (const auto &[key, value] : lines) {
        const std::optional<Entry> entry = parseEntry(key, value, folders);
        if (!entry)
            continue;
        // Only lines that parseEntry accepts are counted. With 25 usable lines, 20 are logged one
        // by one and one summary line reports the other 5.
        if (++usable <= LoggedLines)
            log(QStringLiteral("Checking mod version ") + OutsideText::printable(entry->version, 40) +
                QStringLiteral(" against update date ") + lastVersion);
        // An equal version is not newer; lastVersion is read with the same four-part rule.
        if (compareVersions(entry->version, lastVersion) > 0)
            newer.append(*entry);
    }
    if (usable > LoggedLines)
        log(QStringLiteral("Checked %1 more lines of the update list against update date ").arg(usable - LoggedLines) +
            lastVersion);
    return newer;
}
