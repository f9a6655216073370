/*
 * Writes the accounts into a JSON file in its own temporary folder and starts the Python filing
 * server on it with port 0. The constructor blocks until the server prints its first stdout line
 * and reads the chosen port from it. url() builds addresses on that port, and the destructor stops
 * the process.
 */
#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// The reference filing server of tools/, started on 127.0.0.1 with a free port for one test.
class ReferenceServer {
public:
    // Accounts are keyed by filerId in the JSON, so a later account with the same filer id
    // replaces an earlier one.
    struct Account {
        QString filerId;
        QString user;
        QString password;
    };

    explicit ReferenceServer(const QList<Account> &accounts, bool basicAuth = false,
                             const QStringList &moreArguments = {})
    {
        QJsonObject json;
        for (const Account &account : accounts)
            json.insert(account.filerId, QJsonObject{{QStringLiteral("user"), account.user},
                                                     {QStringLiteral("password"), account.password}});
        const QString accountsPath = m_dir.filePath(QStringLiteral("accounts.json"));
        QFile file(accountsPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(json).toJson()) < 0)
            qFatal("cannot write the accounts file");
        // The file is closed before the server starts, so the server reads the complete contents.
        file.close();
        QStringList arguments{QStringLiteral(QEL_SOURCE_DIR "/tools/filing-server.py"), QStringLiteral("--accounts"),
                              accountsPath, QStringLiteral("--port"), QStringLiteral("0")};
        if (basicAuth)
            arguments << QStringLiteral("--basic-auth");
        arguments << moreArguments;
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral("python3"), arguments);
        // Waits in 30-second steps until stdout holds a whole line; if a wait fails, the fatal
        // message carries the server's stderr.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                qFatal("the reference filing server did not start: %s", m_process.readAllStandardError().constData());
        }
        const QByteArray line = m_process.readLine().trimmed();
        if (!line.startsWith("PORT "))
            qFatal("unexpected first line from the reference server: %s", line.constData());
        // A line "PORT 54321" gives mid(5) = "54321", so m_port becomes 54321.
        m_port = line.mid(5).toInt();
    }

    ~ReferenceServer()
    {
        // Terminate asks politely; after 10 seconds kill forces it, and the last wait reaps the
        // process.
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished();
    }

    QString url(const QString &scheme = QStringLiteral("http")) const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(m_port);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
