/*
 * Keeps the log settings behind one mutex. Each public accessor locks it, and the *Locked helpers
 * assume it is held. write builds and appends the line under the lock, then calls handlers copied
 * out of it with the lock released. The purge thread started in the constructor and stopped in the
 * destructor calls purge. purge copies the settings under the lock, scans the folder without it,
 * and logs each deletion through write.
 */
#include "TLogFile.h"

#include "AppPaths.h"
#include "TPurgeThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace {
const QString DefaultExtension = QStringLiteral("TXT");
const QString FirstEntry = QStringLiteral(">>First Entry.<<");
} // namespace

TLogFile::TLogFile(const Clock &clock) : m_clock(clock)
{
    // The thread gets a reference to this object and uses it until the destructor stops it, before
    // any member is destroyed.
    m_purgeThread = new TPurgeThread(*this, m_clock);
    m_purgeThread->start();
}

TLogFile::~TLogFile()
{
    m_purgeThread->stop();
    delete m_purgeThread;
}

QString TLogFile::prefix() const
{
    QMutexLocker lock(&m_lock);
    return m_prefix;
}

void TLogFile::setPrefix(const QString &prefix)
{
    QMutexLocker lock(&m_lock);
    m_prefix = prefix;
}

QString TLogFile::extension() const
{
    QMutexLocker lock(&m_lock);
    return m_extension;
}

void TLogFile::setExtension(const QString &extension)
{
    QMutexLocker lock(&m_lock);
    m_extension = extension.isEmpty() ? DefaultExtension : extension;
}

bool TLogFile::autoFileName() const
{
    QMutexLocker lock(&m_lock);
    return m_autoFileName;
}

void TLogFile::setAutoFileName(bool on)
{
    QMutexLocker lock(&m_lock);
    m_autoFileName = on;
}

bool TLogFile::autoPath() const
{
    QMutexLocker lock(&m_lock);
    return m_autoPath;
}

void TLogFile::setAutoPath(bool on)
{
    QMutexLocker lock(&m_lock);
    m_autoPath = on;
}

QString TLogFile::path() const
{
    QMutexLocker lock(&m_lock);
    return m_path;
}

void TLogFile::setPath(const QString &path)
{
    QMutexLocker lock(&m_lock);
    m_path = AppPaths::withTrailingSeparator(path);
}

bool TLogFile::addDate() const
{
    QMutexLocker lock(&m_lock);
    return m_addDate;
}

void TLogFile::setAddDate(bool on)
{
    QMutexLocker lock(&m_lock);
    m_addDate = on;
}

bool TLogFile::addTime() const
{
    QMutexLocker lock(&m_lock);
    return m_addTime;
}

void TLogFile::setAddTime(bool on)
{
    QMutexLocker lock(&m_lock);
    m_addTime = on;
}

bool TLogFile::addMSecs() const
{
    QMutexLocker lock(&m_lock);
    return m_addMSecs;
}

void TLogFile::setAddMSecs(bool on)
{
    QMutexLocker lock(&m_lock);
    m_addMSecs = on;
}

bool TLogFile::autoPurge() const
{
    QMutexLocker lock(&m_lock);
    return m_autoPurge;
}

void TLogFile::setAutoPurge(bool on)
{
    QMutexLocker lock(&m_lock);
    m_autoPurge = on;
}

int TLogFile::purgeDays() const
{
    QMutexLocker lock(&m_lock);
    return m_purgeDays;
}

void TLogFile::setPurgeDays(int days)
{
    QMutexLocker lock(&m_lock);
    m_purgeDays = days;
}

QString TLogFile::header() const
{
    QMutexLocker lock(&m_lock);
    return m_header;
}

void TLogFile::setHeader(const QString &header)
{
    QMutexLocker lock(&m_lock);
    m_header = header;
}

QString TLogFile::fileName() const
{
    QMutexLocker lock(&m_lock);
    return m_fileName;
}

void TLogFile::setFileName(const QString &fileName)
{
    QMutexLocker lock(&m_lock);
    m_fileName = fileName;
}

void TLogFile::setOnLogEvent(std::function<void(const QString &)> handler)
{
    QMutexLocker lock(&m_lock);
    m_onLogEvent = std::move(handler);
}

void TLogFile::setOnWriteError(std::function<void(TLogFile &, const QString &)> handler)
{
    QMutexLocker lock(&m_lock);
    m_onWriteError = std::move(handler);
}

QString TLogFile::folderLocked() const
{
    // AutoPath overrides the stored path with a LOG folder beside the executable.
    if (m_autoPath)
        return QCoreApplication::applicationDirPath() + QStringLiteral("/LOG/");
    return m_path;
}

QString TLogFile::filePathLocked(const QDate &date) const
{
    // With automatic names the file is prefix, the day as eight digits, a dot and the extension.
    // Otherwise FileName is used for every day.
    const QString name = m_autoFileName
                             ? m_prefix + date.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('.') + m_extension
                             : m_fileName;
    return folderLocked() + name;
}

QString TLogFile::folder() const
{
    QMutexLocker lock(&m_lock);
    return folderLocked();
}

QString TLogFile::currentFilePath() const
{
    QMutexLocker lock(&m_lock);
    return filePathLocked(m_clock.today());
}

QString TLogFile::appendLocked(const QString &message, QString *line)
{
    // A single clock reading supplies both the file's day and the line's stamp, so a line written
    // across midnight goes into the file whose date it carries.
    const QDateTime now = m_clock.now();
    const QString folder = folderLocked();
    const QString filePath = filePathLocked(now.date());

    QFile file(filePath);
    // Existence is checked before opening, because opening for append creates the file. isNew
    // decides whether the folder is made and whether the first-entry marker is written.
    const bool isNew = !QFileInfo::exists(filePath);
    // An empty folder leaves the path relative to the working folder, so nothing is created.
    if (isNew && !folder.isEmpty() && !QDir().mkpath(folder))
        return QStringLiteral("Cannot create the log folder %1").arg(folder);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return QStringLiteral("Cannot open the log file %1: %2").arg(filePath, file.errorString());

    QString text;
    // The line is date, then time (with milliseconds when asked), then header, then message, each
    // stamp followed by a space.
    if (m_addDate)
        text += now.toString(QStringLiteral("yyyyMMdd "));
    if (m_addTime)
        text += now.toString(m_addMSecs ? QStringLiteral("HH:mm:ss.zzz ") : QStringLiteral("HH:mm:ss "));
    text += m_header + message;

    QByteArray bytes;
    if (isNew)
        bytes += FirstEntry.toUtf8() + '\n';
    bytes += text.toUtf8() + '\n';
    // Without the flush, a write that the file's buffer accepted but the disk refused would pass
    // as success.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("Cannot write the log file %1: %2").arg(filePath, file.errorString());
    file.close();
    *line = text;
    return QString();
}

void TLogFile::write(const QString &message)
{
    try {
        QString line;
        QString error;
        std::function<void(const QString &)> onLogEvent;
        std::function<void(TLogFile &, const QString &)> onWriteError;
        {
            QMutexLocker lock(&m_lock);
            error = appendLocked(message, &line);
            // The handlers are copied so that they can run after the lock is released, even if a
            // setter replaces them meanwhile.
            onLogEvent = m_onLogEvent;
            onWriteError = m_onWriteError;
        }
        // The handlers run outside the lock, so one that writes to the log again does not deadlock.
        if (!error.isEmpty()) {
            if (onWriteError)
                onWriteError(*this, error);
        } else if (onLogEvent) {
            onLogEvent(line);
        }
    } catch (...) {
        // Logging must never break the caller.
    }
}

void TLogFile::purge()
{
    QString folder;
    QString prefix;
    QString suffix;
    int purgeDays = 0;
    QDate today;
    {
        // A snapshot of the settings, so the folder scan and the writes below run without holding
        // the lock.
        QMutexLocker lock(&m_lock);
        folder = folderLocked();
        prefix = m_prefix;
        suffix = QLatin1Char('.') + m_extension;
        purgeDays = m_purgeDays;
        today = m_clock.today();
    }
    // Without a folder the names would be looked for in whatever the working folder is.
    if (folder.isEmpty())
        return;

    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    QStringList expired;
    for (const QFileInfo &info : entries) {
        const QString name = info.fileName();
        // Prefix + "*." + Extension, matched literally so that wildcard characters in either mean nothing.
        if (name.size() < prefix.size() + suffix.size() || !name.startsWith(prefix) || !name.endsWith(suffix))
            continue;
        // Age is counted from the last-modified date, not from the date in the name. With
        // PurgeDays 61, a file modified 62 days ago goes and one modified 61 days ago stays.
        // Today's file has age 0, so it is kept even though its own name matches.
        if (info.lastModified().date().daysTo(today) > purgeDays)
            expired << name;
    }
    // The deletions, and the lines logging them, go in code-unit order of the names.
    std::sort(expired.begin(), expired.end());
    for (const QString &name : std::as_const(expired)) {
        // write takes the lock itself, which is why purge holds none here. The line lands in
        // today's file, which this loop never deletes.
        write(QStringLiteral("Purging file: ") + folder + name);
        QFile::remove(folder + name);
    }
}
