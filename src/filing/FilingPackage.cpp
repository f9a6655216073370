/*
 * Builds the files sent to the filing server: each file's name in the scratch folder, the archive
 * password taken from the user's credentials, the INI manifest and the encrypted ZIP. compress
 * builds the archive in a libzip memory buffer and reads the finished bytes back out. Only then
 * does it write the file whole through AtomicFile, so a failure at any earlier step throws
 * QelError before anything is written.
 */
#include "FilingPackage.h"

#include "core/AtomicFile.h"
#include "core/IniFile.h"
#include "core/QelError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace FilingPackage {

QString fileName(const QString &scratchFolder, const QString &filerId, const QDateTime &stamp, const QString &extension)
{
    // The stamp adds "_", then the year, month, day, hours, minutes and seconds, each padded, then
    // the dot before the extension; the filer ID is used as given.
    return QDir(scratchFolder).filePath(filerId + stamp.toString(QStringLiteral("_yyyyMMddHHmmss.")) + extension);
}

QString archivePassword(const QString &userName, const QString &password)
{
    // Thirty-two upper-case hexadecimal characters; the user name and password are joined with
    // nothing between them.
    return QString::fromLatin1(
        QCryptographicHash::hash((userName + password).toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

void writeManifest(const QString &path, const Manifest &manifest)
{
    QFile::remove(path); // a leftover of an earlier run under the same name; the manifest starts empty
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
    // Dates are written as date-times at midnight.
    ini.writeDateTime(report, QStringLiteral("StartDate"), QDateTime(manifest.startDate, QTime(0, 0)));
    ini.writeDateTime(report, QStringLiteral("EndDate"), QDateTime(manifest.endDate, QTime(0, 0)));
    if (!ini.updateFile())
        throw QelError(ini.errorString());
}

int compress(const QString &archivePath, const QStringList &files, const QString &password)
{
    // The archive is made in memory and then written as one file that counts only when whole.
    const auto zipFailure = [&archivePath](const char *reason) {
        return QelError(
            QStringLiteral("%1: %2.").arg(QDir::toNativeSeparators(archivePath), QString::fromUtf8(reason)));
    };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        throw zipFailure(zip_error_strerror(&error));
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    // The archive never took ownership of the buffer, so it is freed here by hand.
    if (!archive) {
        zip_source_free(buffer);
        const QelError failure = zipFailure(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw failure;
    }
    zip_error_fini(&error);
    // An extra reference keeps the buffer alive after zip_close or zip_discard, so the finished
    // bytes can still be read from it; fail drops both the archive and that reference.
    zip_source_keep(buffer);
    const auto fail = [&](const char *reason) {
        const QelError failure = zipFailure(reason);
        zip_discard(archive);
        zip_source_free(buffer);
        return failure;
    };
    const QByteArray secret = password.toUtf8();
    int added = 0;
    for (const QString &file : files) {
        if (!QFileInfo(file).isFile())
            throw fail(QStringLiteral("%1 is missing").arg(QDir::toNativeSeparators(file)).toUtf8().constData());
        zip_source_t *source = zip_source_file(archive, QFile::encodeName(file).constData(), 0, -1);
        if (!source)
            throw fail(zip_strerror(archive));
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        // The archive did not take the source when the add failed, so it is freed here.
        if (index < 0) {
            zip_source_free(source);
            throw fail(zip_strerror(archive));
        }
        // Every file is encrypted with the same password, converted to UTF-8.
        if (zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, secret.constData()) < 0)
            throw fail(zip_strerror(archive));
        ++added;
    }
    if (zip_close(archive) < 0)
        throw fail(zip_strerror(archive));
    QByteArray bytes;
    zip_stat_t info;
    // After zip_close the buffer holds the whole archive. Its size must be known and the read must
    // return all of it; otherwise the bytes are cleared and the failure below is thrown.
    if (zip_source_stat(buffer, &info) == 0 && (info.valid & ZIP_STAT_SIZE) && zip_source_open(buffer) == 0) {
        bytes.resize(qsizetype(info.size));
        const zip_int64_t read = zip_source_read(buffer, bytes.data(), info.size);
        zip_source_close(buffer);
        if (read != zip_int64_t(info.size))
            bytes.clear();
    }
    zip_source_free(buffer);
    if (bytes.isEmpty())
        throw zipFailure("the archive could not be read back");
    AtomicFile::writeWhole(archivePath, bytes);
    return added;
}

} // namespace FilingPackage
