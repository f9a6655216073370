/*
 * Writes a file through a hidden temporary sibling, made by mkstemp as "." + name + a random
 * suffix, and renames it over the target on commit. Writes collect in a 64 KiB buffer and go out
 * with write(2). The first failure is kept as text, and every later write then returns -1, so
 * commit reports the earliest reason. Calls go in the order open, any writes, then commit or
 * discard. The destructor removes whatever was not committed.
 */
#include "AtomicFile.h"

#include "QelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype BufferSize = 64 * 1024;

// The mode a new file gets from open(2) with 0666 under the process's umask.
mode_t defaultMode()
{
    // umask can only be read by setting it, so it is set to 0 and restored at once; for example,
    // umask 022 gives mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size_t(size));
        if (done < 0) {
            // A write cut short by a signal is retried; any other error leaves errno for the
            // caller to turn into text.
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write that makes no progress would loop forever, so it is reported as a full disk.
        if (done == 0) {
            errno = ENOSPC;
            return false;
        }
        data += done;
        size -= done;
    }
    return true;
}

} // namespace

AtomicFile::AtomicFile(const QString &path) : m_path(path) {}

AtomicFile::~AtomicFile()
{
    removeTemporary();
}

QString AtomicFile::failureText(const QString &path, int error)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("The disk is full: %1 was not written.").arg(name);
    case EFBIG:
        return QStringLiteral("The file is larger than this system allows: %1 was not written.").arg(name);
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("There is no permission to write here: %1 was not written.").arg(name);
    default:
        return QStringLiteral("%1 cannot be written: %2.").arg(name, QString::fromLocal8Bit(std::strerror(error)));
    }
}

void AtomicFile::open()
{
    const QFileInfo target(m_path);
    if (target.isDir())
        throw QelError(
            QStringLiteral("%1 is a folder: the file was not written.").arg(QDir::toNativeSeparators(m_path)));
    // The temporary file sits in the target's folder so that rename(2) stays within one file
    // system and replaces the target in one step.
    QByteArray pattern = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()) +
                         QByteArrayLiteral(".XXXXXX");
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw QelError(failureText(m_path, errno));
    m_fd = fd;
    m_temporaryName = pattern;
    // The file keeps the mode of the one it replaces (a settings file readable by its owner only stays so).
    struct stat existing {};
    const mode_t mode = ::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &existing) == 0
                            ? (existing.st_mode & 07777)
                            : defaultMode();
    ::fchmod(m_fd, mode);
    m_buffer.reserve(BufferSize);
    m_written = 0;
    m_failure.clear();
    // Unbuffered keeps QIODevice from adding its own buffer on top of m_buffer.
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    // Before open, after commit, or after any failure, every write is refused.
    if (m_fd < 0 || !m_failure.isEmpty())
        return -1;
    // Buffered bytes go out first, so the order on disk follows the order of the calls.
    if (m_buffer.size() + size > BufferSize && !flushBuffer())
        return -1;
    // A chunk of 64 KiB or more skips the buffer. For example, a 100 KiB write after 10 KiB is
    // buffered first flushes the 10 KiB, then writes the 100 KiB directly.
    if (size >= BufferSize) {
        if (!writeAll(m_fd, data, size)) {
            fail(errno);
            return -1;
        }
        m_written += size;
        return size;
    }
    m_buffer.append(data, size);
    return size;
}

bool AtomicFile::flushBuffer()
{
    if (m_buffer.isEmpty())
        return true;
    if (!writeAll(m_fd, m_buffer.constData(), m_buffer.size()))
        return fail(errno);
    m_written += m_buffer.size();
    m_buffer.clear();
    return true;
}

bool AtomicFile::fail(int error)
{
    // Only the first reason is kept; later failures set the error string to that same text.
    if (m_failure.isEmpty())
        m_failure = failureText(m_path, error);
    setErrorString(m_failure);
    return false;
}

void AtomicFile::commit()
{
    if (m_fd < 0)
        throw QelError(QStringLiteral("%1 was not written.").arg(QDir::toNativeSeparators(m_path)));
    struct stat written {};
    // fsync brings a late disk-full error to light here, and comparing the file's size with the
    // bytes counted catches a file that came out short.
    if (m_failure.isEmpty() && flushBuffer()) {
        if (::fsync(m_fd) != 0)
            fail(errno);
        else if (::fstat(m_fd, &written) != 0)
            fail(errno);
        else if (written.st_size != m_written)
            fail(ENOSPC);
    }
    if (m_failure.isEmpty()) {
        const int fd = m_fd;
        // m_fd is reset before close so that removeTemporary never closes the descriptor a second
        // time.
        m_fd = -1;
        if (::close(fd) != 0)
            fail(errno);
    }
    if (!m_failure.isEmpty()) {
        const QString reason = m_failure;
        removeTemporary();
        throw QelError(reason);
    }
    const QByteArray target = QFile::encodeName(QFileInfo(m_path).absoluteFilePath());
    if (::rename(m_temporaryName.constData(), target.constData()) != 0) {
        const int error = errno;
        removeTemporary();
        throw QelError(failureText(m_path, error));
    }
    // Clearing the name keeps removeTemporary, which the destructor runs, from unlinking the file
    // that is now final.
    m_temporaryName.clear();
    QIODevice::close();
    // The rename itself reaches the disk with the folder's entry.
    const int folder = ::open(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void AtomicFile::discard()
{
    removeTemporary();
}

void AtomicFile::removeTemporary()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporaryName.isEmpty()) {
        ::unlink(m_temporaryName.constData());
        m_temporaryName.clear();
    }
    m_buffer.clear();
    // Closing the device last lets removeTemporary serve for discard, for a failed commit and for
    // the destructor alike.
    if (isOpen())
        QIODevice::close();
}

void AtomicFile::writeWhole(const QString &path, const QByteArray &bytes)
{
    AtomicFile file(path);
    file.open();
    file.write(bytes);
    file.commit();
}
