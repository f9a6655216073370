#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>

// A tiny HTTP server on the loopback interface for network tests: it answers every request with one set response,
// or never answers, or answers whatever arrives at once (to stand where a TLS server was expected). It keeps the
// head of every request it received.
class LocalHttpServer : public QTcpServer {
public:
    enum class Mode { Respond, Silent, AnswerAtOnce };

    explicit LocalHttpServer(const QHostAddress &address = QHostAddress::LocalHost);

    quint16 port() const { return serverPort(); }
    // "http://<address>:<port>" + path.
    QString url(const QString &path = QStringLiteral("/qelupdate.ini")) const;

    void setMode(Mode mode) { m_mode = mode; }
    void setResponse(int status, const QByteArray &reason, const QByteArray &body);

    // The request line and header lines of each request, as received.
    const QList<QByteArray> &requests() const { return m_requests; }
    int connections() const { return m_connections; }

    // A port on which nothing listens.
    static quint16 closedPort();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void answer(class QTcpSocket *socket);

    Mode m_mode = Mode::Respond;
    int m_status = 200;
    QByteArray m_reason = "OK";
    QByteArray m_body;
    QList<QByteArray> m_requests;
    int m_connections = 0;
};
