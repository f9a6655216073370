#pragma once

#include <QString>
#include <QUrl>

// The proxy the system is set to use for web requests, reduced to what the update check applies: an HTTP proxy's
// server and port.
class SystemProxy {
public:
    struct Setting {
        QString server;
        int port = 0;
        bool usable = false;
    };
    static constexpr int DefaultPort = 80;

    // Reads a proxy text. A list "http=host:port;https=host:port" gives the entry of `protocol` (any case);
    // otherwise the whole text is the server. A scheme in front ("http://"), credentials ("user@") and a path
    // behind are dropped, as the shell's proxy variables carry them. "host:port" gives that port, a port that is
    // not a number gives no proxy, no port gives `defaultPort`; "localhost" and "127.0.0.1" are not usable.
    static Setting parse(const QString &text, const QString &protocol = QStringLiteral("http"),
                         int defaultPort = DefaultPort);
    // The proxy for `url`: the system's proxy configuration, else the variable http_proxy (or HTTP_PROXY).
    static Setting forUrl(const QUrl &url);
};
