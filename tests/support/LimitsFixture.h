#pragma once

#include "DataModuleFixture.h"
#include "Fixtures.h"

#include "core/Currency.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "program/Tdm.h"

#include <QSqlQuery>
#include <QTest>
#include <memory>

// A started data module with candidate committee 123-4567 current in cycle 2018, whose window runs from
// 11/09/2016 through 12/31/2018. The 2018 limits are replaced by amounts that tell every column apart:
//   type 1 (individual): local 1000, statewide 2000, legislative 3000, participating legislative 300,
//                        participating statewide 200
//   type 2 (PAC):        local 1500, statewide 2500, legislative 3500, 350, 250
//   type 3 (Super PAC):  local 4000, statewide 5000, legislative 6000, 600, 500
// Cycle 2020 keeps its delivered rows, which have no type 3.
struct LimitsFixture : DataModuleFixture {
    static constexpr const char *FilerId = "123-4567";
    int nextTransId = 1;

    explicit LimitsFixture(int committeeTypeId = 1)
    {
        Fixtures::insertCommittee(dm->qeldb(), QLatin1String(FilerId), committeeTypeId);
        dm->options().setCurrentFilerId(QLatin1String(FilerId));
        dm->options().setCurrentCycle(2018);
        dm->options().setCurrentPeriod(9);
        setLimits(1, {1000, 2000, 3000, 300, 200});
        setLimits(2, {1500, 2500, 3500, 350, 250});
        setLimits(3, {4000, 5000, 6000, 600, 500});
    }

    struct LimitRow {
        int local, statewide, legislative, participatingLegislative, participatingStatewide;
    };

    void setLimits(int type, const LimitRow &row)
    {
        dm->execute(QStringLiteral("update LIMITS set LOCALLIMIT = %1, STATEWIDELIMIT = %2, LEGLIMIT = %3, "
                                   "TARNLEGLIMIT = %4, TARNSTATEWIDELIMIT = %5 where CYCLE = 2018 and "
                                   "CONTRIBUTIONTYPE = %6")
                        .arg(row.local)
                        .arg(row.statewide)
                        .arg(row.legislative)
                        .arg(row.participatingLegislative)
                        .arg(row.participatingStatewide)
                        .arg(type));
    }

    // A name of the committee; user4 as given (a null USER4 when empty).
    int name(int nameId, int nameTypeId, const QString &text, const QString &user4 = QString(),
             const QString &filerId = QLatin1String(FilerId))
    {
        Fixtures::insertName(dm->qeldb(), filerId, nameId, nameTypeId, text);
        if (!user4.isEmpty()) {
            QSqlQuery query(dm->qeldb());
            query.prepare(QStringLiteral("update NAMELIST set USER4 = ? where FILERID = ? and NAMEID = ?"));
            query.addBindValue(user4);
            query.addBindValue(filerId);
            query.addBindValue(nameId);
            Sql::exec(query);
        }
        return nameId;
    }

    // A row moving `amount` from `source` to `destination`.
    void row(int nameId, int source, int destination, const QDate &date, const char *amount,
             const QString &filerId = QLatin1String(FilerId))
    {
        QSqlQuery query(dm->qeldb());
        query.prepare(
            QStringLiteral("insert into TRANSACT (FILERID, TRANSID, MASTERTRANSID, TRANSDATE, AMOUNT, NAMEID, "
                           "DEBITACCOUNTID, CREDITACCOUNTID, MODIFIED_DATE, MODIFIED_USER, DELETED) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, 'USER', 'F')"));
        const int id = nextTransId++;
        query.addBindValue(filerId);
        query.addBindValue(id);
        query.addBindValue(id);
        query.addBindValue(QDateTime(date, QTime(0, 0)));
        query.addBindValue(Currency::parse(QLatin1String(amount))->toDouble());
        query.addBindValue(nameId);
        query.addBindValue(source);
        query.addBindValue(destination);
        query.addBindValue(clock.now());
        Sql::exec(query);
    }

    void setCommittee(const QString &assignments) { dm->execute(QStringLiteral("update ORGS set ") + assignments); }
};
