#pragma once

#include <QString>
#include <QTemporaryDir>

// A Firebird server of the test's own (scripts/firebird-server.sh on a free port, in a temporary folder), for
// tests that stop and start it. isAvailable() is false when the server package is not installed.
class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    static bool isAvailable();

    // Runs the script's start or stop; true when it succeeded (its output is in lastOutput()).
    bool start();
    bool stop();
    QString lastOutput() const { return m_output; }

    QString host() const; // "127.0.0.1/PORT"
    QString password() const;
    // A folder the server may keep databases in.
    QString dataFolder() const;

private:
    bool run(const QString &action);

    QTemporaryDir m_dir;
    int m_port = 0;
    QString m_output;
};
