#include "SystemProxy.h"

#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>

namespace {

// "scheme://user:secret@host:port/path" -> "host:port".
QString hostAndPort(QString text)
{
    const qsizetype scheme = text.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        text = text.mid(scheme + 3);
    const qsizetype path = text.indexOf(QLatin1Char('/'));
    if (path >= 0)
        text = text.left(path);
    const qsizetype credentials = text.lastIndexOf(QLatin1Char('@'));
    if (credentials >= 0)
        text = text.mid(credentials + 1);
    return text.trimmed();
}

} // namespace

SystemProxy::Setting SystemProxy::parse(const QString &text, const QString &protocol, int defaultPort)
{
    QString server = text.trimmed();
    if (server.contains(QLatin1Char('='))) {
        QString chosen;
        for (const QString &entry : server.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype equals = entry.indexOf(QLatin1Char('='));
            if (equals >= 0 && entry.left(equals).trimmed().compare(protocol, Qt::CaseInsensitive) == 0) {
                chosen = entry.mid(equals + 1);
                break;
            }
        }
        server = chosen;
    }
    server = hostAndPort(server);

    Setting setting;
    setting.port = defaultPort;
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        setting.port = server.mid(colon + 1).toInt(&ok);
        if (!ok || setting.port < 0 || setting.port > 65535)
            return {};
        server = server.left(colon);
    }
    if (server.isEmpty() || server.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        server == QLatin1String("127.0.0.1"))
        return {};
    setting.server = server;
    setting.usable = true;
    return setting;
}

SystemProxy::Setting SystemProxy::forUrl(const QUrl &url)
{
    for (const QNetworkProxy &proxy : QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url))) {
        if ((proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::HttpCachingProxy) &&
            !proxy.hostName().isEmpty()) {
            const QString port = proxy.port() > 0 ? QStringLiteral(":%1").arg(proxy.port()) : QString();
            return parse(proxy.hostName() + port);
        }
    }
    QString variable = qEnvironmentVariable("http_proxy");
    if (variable.isEmpty())
        variable = qEnvironmentVariable("HTTP_PROXY");
    return parse(variable);
}
