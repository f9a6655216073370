#pragma once

#include "Clock.h"
#include "Database.h"
#include "TOptData.h"

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <functional>
#include <memory>

class Prompts;
class QTimer;
class Screens;
class TOptData;
class TLogFile;

// The run's shared services: the connection, the settings object, the log, the prompts, the clock and the
// values of the whole run. Every store works through it; the subsystems' stores are assembled above it (Tdm).
class DataModule : public QObject {
    Q_OBJECT
public:
    explicit DataModule(Prompts &prompts, const Clock &clock = Clock::system(), QObject *parent = nullptr);
    // The desktop program and screen tests: the screens that logic opens.
    DataModule(Prompts &prompts, Screens &screens, const Clock &clock = Clock::system(), QObject *parent = nullptr);
    ~DataModule() override;

    // Opens the settings, the log and the connection, and reads the database revision. Returns false when
    // the program cannot go on; the reason has been shown.
    virtual bool start();
    // Loads the settings object (main window creation, and the companion after start()).
    void loadSettings();
    // Writes the settings object to the settings file (at exit). Returns false when the file could not be
    // written; the old file is kept and a log line says so.
    bool saveSettings();
    // Logs that a write of the settings file failed (the old file is kept); does nothing for an empty reason.
    void logSettingsWriteFailure(const QString &reason);

    QString dataFolderPath() const;
    QString dataFolderPath(bool create) const;
    QString settingsFilePath() const;
    QString scratchFolderPath() const { return m_scratchFolder; }
    QString databasePath() const { return m_params.databasePath; }
    void writeLog(const QString &line);
    // Points a log at the program's daily file in the log folder (no purging; the data module turns it on).
    static void configureProgramLog(TLogFile &log);

    QSqlDatabase qeldb() const;
    TOptData &options() { return *m_options; }
    const TOptData &options() const { return *m_options; }
    TLogFile &log() { return *m_log; }
    Prompts &prompts() { return m_prompts; }
    Screens &screens() { return m_screens; }
    // The installed printers, for the settings' printer choice; the desktop program supplies them.
    void setPrinterCatalog(std::function<QStringList()> catalog) { m_printerCatalog = std::move(catalog); }
    QStringList installedPrinters() const { return m_printerCatalog ? m_printerCatalog() : QStringList(); }
    const Clock &clock() const { return m_clock; }

    QDateTime statuteChangeDate() const { return m_statuteChangeDate; }
    QDateTime runStartTime() const { return m_runStartTime; }
    void setRunStartTime(const QDateTime &time) { m_runStartTime = time; }
    int databaseRevision() const { return m_databaseRevision; }
    bool debugMode() const { return m_debugMode; }
    void setDebugMode(bool on) { m_debugMode = on; }
    bool closingForUpdate() const { return m_closingForUpdate; }
    void setClosingForUpdate(bool on) { m_closingForUpdate = on; }

    // The current committee's filer ID, trimmed; empty when no committee is open.
    QString currentFilerId() const;

    // Executes one statement without a result; engine errors propagate as QelError.
    void execute(const QString &sql);
    // The highest value of a key column among the current committee's rows, plus 1.
    int nextId(const QString &table, const QString &column);
    // A key to use after `taken` was refused as a duplicate (KeyViolation): above `taken` and above every key
    // other writers have committed, read on a second connection (kept open once needed), so that it also holds
    // inside a long transaction that sees the database as it was when it began.
    int nextIdAfterConflict(const QString &table, const QString &column, int taken);
    // How often a writer takes a fresh key before it gives up and reports the key violation. Every try takes a
    // higher key, so only a writer that keeps losing to a faster one for this long gives up.
    static constexpr int KeyAttempts = 100;
    // Stores a new row of the current committee under a key of `column` in `table`: `insert` stores it under the
    // key it is given, starting with `key`. When another writer took that key meanwhile (KeyViolation), a fresh
    // one is taken (nextIdAfterConflict) and `insert` runs again, up to KeyAttempts times; then the violation
    // propagates. Returns the key the row was stored under. Every writer of new keys goes through here, on Qt's
    // driver and in a bulk job's transaction alike.
    int insertUnderFreshKey(const QString &table, const QString &column, int key,
                            const std::function<void(int key)> &insert);

    // The program-wide error report: logs and shows "App Exception: " + text.
    void reportException(const QString &text);

    // Tells every open ledger window to read itself again.
    void refreshLedgerViews() { emit ledgerChanged(); }

    // What the rows this program writes record as their MODIFIED_USER: on a database server, the user this
    // program connected as (each treasurer of an office has one); on the embedded engine (one treasurer, one
    // machine), "USER".
    QString rowUser() const { return m_rowUser; }
    // The user stamp of the embedded engine.
    static constexpr const char *LocalRowUser = "USER";
    // The longest user stamp the tables hold.
    static constexpr int RowUserLength = 20;
    // The line an edit screen shows for a stored row: "Last changed by NAME on mm/dd/yyyy h:mm AM", without
    // "by NAME" for the embedded engine's stamp; empty for a row without a change date (one not stored yet).
    static QString lastChangedText(const QString &user, const QDateTime &when);

    // From now on, when any connection (another program, another treasurer) commits a change to transactions,
    // names or committees, the open windows read themselves again (ledgerChanged, once for a burst of commits).
    // The database's triggers post LedgerEvent when such a change commits. Stays on for the run, across
    // reconnections; calling it again does nothing.
    void followOtherWriters();
    static constexpr const char *LedgerEvent = "QEL_LEDGER_CHANGED";
    // How long after a committed change the windows read themselves: commits in that time are read at once.
    static constexpr int OtherWritersDelayMs = 300;

signals:
    void ledgerChanged();

protected:
    // What the settings need to know of the periods when they load (today's period, which cycles exist).
    virtual TOptData::LoadContext settingsContext() { return {}; }
    // Makes the database the program is delivered with at the given local path, where none is yet (the first
    // start in a data folder). The data module alone cannot (it knows no schema): it leaves the file missing.
    virtual void makeDeliveredDatabase(const ConnectionParams &) {}
    void setDatabaseRevision(int revision) { m_databaseRevision = revision; }

private:
    Prompts &m_prompts;
    Screens &m_screens;
    const Clock &m_clock;
    std::unique_ptr<TOptData> m_options;
    std::unique_ptr<TLogFile> m_log;
    std::function<QStringList()> m_printerCatalog;
    // Subscribes the open connection to LedgerEvent.
    void subscribeToLedgerEvent();

    ConnectionParams m_params;
    QString m_rowUser = QLatin1String(LocalRowUser);
    bool m_followingOtherWriters = false;
    QTimer *m_otherWritersDelay = nullptr;
    QString m_connectionName;
    QString m_keysConnectionName; // the second connection of nextIdAfterConflict, once opened
    QString m_scratchFolder;
    QDateTime m_statuteChangeDate;
    QDateTime m_runStartTime;
    int m_databaseRevision = 0;
    bool m_debugMode = false;
    bool m_closingForUpdate = false;
};
