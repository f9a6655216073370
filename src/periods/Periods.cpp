#include "Periods.h"

#include "core/Sql.h"
#include "core/Tdm.h"
#include "core/TextUtils.h"

Periods::CyclePeriod Periods::periodOfDate(const QDate &date) const
{
    const QString literal = TextUtils::dateLiteral(date);
    QSqlQuery query = Sql::select(m_dm.qeldb(), QStringLiteral("select cycle, periodid\n"
                                                               "from Periods\n"
                                                               "where %1 >= BEGINDATE\n"
                                                               "  and %1 < ENDDATE + 1\n"
                                                               "ORDER BY BEGINDATE, CYCLE, PERIODID")
                                                    .arg(literal));
    if (!query.next())
        return {};
    return {query.value(0).toInt(), query.value(1).toInt()};
}

bool Periods::cycleHasPeriods(int cycle) const
{
    return Sql::scalar(m_dm.qeldb(), QStringLiteral("select count(*) from Periods where cycle = %1").arg(cycle))
               .toInt() > 0;
}
