#include "BackupReader.h"

#include "BackupFormat.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/ConnectionLost.h"
#include "core/Interrupted.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/ShutdownSignals.h"
#include "core/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

const QString BackupReader::ProgressText = QStringLiteral("File Processing Progress");
const QString BackupReader::InvalidFileText = QStringLiteral("Error: invalid backup file");
const QString BackupReader::ReadErrorText = QStringLiteral("Error reading backup file.\r");
const QString BackupReader::CutShortText = QStringLiteral("Error: the backup file is cut short, not a complete backup");

namespace {

bool isBlank(QStringView line)
{
    for (const QChar c : line)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

QStringView firstPiece(QStringView line)
{
    const QList<QStringView> pieces = BackupFormat::split(line.first(std::min<qsizetype>(line.size(), 64)));
    return pieces.isEmpty() ? QStringView() : pieces.first();
}

// Primary keys of one table's rows: the first key column (the filer ID, or the row number of a table keyed by it
// alone) as the engine compares it (without trailing blanks) with its value as stored, and the row numbers under it
// (0 for committees and tables keyed by one column).
class RowKeys {
public:
    // True when the key was not there yet.
    bool add(const QString &filerId, qint64 id)
    {
        Committee &committee = m_committees[compared(filerId)];
        if (committee.stored.isNull())
            committee.stored = filerId;
        const qsizetype before = committee.ids.size();
        committee.ids.insert(id);
        return committee.ids.size() != before;
    }
    void remove(const QString &filerId, qint64 id)
    {
        const auto found = m_committees.find(compared(filerId));
        if (found != m_committees.end())
            found->ids.remove(id);
    }
    // Calls f(filer ID as stored, id) for every key.
    template <typename F> void forEach(F f) const
    {
        for (const Committee &committee : m_committees)
            for (const qint64 id : committee.ids)
                f(committee.stored, id);
    }

private:
    struct Committee {
        QString stored;
        QSet<qint64> ids;
    };
    static QString compared(QString text)
    {
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    }
    QHash<QString, Committee> m_committees;
};

// Where a row sits, for messages: "TRANSACT, line 3002 of the file".
QString place(const QString &table, int lineIndex)
{
    return QStringLiteral("%1, line %2 of the file").arg(table).arg(lineIndex + 1);
}

// A failure of the database while rows are stored. A lost connection passes on as it is: nothing is wrong with
// the file. Anything else is an error reading the file, at `where` when it concerns one row.
[[noreturn]] void storeFailed(const QelError &e, const QString &where = QString())
{
    if (const auto *lost = dynamic_cast<const ConnectionLost *>(&e))
        throw ConnectionLost(*lost);
    throw QelError(BackupReader::ReadErrorText + where + e.text());
}

} // namespace

void BackupReader::open(const QString &fileName, int version)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QelError(
            QStringLiteral("File error: %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw QelError(
            QStringLiteral("File error: %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    read(bytes, version);
}

void BackupReader::read(const QByteArray &bytes, int version)
{
    m_text = TextFiles::decode(bytes);
    m_lines.clear();
    QStringView rest(m_text);
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf(QLatin1Char('\n'));
        if (end < 0) {
            m_lines.append(rest);
            break;
        }
        m_lines.append(rest.first(end));
        rest = rest.sliced(end + 1);
    }
    checkHeader(version);
    readSections();
}

void BackupReader::invalid(int line, const QString &expected) const
{
    throw QelError(InvalidFileText +
                   QStringLiteral("\rLine %1 of the file should begin with %2.").arg(line + 1).arg(expected));
}

void BackupReader::cutShort(const QString &detail) const
{
    throw QelError(CutShortText + QLatin1Char('\r') + detail);
}

// The writer ends every line with CR LF: a last line without its end was cut off, and its last value may be
// cut too (an amount of 69.34 read as 6).
void BackupReader::checkWholeLines() const
{
    if (!m_text.isEmpty() && !m_text.endsWith(QLatin1Char('\n')))
        cutShort(QStringLiteral("Line %1 of the file ends without its line end.").arg(m_lines.size()));
}

void BackupReader::checkHeader(int version)
{
    if (m_lines.isEmpty() || firstPiece(m_lines.first()) != QLatin1String("!HDR"))
        invalid(0, QStringLiteral("!HDR"));
    checkWholeLines();
    if (m_lines.size() < 2)
        cutShort(QStringLiteral("The file ends after line 1, before the header values."));
    const QList<QStringView> names = BackupFormat::split(m_lines.first());
    const QList<QStringView> values = m_lines.size() > 1 ? BackupFormat::split(m_lines.at(1)) : QList<QStringView>();
    for (qsizetype i = 0; i < std::min(names.size(), values.size()); ++i) {
        if (names.at(i) == QLatin1String("VER")) {
            bool ok = false;
            const int fileVersion = values.at(i).toInt(&ok);
            if (ok && fileVersion > version)
                throw QelError(QStringLiteral("Backup file is up version.  Cannot restore.\nUpgrade your software."));
        } else if (names.at(i) == QLatin1String("PROD") && values.at(i) != BackupFormat::Product) {
            throw QelError(QStringLiteral("Backup file is different product (") + values.at(i).toString() +
                           QStringLiteral(").  Cannot restore.") + QStringLiteral("\n") +
                           QStringLiteral("Contact provider for more information."));
        }
    }
}

void BackupReader::readSections()
{
    m_sections.clear();
    int line = 2;
    for (const BackupFormat::Section &format : BackupFormat::sections()) {
        const QString expected = QLatin1Char('!') + format.table;
        Section section;
        section.table = format.table;
        section.key = format.orderBy.split(QLatin1Char(','));
        section.columns = m_columnSource ? m_columnSource(format.table) : BackupColumn::ofTable(m_db, format.table);
        if (format.optional && line >= m_lines.size()) {
            // A file of an older version: the table is to hold no rows.
            section.firstRow = section.endRow = line;
            m_sections.append(section);
            continue;
        }
        if (line >= m_lines.size())
            cutShort(QStringLiteral("The file ends after line %1, before the %2 section.").arg(line).arg(expected));
        if (firstPiece(m_lines.at(line)) != expected)
            invalid(line, expected);
        const QList<QStringView> names = BackupFormat::split(m_lines.at(line));
        for (qsizetype i = 1; i < names.size(); ++i) {
            const QString name = BackupFormat::restoredColumnName(names.at(i));
            int found = -1;
            for (int c = 0; c < section.columns.size() && found < 0; ++c)
                if (section.columns.at(c).name == name)
                    found = c;
            if (found < 0)
                throw QelError(ReadErrorText + QStringLiteral("Line %1 of the file: the table %2 has no column %3.")
                                                   .arg(line + 1)
                                                   .arg(format.table, names.at(i).toString()));
            // Named twice (or under its old name and its new one), the column would take the later value and
            // every value after it would land one column off.
            if (section.fileColumns.contains(found))
                throw QelError(ReadErrorText +
                               QStringLiteral("Line %1 of the file: the column %2 of %3 is named twice.")
                                   .arg(line + 1)
                                   .arg(name, format.table));
            section.fileColumns.append(found);
        }
        for (const QString &key : std::as_const(section.key)) {
            const auto isKey = [&](int c) { return section.columns.at(c).name == key; };
            if (std::none_of(section.fileColumns.cbegin(), section.fileColumns.cend(), isKey))
                throw QelError(ReadErrorText +
                               QStringLiteral("Line %1 of the file: the columns of %2 lack its key column %3.")
                                   .arg(line + 1)
                                   .arg(format.table, key));
        }
        section.firstRow = ++line;
        while (line < m_lines.size() && !firstPiece(m_lines.at(line)).startsWith(QLatin1Char('!')))
            ++line;
        section.endRow = line;
        m_sections.append(section);
    }
}

BackupContents BackupReader::contents() const
{
    BackupContents contents;
    int *const counts[] = {&contents.counts.committees, &contents.counts.names, &contents.counts.transactions};
    for (qsizetype s = 0; s < m_sections.size() && s < 3; ++s) {
        const Section &section = m_sections.at(s);
        // The piece of a TRANSACT line that holds TRANSDATE (the table name is piece 0); none in other tables.
        qsizetype datePiece = -1;
        if (section.table == QLatin1String("TRANSACT"))
            for (qsizetype p = 0; p < section.fileColumns.size(); ++p)
                if (section.columns.at(section.fileColumns.at(p)).name == QLatin1String("TRANSDATE"))
                    datePiece = p + 1;
        int rows = 0;
        QStringView lastDate; // rows entered on one day follow each other: their date is read once
        for (int line = section.firstRow; line < section.endRow; ++line) {
            const QStringView text = m_lines.at(line);
            if (isBlank(text))
                continue;
            ++rows;
            if (datePiece < 0)
                continue;
            const QList<QStringView> pieces = BackupFormat::split(text);
            if (datePiece >= pieces.size() || pieces.at(datePiece) == lastDate)
                continue;
            lastDate = pieces.at(datePiece);
            // A date that does not read is refused when its row is stored.
            const QDateTime date = BackupColumn::parseDateTime(pieces.at(datePiece));
            if (date.isValid() && (!contents.newestTransaction.isValid() || date.date() > contents.newestTransaction))
                contents.newestTransaction = date.date();
        }
        *counts[s] = rows;
    }
    return contents;
}

void BackupReader::showProgress(int line)
{
    const int percent = m_lines.isEmpty() ? 100 : int(qint64(line) * 100 / m_lines.size());
    if (percent != m_percent) {
        m_percent = percent;
        m_prompts.progress(ProgressText, percent, 100);
    }
}

BackupCounts BackupReader::store(ClientTransaction &transaction, const QDateTime &now)
{
    m_percent = -1;
    showProgress(0);
    BackupCounts counts;
    counts.committees = storeSection(transaction, m_sections.at(0), now);
    counts.names = storeSection(transaction, m_sections.at(1), now);
    counts.transactions = storeSection(transaction, m_sections.at(2), now);
    // A database of an older revision has no filing history to restore into; a file that holds one is refused by
    // the check of its column line.
    if (!m_sections.at(3).columns.isEmpty())
        counts.filings = storeSection(transaction, m_sections.at(3), now);
    try {
        transaction.execute(QStringLiteral("Execute Procedure ClearAllTriggers"));
    } catch (const QelError &e) {
        storeFailed(e);
    }
    return counts;
}

int BackupReader::storeSection(ClientTransaction &transaction, const Section &section, const QDateTime &now)
{
    const QList<BackupColumn> &columns = section.columns;
    const auto indexOf = [&columns](const char *name) {
        for (int c = 0; c < columns.size(); ++c)
            if (columns.at(c).name == QLatin1String(name))
                return c;
        return -1;
    };
    // The columns that the per-row repairs fill in.
    const int nameTs = section.table == QLatin1String("NAMELIST") ? indexOf("NAMETS") : -1;
    const bool transact = section.table == QLatin1String("TRANSACT");
    const int transTs = transact ? indexOf("TRANSTS") : -1;
    const int masterId = transact ? indexOf("MASTERTRANSID") : -1;
    const int transId = transact ? indexOf("TRANSID") : -1;
    const bool orgs = section.table == QLatin1String("ORGS");
    const int reportDate = orgs ? indexOf("GENREPORTDATE") : -1;
    const int reportFlag = orgs ? indexOf("GENREPORTFLAG") : -1;

    QStringList names;
    QStringList marks;
    for (const BackupColumn &column : columns) {
        names << column.name;
        marks << QStringLiteral("?");
    }
    // Rows are replaced in place rather than all deleted and inserted again: a row written again with the same
    // key and values leaves the engine almost nothing to clean up afterwards, where a deleted row leaves an entry
    // in every index of its table to remove.
    const QString keyList = section.key.join(QLatin1Char(','));
    // The key: the committee's filer ID and the row's number under it, or the row's number alone.
    const int firstKey = indexOf(qPrintable(section.key.at(0)));
    const int idColumn = section.key.size() > 1 ? indexOf(qPrintable(section.key.at(1))) : -1;
    RowKeys unwritten; // the rows the books hold that the file has not written yet
    RowKeys written;
    std::optional<ClientStatement> write;
    try {
        ClientStatement existing(transaction, QStringLiteral("SELECT %1 FROM %2").arg(keyList, section.table));
        existing.execute();
        while (existing.next())
            unwritten.add(existing.toString(0), idColumn >= 0 ? existing.toInt64(1) : 0);
        write.emplace(transaction,
                      QStringLiteral("UPDATE OR INSERT INTO %1 (%2) VALUES (%3) MATCHING (%4)")
                          .arg(section.table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), keyList));
    } catch (const QelError &e) {
        storeFailed(e);
    }

    QList<QVariant> nulls;
    for (const BackupColumn &column : columns)
        nulls.append(column.null());
    const QDate zeroDate(1899, 12, 30);
    int row = 0;
    QString error;
    for (int line = section.firstRow; line < section.endRow; ++line) {
        const QStringView text = m_lines.at(line);
        if (isBlank(text))
            continue;
        ShutdownSignals::checkpoint();
        ++row;
        QList<QVariant> values = nulls;
        const QList<QStringView> pieces = BackupFormat::split(text);
        const qsizetype assigned = std::min(pieces.size() - 1, section.fileColumns.size());
        for (qsizetype p = 0; p < assigned; ++p) {
            const int c = section.fileColumns.at(p);
            values[c] = columns.at(c).parse(pieces.at(p + 1), error);
            if (!error.isEmpty())
                throw QelError(ReadErrorText + QStringLiteral("Error parsing data: Line: %1 Field: %2;%3 (%4)")
                                                   .arg(row)
                                                   .arg(columns.at(c).name, error, place(section.table, line)));
        }
        if (nameTs >= 0 && values.at(nameTs).isNull())
            values[nameTs] = now;
        if (transTs >= 0 && values.at(transTs).isNull())
            values[transTs] = now;
        // A transaction without a master of its own (none or 0) is its own master.
        if (masterId >= 0 && transId >= 0 && (values.at(masterId).isNull() || values.at(masterId).toLongLong() == 0))
            values[masterId] = values.at(transId);
        if (reportDate >= 0 && reportFlag >= 0 &&
            (values.at(reportDate).isNull() || values.at(reportDate).toDateTime().date() == zeroDate) &&
            values.at(reportFlag).toString() == QLatin1String("Y"))
            values[reportFlag] = QStringLiteral("N");
        for (int c = 0; c < columns.size(); ++c)
            if (columns.at(c).required && values.at(c).isNull())
                throw QelError(ReadErrorText + QStringLiteral("Error on line: %1\r%2: no value for %3")
                                                   .arg(row)
                                                   .arg(place(section.table, line), columns.at(c).name));
        const QString filerId = values.at(firstKey).toString();
        const qint64 id = idColumn >= 0 ? values.at(idColumn).toLongLong() : 0;
        if (!written.add(filerId, id))
            throw QelError(ReadErrorText +
                           QStringLiteral("Error on line: %1\r%2: the file holds the key %3 %4 twice")
                               .arg(row)
                               .arg(place(section.table, line), keyList,
                                    idColumn >= 0 ? filerId + QLatin1Char(',') + QString::number(id) : filerId));
        unwritten.remove(filerId, id);
        try {
            for (int c = 0; c < columns.size(); ++c) {
                if (columns.at(c).type == BackupColumn::Type::Binary)
                    write->bindBlob(c, values.at(c).toByteArray());
                else
                    write->bindVariant(c, values.at(c));
            }
            write->execute();
        } catch (const QelError &e) {
            storeFailed(e, QStringLiteral("Error on line: %1\r%2: ").arg(row).arg(place(section.table, line)));
        }
        showProgress(line);
    }
    try {
        ClientStatement remove(
            transaction,
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?%3")
                .arg(section.table, section.key.at(0),
                     idColumn >= 0 ? QStringLiteral(" AND ") + section.key.at(1) + QStringLiteral(" = ?") : QString()));
        unwritten.forEach([&remove, idColumn](const QString &filerId, qint64 id) {
            remove.bind(0, filerId);
            if (idColumn >= 0)
                remove.bind(1, id);
            remove.execute();
        });
    } catch (const QelError &e) {
        storeFailed(e);
    }
    return row;
}
