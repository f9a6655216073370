#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The names import's file: a header line of column names, then one record per line, TAB-separated. Reading
// it touches no database, so hostile files can be tried on it alone.
class NamesImportFile {
public:
    // One line of the file: accepted column -> its value, upper-cased, unquoted and cut to the column's width in
    // characters.
    using Record = QHash<QString, QString>;
    // A file's records and the warnings about its header.
    struct Table {
        QList<Record> records;
        QStringList warnings;
    };

    static const QStringList AcceptedColumns;
    // The width of an accepted column (the NAMELIST widths, and the name parts').
    static int widthOf(const QString &column);

    // Reads a file's bytes (UTF-8, or Windows-1252 when not valid UTF-8; lines ended by CR LF, LF or CR alone);
    // `progress` gets the part read (0 to 100) after each record.
    static Table parse(const QByteArray &bytes, const std::function<void(int)> &progress = {});
};
