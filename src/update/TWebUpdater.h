#pragma once

#include "UpdateList.h"

#include "core/BoundedDownload.h"

#include <QList>
#include <QString>
#include <functional>

class Prompts;

// The update module: downloads the maker's update list and compares its versions with the installed program's.
// Made for one check and thrown away after it. The download waits in a local event loop, so the window keeps
// painting while user input waits until the check is over; it takes at most UpdateList::MaxBytes and the time
// limit, and ends early when the system asks the program to end.
class TWebUpdater {
public:
    enum Result { NotObtained = -1, NoUpdate = 0, UpdateAvailable = 1 };
    static constexpr int DefaultTimeoutMs = 20000;
    static constexpr int DefaultTimeLimitMs = 60000;

    // `settingsFile` holds UpdateURL and LastVersion of section UPDATER; the list is downloaded into
    // `downloadFolder` + "qelupdate.ini". Failures are shown through `prompts`; without prompts they are logged.
    TWebUpdater(const QString &settingsFile, const QString &downloadFolder, Prompts *prompts,
                std::function<void(const QString &)> log);

    // How long the connection and any pause in the transfer may take.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // How long the whole download may take.
    void setTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }
    // The folder of the running program, for the <INSTALLDIR> placeholder of the list.
    void setInstallFolder(const QString &folder) { m_folders.install = folder; }

    Result check();

    // After a check: the address and the installed version it used, the newer lines, and why the list was not
    // obtained ("Interrupted" when the system asked the program to end).
    QString updateUrl() const { return m_url; }
    QString lastVersion() const { return m_lastVersion; }
    const QList<UpdateList::Entry> &newerFiles() const { return m_newer; }
    QString failure() const { return m_failure; }
    QString downloadFile() const { return m_downloadFolder + QStringLiteral("qelupdate.ini"); }
    // The proxy the check used ("def" when none).
    QString proxyServer() const { return m_proxyServer; }
    QString proxyPort() const { return m_proxyPort; }

private:
    struct Download {
        bool ok = false;
        BoundedDownload::Stop stop = BoundedDownload::Stop::Finished;
        int statusCode = 0;
        QString statusText;
        QByteArray body;
    };
    Download download();
    void fail(const QString &text, const QString &title = QString());

    QString m_settingsFile;
    QString m_downloadFolder;
    Prompts *m_prompts;
    std::function<void(const QString &)> m_log;
    int m_timeoutMs = DefaultTimeoutMs;
    int m_timeLimitMs = DefaultTimeLimitMs;
    UpdateList::Folders m_folders;
    QString m_url;
    QString m_lastVersion;
    QString m_proxyServer = QStringLiteral("def");
    QString m_proxyPort = QStringLiteral("def");
    QList<UpdateList::Entry> m_newer;
    QString m_failure;
};
