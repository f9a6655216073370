#pragma once

#include "BackupColumn.h"
#include "BackupContents.h"
#include "BackupCounts.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

class ClientTransaction;
class Prompts;

// Reads a backup file into the database. open() reads the whole file and checks everything that can be
// checked before a row is stored: that the file ends with a line end (a file cut short in its last line is
// refused), the header lines, the product, the version, that the sections are there (the filing history may be missing
// from older files), and each column line's
// names (known, none twice, the table's key among them). store() then writes every row through one prepared
// statement per table, inside the caller's database transaction, and stops at the first row that cannot be
// stored, or with Interrupted between rows when the system asks the program to end. Every failure throws QelError
// with the whole message to show; a connection to the database that fails while rows are stored throws
// ConnectionLost, as the engine reported it.
class BackupReader {
public:
    static const QString ProgressText;
    static const QString InvalidFileText;
    static const QString ReadErrorText;
    static const QString CutShortText;

    BackupReader(const QSqlDatabase &db, Prompts &prompts) : m_db(db), m_prompts(prompts) {}

    // The columns of a table, in table order; the database's own unless set (reading files without a database).
    using ColumnSource = std::function<QList<BackupColumn>(const QString &table)>;
    void setColumnSource(ColumnSource source) { m_columnSource = std::move(source); }

    // `version` is the program's own version number: files of newer versions are refused.
    void open(const QString &fileName, int version);
    // The checks of open() on a file's bytes.
    void read(const QByteArray &bytes, int version);
    // What the file read holds: its rows of each table and its newest transaction date (one pass over the
    // TRANSACT lines).
    BackupContents contents() const;
    // Makes the tables hold exactly the file's rows (no filing history for a file without one), in `transaction`: a row
    // whose key the books hold is updated in place, a new one inserted, and the rows the file does not hold are
    // deleted. Missing stamps become `now`. Then clears the trigger levels of every committee.
    BackupCounts store(ClientTransaction &transaction, const QDateTime &now);

private:
    struct Section {
        QString table;
        QStringList key; // the table's primary key: FILERID, then the row's number (none for committees)
        QList<BackupColumn> columns;
        QList<int> fileColumns; // for each name of the column line, its column in `columns`
        int firstRow = 0;       // line index of the first data line
        int endRow = 0;         // line index after the last one
    };

    void checkHeader(int version);
    void checkWholeLines() const;
    void readSections();
    [[noreturn]] void cutShort(const QString &detail) const;
    int storeSection(ClientTransaction &transaction, const Section &section, const QDateTime &now);
    [[noreturn]] void invalid(int line, const QString &expected) const;
    void showProgress(int line);

    QSqlDatabase m_db;
    Prompts &m_prompts;
    ColumnSource m_columnSource;
    QString m_text;
    QList<QStringView> m_lines;
    QList<Section> m_sections;
    int m_percent = -1;
};
