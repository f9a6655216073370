#include "FilingPackage.h"

#include "core/IniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace FilingPackage {

QString fileName(const QString &scratchFolder, const QString &filerId, const QDateTime &stamp, const QString &extension)
{
    return QDir(scratchFolder).filePath(filerId + stamp.toString(QStringLiteral("_yyyyMMddHHmmss.")) + extension);
}

QString archivePassword(const QString &userName, const QString &password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((userName + password).toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

bool writeManifest(const QString &path, const Manifest &manifest)
{
    QFile::remove(path);
    IniFile ini(path);
    const QString committee = QStringLiteral("Committee");
    const QString report = QStringLiteral("Report");
    ini.writeString(committee, QStringLiteral("Name"), manifest.committeeName);
    ini.writeString(committee, QStringLiteral("FilerID"), manifest.filerId);
    ini.writeString(committee, QStringLiteral("EmailAddress"), manifest.email);
    ini.writeInteger(report, QStringLiteral("CustomReport"), manifest.customReport ? 1 : 0);
    ini.writeString(report, QStringLiteral("Name"), manifest.reportName);
    ini.writeInteger(report, QStringLiteral("Cycle"), manifest.cycle);
    ini.writeInteger(report, QStringLiteral("Period"), manifest.period);
    ini.writeDateTime(report, QStringLiteral("StartDate"), QDateTime(manifest.startDate, QTime(0, 0)));
    ini.writeDateTime(report, QStringLiteral("EndDate"), QDateTime(manifest.endDate, QTime(0, 0)));
    return ini.updateFile();
}

int compress(const QString &archivePath, const QStringList &files, const QString &password)
{
    QFile::remove(archivePath);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return 0;
    const QByteArray secret = password.toUtf8();
    int added = 0;
    bool ok = true;
    for (const QString &file : files) {
        zip_source_t *source = zip_source_file(archive, QFile::encodeName(file).constData(), 0, -1);
        if (!source) {
            ok = false;
            break;
        }
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            ok = false;
            break;
        }
        if (zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, secret.constData()) < 0) {
            ok = false;
            break;
        }
        ++added;
    }
    if (!ok) {
        zip_discard(archive);
        QFile::remove(archivePath);
        return 0;
    }
    if (zip_close(archive) < 0) {
        zip_discard(archive);
        QFile::remove(archivePath);
        return 0;
    }
    return added;
}

} // namespace FilingPackage
