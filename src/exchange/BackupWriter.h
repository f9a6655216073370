#pragma once

#include "BackupCounts.h"
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

class Prompts;

// Writes the backup file: every committee, name and transaction of the database. The file appears only when
// it is complete: it is written under a temporary name beside it and renamed at the end, so a failed backup
// leaves no partial file and never replaces an existing one.
class BackupWriter {
public:
    BackupWriter(const QSqlDatabase &db, Prompts &prompts) : m_db(db), m_prompts(prompts) {}

    // Writes `fileName` with the header time `when` and the version number `version`; shows the progress of
    // each table. Throws QelError with the reason.
    BackupCounts write(const QString &fileName, const QDateTime &when, int version);

private:
    QSqlDatabase m_db;
    Prompts &m_prompts;
};
