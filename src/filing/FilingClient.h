#pragma once

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QString>
#include <functional>

class QIODevice;
class QNetworkReply;
class QNetworkRequest;

// The exchange with the filing server: verify the filer ID (GET), then upload the archive (POST). Status
// lines go to the status handler, log lines to the log handler; the filing password is answered only when
// the server asks for authentication and never reaches either handler.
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
    };

    static constexpr int ConnectTimeoutMs = 5000;
    static constexpr int ReadTimeoutMs = 60000;

    explicit FilingClient(Settings settings);

    void setStatusHandler(std::function<void(const QString &)> handler) { m_status = std::move(handler); }
    void setLogHandler(std::function<void(const QString &)> handler) { m_log = std::move(handler); }
    // Percent of the upload sent.
    void setProgressHandler(std::function<void(int)> handler) { m_progress = std::move(handler); }

    // Verifies the filer ID and uploads the archive; Accepted puts the server's receipt in receipt().
    Result exchange(const QString &archivePath);
    QString receipt() const { return m_receipt; }

    // The filing address without its trailing "/"s.
    static QString baseUrl(const QString &filingUrl);
    static QString verifyUrl(const QString &filingUrl, const QString &filerId);
    static QString uploadUrl(const QString &filingUrl, const QString &filerId, bool debugMode);
    // The settings' proxy: each value applied unless "def"; a port that is not a number is 80; no host, no proxy.
    static QNetworkProxy proxy(const QString &host, const QString &port, const QString &userName,
                               const QString &password);

private:
    struct Reply {
        bool ok = false;
        QByteArray body;
        QString error;
    };
    Reply send(const QNetworkRequest &request, QIODevice *upload);
    QNetworkRequest request(const QString &url) const;
    void status(const QString &line);
    void log(const QString &line);
    void echo(const QStringList &lines);
    Result uploadFailed(const QString &url);

    Settings m_settings;
    QNetworkAccessManager m_manager;
    QString m_receipt;
    qint64 m_progressTotal = 0;
    std::function<void(const QString &)> m_status;
    std::function<void(const QString &)> m_log;
    std::function<void(int)> m_progress;
};
