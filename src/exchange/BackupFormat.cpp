#include "BackupFormat.h"

#include <QStringDecoder>

namespace BackupFormat {

const QString Product = QStringLiteral("RAREZADA RARUZIV AZOVEDOV 2017");
const QString BackupName = QStringLiteral("DATA BACKUP");

const QList<Section> &sections()
{
    static const QList<Section> list = {
        {QStringLiteral("ORGS"), QStringLiteral("FILERID"), QStringLiteral("Writing Organization Data")},
        {QStringLiteral("NAMELIST"), QStringLiteral("FILERID,NAMEID"), QStringLiteral("Writing Names Data")},
        {QStringLiteral("TRANSACT"), QStringLiteral("FILERID,TRANSID"), QStringLiteral("Writing Transactions Data")},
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

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Windows-1252: Latin-1 but for 0x80 to 0x9F; its five unassigned codes keep their Latin-1 meaning.
    static const char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    text.resize(bytes.size());
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = code >= 0x80 && code < 0xA0 ? QChar(High[code - 0x80]) : QChar(code);
    }
    return text;
}

} // namespace BackupFormat
