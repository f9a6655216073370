/*
 * Mounts a size-limited tmpfs on a temporary folder. That needs privileges, and a refusal leaves
 * isMounted false with a reason. fill writes a hidden filler file until only the requested free
 * space is left, empty deletes it, and files lists everything else. The destructor detaches the
 * mount.
 */
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
const QString Filler = QStringLiteral(".filler");
}

SmallDisk::SmallDisk(int kilobytes)
{
    if (!m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder");
        return;
    }
    // For 1024 the options are "size=1024k,mode=0777", so any user may write to the mount.
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    if (::mount("qel-small-disk", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_reason = QStringLiteral("a tmpfs cannot be mounted here (%1)").arg(QString::fromLocal8Bit(strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH unmounts even while files are still open, before QTemporaryDir removes the
    // folder.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString SmallDisk::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

qint64 SmallDisk::freeBytes() const
{
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(m_dir.path()).constData(), &info) != 0)
        return -1;
    // Space available to unprivileged writers is free blocks times fragment size.
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

bool SmallDisk::fill(qint64 freeBytes)
{
    // The old filler is removed first so it doesn't count against the new amount.
    empty();
    const int fd = ::open(QFile::encodeName(path() + Filler).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    // Free 100000 and a request of 10000 give take 90000. The loop then writes 22 chunks of 4096
    // (90112 bytes), because it stops only once written reaches take.
    const qint64 take = this->freeBytes() - freeBytes;
    const QByteArray chunk(4096, 'F');
    bool ok = true;
    for (qint64 written = 0; written < take; written += chunk.size()) {
        if (::write(fd, chunk.constData(), size_t(chunk.size())) != chunk.size()) {
            ok = freeBytes == 0 && errno == ENOSPC; // the last page of a brim-full disk
            break;
        }
    }
    ::close(fd);
    return ok && this->freeBytes() <= freeBytes;
}

void SmallDisk::empty()
{
    QFile::remove(path() + Filler);
}

QStringList SmallDisk::files() const
{
    // Hidden files are listed so the dot-named filler shows up and can be removed by name; other
    // dot files stay.
    QStringList names = QDir(path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(Filler);
    return names;
}
