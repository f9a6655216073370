/*
 * Talks to the filing server for one filing. exchange() first sends a GET to the verify address
 * with the filer ID. It then POSTs the zip archive to the upload address and reads each answer
 * body as a FilingAnswer. Both requests go through send() and share one network access manager.
 * Its cookie jar carries what the verify answer set over to the upload, and its authentication
 * handler gives the configured credentials only to the filing address's origin. Status and log
 * lines go to optional handlers. The result leaves either m_receipt or m_failure set for the
 * caller.
 */
#include "FilingClient.h"

#include "FilingAnswer.h"

#include "core/BoundedDownload.h"
#include "core/OutsideText.h"

#include <QAuthenticator>
#include <QFile>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {
// The setting value that means "use the default" for the proxy host, user name and password.
const QString Default = QStringLiteral("def");
const QString InternetHint = QStringLiteral("Please verify your connection to the internet.");
} // namespace

FilingClient::FilingClient(Settings settings) : m_settings(std::move(settings))
{
    m_manager.setProxy(
        proxy(m_settings.proxyHost, m_settings.proxyPort, m_settings.proxyUserName, m_settings.proxyPassword));
    // A default cookie jar keeps what the verify answer sets for the upload.
    m_manager.setCookieJar(new QNetworkCookieJar(&m_manager));
    // Credentials are answered only for the filing address's origin, so a request to another host
    // never receives them.
    QObject::connect(&m_manager, &QNetworkAccessManager::authenticationRequired,
                     [this](QNetworkReply *reply, QAuthenticator *authenticator) {
                         // Answer once per request: a second question means the credentials were refused.
                         if (reply->property("qelAnswered").toBool() ||
                             !sameOrigin(reply->url(), QUrl(baseUrl(m_settings.filingUrl))))
                             return;
                         // Marking the reply lets a second challenge for the same request go
                         // unanswered. The request then ends with an error instead of retrying the
                         // same credentials.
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
    // An empty host or "def" means a direct connection.
    if (host.isEmpty() || host == Default)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    bool numeric = false;
    const int number = port.toInt(&numeric);
    // Port "8080" is used as given. A port that is not a number, or is outside 1 to 65535 (such as
    // "0" or "70000"), falls back to 80.
    QNetworkProxy result(QNetworkProxy::HttpProxy, host,
                         quint16(numeric && number > 0 && number < 65536 ? number : 80));
    // A user name or password of "def" is left unset on the proxy.
    if (userName != Default)
        result.setUser(userName);
    if (password != Default)
        result.setPassword(password);
    return result;
}

bool FilingClient::sameOrigin(const QUrl &a, const QUrl &b)
{
    const auto defaultPort = [](const QUrl &url) {
        const QString scheme = url.scheme().toLower();
        return scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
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
    // Besides this per-transfer timeout, send() stops a request that has not connected within
    // ConnectTimeoutMs. It also limits the whole wait to the caller's time limit and the answer to
    // MaxAnswerBytes.
    request.setTransferTimeout(ReadTimeoutMs);
    // A filing goes to the filing address and nowhere else.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

FilingClient::Reply FilingClient::send(const QNetworkRequest &request, QIODevice *upload)
{
    // With an upload device the request is a POST that streams the device. Otherwise it is a GET.
    QNetworkReply *reply = upload ? m_manager.post(request, upload) : m_manager.get(request);
    QTimer connectTimer;
    connectTimer.setSingleShot(true);
    bool connectTimedOut = false;
    // Fires only if nothing has been sent or received within ConnectTimeoutMs. It records the
    // timeout so the error can say so instead of giving Qt's cancel text.
    QObject::connect(&connectTimer, &QTimer::timeout, reply, [&] {
        connectTimedOut = true;
        reply->abort();
    });
    const auto connected = [&connectTimer] { connectTimer.stop(); };
    QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, connected);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &connectTimer, connected);
    // The first bytes sent also count as connected.
    QObject::connect(reply, &QNetworkReply::uploadProgress, &connectTimer, [&](qint64 sent, qint64 total) {
        if (sent > 0)
            connectTimer.stop();
        // Qt ends an upload with a report of no size (0 of 0): the bar stays where the transfer left it.
        if (!upload || !m_progress || total <= 0)
            return;
        // exchange() sets m_progressTotal to the archive size before posting, and the size Qt
        // reports is used only when that was 0. For example, 512 bytes sent of 2048 shows 25.
        if (m_progressTotal == 0)
            m_progressTotal = total;
        if (m_progressTotal > 0)
            m_progress(int(sent * 100 / m_progressTotal));
    });
    if (m_settings.debugMode) {
        QObject::connect(reply, &QNetworkReply::socketStartedConnecting, reply,
                         [this] { status(QStringLiteral("Connection: Connecting")); });
        QObject::connect(reply, &QNetworkReply::encrypted, reply,
                         [this] { status(QStringLiteral("Connection: Encrypted")); });
        QObject::connect(reply, &QNetworkReply::requestSent, reply,
                         [this] { status(QStringLiteral("Connection: Request sent")); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                         [this] { status(QStringLiteral("Connection: Response received")); });
    }
    connectTimer.start(ConnectTimeoutMs);
    const BoundedDownload::Result answer = BoundedDownload::wait(*reply, MaxAnswerBytes, m_settings.timeLimitMs);
    connectTimer.stop();
    if (m_settings.debugMode)
        status(QStringLiteral("Connection: Done"));

    Reply result;
    // The HTTP status is 0 when no answer arrived.
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The checks run in this order: a wait that did not finish, a redirect, a network error, then
    // any status outside 2xx. Only a finished 2xx answer is ok and keeps its body.
    if (answer.stop != BoundedDownload::Stop::Finished) {
        result.error = QStringLiteral("Stopped waiting for the filing address: ") +
                       BoundedDownload::stopText(answer.stop, MaxAnswerBytes, m_settings.timeLimitMs);
    } else if (code >= 300 && code < 400) {
        // The redirect target is resolved against the request URL so that a relative Location
        // header is shown in full. The redirect is never followed.
        const QUrl target =
            reply->url().resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        result.error = QStringLiteral("The filing address redirected to ") + OutsideText::printable(target.toString()) +
                       QStringLiteral("; a filing goes to the filing address only");
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = connectTimedOut ? QStringLiteral("Connection timed out") : reply->errorString();
        // Only this case adds the hint to check the internet connection.
        result.networkError = true;
    } else if (code < 200 || code >= 300) {
        result.error = QStringLiteral("The filing address answered with HTTP status %1").arg(code);
    } else {
        result.ok = true;
        result.body = answer.body;
    }
    // deleteLater() rather than delete, because signals of this reply may still be queued.
    reply->deleteLater();
    return result;
}

FilingClient::Result FilingClient::exchange(const QString &archivePath)
{
    // Clears the result of any earlier exchange on this client.
    m_receipt.clear();
    m_failure.clear();
    const QString verify = verifyUrl(m_settings.filingUrl, m_settings.filerId);
    log(QStringLiteral("Validating Organization FilerID"));
    status(QStringLiteral("Validating Organization Filerid"));
    const Reply verified = send(request(verify), nullptr);
    // A verify request that got no usable answer is Failed. A server that answered but did not say
    // ok is Refused.
    if (!verified.ok) {
        status(verified.error);
        log(QStringLiteral("Exception Verifying FilerID"));
        status(QStringLiteral("Error contacting filing web site: ") + verify);
        if (verified.networkError)
            status(InternetHint);
        log(QStringLiteral("Error contacting filing web site: ") + verify);
        m_failure = QStringLiteral("the filer ID could not be verified (%1)").arg(verified.error);
        return Result::Failed;
    }
    const FilingAnswer verifyAnswer(verified.body);
    if (m_settings.debugMode)
        echo(verifyAnswer.shownLines());
    if (!verifyAnswer.statusOk()) {
        // Server text passes through OutsideText::printable before it is shown, logged or put into
        // the failure text.
        const QString refusal = OutsideText::printable(verifyAnswer.value(QStringLiteral("status")));
        const QString text = QStringLiteral("Error during account validation: ") + refusal;
        status(text);
        log(text);
        m_failure = QStringLiteral("the filing address did not accept the filer ID (status=%1)").arg(refusal);
        return Result::Refused;
    }
    status(QStringLiteral("FilerID validated"));

    const QString upload = uploadUrl(m_settings.filingUrl, m_settings.filerId, m_settings.debugMode);
    log(QStringLiteral("Transmitting Filing"));
    status(QStringLiteral("Transmitting Filing"));
    QFile archive(archivePath);
    // An archive that cannot be opened takes the same failure path as a failed upload, with the
    // file error as the reason.
    if (!archive.open(QIODevice::ReadOnly)) {
        Reply unread;
        unread.error = archive.errorString();
        log(QStringLiteral("Exception Creating Filing Stream"));
        return uploadFailed(upload, unread);
    }
    m_progressTotal = archive.size();
    QNetworkRequest post = request(upload);
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/zip"));
    const Reply posted = send(post, &archive);
    archive.close();
    if (!posted.ok) {
        log(QStringLiteral("Exception Posting Filing"));
        return uploadFailed(upload, posted);
    }
    const FilingAnswer answer(posted.body);
    if (m_settings.debugMode)
        echo(answer.shownLines());
    const QString receipt = answer.value(QStringLiteral("Receipt")).trimmed();
    // Acceptance needs both status=ok and a non-empty receipt.
    if (answer.statusOk() && !receipt.isEmpty()) {
        m_receipt = OutsideText::printable(receipt);
        status(QStringLiteral("Your filing was accepted with receipt: ") + m_receipt);
        log(QStringLiteral("Filing was accepted with receipt ") + m_receipt);
        return Result::Accepted;
    }
    // In debug mode the answer was already echoed above, so the lines are shown only once.
    if (!m_settings.debugMode)
        echo(answer.shownLines());
    if (answer.statusOk()) {
        // Without a receipt nobody can show that the filing arrived.
        status(QStringLiteral("The filing address answered status=ok but gave no receipt."));
        log(QStringLiteral("Filing answer without a receipt"));
        m_failure = QStringLiteral("the filing address gave no receipt");
        return Result::Failed;
    }
    log(QStringLiteral("Error during file transmission or processing"));
    m_failure = QStringLiteral("the filing address refused it (status=%1)")
                    .arg(OutsideText::printable(answer.value(QStringLiteral("status"))));
    return Result::Refused;
}

// Shared by a failed archive open and a failed POST. It reports the error, the upload address and,
// for network errors, the connection hint, and it sets the failure reason.
FilingClient::Result FilingClient::uploadFailed(const QString &url, const Reply &reply)
{
    status(reply.error);
    status(QStringLiteral("Error during filing transmission: ") + url);
    if (reply.networkError)
        status(InternetHint);
    log(QStringLiteral("Error during filing transmission: ") + url);
    m_failure = QStringLiteral("the upload failed (%1)").arg(reply.error);
    return Result::Failed;
}
