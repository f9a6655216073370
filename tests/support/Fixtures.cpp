#include "Fixtures.h"

#include "core/Sql.h"

#include <QDateTime>
#include <QSqlQuery>

namespace Fixtures {

void insertCommittee(const QSqlDatabase &db, const QString &filerId, int committeeTypeId, const QString &name)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO ORGS (FILERID, COMMITTEETYPEID, NAME, ADDRESS1, CITY, STATE, ZIP, "
                                 "CHNAME, TRNAME, MODIFIED_DATE, MODIFIED_USER, DELETED) "
                                 "VALUES (?, ?, ?, '1 Main St', 'Verde', 'VD', '85001', 'CHAIR', 'TREASURER', ?, "
                                 "'USER', 'F')"));
    query.addBindValue(filerId);
    query.addBindValue(committeeTypeId);
    query.addBindValue(name);
    query.addBindValue(QDateTime::currentDateTime());
    Sql::exec(query);
}

int insertName(const QSqlDatabase &db, const QString &filerId, int nameId, int nameTypeId, const QString &name)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO NAMELIST (FILERID, NAMEID, NAMETS, NAMETYPEID, NAME, ADDRESS1, CITY, "
                                 "STATE, ZIP, MODIFIED_DATE, MODIFIED_USER, DELETED) "
                                 "VALUES (?, ?, ?, ?, ?, '2 Oak St', 'Verde', 'VD', '85001', ?, 'USER', 'F')"));
    const QDateTime now = QDateTime::currentDateTime();
    query.addBindValue(filerId);
    query.addBindValue(nameId);
    query.addBindValue(now);
    query.addBindValue(nameTypeId);
    query.addBindValue(name);
    query.addBindValue(now);
    Sql::exec(query);
    return nameId;
}

} // namespace Fixtures
