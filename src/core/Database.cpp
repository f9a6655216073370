#include "Database.h"

#include "AppPaths.h"
#include "AtomicFile.h"
#include "ConnectionLost.h"
#include "IniFile.h"
#include "KeyViolation.h"
#include "QelError.h"
#include "ShutdownSignals.h"
#include "Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <ctime>
#include <ibase.h>
#include <unistd.h>

namespace {

QString systemEngineRoot()
{
    const QStringList candidates = QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &arch : candidates) {
        const QString root = QStringLiteral("/usr/lib/%1/firebird/3.0").arg(arch);
        if (QFileInfo::exists(root + QStringLiteral("/firebird.conf")))
            return root;
    }
    return QString();
}

QString statusText(const ISC_STATUS *status)
{
    QString text;
    char buffer[1024];
    const ISC_STATUS *vector = status;
    while (fb_interpret(buffer, sizeof buffer, &vector) > 0) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromLocal8Bit(buffer);
    }
    return text;
}

QString quoted(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + result + QLatin1Char('\'');
}

} // namespace

namespace Database {

void prepareEngine(const QString &dataFolder)
{
    // The driver turns every timestamp into local time; without TZ the C library re-reads the zone file
    // for each value.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
    const QString root = QDir(dataFolder).filePath(QStringLiteral("firebird"));
    // The engine's lock table and sort files in folders of this user: its default, /tmp/firebird, belongs to
    // whoever made it first (another user, a system Firebird server), and the engine then cannot start for anyone
    // else. Every program of the user working on the data folder's database takes the same folders.
    for (const auto &[variable, name] : {std::pair{"FIREBIRD_LOCK", "lock"}, std::pair{"FIREBIRD_TMP", "tmp"}}) {
        const QString folder = root + QLatin1Char('/') + QLatin1String(name);
        if (!qEnvironmentVariableIsSet(variable) && AppPaths::makePrivateFolder(folder).isEmpty())
            qputenv(variable, QFile::encodeName(folder));
    }
    if (qEnvironmentVariableIsSet("FIREBIRD"))
        return;
    const QString systemRoot = systemEngineRoot();
    if (systemRoot.isEmpty())
        return;
    if (!QDir().mkpath(root))
        return;
    const QDir system(systemRoot);
    for (const QFileInfo &entry : system.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == QLatin1String("firebird.conf"))
            continue;
        const QString link = root + QLatin1Char('/') + entry.fileName();
        if (QFileInfo(link).symLinkTarget() != entry.absoluteFilePath()) {
            QFile::remove(link);
            QFile::link(entry.absoluteFilePath(), link);
        }
    }
    QFile source(system.filePath(QStringLiteral("firebird.conf")));
    QByteArray conf;
    if (source.open(QIODevice::ReadOnly))
        conf = source.readAll();
    conf += "\n# Several processes of the program share one database file.\nServerMode = SuperClassic\n"
            "# Each attachment's page cache: 32 MB of 8 KB pages instead of the default 256 pages, which leave a\n"
            "# committee of a million transactions waiting on the disk.\nDefaultDbCachePages = 4096\n";
    QFile target(root + QStringLiteral("/firebird.conf"));
    if (!target.open(QIODevice::ReadOnly) || target.readAll() != conf) {
        target.close();
        // Replaced whole: another program starting at the same moment reads the old file or the new one.
        try {
            AtomicFile::writeWhole(target.fileName(), conf);
        } catch (const QelError &) {
            // The engine then starts from the system's settings; the connection says what fails, if anything.
        }
    }
    qputenv("FIREBIRD", QFile::encodeName(root));
}

namespace {
// The engine takes any colon for the end of a host name, so a local file whose path holds one cannot be
// reached; saying so beats the engine's network error naming a host that does not exist.
void refuseLocalPathWithColon(const QString &path)
{
    if (!isServerPath(path) && path.contains(QLatin1Char(':')))
        throw QelError(QStringLiteral("The database engine cannot use a local path that contains \":\": %1").arg(path));
}
} // namespace

namespace {
// A restore that ended without giving the database back (its program was killed, the machine went down) leaves it
// in single-user maintenance, which keeps every other program out. A program that could connect is then the
// single user, and no restore is running: the database goes back to everyone.
void liftLeftoverSingleUser(QSqlDatabase &db)
{
    constexpr int SingleUserMode = 2; // MON$DATABASE.MON$SHUTDOWN_MODE
    try {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE")) || !query.next() ||
            query.value(0).toInt() != SingleUserMode)
            return;
        query = QSqlQuery();
        db.close();
        setAccess(db, Access::Shared);
    } catch (const QelError &) {
        // Opened again below as it was: the program works, and the others stay out until a restore ends.
    }
    if (!db.isOpen())
        reopen(db);
}
} // namespace

QSqlDatabase open(const QString &connectionName, const ConnectionParams &params)
{
    refuseLocalPathWithColon(params.databasePath);
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    if (db.isOpen())
        db.close();
    db.setDatabaseName(params.databasePath);
    db.setUserName(params.userName);
    db.setPassword(params.password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8;ISC_DPB_SQL_ROLE_NAME=RoleName"));
    reopen(db);
    liftLeftoverSingleUser(db);
    return db;
}

void reopen(QSqlDatabase &db)
{
    const bool opened = db.open();
    // The engine has put its own signal handlers in place by now.
    ShutdownSignals::reassert();
    if (!opened)
        throw QelError(errorText(db.lastError(), db.databaseName()));
}

bool isServerPath(const QString &path)
{
    static const QRegularExpression host(QStringLiteral("^[^/:]+(/[0-9]+)?:"));
    return host.match(path).hasMatch();
}

void readCredentials(const QString &settingsFile, ConnectionParams &params)
{
    IniFile ini(settingsFile);
    params.userName = ini.readString(QStringLiteral("db"), QStringLiteral("username"), QStringLiteral("sysdba"));
    params.password = ini.readString(QStringLiteral("db"), QStringLiteral("password"));
    if (!params.password.isEmpty())
        QFile::setPermissions(settingsFile, QFile::ReadOwner | QFile::WriteOwner);
    if (qEnvironmentVariableIsSet(PasswordVariable))
        params.password = qEnvironmentVariable(PasswordVariable);
}

void createFile(const ConnectionParams &params)
{
    const QString &path = params.databasePath;
    refuseLocalPathWithColon(path);
    const bool local = !isServerPath(path);
    if (local && QFileInfo::exists(path))
        throw QelError(QStringLiteral("The file %1 exists already.").arg(path));
    const QString sql =
        QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8")
            .arg(quoted(path), quoted(params.userName), quoted(params.password));
    const QByteArray statement = sql.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const bool failed = isc_dsql_execute_immediate(status, &db, &tr, 0, statement.constData(), 3, nullptr);
    ShutdownSignals::reassert();
    if (failed)
        throw QelError(statusText(status));
    isc_detach_database(status, &db);
}

void refreshIndexStatistics(const QSqlDatabase &db)
{
    QSqlQuery names = Sql::select(db, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES\n"
                                                     "WHERE RDB$RELATION_NAME IN ('TRANSACT', 'NAMELIST', 'ORGS')"));
    QStringList indexes;
    while (names.next())
        indexes << names.value(0).toString();
    for (const QString &index : indexes) {
        QString quoted = index;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        Sql::exec(db, QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(quoted));
    }
}

QList<Attachment> otherAttachments(const QSqlDatabase &db)
{
    QSet<qint64> own;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase connection = QSqlDatabase::database(name, false);
        if (connection.isOpen() && connection.databaseName() == db.databaseName() &&
            connection.hostName() == db.hostName())
            own.insert(
                Sql::scalar(connection, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toLongLong());
    }
    QSqlQuery query = Sql::select(
        db, QStringLiteral("SELECT MON$ATTACHMENT_ID, TRIM(MON$USER), TRIM(MON$REMOTE_PROCESS), MON$REMOTE_PID, "
                           "MON$SERVER_PID, TRIM(MON$REMOTE_HOST), TRIM(MON$REMOTE_ADDRESS), MON$REMOTE_PROTOCOL\n"
                           "FROM MON$ATTACHMENTS\n"
                           "WHERE MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION\n"
                           "ORDER BY MON$ATTACHMENT_ID"));
    QList<Attachment> others;
    while (query.next()) {
        if (own.contains(query.value(0).toLongLong()))
            continue;
        // The embedded engine runs in the program that attached, and tells neither program nor host.
        const bool embedded = query.value(7).isNull();
        const qint64 pid = embedded ? query.value(4).toLongLong() : query.value(3).toLongLong();
        if (embedded && pid == qint64(getpid()))
            continue;
        Attachment attachment;
        attachment.user = query.value(1).toString();
        QString program = query.value(2).toString();
        if (program.isEmpty() && embedded)
            program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (program.isEmpty())
            program = QStringLiteral("a program");
        attachment.program = pid > 0 ? QStringLiteral("%1 (process %2)").arg(program).arg(pid) : program;
        attachment.host = embedded                               ? QStringLiteral("this computer")
                          : !query.value(5).toString().isEmpty() ? query.value(5).toString()
                                                                 : query.value(6).toString();
        others.append(attachment);
    }
    return others;
}

void setAccess(const QSqlDatabase &db, Access access)
{
    const auto append = [](QByteArray &dpb, char item, const QByteArray &value) {
        dpb += item;
        dpb += char(value.size());
        dpb += value;
    };
    QByteArray dpb(1, char(isc_dpb_version1));
    append(dpb, isc_dpb_user_name, db.userName().toUtf8().left(255));
    if (!db.password().isEmpty())
        append(dpb, isc_dpb_password, db.password().toUtf8().left(255));
    if (access == Access::SingleUser) {
        // New attachments are denied at once, and the shutdown fails unless no other attachment is open.
        append(dpb, isc_dpb_shutdown, QByteArray(1, char(isc_dpb_shut_single | isc_dpb_shut_attachment)));
        append(dpb, isc_dpb_shutdown_delay, QByteArray(2, '\0'));
    } else {
        append(dpb, isc_dpb_online, QByteArray(1, char(isc_dpb_shut_normal)));
    }
    QString path = db.databaseName();
    if (!db.hostName().isEmpty())
        path = db.hostName() + (db.port() > 0 ? QLatin1Char('/') + QString::number(db.port()) : QString()) +
               QLatin1Char(':') + path;
    const QByteArray name = path.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_db_handle attachment = 0;
    const bool failed =
        isc_attach_database(status, 0, name.constData(), &attachment, short(dpb.size()), dpb.constData());
    ShutdownSignals::reassert();
    if (failed)
        throw QelError(statusText(status));
    isc_detach_database(status, &attachment);
}

bool execNoWait(const QSqlDatabase &db, const QStringList &statements)
{
    // Qt's transactions always wait on locks, so this one is started on the connection's own handle.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || handle.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        return false;
    isc_db_handle attachment = *static_cast<const isc_db_handle *>(handle.constData());
    static const char parameters[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                      isc_tpb_nowait};
    ISC_STATUS_ARRAY status{};
    isc_tr_handle transaction = 0;
    if (isc_start_transaction(status, &transaction, 1, &attachment, short(sizeof parameters), parameters))
        return false;
    for (const QString &statement : statements) {
        const QByteArray text = statement.toUtf8();
        if (isc_dsql_execute_immediate(status, &attachment, &transaction, 0, text.constData(), 3, nullptr)) {
            isc_rollback_transaction(status, &transaction);
            return false;
        }
    }
    if (isc_commit_transaction(status, &transaction)) {
        isc_rollback_transaction(status, &transaction);
        return false;
    }
    return true;
}

QString engineText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text() : text;
}

namespace {
// Whether the engine's error is the network failing: the server is down, unreachable or went away.
bool isConnectionFailure(const QSqlError &error)
{
    static const QRegularExpression network(
        QStringLiteral("network request|data (from|to) the connection|connection shutdown|connection lost"),
        QRegularExpression::CaseInsensitiveOption);
    return network.match(error.databaseText()).hasMatch();
}

// The database a query runs on, found among the open connections by its driver.
QString databasePathOf(const QSqlQuery &query)
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.driver() == query.driver())
            return db.databaseName();
    }
    return QString();
}
} // namespace

QString errorText(const QSqlError &error, const QString &databasePath)
{
    QString text = engineText(error);
    // A restore keeps the database in single-user maintenance while it runs.
    static const QRegularExpression taken(QStringLiteral("^database .* shutdown"), QRegularExpression::MultilineOption);
    if (taken.match(text).hasMatch())
        text += QStringLiteral("\nAnother program has the database to itself while it restores a backup; try again "
                               "when it has finished.");
    if (isServerPath(databasePath) && isConnectionFailure(error))
        text += QStringLiteral("\nThe database server %1 cannot be reached.")
                    .arg(databasePath.left(databasePath.indexOf(QLatin1Char(':'))));
    return text;
}

void raise(const QSqlError &error, const QString &databasePath)
{
    // Qt's driver gives the engine's SQLCODE; -803 is a duplicate primary or unique key.
    if (error.nativeErrorCode() == QLatin1String("-803"))
        throw KeyViolation(engineText(error));
    if (isConnectionFailure(error))
        throw ConnectionLost(errorText(error, databasePath));
    throw QelError(errorText(error, databasePath));
}

void raise(const QSqlQuery &query)
{
    raise(query.lastError(), databasePathOf(query));
}

void raise(const std::intptr_t *clientStatus, const QString &databasePath)
{
    static_assert(sizeof(ISC_STATUS) == sizeof(std::intptr_t));
    const auto *status = reinterpret_cast<const ISC_STATUS *>(clientStatus);
    raise(QSqlError(QString(), statusText(status), QSqlError::StatementError, QString::number(isc_sqlcode(status))),
          databasePath);
}

} // namespace Database
