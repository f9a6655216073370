/*
 * Works out where the program keeps its files. The data folder is an environment override or the
 * user's data location plus a fixed subfolder, and the settings file and log folder sit under it.
 * The scratch folder comes from $TEMP or is a per-user folder in the shared temporary folder.
 * Every folder path passes through withTrailingSeparator, so callers join names by plain
 * concatenation. makePrivateFolder creates a folder and checks that it is a real directory owned
 * by this user with mode 700, returning a reason text instead of throwing.
 */
#include "AppPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace AppPaths {

QString withTrailingSeparator(const QString &folder)
{
    // An empty path stays empty, so an unknown base never turns into the root folder "/".
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

QString dataFolderPath()
{
    const QString overridden = qEnvironmentVariable("QEL_DATA_DIR");
    if (!overridden.isEmpty())
        return withTrailingSeparator(overridden);
    // An undeterminable location gives the empty string, as a missing common folder would.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return withTrailingSeparator(base) + QStringLiteral("Brenmoor/Qel2017/");
}

QString settingsFilePath()
{
    return dataFolderPath() + QLatin1String(ProgramName) + QStringLiteral(".ini");
}

QString logFolderPath()
{
    return dataFolderPath() + QStringLiteral("log/");
}

QString scratchFolderPath()
{
    const QString temp = qEnvironmentVariable("TEMP");
    if (!temp.isEmpty())
        return withTrailingSeparator(temp) + QStringLiteral("qel/");
    // A temporary folder every user of the machine shares: each user gets a folder of their own in it.
    QString shared = qEnvironmentVariable("TMPDIR");
    if (shared.isEmpty())
        shared = QDir::tempPath();
    // For example, user id 1000 with TMPDIR unset and a temporary path of "/tmp" gives
    // "/tmp/qel-1000/".
    return withTrailingSeparator(shared) + QStringLiteral("qel-%1/").arg(::getuid());
}

QString makePrivateFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("Unable to create directory %1").arg(folder);
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    // lstat does not follow links, so a symbolic link at the path fails the directory test instead
    // of sending the owner and mode checks to its target.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return QStringLiteral("Unable to create directory %1").arg(folder);
    if (info.st_uid != ::getuid())
        return QStringLiteral("The folder %1 belongs to another user; the program keeps its files only in folders of "
                              "the user who runs it.")
            .arg(folder);
    // Only the permission bits are compared, and chmod runs only when they differ from 0700.
    if ((info.st_mode & 0777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return QStringLiteral("The folder %1 cannot be made private: %2")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

} // namespace AppPaths
