/*
 * Sets up and holds the program's data side for one run. start() makes the scratch folder, points
 * the log at its daily file, and records the version and update address in the settings file. It
 * then reads the connection values from that file, opens the database, checks its revision row and
 * brings the schema up to date. loadSettings() gathers today's period and the printer list into a
 * LoadContext and hands it to the settings object. Helpers such as nextId, execute and qeldb all
 * work through the one named connection this object registers and removes again on destruction.
 */
#include "Tdm.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "Prompts.h"
#include "QelError.h"
#include "Sql.h"
#include "TLogFile.h"
#include "TOptData.h"
#include "TextUtils.h"
#include "database/SchemaRevisions.h"
#include "ledger/TransactionStore.h"
#include "names/NameStore.h"
#include "periods/Periods.h"

#include <QDir>
#include <atomic>

namespace {
// Gives each instance its own connection registration, so two data modules never share or remove
// each other's connection; the first call yields "qeldb1", the next "qeldb2".
QString uniqueConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("qeldb%1").arg(++counter);
}
} // namespace

Tdm::Tdm(Prompts &prompts, const Clock &clock, QObject *parent)
    : QObject(parent), m_prompts(prompts), m_clock(clock), m_options(std::make_unique<TOptData>()),
      m_log(std::make_unique<TLogFile>(clock)), m_periods(std::make_unique<Periods>(*this)),
      m_transactions(std::make_unique<TransactionStore>(*this)), m_names(std::make_unique<NameStore>(*this)),
      m_connectionName(uniqueConnectionName())
{
}

// The handle lives in its own block so it is destroyed before removeDatabase, which Qt reports as
// still in use while any handle to the connection exists.
Tdm::~Tdm()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool Tdm::start()
{
    m_statuteChangeDate = QDateTime(QDate(2016, 11, 9), QTime(0, 0));
    // start() may run again on the same object: the old connection is closed and a fresh settings
    // object with built-in defaults replaces the previous one.
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::database(m_connectionName, false).close();
    m_options = std::make_unique<TOptData>();
    m_debugMode = false;

    m_scratchFolder = AppPaths::scratchFolderPath();
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // stops the start-up.
    if (!QDir().mkpath(m_scratchFolder)) {
        m_prompts.message(Prompts::Kind::Error, QStringLiteral("Unable to create directory %1").arg(m_scratchFolder));
        return false;
    }
    const QString dataFolder = dataFolderPath(true);
    m_runStartTime = m_clock.now();

    // configureProgramLog leaves purging off, so auto-purge is switched on only after the log is
    // fully configured.
    configureProgramLog(*m_log);
    m_log->setAutoPurge(true);
    writeLog(QStringLiteral("AppPath=") + dataFolder);
    writeLog(QStringLiteral("IniFile=") + settingsFilePath());

    {
        IniFile ini(settingsFilePath());
        const QString version = TextUtils::versionText();
        writeLog(QStringLiteral("Saving application version ") + version);
        ini.writeString(QStringLiteral("UPDATER"), QStringLiteral("LastVersion"), version);
        ini.deleteKey(QStringLiteral("UPDATER"), QStringLiteral("LastSFUpdate"));
        // Written only when absent, so an address already set in the file is kept.
        if (!ini.valueExists(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL")))
            ini.writeString(QStringLiteral("UPDATER"), QStringLiteral("UpdateURL"), TOptData::DefaultUpdateUrl);
        // An empty path in the file falls back to the data folder; a folder "D:\qel" gives
        // "D:\qel" plus a separator plus the database file name.
        const QString folder = ini.readString(QStringLiteral("db"), QStringLiteral("path"), dataFolder);
        m_params.databasePath = AppPaths::withTrailingSeparator(folder.isEmpty() ? dataFolder : folder) +
                                QLatin1String(AppPaths::DatabaseFileName);
        m_params.userName = ini.readString(QStringLiteral("db"), QStringLiteral("username"), QStringLiteral("sysdba"));
        m_params.password =
            ini.readString(QStringLiteral("db"), QStringLiteral("password"), QStringLiteral("quillborn"));
        // The writes above are only buffered until updateFile; if that fails, the failure is
        // logged and start-up goes on with the values already read.
        if (!ini.updateFile())
            logSettingsWriteFailure(ini.errorString());
    }

    try {
        Database::prepareEngine(dataFolder);
        Database::open(m_connectionName, m_params);
        const QVariant revision = Sql::scalar(qeldb(), QStringLiteral("SELECT DATABASEREVISION FROM GLOBALCONTROL"));
        // Without its control row the file is not a complete database of the program (an interrupted creation,
        // another program's file): running every revision step on it would only make it worse.
        if (revision.isNull())
            throw QelError(
                QStringLiteral("The database %1 has no revision record in GLOBALCONTROL.").arg(m_params.databasePath));
        m_databaseRevision = revision.toInt();
    } catch (const QelError &e) {
        const QString message = QStringLiteral("Error opening database \n") + e.text();
        // The newlines are flattened so the log keeps the error on one line, while the dialog
        // shows it as written.
        writeLog(QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        m_prompts.message(Prompts::Kind::Error, message);
        return false;
    }

    try {
        SchemaRevisions::run(qeldb(), m_databaseRevision, [this](const QString &line) { writeLog(line); });
        SchemaRevisions::seedOfficeCodes(qeldb());
    } catch (const QelError &e) {
        // The revision run has logged and rolled back. Working on a file left at an older revision would
        // miss its periods and limits, so the program stops; the next start resumes at the failed step.
        reportException(e.text());
        return false;
    }

    m_closingForUpdate = false;
    return true;
}

void Tdm::loadSettings()
{
    TOptData::LoadContext context;
    try {
        // Lookup failures are reported and leave today's cycle and period at 0.
        const Periods::CyclePeriod today = m_periods->periodOfDate(m_clock.today());
        context.todaysCycle = today.cycle;
        context.todaysPeriod = today.period;
    } catch (const QelError &e) {
        reportException(e.text());
    }
    // A query failure answers false here instead of escaping into the settings load.
    context.cycleHasPeriods = [this](int cycle) {
        try {
            return m_periods->cycleHasPeriods(cycle);
        } catch (const QelError &) {
            return false;
        }
    };
    context.installedPrinters = installedPrinters();
    m_options->load(settingsFilePath(), context);
    // The run's debug flag follows the loaded settings and can later be changed independently.
    m_debugMode = m_options->debugMode();
}

void Tdm::configureProgramLog(TLogFile &log)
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

bool Tdm::saveSettings()
{
    const QString failure = m_options->save(settingsFilePath(), installedPrinters());
    logSettingsWriteFailure(failure);
    return failure.isEmpty();
}

void Tdm::logSettingsWriteFailure(const QString &reason)
{
    if (!reason.isEmpty())
        writeLog(
            QStringLiteral("Settings file %1 not written, the old one is kept: %2").arg(settingsFilePath(), reason));
}

QString Tdm::dataFolderPath() const
{
    return AppPaths::dataFolderPath();
}

QString Tdm::dataFolderPath(bool create) const
{
    const QString path = AppPaths::dataFolderPath();
    // A failed mkpath is not reported; the path is returned either way.
    if (create && !path.isEmpty())
        QDir().mkpath(path);
    return path;
}

QString Tdm::settingsFilePath() const
{
    return AppPaths::settingsFilePath();
}

void Tdm::writeLog(const QString &line)
{
    m_log->write(line);
}

QSqlDatabase Tdm::qeldb() const
{
    // open is false, so a closed connection is returned as it is and no reopen is attempted.
    return QSqlDatabase::database(m_connectionName, false);
}

QString Tdm::currentFilerId() const
{
    return m_options->currentFilerId();
}

void Tdm::execute(const QString &sql)
{
    Sql::exec(qeldb(), sql);
}

int Tdm::nextId(const QString &table, const QString &column)
{
    // The filer ID goes through quote, which doubles apostrophes; the table and column names are
    // inserted as given.
    const QVariant max = Sql::scalar(qeldb(), QStringLiteral("select max(%1)\n  from %2\n where FilerID = %3")
                                                  .arg(column, table, TextUtils::quote(currentFilerId())));
    // A committee with no rows gives NULL and so 1; a maximum of 41 gives 42.
    return (max.isNull() ? 0 : max.toInt()) + 1;
}

void Tdm::reportException(const QString &text)
{
    writeLog(QStringLiteral("App Exception: ") + text);
    m_prompts.message(Prompts::Kind::Error, QStringLiteral("App Exception: ") + text);
}
