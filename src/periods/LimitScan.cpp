#include "LimitScan.h"

#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/Tdm.h"
#include "core/TextUtils.h"

namespace {
using Class = Limits::ContributorClass;

// The scan's order.
constexpr Class ScanOrder[] = {Class::Individual, Class::Pac, Class::SuperPac};
constexpr int ClassCount = sizeof ScanOrder / sizeof ScanOrder[0];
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

LimitScan::LimitScan(Tdm &dm, Mode mode) : m_dm(dm), m_limits(dm), m_mode(mode)
{
}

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
    if (!m_scanRuns) {
        m_phase = Phase::Done;
        return;
    }
    m_cycle = m_dm.options().currentCycle();
    m_window = m_limits.window(m_cycle);
    m_class = 0;
    m_phase = Phase::ClassStart;
}

void LimitScan::startClass()
{
    const Class cls = ScanOrder[m_class];
    addLine(LineKind::Normal, headingText(cls));

    m_contributors.clear();
    QSqlQuery list = Sql::select(m_dm.qeldb(), nameListSql(cls));
    while (list.next())
        m_contributors.append({list.value(0).toInt(), list.value(1).toString()});

    // Every contributor's sums at once instead of two queries per name; a name with no contribution rows
    // totals 0, as its own empty sums would.
    const QHash<int, Currency> received = sumsByName(cls, false);
    const QHash<int, Currency> returned = sumsByName(cls, true);
    m_totals.clear();
    for (const Contributor &c : std::as_const(m_contributors))
        m_totals.insert(c.nameId, received.value(c.nameId) - returned.value(c.nameId));
    // The limit depends on the class alone within one scan.
    m_limit = m_limits.limit(m_cycle, Limits::contributionType(cls), m_facts.category, m_facts.participating);

    m_index = 0;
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
    const Limits::CheckResult result = Limits::compare(m_totals.value(c.nameId), m_limit);
    if (!result.withinLimit) {
        m_violationFound = true;
        addLine(LineKind::Violation, violationText(cls, c.name, result.excess));
    }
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
    if (m_onLine)
        m_onLine(m_lines.constLast());
}

void LimitScan::setStatus(const QString &text)
{
    m_status = text;
    if (m_onStatus)
        m_onStatus(text);
}

QString LimitScan::nameListSql(Limits::ContributorClass cls) const
{
    // The Super PAC list takes only names marked "SPAC", unlike the Super PAC sums' condition.
    const QString condition = cls == Class::SuperPac ? QStringLiteral("and (N.NameTypeID = 2 and N.USER4 = 'SPAC')")
                                                     : Limits::nameCondition(cls);
    return QStringLiteral("select distinct N.NameId, N.Name\n"
                          "from Transact T left join Namelist N\n"
                          "on T.Filerid=N.Filerid and T.Nameid=N.Nameid\n"
                          "where T.FilerID = %1\n")
               .arg(TextUtils::quote(m_dm.currentFilerId())) +
           condition + QStringLiteral("\nand (T.TransDate >= ") + TextUtils::dateLiteral(m_window.start) +
           QStringLiteral("\nand T.Transdate < ") + TextUtils::dateLiteral(m_window.end) +
           QStringLiteral(")\norder by N.Name");
}

QHash<int, Currency> LimitScan::sumsByName(Limits::ContributorClass cls, bool returned) const
{
    QHash<int, Currency> sums;
    QSqlQuery query = Sql::select(m_dm.qeldb(), m_limits.contributorSumsByNameSql(cls, m_window, returned));
    while (query.next())
        sums.insert(query.value(0).toInt(), Currency::fromVariant(query.value(1)));
    return sums;
}
