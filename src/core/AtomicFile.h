#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// A file that counts only when whole. The bytes go to a temporary file in the target's folder; every write is
// checked; commit() flushes them to the disk (fsync), checks the size, and renames the file over the target. Any
// failure leaves the target as it was and no temporary file behind, and throws a QelError whose text says in plain
// words what was not written and why ("The disk is full: FILE was not written."). A file destroyed without a
// commit is removed. Every file the program writes for the user goes through this class.
class AtomicFile : public QIODevice {
public:
    explicit AtomicFile(const QString &path);
    ~AtomicFile() override;
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Makes the temporary file; throws QelError when the folder refuses it.
    void open();
    // Makes the file final; throws QelError (and removes the temporary file) when anything was not written.
    void commit();
    // Drops what was written; the target stays as it was.
    void discard();

    const QString &path() const { return m_path; }
    // The reason of the first failure in the words commit() would use; empty while none.
    const QString &failure() const { return m_failure; }

    // Writes bytes as the whole file; throws QelError as commit() does.
    static void writeWhole(const QString &path, const QByteArray &bytes);
    // The plain words for a failed write or sync, naming the file.
    static QString failureText(const QString &path, int error);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool flushBuffer();
    bool fail(int error);
    void removeTemporary();

    QString m_path;
    QByteArray m_temporaryName;
    QByteArray m_buffer;
    QString m_failure;
    qint64 m_written = 0;
    int m_fd = -1;
};
