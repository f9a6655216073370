#pragma once

#include "NamesImportFile.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "names/NameStore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class DataModule;

// The names import: a tab-delimited file with a header line whose rows are added to the current committee's
// names, or replace the addresses of names already there after asking; every step goes to the import log (its
// control characters shown as escapes), which is saved to "Import.log" in the data folder after each run. The names are
// looked up and written in one transaction of the engine's client library, committed at the end of the run however it
// ends, so a cancelled or failed run keeps the names handled before it; only the system's request to end the program
// (Interrupted, checked between records) rolls the whole run back.
class NamesImport {
public:
    struct Result {
        int records = 0;
        int added = 0;
        int updated = 0;
        int transactions = 0;
        int errors = 0;
        bool cancelled = false;
        bool failed = false;
        QString failure;
    };

    static const QStringList TypeCodes; // index + 1 is the name type
    static const QString BackupQuestion;
    static const QString MissingFileText;

    explicit NamesImport(DataModule &dm) : m_dm(dm), m_nameStore(dm) {}

    // Called with the status line and the progress (0 to 100) as the run goes; the screen shows them.
    void setProgressHandler(std::function<void(const QString &, int)> handler) { m_onProgress = std::move(handler); }
    // Called with every line added to the log.
    void setLogHandler(std::function<void(const QString &)> handler) { m_onLog = std::move(handler); }
    // Stops the run before the next record.
    void cancel() { m_cancel = true; }

    // The screen's "Import": the missing-file message, the backup offer, then the run. Nothing when the file
    // does not exist.
    std::optional<Result> importFile(const QString &fileName);
    // Asks whether to back up first and runs the interactive backup on Yes.
    void offerBackup();
    // The run itself (the log is cleared first, saved at the end). Throws Interrupted, nothing kept, when the
    // system asks the program to end.
    Result run(const QString &fileName);

    const QStringList &log() const { return m_log; }
    QString status() const { return m_status; }
    // The log file's full path.
    QString logFilePath() const;
    // Writes the log to its file; false with the reason in `error` when it could not be written.
    bool writeLog(QString *error = nullptr) const;

    // "Record: n  Names Added:a  Names Updated:u  Transactions Added:t  Errors:e".
    static QString statusLine(int record, const Result &counts);

private:
    struct Existing {
        int nameId = 0;
        QString name, address1, address2, city, state, zip;
    };
    using Record = NamesImportFile::Record;

    void addLog(const QString &line);
    void setStatus(const QString &status, int percent);
    bool readFile(const QString &fileName, QList<Record> &records);
    void loadNames(ClientTransaction &transaction);
    void prepareStatements(ClientTransaction &transaction);
    void handle(int n, Record &record, Result &result, int &replaceAll);
    static QString addressBlock(const QString &name, const QString &address1, const QString &address2,
                                const QString &city, const QString &state, const QString &zip);

    DataModule &m_dm;
    NameStore m_nameStore;
    std::function<void(const QString &, int)> m_onProgress;
    std::function<void(const QString &)> m_onLog;
    QStringList m_log;
    QString m_status;
    bool m_cancel = false;
    QHash<QString, Existing> m_names; // key: type + TAB + NAME
    int m_nextNameId = 1;
    std::optional<NameStore::BulkInsert> m_insert;
    std::optional<ClientStatement> m_update, m_updatePacId;
};
