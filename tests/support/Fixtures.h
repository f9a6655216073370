#pragma once

#include <QSqlDatabase>
#include <QString>

// Rows that tests put straight into a database.
namespace Fixtures {
// A committee with the required columns filled.
void insertCommittee(const QSqlDatabase &db, const QString &filerId, int committeeTypeId = 1,
                     const QString &name = QStringLiteral("Friends of Test"));
// A name of the committee; returns nameId.
int insertName(const QSqlDatabase &db, const QString &filerId, int nameId, int nameTypeId, const QString &name);
} // namespace Fixtures
