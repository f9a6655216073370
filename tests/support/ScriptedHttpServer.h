#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

// A tiny HTTP server on 127.0.0.1 for answers a well-behaved server never gives: it answers each request with the
// next scripted response (status 200 with a body unless told otherwise: a redirect, a question for credentials, an
// answer without a length, an answer dripping one byte at a time) and keeps the head of every request it received.
class ScriptedHttpServer : public QTcpServer {
public:
    struct Response {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray headers; // further header lines, each ending in "\r\n"
        QByteArray body;
        bool withLength = true; // false: no Content-Length, the body ends when the connection closes
        int dripMs = 0;         // > 0: no Content-Length, one byte of the body every dripMs

        Response() = default;
        Response(QByteArray text) : body(std::move(text)) {}
        Response(const char *text) : body(text) {}
        static Response redirect(int status, const QString &location)
        {
            Response response;
            response.status = status;
            response.reason = "Redirect";
            response.headers = "Location: " + location.toUtf8() + "\r\n";
            return response;
        }
        static Response askForBasicCredentials()
        {
            Response response("authentication required\r\n");
            response.status = 401;
            response.reason = "Unauthorized";
            response.headers = "WWW-Authenticate: Basic realm=\"filing\"\r\n";
            return response;
        }
    };

    explicit ScriptedHttpServer(QList<Response> responses) : m_responses(std::move(responses)) { start(); }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    const QList<QByteArray> &requestLines() const { return m_requestLines; }
    // The request line and header lines of each request.
    const QList<QByteArray> &requestHeads() const { return m_requestHeads; }

private:
    void start()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        if (!listen(QHostAddress::LocalHost))
            qFatal("cannot listen on 127.0.0.1");
    }

    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray &line : buffer.left(headerEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < headerEnd + 4 + length)
            return;
        m_requestLines.append(buffer.left(buffer.indexOf("\r\n")));
        m_requestHeads.append(buffer.left(headerEnd));
        buffer.clear();
        const Response response = m_responses.isEmpty() ? Response() : m_responses.takeFirst();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason +
                          "\r\nContent-Type: text/plain\r\nConnection: close\r\n" + response.headers;
        if (response.withLength && response.dripMs == 0)
            head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        socket->write(head + "\r\n");
        if (response.dripMs == 0) {
            socket->write(response.body);
            socket->disconnectFromHost();
            return;
        }
        auto *drip = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        connect(drip, &QTimer::timeout, socket, [socket, drip, sent, body = response.body] {
            if (*sent == body.size()) {
                drip->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        drip->start(response.dripMs);
    }

    QList<Response> m_responses;
    QList<QByteArray> m_requestLines;
    QList<QByteArray> m_requestHeads;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
