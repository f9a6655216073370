/*
 * Listens on an OS-chosen port and handles each connection by mode: Respond answers once the blank
 * line ending the request head arrives, AnswerAtOnce answers on the first bytes, and Silent never
 * answers. Each connection gets a server-owned socket and a heap buffer that is freed with the
 * socket. answer() uses the response set at that moment and closes after writing.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer(const QHostAddress &address)
{
    // Port 0 lets the OS choose a free port, which port() and url() read back.
    if (!listen(address, 0))
        qFatal("the local HTTP server cannot listen: %s", qPrintable(errorString()));
}

QString LocalHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://%1:%2%3").arg(serverAddress().toString()).arg(serverPort()).arg(path);
}

void LocalHttpServer::setResponse(int status, const QByteArray &reason, const QByteArray &body)
{
    m_status = status;
    m_reason = reason;
    m_body = body;
}

quint16 LocalHttpServer::closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        qFatal("no free port");
    const quint16 port = probe.serverPort();
    // Nothing listens on the port once the probe closes, though another process could take it
    // later.
    probe.close();
    return port;
}

void LocalHttpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    ++m_connections;
    auto *received = new QByteArray;
    // The buffer dies with the socket, which deleteLater removes after disconnect.
    connect(socket, &QObject::destroyed, [received] { delete received; });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
        received->append(socket->readAll());
        // Silent still drains the socket, but records nothing and never answers.
        if (m_mode == Mode::Silent)
            return;
        const qsizetype end = received->indexOf("\r\n\r\n");
        // AnswerAtOnce records the whole first chunk, which may hold no head end at all, for
        // example a TLS greeting.
        if (m_mode == Mode::AnswerAtOnce || end >= 0) {
            m_requests.append(end >= 0 ? received->left(end) : *received);
            received->clear();
            answer(socket);
        }
    });
}

void LocalHttpServer::answer(QTcpSocket *socket)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(m_status) + ' ' + m_reason + "\r\n";
    response += "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(m_body.size()) + "\r\n";
    // Connection: close and Content-Length together tell the client where the body ends.
    response += "Connection: close\r\n\r\n" + m_body;
    socket->write(response);
    socket->disconnectFromHost();
}
