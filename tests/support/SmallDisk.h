#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system of its own (a tmpfs the test mounts; needs root) that a test can fill to the brim: what a
// full disk does to a writer shows only on a real file system, since a write the page cache took can still fail
// when it reaches the disk, which a file-size limit does not imitate.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // False when mounting was refused (not root, no permission in this container); reason() says why.
    bool isMounted() const { return m_mounted; }
    const QString &reason() const { return m_reason; }
    // The mount point, ending in "/".
    QString path() const;
    // Takes all space but `freeBytes` (rounded down to whole pages) with a filler file.
    bool fill(qint64 freeBytes);
    // Removes the filler.
    void empty();
    qint64 freeBytes() const;
    // The files in the mount point apart from the filler, sorted.
    QStringList files() const;

private:
    QTemporaryDir m_dir;
    QString m_reason;
    bool m_mounted = false;
};
