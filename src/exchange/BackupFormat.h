#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

// The backup file: a header names line and a header values line, then the sections ORGS, NAMELIST and
// TRANSACT, and FILINGHISTORY after them, each a column line ("!" + table, then the column names) and one data line
// per row; TAB between fields, CR LF after each line, no quoting. Files of older versions end after TRANSACT.
namespace BackupFormat {
extern const QString Product;    // the product identifier of the header
extern const QString BackupName; // the NAME of the header

// A section of the file: its table, the order of its rows and the progress text while it is written.
struct Section {
    QString table;
    QString orderBy; // the table's primary key
    QString writingText;
    bool optional = false; // older files do not have it: they restore with the table empty
};
const QList<Section> &sections();

// The header names line's pieces and the values line's for a backup made at `when` by `version`.
QStringList headerNames();
QStringList headerValues(const QDateTime &when, int version);
// "yyyymmddhh:nn:ss".
QString headerTime(const QDateTime &when);

// The column a name of a column line restores into: older names are renamed (CANDINCUMBENT, FAX, MEMO,
// ENTERED_DATE, CANDOFFICE, CANDCOUNTY), every name is compared in upper case.
QString restoredColumnName(QStringView name);

// The pieces of a line: the text up to each TAB, trimmed of blanks and control characters at both ends;
// nothing more once the line is used up, so trailing empty values are absent.
QList<QStringView> split(QStringView line);
} // namespace BackupFormat
