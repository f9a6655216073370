#pragma once

#include "core/CommitteeHeader.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// What the main window reads of the committees: the one it opens, the one the committee list stands on, and
// whether the current committee's books were written since a time (the exit-time change check).
namespace CommitteeHeaders {
// The ORGS row with that filer ID; none when it does not exist.
std::optional<CommitteeHeader> find(const QSqlDatabase &db, const QString &filerId);
// The first ORGS row, on which the committee list stands while no committee is open.
std::optional<CommitteeHeader> first(const QSqlDatabase &db);
// Whether names or transactions of the committee were written at or after `since`.
bool changedSince(const QSqlDatabase &db, const QString &filerId, const QDateTime &since);
} // namespace CommitteeHeaders
