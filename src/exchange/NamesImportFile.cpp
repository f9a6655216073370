/*
 * Turns the bytes of a tab-delimited names file into records keyed by accepted column. The first
 * line is the header and is matched against AcceptedColumns. Each later line becomes one record
 * whose values are upper-cased, stripped of one pair of surrounding quotes and cut to the column's
 * width. Header problems become warnings in the table rather than failures, and an empty file
 * gives an empty table.
 */
#include "NamesImportFile.h"

#include "core/TextFiles.h"

const QStringList NamesImportFile::AcceptedColumns = {
    "TYPE",       "NAME",        "ADDRESS1", "ADDRESS2",  "CITY",   "STATE",     "ZIP",   "PHONE",
    "OCCUPATION", "EMPLOYER",    "PACID",    "FAXPHONE",  "EMAIL",  "USER1",     "USER2", "USER3",
    "USER4",      "AFFILIATION", "LASTNAME", "FIRSTNAME", "SUFFIX", "MIDDLENAME"};

int NamesImportFile::widthOf(const QString &column)
{
    // Every accepted column is listed here, so the fallback of 50 only applies to names outside
    // AcceptedColumns.
    static const QHash<QString, int> Widths = {
        {"TYPE", 2},      {"NAME", 50},      {"ADDRESS1", 40},   {"ADDRESS2", 40},  {"CITY", 20},  {"STATE", 5},
        {"ZIP", 10},      {"PHONE", 14},     {"OCCUPATION", 50}, {"EMPLOYER", 50},  {"PACID", 20}, {"FAXPHONE", 14},
        {"EMAIL", 30},    {"USER1", 10},     {"USER2", 10},      {"USER3", 10},     {"USER4", 10}, {"AFFILIATION", 15},
        {"LASTNAME", 50}, {"FIRSTNAME", 50}, {"SUFFIX", 50},     {"MIDDLENAME", 25}};
    return Widths.value(column, 50);
}

NamesImportFile::Table NamesImportFile::parse(const QByteArray &bytes, const std::function<void(int)> &progress)
{
    Table table;
    const QStringList lines = TextFiles::lines(TextFiles::decode(bytes));
    if (lines.isEmpty())
        return table;

    // Header names are compared upper-cased, so "City" and "CITY" both map to CITY. An unknown
    // header keeps its slot as an empty string, so later values stay aligned with their positions.
    const QStringList header = lines.first().split(QLatin1Char('\t'));
    QStringList columns, ignored;
    for (const QString &name : header) {
        const QString upper = name.toUpper();
        if (AcceptedColumns.contains(upper)) {
            columns << upper;
        } else {
            columns << QString();
            ignored << name;
        }
    }
    if (!ignored.isEmpty()) {
        table.warnings << QStringLiteral("WARNING: Import fields that will be ignored on import:");
        for (const QString &name : ignored)
            table.warnings << QStringLiteral("   ") + name;
    }
    // Each accepted column absent from the header gets its own warning, so a header holding only
    // NAME yields 21 of these lines.
    for (const QString &accepted : AcceptedColumns)
        if (!columns.contains(accepted))
            table.warnings
                << QStringLiteral("WARNING: ignoring work table column %1 not found in import data.").arg(accepted);

    for (int i = 1; i < lines.size(); ++i) {
        const QStringList values = lines.at(i).split(QLatin1Char('\t'));
        Record record;
        // A line with fewer values than header columns leaves the rest out of the record, and
        // values past the last header column are dropped.
        for (int c = 0; c < values.size() && c < columns.size(); ++c) {
            if (columns.at(c).isEmpty())
                continue;
            QString value = values.at(c).toUpper();
            // At least three characters are needed, so a lone quote or an empty quoted pair is
            // kept as it is, while "ABC" becomes ABC.
            if (value.size() >= 3 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                value = value.mid(1, value.size() - 2);
            record.insert(columns.at(c), TextFiles::left(value, widthOf(columns.at(c))));
        }
        table.records << record;
        // The header counts in the total, so a header plus 4 records reports 20, 40, 60 and 80,
        // never 100. The 64-bit product keeps i times 100 from overflowing on huge files.
        if (progress)
            progress(int(qint64(i) * 100 / lines.size()));
    }
    return table;
}
