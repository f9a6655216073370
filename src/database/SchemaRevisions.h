#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// The data revision steps that bring an older database up to the current revision, and the seeding of the
// county's own office codes.
namespace SchemaRevisions {
inline constexpr int CurrentRevision = 50;

// Runs every step whose threshold is above storedRevision and at most upTo, each in one transaction with the
// recording of its threshold in GLOBALCONTROL, then records upTo. Each transaction first locks the control row
// and skips its step when the file holds that revision already: programs starting at once on an older file run
// each step once, the others wait for it. On a failing statement: writes the log line
// "Exception during update database. " + the error text, rolls back the open step and throws QelError
// (steps already committed stay). Does nothing when storedRevision >= upTo.
void run(const QSqlDatabase &db, int storedRevision, const std::function<void(const QString &)> &writeLog,
         int upTo = CurrentRevision);

// Makes the office codes from 5000 up the county's 85 offices. Writes only when the stored rows differ, then
// in one transaction that does not wait for another connection's locks. Any failure (a conflict included)
// rolls it back silently and returns false; the next start tries again.
bool seedOfficeCodes(const QSqlDatabase &db);
} // namespace SchemaRevisions
