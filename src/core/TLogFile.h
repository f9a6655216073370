#pragma once

#include "Clock.h"

#include <QDate>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <functional>

class TPurgeThread;

// The program's daily log: one text file per day (Prefix + yyyymmdd + "." + Extension), each line prefixed
// with the time; a background thread deletes files older than PurgeDays once a running program passes
// midnight. Writing never throws.
class TLogFile {
public:
    explicit TLogFile(const Clock &clock = Clock::system());
    ~TLogFile();
    TLogFile(const TLogFile &) = delete;
    TLogFile &operator=(const TLogFile &) = delete;

    QString prefix() const;
    void setPrefix(const QString &prefix);
    QString extension() const;
    void setExtension(const QString &extension); // empty restores "TXT"
    bool autoFileName() const;
    void setAutoFileName(bool on);
    bool autoPath() const;
    void setAutoPath(bool on);
    QString path() const;
    void setPath(const QString &path); // a trailing "/" is added when missing
    bool addDate() const;
    void setAddDate(bool on);
    bool addTime() const;
    void setAddTime(bool on);
    bool addMSecs() const;
    void setAddMSecs(bool on);
    bool autoPurge() const;
    void setAutoPurge(bool on);
    int purgeDays() const;
    void setPurgeDays(int days);
    QString header() const;
    void setHeader(const QString &header);
    QString fileName() const;
    void setFileName(const QString &fileName);

    // Called with the finished line after each write.
    void setOnLogEvent(std::function<void(const QString &)> handler);
    // Called with the error text when a write fails.
    void setOnWriteError(std::function<void(TLogFile &, const QString &)> handler);

    // Appends one line to today's file.
    void write(const QString &message);
    // The folder and the file a write made now would use.
    QString folder() const;
    QString currentFilePath() const;
    // Deletes the files older than PurgeDays whole days (the purge thread calls this after midnight).
    void purge();

private:
    friend class TPurgeThread;
    // These expect m_lock to be held.
    QString folderLocked() const;
    QString filePathLocked(const QDate &date) const;
    // Appends the line to the day's file; returns the error text, empty on success.
    QString appendLocked(const QString &message, QString *line);

    mutable QMutex m_lock;
    const Clock &m_clock;
    QString m_prefix;
    QString m_extension = QStringLiteral("TXT");
    bool m_autoFileName = true;
    bool m_autoPath = false;
    QString m_path;
    bool m_addDate = false;
    bool m_addTime = true;
    bool m_addMSecs = false;
    bool m_autoPurge = true;
    int m_purgeDays = 61;
    QString m_header;
    QString m_fileName;
    std::function<void(const QString &)> m_onLogEvent;
    std::function<void(TLogFile &, const QString &)> m_onWriteError;
    TPurgeThread *m_purgeThread = nullptr;
};
