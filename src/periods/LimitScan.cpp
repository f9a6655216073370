/*
 * Runs the contributor limit check as a small state machine, where each step() does one phase's
 * work: the opening line, then one class heading or one contributor at a time, then the closing
 * lines. begin() reads the committee facts and the cycle's date window. The first class start
 * loads every class's contributors with one query, and each contributor's received-less-returned
 * total is compared with that class's limit. Every line and status change is stored and also
 * passed to the handlers, so a window can show progress between steps.
 */
#include "LimitScan.h"

#include "core/DataModule.h"
#include "core/ShutdownSignals.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"

namespace {
using Class = Limits::ContributorClass;

// The scan's order.
constexpr Class ScanOrder[] = {Class::Individual, Class::Pac, Class::SuperPac};
constexpr int ClassCount = sizeof ScanOrder / sizeof ScanOrder[0];

// A class's condition line without its leading "and ".
QString bareCondition(const QString &line)
{
    // Drops the first four characters, which holds only while nameCondition and accountCondition
    // start with "and ".
    return line.mid(4);
}
} // namespace

const QString LimitScan::OpeningText = QStringLiteral("Checking for limit violations");
const QString LimitScan::DisclaimerText =
    QStringLiteral("The limit checks are the baseline limits established by statute and may not account for special "
                   "circumstances of the contributions.  It is the committee's treasurer who must make the final "
                   "determination if a limit is exceeded.");

QColor LimitScan::Line::color() const
{
    switch (kind) {
    case LineKind::Violation:
        return QColor(Qt::red);
    case LineKind::Clean:
        return QColor(Qt::blue);
    case LineKind::Normal:
        break;
    }
    return QColor(Qt::black);
}

LimitScan::LimitScan(DataModule &dm, Mode mode, int cycle)
    : m_dm(dm), m_limits(dm), m_mode(mode), m_requestedCycle(cycle)
{
}

// Example: a candidate committee (type 1) with the check disabled scans in Manual mode but not in
// CloseWhenClean mode; any other committee type never scans.
bool LimitScan::scanRuns(Mode mode, int committeeTypeId, bool disableLimitViolationsCheck)
{
    if (committeeTypeId != 1)
        return false;
    return mode == Mode::Manual || !disableLimitViolationsCheck;
}

QString LimitScan::headingText(Limits::ContributorClass cls)
{
    switch (cls) {
    case Class::Individual:
        return QStringLiteral("Checking individual contribution limits");
    case Class::Pac:
        return QStringLiteral("Checking PAC contribution limits");
    case Class::SuperPac:
        return QStringLiteral("Checking Super PAC contribution limits");
    }
    return QString();
}

QString LimitScan::statusText(Limits::ContributorClass cls, int index, int count, const QString &name)
{
    if (cls == Class::Individual)
        return QStringLiteral("Scanning: (%1 of %2) ").arg(index).arg(count) + name;
    return QStringLiteral("Scanning: ") + name + QStringLiteral(" (%1 of %2)").arg(index).arg(count);
}

QString LimitScan::violationText(Limits::ContributorClass cls, const QString &name, Currency excess)
{
    QString text;
    switch (cls) {
    case Class::Individual:
        text = QStringLiteral("Individual Contribution Limit Violation: ");
        break;
    case Class::Pac:
        text = QStringLiteral("PAC Contribution Limit Violation: ");
        break;
    case Class::SuperPac:
        text = QStringLiteral("Super PAC Contribution Limit Violation: ");
        break;
    }
    return text + name + QLatin1Char(' ') + excess.formatPlain();
}

bool LimitScan::step()
{
    // Done does nothing, so calling step() again after the end changes nothing.
    switch (m_phase) {
    case Phase::Opening:
        begin();
        break;
    case Phase::ClassStart:
        startClass();
        break;
    case Phase::Names:
        checkContributor();
        break;
    case Phase::Closing:
        finish();
        break;
    case Phase::Done:
        break;
    }
    return !isFinished();
}

bool LimitScan::run()
{
    while (step()) {
    }
    return m_violationFound;
}

void LimitScan::begin()
{
    addLine(LineKind::Normal, OpeningText);
    m_facts = m_limits.committeeFacts();
    m_scanRuns = scanRuns(m_mode, m_facts.committeeTypeId, m_dm.options().disableLimitViolationsCheck());
    // A scan that does not run ends with only the opening line: no headings, no disclaimer and no
    // violation, so close-when-clean mode closes by itself.
    if (!m_scanRuns) {
        m_phase = Phase::Done;
        return;
    }
    m_cycle = m_requestedCycle > 0 ? m_requestedCycle : m_dm.options().currentCycle();
    // The window must be set before the first class starts, since the contributor query reads its
    // bounds.
    m_window = m_limits.window(m_cycle);
    m_class = 0;
    m_phase = Phase::ClassStart;
}

void LimitScan::startClass()
{
    const Class cls = ScanOrder[m_class];
    addLine(LineKind::Normal, headingText(cls));
    // Contributors are loaded once, at the first class start, and the later classes reuse those
    // lists.
    if (!m_loaded)
        loadContributors();
    m_contributors = m_byClass[m_class];
    // The limit depends on the class alone within one scan.
    m_limit = m_limits.limit(m_cycle, Limits::contributionType(cls), m_facts.category, m_facts.participating);
    m_index = 0;
    // An empty class still shows its heading but moves straight on; the next step starts the
    // following class or the closing lines.
    if (m_contributors.isEmpty())
        nextClass();
    else
        m_phase = Phase::Names;
}

void LimitScan::nextClass()
{
    ++m_class;
    m_phase = m_class < ClassCount ? Phase::ClassStart : Phase::Closing;
}

void LimitScan::checkContributor()
{
    const Class cls = ScanOrder[m_class];
    const Contributor &c = m_contributors.at(m_index);
    setStatus(statusText(cls, m_index + 1, static_cast<int>(m_contributors.size()), c.name));
    // A total equal to the limit is within it; 1,200 against a 1,000 limit is a violation with an
    // excess of 200.
    const Limits::CheckResult result = Limits::compare(c.total, m_limit);
    if (!result.withinLimit) {
        m_violationFound = true;
        m_violations.append({cls, c.nameId, c.name, result.excess});
        addLine(LineKind::Violation, violationText(cls, c.name, result.excess));
    }
    // The step that checks a class's last contributor also moves on, so a Names step never meets
    // an empty or finished list.
    if (++m_index == m_contributors.size())
        nextClass();
}

void LimitScan::finish()
{
    setStatus(QString());
    if (!m_violationFound)
        addLine(LineKind::Clean, QStringLiteral("No limit violations found"));
    addLine(LineKind::Normal, QString());
    addLine(LineKind::Normal, DisclaimerText);
    m_phase = Phase::Done;
}

void LimitScan::addLine(LineKind kind, const QString &text)
{
    m_lines.append({kind, text});
    // The line is stored before the handler runs, so lines() already holds it when the handler is
    // called.
    if (m_onLine)
        m_onLine(m_lines.constLast());
}

void LimitScan::setStatus(const QString &text)
{
    m_status = text;
    if (m_onStatus)
        m_onStatus(text);
}

QString LimitScan::contributorsSql() const
{
    // One pass over the window's rows gives every class's list and every listed name's sums. A name belongs
    // to the class whose list condition it meets (the three are exclusive: Super PACs are the PACs marked
    // "SPAC"); among the listed names the class's sum condition holds as well, so the sums need only the
    // account lines. Names sort as in the lists, equal names by id.
    const QString individual = bareCondition(Limits::nameCondition(Class::Individual));
    const QString pac = bareCondition(Limits::nameCondition(Class::Pac));
    const QString superPac = QStringLiteral("(N.NameTypeID = 2 and N.USER4 = 'SPAC')");
    // Each sum adds the amounts of rows meeting the class's received or returned account condition
    // and counts every other row as zero.
    auto sum = [](Class cls, bool returned) {
        return QStringLiteral("sum(case when ") + bareCondition(Limits::accountCondition(cls, returned)) +
               QStringLiteral(" then amount else 0 end)");
    };
    // Columns come out as NameId, Name, the class number (1 individual, 2 PAC, 3 Super PAC, the
    // order of ScanOrder), individual received and returned, then PAC received and returned;
    // loadContributors reads them by these positions. Grouping also by NameTypeID and USER4 keeps
    // the class expression single-valued in each group.
    return QStringLiteral("select N.NameId, N.Name,\n"
                          "case when %1 then 1\n"
                          "when %2 then 2\n"
                          "when %3 then 3 else 0 end,\n"
                          "%4,\n%5,\n%6,\n%7\n"
                          "from Transact T left join Namelist N\n"
                          "on T.Filerid=N.Filerid and T.Nameid=N.Nameid\n"
                          "where T.FilerID = %8\n"
                          "and (%1 or %2 or %3)\n"
                          "and (T.TransDate >= %9\n")
               .arg(individual, pac, superPac, sum(Class::Individual, false), sum(Class::Individual, true),
                    sum(Class::Pac, false), sum(Class::Pac, true), TextUtils::quote(m_dm.currentFilerId()),
                    TextUtils::dateLiteral(m_window.start)) +
           QStringLiteral("and T.Transdate < ") + TextUtils::dateLiteral(m_window.end) +
           QStringLiteral(")\n"
                          "group by N.NameId, N.Name, N.NameTypeID, N.USER4\n"
                          "order by N.Name, N.NameId");
}

void LimitScan::loadContributors()
{
    for (QList<Contributor> &list : m_byClass)
        list.clear();
    QSqlQuery query = Sql::select(m_dm.qeldb(), contributorsSql());
    while (query.next()) {
        ShutdownSignals::checkpoint();
        const int cls = query.value(2).toInt();
        // Rows outside classes 1 to 3 are skipped so they never index past m_byClass.
        if (cls < 1 || cls > ClassCount)
            continue;
        // Individuals give through 210, PACs and Super PACs through 220.
        const int received = cls == 1 ? 3 : 5;
        const Currency total =
            Currency::fromVariant(query.value(received)) - Currency::fromVariant(query.value(received + 1));
        m_byClass[cls - 1].append({query.value(0).toInt(), query.value(1).toString(), total});
    }
    m_loaded = true;
}
