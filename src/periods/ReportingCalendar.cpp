/*
 * Edits the reporting calendar, which is the PERIODS and LIMITS tables. It reads cycles of periods
 * and limits; saves, deletes, proposes and stores them; and exports or imports the calendar as
 * text through CalendarFile. Most changes first pass a CalendarRules check, and refuse() shows a
 * warning when one fails. When a stored period that would change or go is used by transactions or
 * committee dates, a question is asked first. Writes run inside a TransactionGuard committed after
 * the last statement. The file also moves the current cycle and period to today's period and
 * builds the notice shown when no period holds today.
 */
#include "ReportingCalendar.h"

#include "CalendarFile.h"

#include "core/AtomicFile.h"
#include "core/DataModule.h"
#include "core/OutsideText.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextFiles.h"
#include "core/TextUtils.h"
#include "core/TransactionGuard.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <tuple>

namespace {
using Problem = ReportingCalendar::Problem;
using Period = Periods::Period;
using Limit = ReportingCalendar::Limit;

// Reads the row by column name through the LIMITS column table.
Limit limitFrom(const QSqlQuery &query)
{
    return Limits::table().fromRecord(query.record());
}

// Picks the singular or plural pattern by the count and fills its %1 with the count.
QString countText(int count, const char *one, const char *many)
{
    return QString::fromLatin1(count == 1 ? one : many).arg(count);
}
} // namespace

QList<ReportingCalendar::Cycle> ReportingCalendar::cycles() const
{
    // A QMap keyed by cycle merges each cycle's periods and limits into one entry, and a cycle
    // with only limits still gets an entry.
    QMap<int, Cycle> byCycle;
    QSqlQuery periods = Sql::select(m_dm.qeldb(), QStringLiteral("SELECT * FROM PERIODS\nORDER BY CYCLE, PERIODID"));
    while (periods.next()) {
        const Period p = Periods::periodFrom(periods);
        byCycle[p.cycle].cycle = p.cycle;
        byCycle[p.cycle].periods.append(p);
    }
    QSqlQuery limits =
        Sql::select(m_dm.qeldb(), QStringLiteral("SELECT * FROM LIMITS\nORDER BY CYCLE, CONTRIBUTIONTYPE"));
    while (limits.next()) {
        const Limit l = limitFrom(limits);
        byCycle[l.cycle].cycle = l.cycle;
        byCycle[l.cycle].limits.append(l);
    }
    // values() returns the cycles in ascending order because QMap keeps its keys sorted.
    return byCycle.values();
}

ReportingCalendar::Cycle ReportingCalendar::cycle(int cycle) const
{
    // A cycle with no rows still comes back with its number set; callers test both lists for
    // emptiness.
    Cycle result;
    result.cycle = cycle;
    QSqlQuery periods = Sql::select(
        m_dm.qeldb(), QStringLiteral("SELECT * FROM PERIODS WHERE CYCLE = %1\nORDER BY PERIODID").arg(cycle));
    while (periods.next())
        result.periods.append(Periods::periodFrom(periods));
    QSqlQuery limits = Sql::select(
        m_dm.qeldb(), QStringLiteral("SELECT * FROM LIMITS WHERE CYCLE = %1\nORDER BY CONTRIBUTIONTYPE").arg(cycle));
    while (limits.next())
        result.limits.append(limitFrom(limits));
    return result;
}

QStringList ReportingCalendar::periodUses(const Period &period) const
{
    QStringList uses;
    // Without both dates no range can be tested, so the period is reported as unused.
    if (!period.beginDate.isValid() || !period.endDate.isValid())
        return uses;
    const QSqlDatabase db = m_dm.qeldb();
    // Counts transactions from the first day up to but not including the day after the last, so
    // the last day counts.
    const int transactions =
        Sql::scalar(
            db, QStringLiteral("select count(*) from TRANSACT where TRANSDATE >= %1 and TRANSDATE < %2")
                    .arg(TextUtils::dateLiteral(period.beginDate), TextUtils::dateLiteral(period.endDate.addDays(1))))
            .toInt();
    if (transactions > 0)
        uses << countText(transactions, "%1 transaction is dated in it", "%1 transactions are dated in it");
    // A report's dates fall between the period's first day and the end of its filing.
    const QDate last =
        period.endFilingDate.isValid() && period.endFilingDate > period.endDate ? period.endFilingDate : period.endDate;
    // Each tuple pairs an ORGS date column with its wording. Committees count when that date lies
    // from the period's first day through last. For example, a period ending 06/30 with a stored
    // filing end of 07/15 counts dates up to and including 07/15.
    for (const auto &[column, one, many] :
         {std::tuple{"LASTREPORTDATE", "it holds the last report date of %1 committee",
                     "it holds the last report date of %1 committees"},
          std::tuple{"GENREPORTDATE", "it holds the due filing date of %1 committee",
                     "it holds the due filing date of %1 committees"}}) {
        const int committees = Sql::scalar(db, QStringLiteral("select count(*) from ORGS where %1 >= %2 and %1 < %3")
                                                   .arg(QLatin1String(column), TextUtils::dateLiteral(period.beginDate),
                                                        TextUtils::dateLiteral(last.addDays(1))))
                                   .toInt();
        if (committees > 0)
            uses << countText(committees, one, many);
    }
    return uses;
}

ReportingCalendar::Result ReportingCalendar::refuse(const Problem &problem) const
{
    // Shows the problem as a warning before returning it with Outcome::Refused, so callers need
    // not report it again.
    m_dm.prompts().message(Prompts::Kind::Warning, CalendarRules::message(problem));
    return {Outcome::Refused, problem};
}

bool ReportingCalendar::confirmUse(const Period &stored, const QString &question) const
{
    // A period with no uses is changed or deleted without a question.
    const QStringList uses = periodUses(stored);
    if (uses.isEmpty())
        return true;
    const QString text =
        QStringLiteral("The period \"%1\" of cycle %2 is in use: %3.\r%4")
            .arg(stored.name, QString::number(stored.cycle), uses.join(QStringLiteral("; ")), question);
    return m_dm.prompts().ask(Prompts::Kind::Confirmation, text, Prompts::Yes | Prompts::No) == Prompts::Yes;
}

ReportingCalendar::Result ReportingCalendar::savePeriod(const Period &period,
                                                        std::optional<Periods::CyclePeriod> original)
{
    std::optional<Period> stored;
    // Editing an existing period: it must still be stored, and its stored copy is what the change
    // is compared with and what confirmUse tests.
    if (original) {
        stored = Periods(m_dm).period(original->cycle, original->period);
        if (!stored)
            return refuse(
                {QStringLiteral("PERIODID"),
                 QStringLiteral("Period %1 of cycle %2 no longer exists.").arg(original->period).arg(original->cycle)});
    }
    // The period is checked against the other periods of its target cycle. When editing, its own
    // old row is dropped from that list so it does not clash with itself.
    QList<Period> others = cycle(period.cycle).periods;
    if (original)
        others.removeIf([&](const Period &p) { return p.cycle == original->cycle && p.periodId == original->period; });
    if (auto problem = CalendarRules::checkPeriod(period, others))
        return refuse(*problem);
    // The question comes only when an existing period actually changes; an unchanged save and a
    // new period go on without one.
    if (stored && !CalendarRules::samePeriod(*stored, period) &&
        !confirmUse(*stored, QStringLiteral("Change it anyway?")))
        return {Outcome::Cancelled, {}};

    TransactionGuard guard(m_dm.qeldb());
    // The old row is deleted by its original key, so a changed cycle or period number replaces the
    // row instead of adding a second one.
    if (original)
        m_dm.execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = %1 AND PERIODID = %2")
                         .arg(original->cycle)
                         .arg(original->period));
    // The delete and this insert share the one guard, committed only after both.
    Periods::table().insert(m_dm.qeldb(), period);
    guard.commit();

    // The current period follows its own renumbering.
    TOptData &options = m_dm.options();
    // Only an edit of the current period moves the options. For example, a current 2024/3
    // renumbered to 2024/4 leaves the options at 2024/4.
    if (original && options.currentCycle() == original->cycle && options.currentPeriod() == original->period) {
        options.setCurrentCycle(period.cycle);
        options.setCurrentPeriod(period.periodId);
    }
    return {};
}

ReportingCalendar::Result ReportingCalendar::deletePeriod(int cycle, int periodId)
{
    // The stored row is read again, so a period removed meanwhile is refused and confirmUse sees
    // its stored dates.
    const std::optional<Period> stored = Periods(m_dm).period(cycle, periodId);
    if (!stored)
        return refuse({QStringLiteral("PERIODID"),
                       QStringLiteral("Period %1 of cycle %2 no longer exists.").arg(periodId).arg(cycle)});
    if (!confirmUse(*stored, QStringLiteral("Delete it anyway?")))
        return {Outcome::Cancelled, {}};
    TransactionGuard guard(m_dm.qeldb());
    m_dm.execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = %1 AND PERIODID = %2").arg(cycle).arg(periodId));
    guard.commit();
    return {};
}

ReportingCalendar::Result ReportingCalendar::saveLimit(const Limit &limit, int originalCycle, int originalType)
{
    // The other limits are those of the target cycle minus the row being edited, which is found by
    // its original cycle and type.
    QList<Limit> others = cycle(limit.cycle).limits;
    others.removeIf([&](const Limit &l) { return l.cycle == originalCycle && l.contributionType == originalType; });
    if (auto problem = CalendarRules::checkLimit(limit, others))
        return refuse(*problem);
    TransactionGuard guard(m_dm.qeldb());
    // With originalType 0 nothing is deleted and the limit goes in as a new row.
    if (originalType != 0)
        m_dm.execute(QStringLiteral("DELETE FROM LIMITS WHERE CYCLE = %1 AND CONTRIBUTIONTYPE = %2")
                         .arg(originalCycle)
                         .arg(originalType));
    Limits::table().insert(m_dm.qeldb(), limit);
    guard.commit();
    return {};
}

ReportingCalendar::Result ReportingCalendar::deleteLimit(int cycle, int contributionType)
{
    // Runs with no check or question; a missing row simply leaves LIMITS as it was.
    TransactionGuard guard(m_dm.qeldb());
    m_dm.execute(QStringLiteral("DELETE FROM LIMITS WHERE CYCLE = %1 AND CONTRIBUTIONTYPE = %2")
                     .arg(cycle)
                     .arg(contributionType));
    guard.commit();
    return {};
}

int ReportingCalendar::nextCycle() const
{
    // Takes the newest cycle over both tables; union all keeps cycles that have only limits.
    const int newest =
        Sql::scalar(m_dm.qeldb(), QStringLiteral("select max(CYCLE) from (select CYCLE from PERIODS union all "
                                                 "select CYCLE from LIMITS)"))
            .toInt();
    // Adds 2 to the newest cycle, so 2024 proposes 2026; empty tables give 0.
    return newest == 0 ? 0 : newest + 2;
}

std::optional<ReportingCalendar::Cycle> ReportingCalendar::proposeCycle(int target) const
{
    // refuse() is called only for its warning; its result is dropped and nullopt returned.
    if (auto problem = CalendarRules::checkCycleNumber(target)) {
        refuse(*problem);
        return std::nullopt;
    }
    const Cycle existing = cycle(target);
    if (!existing.periods.isEmpty() || !existing.limits.isEmpty()) {
        refuse({QStringLiteral("CYCLE"), QStringLiteral("Cycle %1 already has periods or limits.").arg(target)});
        return std::nullopt;
    }
    // The source is the nearest lower cycle that has periods; a lower cycle with only limits is
    // passed over.
    const int source =
        Sql::scalar(m_dm.qeldb(), QStringLiteral("select max(CYCLE) from PERIODS where CYCLE < %1").arg(target))
            .toInt();
    if (source == 0) {
        refuse({QStringLiteral("CYCLE"), QStringLiteral("There is no cycle before %1 to start from.").arg(target)});
        return std::nullopt;
    }
    // The proposal is a shifted copy of the source cycle for the caller to review; nothing is
    // written until storeCycle.
    return CalendarRules::shifted(cycle(source), target);
}

ReportingCalendar::Result ReportingCalendar::storeCycle(const Cycle &proposal)
{
    // The target must still be empty when storing; a cycle that gained rows after the proposal is
    // refused.
    const Cycle existing = cycle(proposal.cycle);
    if (!existing.periods.isEmpty() || !existing.limits.isEmpty())
        return refuse(
            {QStringLiteral("CYCLE"), QStringLiteral("Cycle %1 already has periods or limits.").arg(proposal.cycle)});
    // Each period and limit must carry the proposal's cycle number; a stray one is refused before
    // CalendarRules::checkCycle runs.
    for (const Period &p : proposal.periods) {
        if (p.cycle != proposal.cycle)
            return refuse({QStringLiteral("CYCLE"), QStringLiteral("Period %1 belongs to cycle %2, not %3.")
                                                        .arg(p.periodId)
                                                        .arg(p.cycle)
                                                        .arg(proposal.cycle)});
    }
    for (const Limit &l : proposal.limits) {
        if (l.cycle != proposal.cycle)
            return refuse({QStringLiteral("CYCLE"), QStringLiteral("The limit for contribution type %1 belongs to "
                                                                   "cycle %2, not %3.")
                                                        .arg(l.contributionType)
                                                        .arg(l.cycle)
                                                        .arg(proposal.cycle)});
    }
    if (auto problem = CalendarRules::checkCycle(proposal))
        return refuse(*problem);
    // All inserts go in under one guard, committed after the last one.
    TransactionGuard guard(m_dm.qeldb());
    for (const Period &p : proposal.periods)
        Periods::table().insert(m_dm.qeldb(), p);
    for (const Limit &l : proposal.limits)
        Limits::table().insert(m_dm.qeldb(), l);
    guard.commit();
    return {};
}

QString ReportingCalendar::exportText() const
{
    return CalendarFile::format(cycles());
}

void ReportingCalendar::exportFile(const QString &path) const
{
    // The whole export text is written as UTF-8 through AtomicFile.
    AtomicFile::writeWhole(path, exportText().toUtf8());
}

ReportingCalendar::Result ReportingCalendar::importFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse({QString(), QStringLiteral("Cannot read the file %1: %2").arg(path, file.errorString())});
    CalendarFile::Content content;
    // The bytes are decoded by TextFiles::decode and then parsed; a parse problem is refused
    // before any question or change.
    if (auto problem = CalendarFile::parse(TextFiles::decode(file.readAll()), content))
        return refuse(*problem);

    // The file replaces whole cycles. Each cycle it has periods for loses all its stored periods,
    // and each cycle it has limits for loses all its stored limits. A cycle with only limits in
    // the file keeps its stored periods, and cycles the file does not name are untouched.
    QSet<int> periodCycles;
    for (const Period &p : std::as_const(content.periods))
        periodCycles.insert(p.cycle);
    QSet<int> limitCycles;
    for (const Limit &l : std::as_const(content.limits))
        limitCycles.insert(l.cycle);

    // One question for every stored period in use that the file changes or drops.
    QStringList changedInUse;
    for (const int c : std::as_const(periodCycles)) {
        // A stored period is listed when the file lacks its (cycle, period) or brings it with
        // other values, and something uses it.
        for (const Period &stored : cycle(c).periods) {
            const auto incoming = std::find_if(content.periods.cbegin(), content.periods.cend(), [&](const Period &p) {
                return p.cycle == stored.cycle && p.periodId == stored.periodId;
            });
            if ((incoming == content.periods.cend() || !CalendarRules::samePeriod(*incoming, stored)) &&
                !periodUses(stored).isEmpty())
                changedInUse << QStringLiteral("\"%1\" of cycle %2").arg(stored.name).arg(stored.cycle);
        }
    }
    // Only a Yes goes on; when no listed period is in use, no question is asked.
    if (!changedInUse.isEmpty() &&
        m_dm.prompts().ask(Prompts::Kind::Confirmation,
                           QStringLiteral("The file changes periods that are in use: %1.\rImport it anyway?")
                               .arg(changedInUse.join(QStringLiteral(", "))),
                           Prompts::Yes | Prompts::No) != Prompts::Yes)
        return {Outcome::Cancelled, {}};

    TransactionGuard guard(m_dm.qeldb());
    // Deletes run before inserts, so an incoming row with a stored key takes that row's place.
    for (const int c : std::as_const(periodCycles))
        m_dm.execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = %1").arg(c));
    for (const int c : std::as_const(limitCycles))
        m_dm.execute(QStringLiteral("DELETE FROM LIMITS WHERE CYCLE = %1").arg(c));
    for (const Period &p : std::as_const(content.periods))
        Periods::table().insert(m_dm.qeldb(), p);
    for (const Limit &l : std::as_const(content.limits))
        Limits::table().insert(m_dm.qeldb(), l);
    guard.commit();
    return {};
}

bool ReportingCalendar::moveToTodaysPeriod()
{
    const QDate today = m_dm.clock().today();
    TOptData &options = m_dm.options();
    Periods periods(m_dm);
    // Nothing moves while the current period still holds today.
    if (periods.dateInPeriod(options.currentCycle(), options.currentPeriod(), today))
        return false;
    const Periods::CyclePeriod todays = periods.periodOfDate(today);
    // Today in no period leaves the options as they are; the return value tells whether they
    // changed.
    if (todays.cycle == 0)
        return false;
    options.setCurrentCycle(todays.cycle);
    options.setCurrentPeriod(todays.period);
    return true;
}

QString ReportingCalendar::outdatedNotice() const
{
    const QDate today = m_dm.clock().today();
    Periods periods(m_dm);
    // No notice while some period holds today.
    if (periods.periodOfDate(today).cycle != 0)
        return QString();
    const int newest = periods.newestCycle();
    // An empty PERIODS makes both lookups 0; period(0, 0) then finds no row and the first text is
    // returned.
    const std::optional<Period> last = periods.period(newest, periods.newestPeriodOf(newest));
    if (!last)
        return QStringLiteral("No reporting period holds today's date, %1, and the calendar has no periods. Add "
                              "the periods of the current cycle in the Reporting Calendar.")
            .arg(TextUtils::shortDate(today));
    return QStringLiteral("No reporting period holds today's date, %1. The newest period, \"%2\" of cycle %3, ends "
                          "on %4.\rAdd the periods of the current cycle in the Reporting Calendar.")
        .arg(TextUtils::shortDate(today), last->name, QString::number(last->cycle),
             TextUtils::shortDate(last->endDate));
}
