#include "TWebUpdater.h"

#include "SystemProxy.h"

#include "core/AtomicFile.h"
#include "core/IniFile.h"
#include "core/OutsideText.h"
#include "core/Prompts.h"
#include "core/QelError.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace {

const QString Section = QStringLiteral("UPDATER");
const QString DefaultLastVersion = QStringLiteral("10.0.0.1");

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

TWebUpdater::TWebUpdater(const QString &settingsFile, const QString &downloadFolder, Prompts *prompts,
                         std::function<void(const QString &)> log)
    : m_settingsFile(settingsFile), m_downloadFolder(withTrailingSlash(downloadFolder)), m_prompts(prompts),
      m_log(std::move(log))
{
    m_folders.system = QStringLiteral("/usr/lib/");
    m_folders.windows = QStringLiteral("/usr/");
    m_folders.temp = withTrailingSlash(QFileInfo(QDir::cleanPath(m_downloadFolder)).path());
    m_folders.install = withTrailingSlash(QCoreApplication::applicationDirPath());
}

TWebUpdater::Result TWebUpdater::check()
{
    {
        const IniFile ini(m_settingsFile);
        m_url = ini.readString(Section, QStringLiteral("UpdateURL"));
        m_lastVersion = ini.readString(Section, QStringLiteral("LastVersion"), DefaultLastVersion);
    }
    m_newer.clear();
    m_failure.clear();

    // The list decides whether the user is told to run a program, so the secure scheme is as welcome as plain.
    const QString scheme = m_url.toLower();
    if (!scheme.startsWith(QLatin1String("http://")) && !scheme.startsWith(QLatin1String("https://"))) {
        m_failure = QStringLiteral("Update URL is not set correctly in Zo INI. \"") + m_url + QLatin1Char('"');
        m_log(m_failure);
        return NotObtained;
    }

    const SystemProxy::Setting proxy = SystemProxy::forUrl(QUrl(m_url));
    if (proxy.usable) {
        m_proxyServer = proxy.server;
        m_proxyPort = QString::number(proxy.port);
    }

    const QString file = downloadFile();
    QDir().mkpath(m_downloadFolder);
    QFile::remove(file);
    m_log(QStringLiteral("Checking for updates on web site... ") + m_url);

    const Download result = download();
    if (result.stop == BoundedDownload::Stop::Interrupted) {
        // The program is closing: no message to answer first.
        m_failure = QStringLiteral("Interrupted");
        m_log(QStringLiteral("Update check interrupted"));
        return NotObtained;
    }
    if (result.stop != BoundedDownload::Stop::Finished) {
        fail(QStringLiteral("Failed to download updates ini file: ") +
                 BoundedDownload::stopText(result.stop, UpdateList::MaxBytes, m_timeLimitMs) + QStringLiteral(".\r") +
                 m_url,
             QStringLiteral("Update Check"));
        return NotObtained;
    }
    if (!result.ok) {
        if (result.statusCode == 404) {
            fail(QStringLiteral("Could not download updates ini file from web. (404). ") + m_url);
        } else {
            fail(QStringLiteral("Failed to download updates ini file. Please check internet connection. \rRC(") +
                     QString::number(result.statusCode) + QStringLiteral(") ") + result.statusText +
                     QStringLiteral("\r") + m_url,
                 QStringLiteral("HTTP Error"));
        }
        return NotObtained;
    }
    const std::optional<UpdateList::Lines> lines = UpdateList::parse(result.body);
    if (!lines) {
        fail(QStringLiteral("The file downloaded from ") + m_url +
                 QStringLiteral(" is not an update list: it has no [FILES] section."),
             QStringLiteral("Update Check"));
        return NotObtained;
    }
    try {
        AtomicFile::writeWhole(file, result.body);
    } catch (const QelError &e) {
        fail(e.text(), QStringLiteral("Update Check"));
        return NotObtained;
    }

    m_newer = UpdateList::newerFiles(*lines, m_lastVersion, m_folders, m_log);
    if (!m_newer.isEmpty()) {
        m_log(QStringLiteral("Update available..."));
        return UpdateAvailable;
    }
    m_log(QStringLiteral("No update available..."));
    return NoUpdate;
}

TWebUpdater::Download TWebUpdater::download()
{
    QNetworkAccessManager manager;
    if (m_proxyServer != QLatin1String("def")) {
        bool ok = false;
        const int port = m_proxyPort.toInt(&ok);
        manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, m_proxyServer, ok ? port : 80));
    } else {
        manager.setProxy(QNetworkProxy::NoProxy);
    }

    QNetworkRequest request{QUrl(m_url)};
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/5.0 (compatible)"));
    request.setTransferTimeout(m_timeoutMs);

    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    const BoundedDownload::Result answer =
        BoundedDownload::wait(*reply, UpdateList::MaxBytes, m_timeLimitMs, QEventLoop::ExcludeUserInputEvents);

    Download result;
    result.stop = answer.stop;
    if (answer.stop != BoundedDownload::Stop::Finished)
        return result;
    result.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (reply->error() == QNetworkReply::NoError) {
        result.ok = true;
        result.body = answer.body;
    } else if (result.statusCode == 0) {
        // No answer came: the reason stands where the server's status text would.
        result.statusText = reply->error() == QNetworkReply::OperationCanceledError
                                ? QStringLiteral("Connection timed out")
                                : reply->errorString();
    }
    return result;
}

void TWebUpdater::fail(const QString &text, const QString &title)
{
    m_failure = text;
    if (m_prompts) {
        m_prompts->message(title.isEmpty() ? Prompts::Kind::Information : Prompts::Kind::Error, text, title);
        return;
    }
    // The text quotes the address and the server's reason; the log takes it on one line.
    m_log(OutsideText::printable(QString(text).replace(QLatin1Char('\r'), QLatin1Char(' ')), 1000));
}
