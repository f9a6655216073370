#include "BackupWriter.h"

#include "BackupColumn.h"
#include "BackupFormat.h"

#include "core/Database.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/Sql.h"

#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Output gathered in memory and written in large pieces.
class Output {
public:
    explicit Output(QSaveFile &file) : m_file(file) {}

    QByteArray &line() { return m_buffer; }
    void endLine()
    {
        m_buffer += "\r\n";
        if (m_buffer.size() >= (1 << 20))
            flush();
    }
    void flush()
    {
        if (!m_buffer.isEmpty() && m_file.write(m_buffer) != m_buffer.size())
            throw QelError(m_file.errorString());
        m_buffer.clear();
    }

private:
    QSaveFile &m_file;
    QByteArray m_buffer;
};

void writeLine(Output &out, const QStringList &pieces)
{
    out.line() += pieces.join(QLatin1Char('\t')).toUtf8();
    out.endLine();
}

int writeSection(Output &out, const QSqlDatabase &db, const BackupFormat::Section &section, Prompts &prompts)
{
    const QList<BackupColumn> columns = BackupColumn::ofTable(db, section.table);
    const int total = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM ") + section.table).toInt();
    prompts.progress(section.writingText, 0, 100);

    QStringList columnLine{QLatin1Char('!') + section.table};
    for (const BackupColumn &column : columns)
        columnLine << column.name;
    writeLine(out, columnLine);

    QSqlQuery query =
        Sql::select(db, QStringLiteral("SELECT *\nFROM %1\nORDER BY %2").arg(section.table, section.orderBy));
    if (query.record().count() != columns.size())
        throw QelError(QStringLiteral("The columns of %1 changed while it was read.").arg(section.table));
    const QByteArray table = section.table.toLatin1();
    int written = 0;
    int shown = 0;
    while (query.next()) {
        QByteArray &line = out.line();
        line += table;
        for (int i = 0; i < columns.size(); ++i) {
            line += '\t';
            line += columns.at(i).format(query.value(i));
        }
        out.endLine();
        ++written;
        const int percent = total > 0 ? int(qint64(written) * 100 / total) : 100;
        if (percent != shown) {
            shown = percent;
            prompts.progress(section.writingText, percent, 100);
        }
    }
    if (query.lastError().isValid())
        throw QelError(Database::engineText(query.lastError()));
    return written;
}

} // namespace

BackupCounts BackupWriter::write(const QString &fileName, const QDateTime &when, int version)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw QelError(file.errorString());
    Output out(file);
    writeLine(out, BackupFormat::headerNames());
    writeLine(out, BackupFormat::headerValues(when, version));
    BackupCounts counts;
    const QList<BackupFormat::Section> &sections = BackupFormat::sections();
    counts.committees = writeSection(out, m_db, sections.at(0), m_prompts);
    counts.names = writeSection(out, m_db, sections.at(1), m_prompts);
    counts.transactions = writeSection(out, m_db, sections.at(2), m_prompts);
    out.flush();
    if (!file.commit())
        throw QelError(file.errorString());
    return counts;
}
