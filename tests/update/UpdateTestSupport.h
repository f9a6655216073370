#pragma once

#include "LocalHttpServer.h"
#include "TestDataFolder.h"

#include "core/IniFile.h"

#include <QByteArray>
#include <QString>

namespace UpdateTestSupport {

// Proxy settings of the machine the tests run on must not reach the local servers.
inline void clearProxyEnvironment()
{
    for (const char *name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
        qunsetenv(name);
}

// A FILES line: name, version, date, time, download folder, target folder, flag.
inline QByteArray listLine(const QByteArray &key, const QByteArray &version, const QByteArray &date = "03/15/2018",
                           const QByteArray &time = "14:30:00")
{
    return key + "=" + key + ".bin," + version + "," + date + "," + time + ",http://example.org/files,<INSTALLDIR>,1\n";
}

inline QByteArray list(const QByteArray &lines)
{
    return "[FILES]\n" + lines;
}

inline void writeUpdaterSettings(const TestDataFolder &folder, const QString &url, const QString &lastVersion)
{
    IniFile ini(folder.settingsPath());
    ini.writeString(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL"), url);
    if (!lastVersion.isNull())
        ini.writeString(QStringLiteral("UPDATER"), QStringLiteral("LastVersion"), lastVersion);
    ini.updateFile();
}

} // namespace UpdateTestSupport
