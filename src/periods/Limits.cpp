/*
 * Holds the contribution limit rules: the LIMITS record layout, the SQL conditions that pick each
 * contributor class and its account lines, the choice of limit column for an office, and the
 * queries for committee facts, a cycle's date window, a limit amount and a contributor's sums.
 * contributorCheck() joins these: it sums one name's received less returned amounts over the
 * current cycle's window, adds a further amount, and compares the total with the limit for the
 * committee's office category. It also builds the over-limit and clear-trigger texts and runs the
 * trigger clearing.
 */
#include "Limits.h"

#include "Periods.h"

#include "core/DataModule.h"
#include "core/Prompts.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"

#include <cmath>

namespace {
using LimitColumn = RecordColumn<Limits::Limit>;

// Each entry binds a LIMITS column name to the Limit member it fills when a record is read.
const LimitColumn LimitColumns[] = {
    {"CYCLE", &Limits::Limit::cycle},
    {"CONTRIBUTIONTYPE", &Limits::Limit::contributionType},
    {"DESCRIPTION", &Limits::Limit::description},
    {"REVISEDDATE", &Limits::Limit::revisedDate},
    {"LOCALLIMIT", &Limits::Limit::local},
    {"STATEWIDELIMIT", &Limits::Limit::statewide},
    {"STATUTES", &Limits::Limit::statutes},
    {"LEGLIMIT", &Limits::Limit::legislative},
    {"TARNLEGLIMIT", &Limits::Limit::participatingLegislative},
    {"TARNSTATEWIDELIMIT", &Limits::Limit::participatingStatewide},
};

const RecordTable<Limits::Limit> LimitTable{"LIMITS", LimitColumns, 2};

// The date an empty date stands for in the bounds of a cycle without periods.
const QDate DayZero(1899, 12, 30);

// An invalid date from a cycle without periods becomes DayZero, so the window still has two date
// bounds for the SQL.
QDate orDayZero(const QDate &date)
{
    return date.isValid() ? date : DayZero;
}

// The lines every contributor sum shares after its select and where lines.
QString sumTail(Limits::ContributorClass cls, const Limits::Window &window, bool returned)
{
    // The result begins with "and " so it can follow the where line; the date test is half-open,
    // the start included and the end excluded.
    return Limits::nameCondition(cls) + QLatin1Char('\n') + QStringLiteral("and (T.TransDate >= ") +
           TextUtils::dateLiteral(window.start) + QLatin1Char('\n') + QStringLiteral("and T.Transdate < ") +
           TextUtils::dateLiteral(window.end) + QStringLiteral(")\n") + Limits::accountCondition(cls, returned);
}
} // namespace

const RecordTable<Limits::Limit> &Limits::table()
{
    return LimitTable;
}

int Limits::contributionType(ContributorClass cls)
{
    // These are the ContributionType values that limit() matches in LIMITS.
    switch (cls) {
    case ContributorClass::Individual:
        return 1;
    case ContributorClass::Pac:
        return 2;
    case ContributorClass::SuperPac:
        return 3;
    }
    return 0;
}

QString Limits::nameCondition(ContributorClass cls)
{
    // Each condition starts with "and " so it appends to a where clause; individuals leave out
    // names marked "FAM", PACs those marked "SPAC".
    switch (cls) {
    case ContributorClass::Individual:
        return QStringLiteral("and (N.NameTypeID = 1 and ((N.USER4 is null) or (N.USER4 <> 'FAM')))");
    case ContributorClass::Pac:
        return QStringLiteral("and (N.NameTypeID = 2 and ((N.USER4 is null) or (N.USER4 <> 'SPAC')))");
    case ContributorClass::SuperPac:
        return QStringLiteral("and (N.NameTypeID = 2 and ((N.USER4 is null) or (N.USER4 = 'SPAC')))");
    }
    return QString();
}

int Limits::contributionAccount(ContributorClass cls)
{
    return cls == ContributorClass::Individual ? 210 : 220;
}

QString Limits::accountCondition(ContributorClass cls, bool returned)
{
    const int account = contributionAccount(cls);
    // Returned lines are credited to the class account or 500 and debited to 100; received lines
    // are the reverse.
    if (returned)
        return QStringLiteral("and ((T.CreditAccountID = %1 or T.CreditAccountID = 500) and T.DebitAccountID = 100)")
            .arg(account);
    return QStringLiteral("and (T.CreditAccountID = 100 and (T.DebitAccountID = %1 or T.DebitAccountID = 500))")
        .arg(account);
}

Limits::OfficeCategory Limits::officeCategory(int candOfficeId)
{
    // Example: office 2105 is statewide, 3040 legislative, and 0 or 4000 local.
    if (candOfficeId >= 2000 && candOfficeId <= 2999)
        return OfficeCategory::Statewide;
    if (candOfficeId >= 3000 && candOfficeId <= 3999)
        return OfficeCategory::Legislative;
    return OfficeCategory::Local;
}

QString Limits::limitColumn(OfficeCategory category, bool participating)
{
    // Participating committees read the TARN columns; local offices use one column either way.
    switch (category) {
    case OfficeCategory::Statewide:
        return participating ? QStringLiteral("TARNSTATEWIDELIMIT") : QStringLiteral("STATEWIDELIMIT");
    case OfficeCategory::Legislative:
        return participating ? QStringLiteral("TARNLEGLIMIT") : QStringLiteral("LEGLIMIT");
    case OfficeCategory::Local:
        break;
    }
    return QStringLiteral("LOCALLIMIT");
}

QString Limits::overLimitMessage(OverLimitSubject subject, const QString &name, Currency excess)
{
    QString text;
    switch (subject) {
    case OverLimitSubject::Individual:
        text = QStringLiteral("Over limit contribution for Invididual Contributor ");
        break;
    case OverLimitSubject::Pac:
        text = QStringLiteral("Over limit contribution for PAC Contributor ");
        break;
    case OverLimitSubject::Committee:
        text = QStringLiteral("Over limit contribution for Committee Contributor ");
        break;
    }
    return text + name + QStringLiteral(" by ") + excess.formatPlain();
}

QString Limits::clearTriggersQuestion()
{
    return QStringLiteral("This will clear the triggers from the current committee.\rAre you sure?");
}

Limits::CommitteeFacts Limits::committeeFacts() const
{
    CommitteeFacts facts;
    QSqlQuery query = Sql::select(m_dm.qeldb(), QStringLiteral("select COMMITTEETYPEID, CANDOFFICEID, CECDATE\n"
                                                               "from ORGS\n"
                                                               "where FILERID = %1")
                                                    .arg(TextUtils::quote(m_dm.currentFilerId())));
    // Without an ORGS row for the filer the facts keep their defaults with exists false, so
    // committeeTypeId is 0 and neither the scan nor the over-limit warning applies.
    if (!query.next())
        return facts;
    facts.exists = true;
    facts.committeeTypeId = query.value(0).toInt();
    facts.candOfficeId = query.value(1).toInt();
    // Any CECDATE value marks the committee as participating.
    facts.participating = !query.value(2).isNull();
    facts.category = officeCategory(facts.candOfficeId);
    return facts;
}

Limits::Window Limits::window(int cycle) const
{
    const Periods periods(m_dm);
    // The end moves one day later so the window is half-open: with a last day of December 31,
    // transactions dated that day still pass "< January 1".
    return {orDayZero(periods.committeeCycleStart(cycle)), orDayZero(periods.committeeCycleEnd(cycle)).addDays(1)};
}

Currency Limits::limit(int cycle, int contributionType, OfficeCategory category, bool participating) const
{
    QSqlQuery query(m_dm.qeldb());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select *\n"
                                 "from Limits\n"
                                 "where Cycle = :Cycle\n"
                                 "and ContributionType = :ContributionType"));
    query.bindValue(QStringLiteral(":Cycle"), cycle);
    query.bindValue(QStringLiteral(":ContributionType"), contributionType);
    Sql::exec(query);
    // No row for the cycle and type, like a null amount in the chosen column, gives a default
    // Currency.
    if (!query.next())
        return {};
    // The column follows office category and participation; the value is rounded to whole dollars,
    // so 1000.4 becomes 1000.
    const QVariant value = query.value(limitColumn(category, participating));
    // The amounts are whole dollars.
    return value.isNull() ? Currency() : Currency::fromDouble(std::round(value.toDouble()));
}

QString Limits::contributorSumSql(ContributorClass cls, int nameId, const Window &window, bool returned) const
{
    return QStringLiteral("select sum(amount)\n"
                          "from Transact T left join Namelist N\n"
                          "on T.Filerid=N.Filerid and T.Nameid=N.Nameid\n"
                          "where T.FilerID = %1 and T.NameID = %2\n")
               .arg(TextUtils::quote(m_dm.currentFilerId()), QString::number(nameId)) +
           sumTail(cls, window, returned);
}

Currency Limits::contributorSum(ContributorClass cls, int nameId, const Window &window, bool returned) const
{
    return Currency::fromVariant(Sql::scalar(m_dm.qeldb(), contributorSumSql(cls, nameId, window, returned)));
}

Limits::CheckResult Limits::compare(Currency total, Currency limit)
{
    // Only a total above the limit yields an excess, the difference: 1,250 against 1,000 gives
    // 250.
    if (limit >= total)
        return {};
    return {false, total - limit};
}

Limits::CheckResult Limits::contributorCheck(ContributorClass cls, int nameId, Currency additional) const
{
    // Always the current cycle from the options, unlike LimitScan, which can be given a cycle.
    const int cycle = m_dm.options().currentCycle();
    const Window span = window(cycle);
    // additional is added to the received-less-returned total before the comparison, so a caller
    // can test a further amount against the limit.
    const Currency total =
        contributorSum(cls, nameId, span, false) - contributorSum(cls, nameId, span, true) + additional;
    const CommitteeFacts facts = committeeFacts();
    return compare(total, limit(cycle, contributionType(cls), facts.category, facts.participating));
}

Limits::CheckResult Limits::committeeContributorCheck(int nameId, Currency additional) const
{
    QSqlQuery name =
        Sql::select(m_dm.qeldb(), QStringLiteral("select *\n"
                                                 "from Namelist\n"
                                                 "where FilerID = %1 and NameID = %2")
                                      .arg(TextUtils::quote(m_dm.currentFilerId()), QString::number(nameId)));
    // A name not found, or one whose USER4 is anything but "SPAC", is checked as a PAC.
    const bool superPac = name.next() && name.value(QStringLiteral("USER4")).toString() == QLatin1String("SPAC");
    return contributorCheck(superPac ? ContributorClass::SuperPac : ContributorClass::Pac, nameId, additional);
}

bool Limits::overLimitWarningApplies() const
{
    // The option turns the warning off for every committee; otherwise only candidate committees
    // (type 1) get it.
    if (m_dm.options().disableOverlimitWarning())
        return false;
    return committeeFacts().committeeTypeId == 1;
}

void Limits::clearTriggers()
{
    QSqlQuery query(m_dm.qeldb());
    query.prepare(QStringLiteral("Execute Procedure ClearTriggers(:FILERID);"));
    query.bindValue(QStringLiteral(":FILERID"), m_dm.currentFilerId());
    Sql::exec(query);
}

bool Limits::confirmAndClearTriggers()
{
    // Any answer but Yes returns false without clearing the triggers.
    if (m_dm.prompts().ask(Prompts::Kind::Confirmation, clearTriggersQuestion(), Prompts::Yes | Prompts::No) !=
        Prompts::Yes)
        return false;
    clearTriggers();
    return true;
}
