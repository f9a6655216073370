#pragma once

#include "Clock.h"
#include "Database.h"

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>
#include <functional>
#include <memory>

class NameStore;
class Periods;
class Prompts;
class TOptData;
class TLogFile;
class TransactionStore;

// The data module: owns the connection, the settings object, the log and the values of the whole run.
class Tdm : public QObject {
    Q_OBJECT
public:
    explicit Tdm(Prompts &prompts, const Clock &clock = Clock::system(), QObject *parent = nullptr);
    ~Tdm() override;

    // The data start-up. Returns false when the program cannot go on; the reason has been shown.
    bool start();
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
    Periods &periods() { return *m_periods; }
    TransactionStore &transactions() { return *m_transactions; }
    NameStore &names() { return *m_names; }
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

    // The program-wide error report: logs and shows "App Exception: " + text.
    void reportException(const QString &text);

    // Tells every open ledger window to read itself again.
    void refreshLedgerViews() { emit ledgerChanged(); }

signals:
    void ledgerChanged();

private:
    Prompts &m_prompts;
    const Clock &m_clock;
    std::unique_ptr<TOptData> m_options;
    std::unique_ptr<TLogFile> m_log;
    std::unique_ptr<Periods> m_periods;
    std::unique_ptr<TransactionStore> m_transactions;
    std::unique_ptr<NameStore> m_names;
    std::function<QStringList()> m_printerCatalog;
    ConnectionParams m_params;
    QString m_connectionName;
    QString m_scratchFolder;
    QDateTime m_statuteChangeDate;
    QDateTime m_runStartTime;
    int m_databaseRevision = 0;
    bool m_debugMode = false;
    bool m_closingForUpdate = false;
};
