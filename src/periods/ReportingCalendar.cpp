#include "ReportingCalendar.h"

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

const QStringList ReportingCalendar::PeriodColumns = {
    QStringLiteral("CYCLE"),         QStringLiteral("PERIODID"),     QStringLiteral("PERIODNAME"),
    QStringLiteral("BEGINDATE"),     QStringLiteral("ENDDATE"),      QStringLiteral("BEGINFILINGDATE"),
    QStringLiteral("ENDFILINGDATE"), QStringLiteral("SPECIALREPORT")};

const QStringList ReportingCalendar::LimitColumns = {
    QStringLiteral("CYCLE"),        QStringLiteral("CONTRIBUTIONTYPE"),
    QStringLiteral("DESCRIPTION"),  QStringLiteral("REVISEDDATE"),
    QStringLiteral("LOCALLIMIT"),   QStringLiteral("STATEWIDELIMIT"),
    QStringLiteral("STATUTES"),     QStringLiteral("LEGLIMIT"),
    QStringLiteral("TARNLEGLIMIT"), QStringLiteral("TARNSTATEWIDELIMIT")};

namespace {
constexpr int FirstCycle = 2000;
constexpr int LastCycle = 2099;
const QString PeriodsSection = QStringLiteral("PERIODS");
const QString LimitsSection = QStringLiteral("LIMITS");
const QString FileDate = QStringLiteral("MM/dd/yyyy");

using Problem = ReportingCalendar::Problem;
using Period = Periods::Period;
using Limit = ReportingCalendar::Limit;

Limit limitFrom(const QSqlQuery &query)
{
    return Limits::table().fromRecord(query.record());
}

bool samePeriod(const Period &a, const Period &b)
{
    return a.cycle == b.cycle && a.periodId == b.periodId && a.name == b.name && a.beginDate == b.beginDate &&
           a.endDate == b.endDate && a.beginFilingDate == b.beginFilingDate && a.endFilingDate == b.endFilingDate &&
           a.specialReport == b.specialReport;
}

// Whole dollars in files: "6650"; a fraction, which the checks refuse, would show as "6650.5".
QString amountText(Currency amount)
{
    return QString::number(amount.toDouble(), 'g', 15);
}

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(FileDate) : QString();
}

std::optional<Problem> cycleProblem(int cycle)
{
    if (cycle < FirstCycle || cycle > LastCycle)
        return Problem{
            QStringLiteral("CYCLE"),
            QStringLiteral("The cycle must be an election year from %1 to %2.").arg(FirstCycle).arg(LastCycle)};
    return std::nullopt;
}

std::optional<Problem> textProblem(const QString &column, const QString &what, const QString &text, int maxLength,
                                   bool required)
{
    if (required && text.trimmed().isEmpty())
        return Problem{column, QStringLiteral("The %1 is required.").arg(what)};
    if (text.size() > maxLength)
        return Problem{column, QStringLiteral("The %1 may have at most %2 characters.").arg(what).arg(maxLength)};
    // A control character (a NUL, an escape) cannot be shown, printed or filed.
    const auto control =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (control != text.cend())
        return Problem{column, QStringLiteral("The %1 holds a control character (%2).")
                                   .arg(what, OutsideText::printable(QString(*control)))};
    return std::nullopt;
}

std::optional<Problem> amountProblem(const QString &column, const QString &what, Currency amount)
{
    if (amount.isNegative())
        return Problem{column, QStringLiteral("The %1 limit cannot be negative.").arg(what)};
    if (amount.units() % Currency::UnitsPerDollar != 0)
        return Problem{column, QStringLiteral("The %1 limit must be whole dollars.").arg(what)};
    return std::nullopt;
}

bool overlaps(const Period &a, const Period &b)
{
    return a.beginDate <= b.endDate && b.beginDate <= a.endDate;
}

// A cumulative report covers earlier periods whole, and a pre-election report lies inside its quarter: one of
// the two lies wholly within the other.
bool nested(const Period &a, const Period &b)
{
    return (a.beginDate <= b.beginDate && a.endDate >= b.endDate) ||
           (b.beginDate <= a.beginDate && b.endDate >= a.endDate);
}

QString countText(int count, const char *one, const char *many)
{
    return QString::fromLatin1(count == 1 ? one : many).arg(count);
}

QString problemMessage(const Problem &problem)
{
    if (problem.line == 0)
        return problem.text;
    if (problem.column.isEmpty())
        return QStringLiteral("Line %1: %2").arg(problem.line).arg(problem.text);
    return QStringLiteral("Line %1, column %2: %3").arg(problem.line).arg(problem.column, problem.text);
}

QString shiftedName(const QString &name, int years)
{
    static const QRegularExpression year(QStringLiteral("(?<!\\d)(19|20)\\d\\d(?!\\d)"));
    QString result;
    qsizetype from = 0;
    for (auto it = year.globalMatch(name); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += name.mid(from, match.capturedStart() - from);
        result += QString::number(match.captured().toInt() + years);
        from = match.capturedEnd();
    }
    return result + name.mid(from);
}

// Reading one field of a file line. A value quoted in a message has its control characters shown as escapes.
struct FieldReader {
    const QStringList &values;
    const QStringList &columns;
    int line;
    std::optional<Problem> problem;

    Problem at(int index, const QString &text) const { return Problem{columns.at(index), text, line}; }

    int integer(int index)
    {
        const QString text = values.at(index).trimmed();
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok && !problem)
            problem = at(index, QStringLiteral("\"%1\" is not a whole number.").arg(OutsideText::printable(text)));
        return value;
    }
    QDate date(int index)
    {
        const QString text = values.at(index).trimmed();
        if (text.isEmpty())
            return {};
        const QDate value = QDate::fromString(text, FileDate);
        if (!value.isValid() && !problem)
            problem =
                at(index,
                   QStringLiteral("\"%1\" is not a date in the form mm/dd/yyyy.").arg(OutsideText::printable(text)));
        return value;
    }
    Currency amount(int index)
    {
        const QString text = values.at(index).trimmed();
        const std::optional<Currency> value = Currency::parse(text);
        if (!value && !problem)
            problem = at(index, QStringLiteral("\"%1\" is not an amount.").arg(OutsideText::printable(text)));
        return value.value_or(Currency());
    }
    bool flag(int index)
    {
        const QString text = values.at(index).trimmed();
        if (text != QLatin1String("Y") && text != QLatin1String("N") && !problem)
            problem = at(index, QStringLiteral("\"%1\" must be Y or N.").arg(OutsideText::printable(text)));
        return text == QLatin1String("Y");
    }
};
} // namespace

QList<ReportingCalendar::Cycle> ReportingCalendar::cycles() const
{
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
    return byCycle.values();
}

ReportingCalendar::Cycle ReportingCalendar::cycle(int cycle) const
{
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

std::optional<Problem> ReportingCalendar::checkPeriod(const Period &period, const QList<Period> &others)
{
    if (auto problem = cycleProblem(period.cycle))
        return problem;
    if (period.periodId < 1)
        return Problem{QStringLiteral("PERIODID"), QStringLiteral("The period number must be 1 or more.")};
    for (const Period &other : others) {
        if (other.cycle == period.cycle && other.periodId == period.periodId)
            return Problem{QStringLiteral("PERIODID"),
                           QStringLiteral("Cycle %1 already has a period %2.").arg(period.cycle).arg(period.periodId)};
    }
    if (auto problem = textProblem(QStringLiteral("PERIODNAME"), QStringLiteral("period name"), period.name, 30, true))
        return problem;
    if (!period.beginDate.isValid())
        return Problem{QStringLiteral("BEGINDATE"), QStringLiteral("The begin date is required.")};
    if (!period.endDate.isValid())
        return Problem{QStringLiteral("ENDDATE"), QStringLiteral("The end date is required.")};
    if (period.endDate <= period.beginDate)
        return Problem{QStringLiteral("ENDDATE"), QStringLiteral("The end date must come after the begin date.")};
    if (!period.beginFilingDate.isValid())
        return Problem{QStringLiteral("BEGINFILINGDATE"), QStringLiteral("The filing begin date is required.")};
    if (period.beginFilingDate <= period.endDate)
        return Problem{QStringLiteral("BEGINFILINGDATE"),
                       QStringLiteral("The filing period must begin after the period's end date.")};
    if (!period.endFilingDate.isValid())
        return Problem{QStringLiteral("ENDFILINGDATE"), QStringLiteral("The filing end date is required.")};
    if (period.endFilingDate <= period.beginFilingDate)
        return Problem{QStringLiteral("ENDFILINGDATE"),
                       QStringLiteral("The filing end date must come after the filing begin date.")};
    for (const Period &other : others) {
        if (other.cycle == period.cycle && overlaps(period, other) && !nested(period, other))
            return Problem{QStringLiteral("BEGINDATE"),
                           QStringLiteral("The period overlaps period %1 \"%2\" of cycle %3. Periods of a cycle may "
                                          "overlap only when one covers the other whole, as a cumulative report "
                                          "does.")
                               .arg(other.periodId)
                               .arg(other.name)
                               .arg(other.cycle)};
    }
    return std::nullopt;
}

std::optional<Problem> ReportingCalendar::checkLimit(const Limit &limit, const QList<Limit> &others)
{
    if (auto problem = cycleProblem(limit.cycle))
        return problem;
    if (limit.contributionType < 1)
        return Problem{QStringLiteral("CONTRIBUTIONTYPE"), QStringLiteral("The contribution type must be 1 or more.")};
    for (const Limit &other : others) {
        if (other.cycle == limit.cycle && other.contributionType == limit.contributionType)
            return Problem{QStringLiteral("CONTRIBUTIONTYPE"),
                           QStringLiteral("Cycle %1 already has a limit for contribution type %2.")
                               .arg(limit.cycle)
                               .arg(limit.contributionType)};
    }
    if (auto problem =
            textProblem(QStringLiteral("DESCRIPTION"), QStringLiteral("description"), limit.description, 90, true))
        return problem;
    if (!limit.revisedDate.isValid())
        return Problem{QStringLiteral("REVISEDDATE"), QStringLiteral("The revised date is required.")};
    if (auto problem = amountProblem(QStringLiteral("LOCALLIMIT"), QStringLiteral("local"), limit.local))
        return problem;
    if (auto problem = amountProblem(QStringLiteral("STATEWIDELIMIT"), QStringLiteral("statewide"), limit.statewide))
        return problem;
    if (auto problem = textProblem(QStringLiteral("STATUTES"), QStringLiteral("statutes"), limit.statutes, 60, false))
        return problem;
    if (auto problem = amountProblem(QStringLiteral("LEGLIMIT"), QStringLiteral("legislative"), limit.legislative))
        return problem;
    if (auto problem = amountProblem(QStringLiteral("TARNLEGLIMIT"), QStringLiteral("participating legislative"),
                                     limit.participatingLegislative))
        return problem;
    return amountProblem(QStringLiteral("TARNSTATEWIDELIMIT"), QStringLiteral("participating statewide"),
                         limit.participatingStatewide);
}

std::optional<Problem> ReportingCalendar::checkCycle(const Cycle &cycle)
{
    for (qsizetype i = 0; i < cycle.periods.size(); ++i) {
        if (auto problem = checkPeriod(cycle.periods.at(i), cycle.periods.mid(0, i)))
            return problem;
    }
    for (qsizetype i = 0; i < cycle.limits.size(); ++i) {
        if (auto problem = checkLimit(cycle.limits.at(i), cycle.limits.mid(0, i)))
            return problem;
    }
    return std::nullopt;
}

QStringList ReportingCalendar::periodUses(const Period &period) const
{
    QStringList uses;
    if (!period.beginDate.isValid() || !period.endDate.isValid())
        return uses;
    const QSqlDatabase db = m_dm.qeldb();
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
    m_dm.prompts().message(Prompts::Kind::Warning, problemMessage(problem));
    return {Outcome::Refused, problem};
}

bool ReportingCalendar::confirmUse(const Period &stored, const QString &question) const
{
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
    if (original) {
        stored = Periods(m_dm).period(original->cycle, original->period);
        if (!stored)
            return refuse(
                {QStringLiteral("PERIODID"),
                 QStringLiteral("Period %1 of cycle %2 no longer exists.").arg(original->period).arg(original->cycle)});
    }
    QList<Period> others = cycle(period.cycle).periods;
    if (original)
        others.removeIf([&](const Period &p) { return p.cycle == original->cycle && p.periodId == original->period; });
    if (auto problem = checkPeriod(period, others))
        return refuse(*problem);
    if (stored && !samePeriod(*stored, period) && !confirmUse(*stored, QStringLiteral("Change it anyway?")))
        return {Outcome::Cancelled, {}};

    TransactionGuard guard(m_dm.qeldb());
    if (original)
        m_dm.execute(QStringLiteral("DELETE FROM PERIODS WHERE CYCLE = %1 AND PERIODID = %2")
                         .arg(original->cycle)
                         .arg(original->period));
    Periods::table().insert(m_dm.qeldb(), period);
    guard.commit();

    // The current period follows its own renumbering.
    TOptData &options = m_dm.options();
    if (original && options.currentCycle() == original->cycle && options.currentPeriod() == original->period) {
        options.setCurrentCycle(period.cycle);
        options.setCurrentPeriod(period.periodId);
    }
    return {};
}

ReportingCalendar::Result ReportingCalendar::deletePeriod(int cycle, int periodId)
{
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
    QList<Limit> others = cycle(limit.cycle).limits;
    others.removeIf([&](const Limit &l) { return l.cycle == originalCycle && l.contributionType == originalType; });
    if (auto problem = checkLimit(limit, others))
        return refuse(*problem);
    TransactionGuard guard(m_dm.qeldb());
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
    TransactionGuard guard(m_dm.qeldb());
    m_dm.execute(QStringLiteral("DELETE FROM LIMITS WHERE CYCLE = %1 AND CONTRIBUTIONTYPE = %2")
                     .arg(cycle)
                     .arg(contributionType));
    guard.commit();
    return {};
}

int ReportingCalendar::nextCycle() const
{
    const int newest =
        Sql::scalar(m_dm.qeldb(), QStringLiteral("select max(CYCLE) from (select CYCLE from PERIODS union all "
                                                 "select CYCLE from LIMITS)"))
            .toInt();
    return newest == 0 ? 0 : newest + 2;
}

std::optional<ReportingCalendar::Cycle> ReportingCalendar::proposeCycle(int target) const
{
    if (auto problem = cycleProblem(target)) {
        refuse(*problem);
        return std::nullopt;
    }
    const Cycle existing = cycle(target);
    if (!existing.periods.isEmpty() || !existing.limits.isEmpty()) {
        refuse({QStringLiteral("CYCLE"), QStringLiteral("Cycle %1 already has periods or limits.").arg(target)});
        return std::nullopt;
    }
    const int source =
        Sql::scalar(m_dm.qeldb(), QStringLiteral("select max(CYCLE) from PERIODS where CYCLE < %1").arg(target))
            .toInt();
    if (source == 0) {
        refuse({QStringLiteral("CYCLE"), QStringLiteral("There is no cycle before %1 to start from.").arg(target)});
        return std::nullopt;
    }
    const int years = target - source;
    Cycle proposal = cycle(source);
    proposal.cycle = target;
    for (Period &p : proposal.periods) {
        p.cycle = target;
        p.name = shiftedName(p.name, years);
        p.beginDate = p.beginDate.addYears(years);
        p.endDate = p.endDate.addYears(years);
        p.beginFilingDate = p.beginFilingDate.addYears(years);
        p.endFilingDate = p.endFilingDate.addYears(years);
    }
    for (Limit &l : proposal.limits)
        l.cycle = target;
    return proposal;
}

ReportingCalendar::Result ReportingCalendar::storeCycle(const Cycle &proposal)
{
    const Cycle existing = cycle(proposal.cycle);
    if (!existing.periods.isEmpty() || !existing.limits.isEmpty())
        return refuse(
            {QStringLiteral("CYCLE"), QStringLiteral("Cycle %1 already has periods or limits.").arg(proposal.cycle)});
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
    if (auto problem = checkCycle(proposal))
        return refuse(*problem);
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
    const QString lineEnd = QStringLiteral("\r\n");
    QString text =
        QLatin1Char('!') + PeriodsSection + QLatin1Char('\t') + PeriodColumns.join(QLatin1Char('\t')) + lineEnd;
    const QList<Cycle> all = cycles();
    for (const Cycle &c : all) {
        for (const Period &p : c.periods)
            text += QStringList{PeriodsSection,
                                QString::number(p.cycle),
                                QString::number(p.periodId),
                                p.name,
                                dateText(p.beginDate),
                                dateText(p.endDate),
                                dateText(p.beginFilingDate),
                                dateText(p.endFilingDate),
                                p.specialReport ? QStringLiteral("Y") : QStringLiteral("N")}
                        .join(QLatin1Char('\t')) +
                    lineEnd;
    }
    text += QLatin1Char('!') + LimitsSection + QLatin1Char('\t') + LimitColumns.join(QLatin1Char('\t')) + lineEnd;
    for (const Cycle &c : all) {
        for (const Limit &l : c.limits)
            text += QStringList{LimitsSection,
                                QString::number(l.cycle),
                                QString::number(l.contributionType),
                                l.description,
                                dateText(l.revisedDate),
                                amountText(l.local),
                                amountText(l.statewide),
                                l.statutes,
                                amountText(l.legislative),
                                amountText(l.participatingLegislative),
                                amountText(l.participatingStatewide)}
                        .join(QLatin1Char('\t')) +
                    lineEnd;
    }
    return text;
}

void ReportingCalendar::exportFile(const QString &path) const
{
    AtomicFile::writeWhole(path, exportText().toUtf8());
}

std::optional<Problem> ReportingCalendar::parse(const QString &text, FileContent &content)
{
    content = {};
    const QStringList lines = TextFiles::lines(text);
    bool periodColumns = false;
    bool limitColumns = false;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int lineNumber = int(index + 1);
        const QString &line = lines.at(index);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString first = fields.first().trimmed().toUpper();

        if (first.startsWith(QLatin1Char('!'))) {
            const QString section = first.mid(1);
            const bool periods = section == PeriodsSection;
            if (!periods && section != LimitsSection)
                return Problem{QString(),
                               QStringLiteral("\"%1\" is not a section of the calendar.")
                                   .arg(OutsideText::printable(fields.first())),
                               lineNumber};
            bool &seen = periods ? periodColumns : limitColumns;
            if (seen)
                return Problem{QString(), QStringLiteral("The %1 column line appears twice.").arg(first), lineNumber};
            seen = true;
            const QStringList &expected = periods ? PeriodColumns : LimitColumns;
            const QStringList given = fields.mid(1);
            for (qsizetype k = 0; k < expected.size(); ++k) {
                if (k >= given.size())
                    return Problem{expected.at(k), QStringLiteral("The column is missing."), lineNumber};
                if (given.at(k).trimmed().compare(expected.at(k), Qt::CaseInsensitive) != 0)
                    return Problem{expected.at(k),
                                   QStringLiteral("Found \"%1\" where this column belongs.")
                                       .arg(OutsideText::printable(given.at(k).trimmed())),
                                   lineNumber};
            }
            if (given.size() > expected.size())
                return Problem{QString(), QStringLiteral("The line has more columns than %1.").arg(section),
                               lineNumber};
            continue;
        }

        const bool periods = first == PeriodsSection;
        if (!periods && first != LimitsSection)
            return Problem{QString(),
                           QStringLiteral("The line starts with neither PERIODS nor LIMITS nor a column line."),
                           lineNumber};
        if (!(periods ? periodColumns : limitColumns))
            return Problem{QString(), QStringLiteral("A %1 line comes before the !%1 column line.").arg(first),
                           lineNumber};
        const QStringList &columns = periods ? PeriodColumns : LimitColumns;
        const QStringList values = fields.mid(1);
        if (values.size() < columns.size())
            return Problem{columns.at(values.size()), QStringLiteral("The value is missing."), lineNumber};
        if (values.size() > columns.size())
            return Problem{QString(), QStringLiteral("The line has more values than %1 has columns.").arg(first),
                           lineNumber};
        FieldReader read{values, columns, lineNumber, std::nullopt};
        if (periods) {
            Period p;
            p.cycle = read.integer(0);
            p.periodId = read.integer(1);
            p.name = values.at(2);
            p.beginDate = read.date(3);
            p.endDate = read.date(4);
            p.beginFilingDate = read.date(5);
            p.endFilingDate = read.date(6);
            p.specialReport = read.flag(7);
            content.periods.append(p);
            content.periodLines.append(lineNumber);
        } else {
            Limit l;
            l.cycle = read.integer(0);
            l.contributionType = read.integer(1);
            l.description = values.at(2);
            l.revisedDate = read.date(3);
            l.local = read.amount(4);
            l.statewide = read.amount(5);
            l.statutes = values.at(6);
            l.legislative = read.amount(7);
            l.participatingLegislative = read.amount(8);
            l.participatingStatewide = read.amount(9);
            content.limits.append(l);
            content.limitLines.append(lineNumber);
        }
        if (read.problem)
            return read.problem;
    }
    if (content.periods.isEmpty() && content.limits.isEmpty())
        return Problem{QString(), QStringLiteral("The file holds no periods and no limits.")};
    for (qsizetype i = 0; i < content.periods.size(); ++i) {
        if (auto problem = checkPeriod(content.periods.at(i), content.periods.mid(0, i))) {
            problem->line = content.periodLines.at(i);
            return problem;
        }
    }
    for (qsizetype i = 0; i < content.limits.size(); ++i) {
        if (auto problem = checkLimit(content.limits.at(i), content.limits.mid(0, i))) {
            problem->line = content.limitLines.at(i);
            return problem;
        }
    }
    return std::nullopt;
}

ReportingCalendar::Result ReportingCalendar::importFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse({QString(), QStringLiteral("Cannot read the file %1: %2").arg(path, file.errorString())});
    FileContent content;
    if (auto problem = parse(TextFiles::decode(file.readAll()), content))
        return refuse(*problem);

    QSet<int> periodCycles;
    for (const Period &p : std::as_const(content.periods))
        periodCycles.insert(p.cycle);
    QSet<int> limitCycles;
    for (const Limit &l : std::as_const(content.limits))
        limitCycles.insert(l.cycle);

    // One question for every stored period in use that the file changes or drops.
    QStringList changedInUse;
    for (const int c : std::as_const(periodCycles)) {
        for (const Period &stored : cycle(c).periods) {
            const auto incoming = std::find_if(content.periods.cbegin(), content.periods.cend(), [&](const Period &p) {
                return p.cycle == stored.cycle && p.periodId == stored.periodId;
            });
            if ((incoming == content.periods.cend() || !samePeriod(*incoming, stored)) && !periodUses(stored).isEmpty())
                changedInUse << QStringLiteral("\"%1\" of cycle %2").arg(stored.name).arg(stored.cycle);
        }
    }
    if (!changedInUse.isEmpty() &&
        m_dm.prompts().ask(Prompts::Kind::Confirmation,
                           QStringLiteral("The file changes periods that are in use: %1.\rImport it anyway?")
                               .arg(changedInUse.join(QStringLiteral(", "))),
                           Prompts::Yes | Prompts::No) != Prompts::Yes)
        return {Outcome::Cancelled, {}};

    TransactionGuard guard(m_dm.qeldb());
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
    if (periods.dateInPeriod(options.currentCycle(), options.currentPeriod(), today))
        return false;
    const Periods::CyclePeriod todays = periods.periodOfDate(today);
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
    if (periods.periodOfDate(today).cycle != 0)
        return QString();
    const int newest = periods.newestCycle();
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
