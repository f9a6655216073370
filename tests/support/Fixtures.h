#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Rows that tests put straight into a database.
namespace Fixtures {
// A committee with the required columns filled.
void insertCommittee(const QSqlDatabase &db, const QString &filerId, int committeeTypeId = 1,
                     const QString &name = QStringLiteral("Friends of Test"));
// A name of the committee; returns nameId.
int insertName(const QSqlDatabase &db, const QString &filerId, int nameId, int nameTypeId, const QString &name);
// A row of TRANSACT moving `cents` from `source` to `destination`, stamped 05/01/2018 09:00; `master` 0 links the
// row to itself. Returns its TRANSID, the committee's next.
int insertTransaction(const QSqlDatabase &db, const QString &filerId, int nameId, int source, int destination,
                      const QDate &date, qint64 cents, int master = 0, const QString &memo = QString(),
                      const QString &paid = QString());
} // namespace Fixtures
