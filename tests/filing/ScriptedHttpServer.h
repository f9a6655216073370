/*
 * Serves scripted HTTP answers on the loopback interface for tests. Each accepted socket's bytes
 * collect in a per-socket buffer until the headers and any Content-Length body have arrived. Then
 * the request line is recorded, the next queued body is sent with status 200, and the connection
 * is closed. Bodies are used in request order across all connections, and once they run out an
 * empty body is sent.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

// A tiny HTTP server on 127.0.0.1 for answers the reference server never gives: it answers each request with
// the next scripted body (status 200) and keeps the request lines it received.
class ScriptedHttpServer : public QTcpServer {
public:
    explicit ScriptedHttpServer(QList<QByteArray> bodies) : m_bodies(std::move(bodies))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several queued connections, so the loop takes
            // every pending one.
            while (QTcpSocket *socket = nextPendingConnection()) {
                // The socket is the context object, so this connection goes away when deleteLater
                // destroys the socket.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        if (!listen(QHostAddress::LocalHost))
            qFatal("cannot listen on 127.0.0.1");
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
    const QList<QByteArray> &requestLines() const { return m_requestLines; }

private:
    void read(QTcpSocket *socket)
    {
        // operator[] creates an empty buffer the first time a socket is read.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        qsizetype length = 0;
        // The header lines are split on '\n', so each keeps its '\r', which trimmed() removes. The
        // name is matched in any case, and mid(15) skips the 15 characters of "content-length:".
        // When several lines match, the last one wins.
        for (const QByteArray &line : buffer.left(headerEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // The request is complete once the buffer holds the headers, the 4-byte blank line and the
        // body. For example, with headerEnd 100 and length 20 it needs 124 bytes.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        m_requestLines.append(buffer.left(buffer.indexOf("\r\n")));
        buffer.clear();
        const QByteArray body = m_bodies.isEmpty() ? QByteArray() : m_bodies.takeFirst();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QList<QByteArray> m_bodies;
    QList<QByteArray> m_requestLines;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
