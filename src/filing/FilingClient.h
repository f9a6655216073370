#pragma once

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QString>
#include <functional>

class QIODevice;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

// The exchange with the filing server: verify the filer ID (GET), then upload the archive (POST). Status
// lines go to the status handler, log lines to the log handler; the filing password is answered only when
// the filing address itself (its scheme, host and port) asks for authentication and never reaches either handler.
// No redirect is followed, each answer is bounded in size and time, and a filing counts as accepted only when the
// filing address answered with a success status, "status=ok" and a receipt.
class FilingClient {
public:
    enum class Result { Accepted, Refused, Failed };

    struct Settings {
        QString filingUrl;
        QString filerId;
        bool debugMode = false;
        QString userName;
        QString password;
        QString proxyHost;
        QString proxyPort;
        QString proxyUserName;
        QString proxyPassword;
        // How long each request may take from start to its answer's last byte.
        int timeLimitMs = 300000;
    };

    static constexpr int ConnectTimeoutMs = 5000;
    // How long the transfer may pause.
    static constexpr int ReadTimeoutMs = 60000;
    static constexpr qint64 MaxAnswerBytes = 1 << 20;

    explicit FilingClient(Settings settings);

    void setStatusHandler(std::function<void(const QString &)> handler) { m_status = std::move(handler); }
    void setLogHandler(std::function<void(const QString &)> handler) { m_log = std::move(handler); }
    // Percent of the upload sent.
    void setProgressHandler(std::function<void(int)> handler) { m_progress = std::move(handler); }

    // Verifies the filer ID and uploads the archive; Accepted puts the server's receipt in receipt().
    Result exchange(const QString &archivePath);
    QString receipt() const { return m_receipt; }
    // Why the filing was refused or failed, in words that end a sentence ("the filing address refused it: ...").
    QString failure() const { return m_failure; }

    // The filing address without its trailing "/"s.
    static QString baseUrl(const QString &filingUrl);
    static QString verifyUrl(const QString &filingUrl, const QString &filerId);
    static QString uploadUrl(const QString &filingUrl, const QString &filerId, bool debugMode);
    // The settings' proxy: each value applied unless "def"; a port that is not a number is 80; no host, no proxy.
    static QNetworkProxy proxy(const QString &host, const QString &port, const QString &userName,
                               const QString &password);
    // Whether two addresses share scheme, host and port (a port left out is the scheme's own).
    static bool sameOrigin(const QUrl &a, const QUrl &b);

private:
    struct Reply {
        bool ok = false;
        QByteArray body;
        QString error;
        bool networkError = false; // the connection failed (rather than the answer)
    };
    Reply send(const QNetworkRequest &request, QIODevice *upload);
    QNetworkRequest request(const QString &url) const;
    void status(const QString &line);
    void log(const QString &line);
    void echo(const QStringList &lines);
    Result uploadFailed(const QString &url, const Reply &reply);

    Settings m_settings;
    QNetworkAccessManager m_manager;
    QString m_receipt;
    QString m_failure;
    qint64 m_progressTotal = 0;
    std::function<void(const QString &)> m_status;
    std::function<void(const QString &)> m_log;
    std::function<void(int)> m_progress;
};
