/*
 * Runs a private Firebird server through the project's shell script, in a temporary folder, on a
 * port picked at construction. start and stop both go through run, which passes the folder and
 * port to the script in its environment and keeps the script's combined output. The destructor
 * stops the server.
 */
#include "TestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>

namespace {
constexpr const char *ServerBinary = "/usr/sbin/firebird";

QString script()
{
    return QStringLiteral(QEL_SOURCE_DIR) + QStringLiteral("/scripts/firebird-server.sh");
}
} // namespace

TestServer::TestServer()
{
    // A port nobody listens on now.
    QTcpServer probe;
    // Port 0 lets the system pick a free port, and the probe closes when the constructor returns,
    // which leaves that number for the server; if listening fails the port stays 0.
    if (probe.listen(QHostAddress::LocalHost, 0))
        m_port = probe.serverPort();
    QDir().mkpath(dataFolder());
}

TestServer::~TestServer()
{
    stop();
}

bool TestServer::isAvailable()
{
    return QFileInfo(QLatin1String(ServerBinary)).isExecutable();
}

bool TestServer::start()
{
    return run(QStringLiteral("start"));
}

bool TestServer::stop()
{
    return run(QStringLiteral("stop"));
}

bool TestServer::run(const QString &action)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QEL_FB_SERVER_DIR"), m_dir.path() + QStringLiteral("/server"));
    env.insert(QStringLiteral("QEL_FB_SERVER_PORT"), QString::number(m_port));
    // The server's engine takes its own root and lock folder from the script, not from the test process.
    env.remove(QStringLiteral("FIREBIRD"));
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"), {script(), action});
    const bool finished = process.waitForFinished(120000);
    m_output = QString::fromLocal8Bit(process.readAll());
    // True only when the script ended within two minutes, normally, with exit code 0.
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString TestServer::host() const
{
    return QStringLiteral("127.0.0.1/%1").arg(m_port);
}

QString TestServer::password() const
{
    QFile file(m_dir.path() + QStringLiteral("/server/SYSDBA.password"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Trimming drops a trailing newline from the password; the result is empty when the file
    // cannot be read.
    return QString::fromLatin1(file.readAll()).trimmed();
}

QString TestServer::dataFolder() const
{
    return m_dir.path() + QStringLiteral("/databases/");
}
