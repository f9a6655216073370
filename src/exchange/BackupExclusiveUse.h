#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The database to a restore alone. The process's connections to it are closed, the database is put into the
// engine's single-user maintenance (refused while any other program is connected, so another program cannot slip
// in between a check and the restore), and the program's connection is opened again as that single user: until
// the end no other program can connect, and the ones that connect afterwards see the restored books. The embedded
// engine and a server both keep the maintenance state in the database file, so it holds across processes either
// way. release() closes the connection, lifts the maintenance and opens again every connection of the process that
// was open, the connection following the engine's events it followed; the destructor does the same when release()
// was not called.
class BackupExclusiveUse {
public:
    // Throws QelError with the engine's text when the database cannot be had alone; the connections are then
    // open again as they were.
    explicit BackupExclusiveUse(const QSqlDatabase &db);
    ~BackupExclusiveUse();
    BackupExclusiveUse(const BackupExclusiveUse &) = delete;
    BackupExclusiveUse &operator=(const BackupExclusiveUse &) = delete;

    // Gives the database back to everyone. Throws QelError when the maintenance could not be lifted or the
    // connection not opened again.
    void release();

private:
    QSqlDatabase connection() const;
    // Closes a connection, keeping the engine's events it follows.
    void close(QSqlDatabase db);
    // Opens a connection and subscribes it again to the engine's events it followed. Throws QelError.
    void open(QSqlDatabase db) const;
    void reopenOthers();

    QString m_connectionName;
    QStringList m_closed;                        // the other connections of the process that were open
    QHash<QString, QStringList> m_notifications; // the engine's events each closed connection followed
    bool m_held = false;
};
