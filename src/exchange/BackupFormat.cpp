/*
 * Holds the fixed parts of the backup file's text: the header lines, the table sections in the
 * order they are written and read, the mapping of older column names, and the splitting of a data
 * line into trimmed pieces.
 */
#include "BackupFormat.h"

namespace BackupFormat {

const QString Product = QStringLiteral("RAREZADA RARUZIV AZOVEDOV 2017");
const QString BackupName = QStringLiteral("DATA BACKUP");

const QList<Section> &sections()
{
    // Built once. The position of each entry matters, because sections are taken in this order,
    // and the last one is the optional filing history.
    static const QList<Section> list = {
        {QStringLiteral("ORGS"), QStringLiteral("FILERID"), QStringLiteral("Writing Organization Data")},
        {QStringLiteral("NAMELIST"), QStringLiteral("FILERID,NAMEID"), QStringLiteral("Writing Names Data")},
        {QStringLiteral("TRANSACT"), QStringLiteral("FILERID,TRANSID"), QStringLiteral("Writing Transactions Data")},
        {QStringLiteral("FILINGHISTORY"), QStringLiteral("FILINGID"), QStringLiteral("Writing Filing History"), true},
    };
    return list;
}

QStringList headerNames()
{
    return {QStringLiteral("!HDR"), QStringLiteral("PROD"), QStringLiteral("VER"), QStringLiteral("NAME"),
            QStringLiteral("DATE")};
}

QStringList headerValues(const QDateTime &when, int version)
{
    return {QStringLiteral("HDR"), Product, QString::number(version), BackupName, headerTime(when)};
}

QString headerTime(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyyMMddhh:mm:ss"));
}

QString restoredColumnName(QStringView name)
{
    static const std::pair<const char *, const char *> Renames[] = {
        {"CANDINCUMBENT", "CANDINCUMBANT"},
        {"FAX", "FAXPHONE"},
        {"MEMO", "TRANSMEMO"},
        {"ENTERED_DATE", "TRANSTS"},
        {"CANDOFFICE", "CANDOFFICEID"},
        {"CANDCOUNTY", "CANDCOUNTYID"},
    };
    // Names match in any case: "memo" becomes "TRANSMEMO", and an unlisted "abc" comes back as
    // "ABC".
    const QString upper = name.toString().toUpper();
    for (const auto &[old, current] : Renames)
        if (upper == QLatin1String(old))
            return QLatin1String(current);
    return upper;
}

namespace {
QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code point up to 0x20 counts as blank, so a CR left before the line's LF is dropped
    // too.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}
} // namespace

QList<QStringView> split(QStringView line)
{
    QList<QStringView> pieces;
    // For "A<TAB><TAB>B<TAB>" the pieces are "A", "" and "B": the empty rest after the last TAB
    // ends the loop without adding a piece.
    while (!line.isEmpty()) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            pieces.append(trimmed(line));
            break;
        }
        pieces.append(trimmed(line.first(tab)));
        line = line.sliced(tab + 1);
    }
    return pieces;
}

} // namespace BackupFormat
