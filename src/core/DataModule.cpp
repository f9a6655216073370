/*
 * Provides the run's shared services: start() prepares the scratch folder, the log and the
 * settings file, then opens the named database connection and reads its revision and row user.
 * start() has to succeed before loadSettings() and the SQL helpers are used, because they work on
 * the connection and the options object that start() recreates. New keys come from nextId().
 * insertUnderFreshKey() retries an insert under keys from nextIdAfterConflict(), which reads
 * committed maxima through a second connection opened only when first needed. Commits by other
 * writers arrive as driver notifications; each one restarts a single-shot timer, which emits
 * ledgerChanged once per burst.
 */
#include "DataModule.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "KeyViolation.h"
#include "Prompts.h"
#include "QelError.h"
#include "Screens.h"
#include "Sql.h"
#include "TLogFile.h"
#include "TOptData.h"
#include "TextUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDriver>
#include <QTimer>
#include <algorithm>
#include <atomic>

namespace {
QString uniqueConnectionName()
{
    // The counter is static and atomic, so every data module gets its own connection name;
    // pre-increment makes the first one "qeldb1".
    static std::atomic<int> counter{0};
    return QStringLiteral("qeldb%1").arg(++counter);
}

Screens &noScreens()
{
    // Shows nothing and holds nothing: one instance serves every data module without screens.
    static Screens none;
    return none;
}

} // namespace

DataModule::DataModule(Prompts &prompts, const Clock &clock, QObject *parent)
    : DataModule(prompts, noScreens(), clock, parent)
{
}

DataModule::DataModule(Prompts &prompts, Screens &screens, const Clock &clock, QObject *parent)
    : QObject(parent), m_prompts(prompts), m_screens(screens), m_clock(clock), m_options(std::make_unique<TOptData>()),
      m_log(std::make_unique<TLogFile>(clock)), m_otherWritersDelay(new QTimer(this)),
      m_connectionName(uniqueConnectionName())
{
    // Each notification restarts this timer, so commits arriving less than OtherWritersDelayMs
    // apart produce a single ledgerChanged, sent that long after the last one.
    m_otherWritersDelay->setSingleShot(true);
    m_otherWritersDelay->setInterval(OtherWritersDelayMs);
    connect(m_otherWritersDelay, &QTimer::timeout, this, &DataModule::ledgerChanged);
}

DataModule::~DataModule()
{
    // The keys connection is a clone of the main one; it is closed and removed first.
    if (!m_keysConnectionName.isEmpty()) {
        QSqlDatabase::database(m_keysConnectionName, false).close();
        QSqlDatabase::removeDatabase(m_keysConnectionName);
    }
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            // The handle lives in its own block so that no QSqlDatabase copy is alive when
            // removeDatabase runs; Qt warns about connections still in use otherwise.
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool DataModule::start()
{
    m_statuteChangeDate = QDateTime(QDate(2016, 11, 9), QTime(0, 0));
    // start() may run again on the same module: the old connection is closed and the options are
    // replaced by defaults, with debug mode off until loadSettings().
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::database(m_connectionName, false).close();
    m_options = std::make_unique<TOptData>();
    m_debugMode = false;

    m_scratchFolder = AppPaths::scratchFolderPath();
    // An empty result means the folder is ready; any other text is the reason, shown to the user.
    if (const QString refused = AppPaths::makePrivateFolder(m_scratchFolder); !refused.isEmpty()) {
        m_prompts.message(Prompts::Kind::Error, refused);
        return false;
    }
    const QString dataFolder = dataFolderPath(true);
    m_runStartTime = m_clock.now();

    configureProgramLog(*m_log);
    m_log->setAutoPurge(true);
    writeLog(QStringLiteral("AppPath=") + dataFolder);
    writeLog(QStringLiteral("IniFile=") + settingsFilePath());

    {
        // The settings file is written when updateFile() runs at the end of this block, so the
        // version stamp and the default update URL are on disk before the credentials are read
        // below.
        IniFile ini(settingsFilePath());
        const QString version = TextUtils::versionText();
        writeLog(QStringLiteral("Saving application version ") + version);
        ini.writeString(QStringLiteral("UPDATER"), QStringLiteral("LastVersion"), version);
        ini.deleteKey(QStringLiteral("UPDATER"), QStringLiteral("LastSFUpdate"));
        if (!ini.valueExists(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL")))
            ini.writeString(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL"), TOptData::DefaultUpdateUrl);
        const QString folder = ini.readString(QStringLiteral("db"), QStringLiteral("path"), dataFolder);
        // An empty or missing "path" entry falls back to the data folder; for example "/srv/qel"
        // becomes "/srv/qel/" followed by the database file name.
        m_params.databasePath = AppPaths::withTrailingSeparator(folder.isEmpty() ? dataFolder : folder) +
                                QLatin1String(AppPaths::DatabaseFileName);
        if (!ini.updateFile())
            logSettingsWriteFailure(ini.errorString());
    }
    Database::readCredentials(settingsFilePath(), m_params);

    try {
        Database::prepareEngine(dataFolder);
        // Only a missing local file is created; a server path is always opened as given.
        if (!Database::isServerPath(m_params.databasePath) && !QFileInfo::exists(m_params.databasePath))
            makeDeliveredDatabase(m_params);
        Database::open(m_connectionName, m_params);
        const QVariant revision = Sql::scalar(qeldb(), QStringLiteral("SELECT DATABASEREVISION FROM GLOBALCONTROL"));
        // Without its control row the file is not a complete database of the program (an interrupted creation,
        // another program's file): running every revision step on it would only make it worse.
        if (revision.isNull())
            throw QelError(
                QStringLiteral("The database %1 has no revision record in GLOBALCONTROL.").arg(m_params.databasePath));
        m_databaseRevision = revision.toInt();
        // A server knows each treasurer by the user name they connect with, as the engine spells it.
        m_rowUser = Database::isServerPath(m_params.databasePath)
                        ? Sql::scalar(qeldb(), QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"))
                              .toString()
                              .trimmed()
                              .left(RowUserLength)
                        : QLatin1String(LocalRowUser);
        // Notification subscriptions end with the connection, so a restart that reconnects
        // subscribes again when following was turned on earlier.
        if (m_followingOtherWriters)
            subscribeToLedgerEvent();
    } catch (const QelError &e) {
        const QString message = QStringLiteral("Error opening database \n") + e.text();
        // The log copy is flattened to one line; the prompt keeps the line break.
        writeLog(QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        m_prompts.message(Prompts::Kind::Error, message);
        return false;
    }

    m_closingForUpdate = false;
    return true;
}

void DataModule::loadSettings()
{
    // Subclasses supply the period context; the printer list comes from the catalog, or is empty
    // when none is set.
    TOptData::LoadContext context = settingsContext();
    context.installedPrinters = installedPrinters();
    m_options->load(settingsFilePath(), context);
    m_debugMode = m_options->debugMode();
}

void DataModule::configureProgramLog(TLogFile &log)
{
    log.setPrefix(QStringLiteral("qel"));
    log.setExtension(QStringLiteral("LOG"));
    log.setAutoFileName(true);
    log.setAutoPath(false);
    log.setPath(AppPaths::logFolderPath());
    log.setAddDate(false);
    log.setAddTime(true);
    log.setAddMSecs(true);
    log.setAutoPurge(false);
    log.setPurgeDays(30);
}

bool DataModule::saveSettings()
{
    const QString failure = m_options->save(settingsFilePath(), installedPrinters());
    logSettingsWriteFailure(failure);
    return failure.isEmpty();
}

void DataModule::logSettingsWriteFailure(const QString &reason)
{
    if (!reason.isEmpty())
        writeLog(
            QStringLiteral("Settings file %1 not written, the old one is kept: %2").arg(settingsFilePath(), reason));
}

QString DataModule::dataFolderPath() const
{
    return AppPaths::dataFolderPath();
}

QString DataModule::dataFolderPath(bool create) const
{
    const QString path = AppPaths::dataFolderPath();
    if (create && !path.isEmpty())
        QDir().mkpath(path);
    return path;
}

QString DataModule::settingsFilePath() const
{
    return AppPaths::settingsFilePath();
}

void DataModule::writeLog(const QString &line)
{
    m_log->write(line);
}

QSqlDatabase DataModule::qeldb() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QString DataModule::currentFilerId() const
{
    return m_options->currentFilerId();
}

void DataModule::execute(const QString &sql)
{
    Sql::exec(qeldb(), sql);
}

int DataModule::nextId(const QString &table, const QString &column)
{
    // The filer ID is quoted into the statement text; table and column names are inserted as they
    // are.
    const QVariant max = Sql::scalar(qeldb(), QStringLiteral("select max(%1)\n  from %2\n where FilerID = %3")
                                                  .arg(column, table, TextUtils::quote(currentFilerId())));
    // No rows for the committee gives a null maximum and so key 1; a maximum of 41 gives 42.
    return (max.isNull() ? 0 : max.toInt()) + 1;
}

int DataModule::nextIdAfterConflict(const QString &table, const QString &column, int taken)
{
    if (m_keysConnectionName.isEmpty()) {
        const QString name = m_connectionName + QStringLiteral("-keys");
        // The clone uses the main connection's parameters but runs its own transactions, so it
        // sees commits that the main connection's open transaction cannot see.
        QSqlDatabase keys = QSqlDatabase::cloneDatabase(qeldb(), name);
        if (!keys.open()) {
            const QString text = Database::engineText(keys.lastError());
            // The handle is dropped before removeDatabase so that no copy keeps the failed
            // connection registered; the next conflict then tries to open it again.
            keys = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw QelError(text);
        }
        m_keysConnectionName = name;
    }
    const QVariant committed = Sql::scalar(QSqlDatabase::database(m_keysConnectionName, false),
                                           QStringLiteral("select max(%1)\n  from %2\n where FilerID = %3")
                                               .arg(column, table, TextUtils::quote(currentFilerId())));
    // For example, taken 42, committed maximum 45 and this connection's own view 43 give 46: above
    // everything any reader has seen.
    return std::max({taken + 1, committed.toInt() + 1, nextId(table, column)});
}

int DataModule::insertUnderFreshKey(const QString &table, const QString &column, int key,
                                    const std::function<void(int key)> &insert)
{
    // Only a KeyViolation leads to a retry; any other exception from insert propagates at once.
    // The retry limit is reached on attempt KeyAttempts.
    for (int attempt = 1;; ++attempt) {
        try {
            insert(key);
            return key;
        } catch (const KeyViolation &) {
            // Another writer stored a row under this key since it was taken.
            if (attempt == KeyAttempts)
                throw KeyViolation(QStringLiteral("Other programs took each of the %1 keys of %2 this program tried; "
                                                  "the row was not stored.")
                                       .arg(KeyAttempts)
                                       .arg(table.toUpper()));
            key = nextIdAfterConflict(table, column, key);
        }
    }
}

QString DataModule::lastChangedText(const QString &user, const QDateTime &when)
{
    if (!when.isValid())
        return QString();
    const QString by = user.trimmed();
    // The C locale keeps the AM/PM marker in English whatever the system locale is.
    const QString date = QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy h:mm AP"));
    // A blank user or the embedded engine's stamp leaves out "by NAME".
    if (by.isEmpty() || by == QLatin1String(LocalRowUser))
        return QStringLiteral("Last changed on %1").arg(date);
    return QStringLiteral("Last changed by %1 on %2").arg(by, date);
}

void DataModule::followOtherWriters()
{
    if (m_followingOtherWriters)
        return;
    // The flag is set even when no connection is open yet; start() subscribes once it has
    // connected.
    m_followingOtherWriters = true;
    subscribeToLedgerEvent();
}

void DataModule::subscribeToLedgerEvent()
{
    QSqlDatabase db = qeldb();
    // Without an open connection nothing is subscribed now; the flag set by followOtherWriters()
    // lets start() do it later.
    if (!db.isOpen() || !db.driver())
        return;
    // Subscriptions end with the connection; the driver (and this connection to it) outlives reconnections.
    connect(db.driver(), &QSqlDriver::notification, m_otherWritersDelay, qOverload<>(&QTimer::start),
            Qt::UniqueConnection);
    // UniqueConnection and the check of existing subscriptions keep repeated calls from connecting
    // or subscribing twice, which would otherwise start the timer several times per notification.
    if (!db.driver()->subscribedToNotifications().contains(QLatin1String(LedgerEvent)) &&
        !db.driver()->subscribeToNotification(QLatin1String(LedgerEvent)))
        writeLog(QStringLiteral("Changes by other programs are not followed: ") +
                 Database::engineText(db.driver()->lastError()));
}

void DataModule::reportException(const QString &text)
{
    writeLog(QStringLiteral("App Exception: ") + text);
    m_prompts.message(Prompts::Kind::Error, QStringLiteral("App Exception: ") + text);
}
