/*
 * Writes a backup as tab-separated lines, each ended by CR LF: two header lines, then, for each
 * section, a column line of '!' and the table name followed by the column names, then one line per
 * row that starts with the table name. Output gathers these lines in memory and hands them to the
 * AtomicFile in large pieces. write() reads every section inside one read-only ClientTransaction
 * and flushes the last piece before committing the file. Each section shows its own progress from
 * 0 to 100.
 */
#include "BackupWriter.h"

#include "BackupColumn.h"
#include "BackupFormat.h"

#include "core/AtomicFile.h"
#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/ShutdownSignals.h"

namespace {

// Output gathered in memory and written in large pieces.
class Output {
public:
    // Callers append a whole line's bytes to line() and then call endLine(), so a flush always
    // happens at a line boundary.
    explicit Output(AtomicFile &file) : m_file(file) {}

    QByteArray &line() { return m_buffer; }
    void endLine()
    {
        m_buffer += "\r\n";
        // The threshold is 1 << 20 = 1048576 bytes, and it is checked after each line, so a piece
        // can be somewhat larger than that.
        if (m_buffer.size() >= (1 << 20))
            flush();
    }
    void flush()
    {
        // A short write throws with the file's own failure text, and the buffer is not cleared.
        if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
            throw QelError(m_file.failure());
        m_buffer.clear();
    }

private:
    AtomicFile &m_file;
    QByteArray m_buffer;
};

void writeLine(Output &out, const QStringList &pieces)
{
    out.line() += pieces.join(QLatin1Char('\t')).toUtf8();
    out.endLine();
}

// Returns the number of rows written. It returns 0, without even a column line, for an optional
// table that has no columns in this database.
int writeSection(Output &out, const QSqlDatabase &db, ClientTransaction &transaction,
                 const BackupFormat::Section &section, Prompts &prompts)
{
    const QList<BackupColumn> columns = BackupColumn::ofTable(db, section.table);
    // A database of an older revision has no such table: the file is then one of that older form.
    if (columns.isEmpty() && section.optional)
        return 0;
    // The row count is used only to scale the progress and is read in the same transaction as the
    // rows.
    int total = 0;
    {
        ClientStatement count(transaction, QStringLiteral("SELECT COUNT(*) FROM ") + section.table);
        count.execute();
        if (count.next())
            total = count.toInt(0);
    }
    prompts.progress(section.writingText, 0, 100);

    QStringList columnLine{QLatin1Char('!') + section.table};
    for (const BackupColumn &column : columns)
        columnLine << column.name;
    writeLine(out, columnLine);

    ClientStatement query(transaction,
                          QStringLiteral("SELECT *\nFROM %1\nORDER BY %2").arg(section.table, section.orderBy));
    // append() below reads query column i through columns.at(i), so both lists must have the same
    // length and order.
    if (query.columnCount() != columns.size())
        throw QelError(QStringLiteral("The columns of %1 changed while it was read.").arg(section.table));
    query.execute();
    const QByteArray table = section.table.toLatin1();
    int written = 0;
    int shown = 0;
    while (query.next()) {
        // Lets a request from the system to end the program stop the backup between rows.
        ShutdownSignals::checkpoint();
        QByteArray &line = out.line();
        line += table;
        for (int i = 0; i < columns.size(); ++i) {
            line += '\t';
            columns.at(i).append(line, query, i);
        }
        out.endLine();
        ++written;
        // With 250 of 1000 rows written this gives 25. The qint64 keeps written * 100 from
        // overflowing, and an empty count shows 100. Progress is sent only when the percent
        // changes.
        const int percent = total > 0 ? int(qint64(written) * 100 / total) : 100;
        if (percent != shown) {
            shown = percent;
            prompts.progress(section.writingText, percent, 100);
        }
    }
    return written;
}

} // namespace

BackupCounts BackupWriter::write(const QString &fileName, const QDateTime &when, int version)
{
    AtomicFile file(fileName);
    file.open();
    Output out(file);
    writeLine(out, BackupFormat::headerNames());
    writeLine(out, BackupFormat::headerValues(when, version));
    BackupCounts counts;
    const QList<BackupFormat::Section> &sections = BackupFormat::sections();
    // One read-only snapshot for the three tables, so the file holds one state of the books.
    ClientTransaction transaction(m_db, ClientTransaction::Access::ReadOnly, ClientTransaction::LongReadCachePages);
    // The counts depend on sections() listing committees, names, transactions and filings in this
    // order.
    counts.committees = writeSection(out, m_db, transaction, sections.at(0), m_prompts);
    counts.names = writeSection(out, m_db, transaction, sections.at(1), m_prompts);
    counts.transactions = writeSection(out, m_db, transaction, sections.at(2), m_prompts);
    counts.filings = writeSection(out, m_db, transaction, sections.at(3), m_prompts);
    // Without this flush the lines still in the buffer would be missing from the committed file.
    out.flush();
    file.commit();
    return counts;
}
