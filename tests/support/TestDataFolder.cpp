/*
 * Points QEL_DATA_DIR and TEMP at data and temp subfolders of a per-instance temporary folder, and
 * restores or unsets them on destruction. Template databases are built once per process and
 * revision in a static folder, and createDatabase copies them in. When QEL_TEST_DATABASE is
 * "server", paths get the server host as a prefix. prepareEngine sets up the engine once per
 * process, before either step.
 */
#include "TestDataFolder.h"

#include "core/AppPaths.h"
#include "core/Database.h"
#include "core/IniFile.h"
#include "database/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>

TestDataFolder::TestDataFolder()
{
    // On the first construction this runs before TEMP is redirected, so QDir::tempPath does not
    // point into this test's folder yet.
    prepareEngine();
    // qgetenv returns empty for both unset and empty variables, so the flags record which one
    // applied and the destructor can restore it exactly.
    m_hadDataDir = qEnvironmentVariableIsSet("QEL_DATA_DIR");
    m_oldDataDir = qgetenv("QEL_DATA_DIR");
    m_hadTemp = qEnvironmentVariableIsSet("TEMP");
    m_oldTemp = qgetenv("TEMP");
    QDir().mkpath(m_dir.path() + QStringLiteral("/data"));
    QDir().mkpath(m_dir.path() + QStringLiteral("/temp"));
    qputenv("QEL_DATA_DIR", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
    qputenv("TEMP", QFile::encodeName(m_dir.path() + QStringLiteral("/temp")));
}

TestDataFolder::~TestDataFolder()
{
    if (m_hadDataDir)
        qputenv("QEL_DATA_DIR", m_oldDataDir);
    else
        qunsetenv("QEL_DATA_DIR");
    if (m_hadTemp)
        qputenv("TEMP", m_oldTemp);
    else
        qunsetenv("TEMP");
}

QString TestDataFolder::path() const
{
    return m_dir.path() + QStringLiteral("/data/");
}

QString TestDataFolder::databasePath() const
{
    return path() + QLatin1String(AppPaths::DatabaseFileName);
}

QString TestDataFolder::settingsPath() const
{
    return path() + QLatin1String(AppPaths::ProgramName) + QStringLiteral(".ini");
}

QString TestDataFolder::scratchPath() const
{
    return m_dir.path() + QStringLiteral("/temp/qel/");
}

void TestDataFolder::prepareEngine()
{
    static bool done = false;
    if (done)
        return;
    // Only the first call in the process does anything.
    done = true;
    // One engine root for the whole test run, outside the folders that tests delete.
    const QString root = QDir::tempPath() + QStringLiteral("/qel-tests");
    QDir().mkpath(root);
    Database::prepareEngine(root);
}

QString TestDataFolder::templateDatabase(int revision)
{
    // Both statics last until the process exits, so every test reuses the same file, for example
    // ".../template48.gdb" for revision 48.
    static QMap<int, QString> made;
    static QTemporaryDir templates;
    if (made.contains(revision))
        return made.value(revision);
    prepareEngine();
    const QString file = templates.path() + QStringLiteral("/template%1.gdb").arg(revision);
    ConnectionParams params;
    params.password = qEnvironmentVariable(Database::PasswordVariable);
    params.databasePath = server().isEmpty() ? file : server() + QLatin1Char(':') + file;
    Schema::createDatabase(params, revision);
    made.insert(revision, file);
    return file;
}

void TestDataFolder::createDatabase(int revision)
{
    // QFile::copy refuses to overwrite, so any earlier database is removed first.
    QFile::remove(databasePath());
    if (!QFile::copy(templateDatabase(revision), databasePath()))
        qFatal("cannot copy the template database");
    // Owner and group get read and write access, set explicitly whatever the template file had.
    QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    if (!server().isEmpty()) {
        IniFile ini(settingsPath());
        // [db] path gets the server prefix and the data folder itself, not the database file.
        ini.writeString(QStringLiteral("db"), QStringLiteral("path"), server() + QLatin1Char(':') + path());
        if (!ini.updateFile())
            qFatal("cannot write the settings file");
    }
}

QString TestDataFolder::server()
{
    if (qEnvironmentVariable("QEL_TEST_DATABASE") != QLatin1String("server"))
        return QString();
    return qEnvironmentVariable("QEL_TEST_SERVER");
}

QString TestDataFolder::rowUser()
{
    // Rows record "USER" on the embedded engine and SYSDBA when written through the server.
    return server().isEmpty() ? QStringLiteral("USER") : QStringLiteral("SYSDBA");
}

QString TestDataFolder::connectionPath() const
{
    // The path the program opens: the database file, prefixed with "host:" when a server is used.
    return server().isEmpty() ? databasePath() : server() + QLatin1Char(':') + databasePath();
}
