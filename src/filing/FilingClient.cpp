#include "FilingClient.h"

#include "FilingAnswer.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QFile>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {
const QString Default = QStringLiteral("def");
const QString InternetHint = QStringLiteral("Please verify your connection to the internet.");
} // namespace

FilingClient::FilingClient(Settings settings) : m_settings(std::move(settings))
{
    m_manager.setProxy(
        proxy(m_settings.proxyHost, m_settings.proxyPort, m_settings.proxyUserName, m_settings.proxyPassword));
    // A default cookie jar keeps what the verify answer sets for the upload.
    m_manager.setCookieJar(new QNetworkCookieJar(&m_manager));
    QObject::connect(&m_manager, &QNetworkAccessManager::authenticationRequired,
                     [this](QNetworkReply *reply, QAuthenticator *authenticator) {
                         // Answer once per request: a second question means the credentials were refused.
                         if (reply->property("qelAnswered").toBool())
                             return;
                         reply->setProperty("qelAnswered", true);
                         authenticator->setUser(m_settings.userName);
                         authenticator->setPassword(m_settings.password);
                     });
}

QString FilingClient::baseUrl(const QString &filingUrl)
{
    QString base = filingUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString FilingClient::verifyUrl(const QString &filingUrl, const QString &filerId)
{
    return baseUrl(filingUrl) + QStringLiteral("/VerifyFilerid?Filerid=") + filerId;
}

QString FilingClient::uploadUrl(const QString &filingUrl, const QString &filerId, bool debugMode)
{
    return baseUrl(filingUrl) + QStringLiteral("/PutFile?Filerid=") + filerId +
           (debugMode ? QStringLiteral("&DebugMode=T") : QString());
}

QNetworkProxy FilingClient::proxy(const QString &host, const QString &port, const QString &userName,
                                  const QString &password)
{
    if (host.isEmpty() || host == Default)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    bool numeric = false;
    const int number = port.toInt(&numeric);
    QNetworkProxy result(QNetworkProxy::HttpProxy, host,
                         quint16(numeric && number > 0 && number < 65536 ? number : 80));
    if (userName != Default)
        result.setUser(userName);
    if (password != Default)
        result.setPassword(password);
    return result;
}

void FilingClient::status(const QString &line)
{
    if (m_status)
        m_status(line);
}

void FilingClient::log(const QString &line)
{
    if (m_log)
        m_log(line);
}

void FilingClient::echo(const QStringList &lines)
{
    for (const QString &line : lines)
        status(line);
}

QNetworkRequest FilingClient::request(const QString &url) const
{
    QNetworkRequest request(QUrl::fromEncoded(url.toUtf8()));
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Zo2017VD"));
    request.setTransferTimeout(ReadTimeoutMs);
    return request;
}

FilingClient::Reply FilingClient::send(const QNetworkRequest &request, QIODevice *upload)
{
    QNetworkReply *reply = upload ? m_manager.post(request, upload) : m_manager.get(request);
    QEventLoop loop;
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    bool connectTimedOut = false;
    QObject::connect(&connectTimer, &QTimer::timeout, [&] {
        connectTimedOut = true;
        reply->abort();
    });
    const auto connected = [&connectTimer] { connectTimer.stop(); };
    QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, connected);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &connectTimer, connected);
    QObject::connect(reply, &QNetworkReply::uploadProgress, &connectTimer, [&](qint64 sent, qint64 total) {
        if (sent > 0)
            connectTimer.stop();
        // Qt ends an upload with a report of no size (0 of 0): the bar stays where the transfer left it.
        if (!upload || !m_progress || total <= 0)
            return;
        if (m_progressTotal == 0)
            m_progressTotal = total;
        if (m_progressTotal > 0)
            m_progress(int(sent * 100 / m_progressTotal));
    });
    if (m_settings.debugMode) {
        QObject::connect(reply, &QNetworkReply::socketStartedConnecting, &loop,
                         [this] { status(QStringLiteral("Connection: Connecting")); });
        QObject::connect(reply, &QNetworkReply::encrypted, &loop,
                         [this] { status(QStringLiteral("Connection: Encrypted")); });
        QObject::connect(reply, &QNetworkReply::requestSent, &loop,
                         [this] { status(QStringLiteral("Connection: Request sent")); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop,
                         [this] { status(QStringLiteral("Connection: Response received")); });
    }
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connectTimer.start(ConnectTimeoutMs);
    loop.exec();
    if (m_settings.debugMode)
        status(QStringLiteral("Connection: Done"));

    Reply result;
    result.body = reply->readAll();
    result.ok = reply->error() == QNetworkReply::NoError;
    result.error = connectTimedOut ? QStringLiteral("Connection timed out") : reply->errorString();
    reply->deleteLater();
    return result;
}

FilingClient::Result FilingClient::exchange(const QString &archivePath)
{
    m_receipt.clear();
    const QString verify = verifyUrl(m_settings.filingUrl, m_settings.filerId);
    log(QStringLiteral("Validating Organization FilerID"));
    status(QStringLiteral("Validating Organization Filerid"));
    const Reply verified = send(request(verify), nullptr);
    if (!verified.ok) {
        status(verified.error);
        log(QStringLiteral("Exception Verifying FilerID"));
        status(QStringLiteral("Error contacting filing web site: ") + verify);
        status(InternetHint);
        log(QStringLiteral("Error contacting filing web site: ") + verify);
        return Result::Failed;
    }
    const FilingAnswer verifyAnswer(verified.body);
    if (m_settings.debugMode)
        echo(verifyAnswer.lines());
    if (!verifyAnswer.statusOk()) {
        const QString text =
            QStringLiteral("Error during account validation: ") + verifyAnswer.value(QStringLiteral("status"));
        status(text);
        log(text);
        return Result::Refused;
    }
    status(QStringLiteral("FilerID validated"));

    const QString upload = uploadUrl(m_settings.filingUrl, m_settings.filerId, m_settings.debugMode);
    log(QStringLiteral("Transmitting Filing"));
    status(QStringLiteral("Transmitting Filing"));
    QFile archive(archivePath);
    if (!archive.open(QIODevice::ReadOnly)) {
        status(archive.errorString());
        log(QStringLiteral("Exception Creating Filing Stream"));
        return uploadFailed(upload);
    }
    m_progressTotal = archive.size();
    QNetworkRequest post = request(upload);
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/zip"));
    const Reply posted = send(post, &archive);
    archive.close();
    if (!posted.ok) {
        status(posted.error);
        log(QStringLiteral("Exception Posting Filing"));
        return uploadFailed(upload);
    }
    const FilingAnswer answer(posted.body);
    if (m_settings.debugMode)
        echo(answer.lines());
    if (answer.statusOk()) {
        m_receipt = answer.value(QStringLiteral("Receipt"));
        status(QStringLiteral("Your filing was accepted with receipt: ") + m_receipt);
        log(QStringLiteral("Filing was accepted with receipt ") + m_receipt);
        return Result::Accepted;
    }
    echo(answer.lines());
    log(QStringLiteral("Error during file transmission or processing"));
    return Result::Refused;
}

FilingClient::Result FilingClient::uploadFailed(const QString &url)
{
    status(QStringLiteral("Error during filing transmission: ") + url);
    status(InternetHint);
    log(QStringLiteral("Error during filing transmission: ") + url);
    return Result::Failed;
}
