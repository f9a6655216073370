#include "AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

QString withTrailingSeparator(const QString &folder)
{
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
    QString temp = qEnvironmentVariable("TEMP");
    if (temp.isEmpty())
        temp = qEnvironmentVariable("TMPDIR");
    if (temp.isEmpty())
        temp = QDir::tempPath();
    return withTrailingSeparator(temp) + QStringLiteral("qel/");
}

} // namespace AppPaths
