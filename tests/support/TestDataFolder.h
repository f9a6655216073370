#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh data folder for one test: QEL_DATA_DIR and TEMP point into a temporary folder for its lifetime.
// createDatabase() puts a database at the chosen revision into it, copied from a template that is made
// once per test process with the same code as `qel makedb`.
// With QEL_TEST_DATABASE=server the test process works through the Firebird server QEL_TEST_SERVER names
// ("127.0.0.1/3058"; password in QEL_DB_PASSWORD): templates are made on the server, and createDatabase()
// points the settings' [db] path at the server, so the data module reaches its database over the network.
class TestDataFolder {
public:
    TestDataFolder();
    ~TestDataFolder();
    TestDataFolder(const TestDataFolder &) = delete;
    TestDataFolder &operator=(const TestDataFolder &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const;         // the data folder, ending in "/"
    QString databasePath() const; // path() + "qeldb.gdb"
    QString settingsPath() const; // path() + "Zo2017VD.ini"
    QString scratchPath() const;  // TEMP + "/qel/"

    // Copies a database at `revision` (22 up to 48) into the data folder.
    void createDatabase(int revision = 48);
    // A database file at `revision` anywhere (made once per process and revision).
    static QString templateDatabase(int revision);
    // The server host ("127.0.0.1/3058") when this process runs its databases on a server, else empty.
    static QString server();
    // What the rows the program writes record as their user: "USER" on the embedded engine, the user the tests
    // connect as (SYSDBA) through a server.
    static QString rowUser();
    // The path the program opens: databasePath(), prefixed with "server:" when there is one.
    QString connectionPath() const;

    // Makes sure the embedded engine is set up for this process (tests call it before any connection).
    static void prepareEngine();

private:
    QTemporaryDir m_dir;
    QByteArray m_oldDataDir;
    QByteArray m_oldTemp;
    bool m_hadDataDir = false;
    bool m_hadTemp = false;
};
