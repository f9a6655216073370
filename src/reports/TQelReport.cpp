/*
 * Settles one report run: it loads the committee record, picks an independent-expenditure, custom
 * or pre-defined report, and sets the three report dates and the period texts. Every path sets its
 * dates through setReportDates, which passes them to the ScheduleReader so schedule rows follow
 * them. It also clears the published flag, so the summary is computed again on next use.
 * Parameters are a name-to-text map that pages read; the ScheduleReader's total sink writes
 * SumTotal into it. The summary and schedule reads are taken inside a LongRead so they see one
 * snapshot of the books.
 */
#include "TQelReport.h"

#include "ReportCommittee.h"
#include "ReportText.h"

#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "periods/Periods.h"
#include "program/Tdm.h"

#include <algorithm>

namespace {
// What an empty date reads as: the date a cycle without periods begins on.
const QDate DayZero(1899, 12, 30);

const QString IndependentExpenditureName = QStringLiteral("Independent Expenditure Report");

QVariant money(Currency amount)
{
    // The Currency itself goes into the summary record, not a formatted text.
    return QVariant::fromValue(amount);
}
} // namespace

// m_setup comes before m_schedules among the members, so it is built before the reader that holds
// a reference to it. The sink lambda rewrites SumTotal each time getRow adds to the total.
TQelReport::TQelReport(Tdm &dm)
    : m_dm(dm),
      m_schedules(dm, m_setup, [this](Currency total) { setParameter(QStringLiteral("SumTotal"), total.format()); })
{
}

TQelReport::~TQelReport() = default;

void TQelReport::openCommittee()
{
    const QString filerId = m_dm.currentFilerId();
    // Checked before reading, so a missing open committee gets its own message rather than the
    // not-found one.
    if (filerId.isEmpty())
        throw QelError(QStringLiteral("No committee is open."));
    m_committee = ReportCommittee::read(m_dm.qeldb(), filerId);
    if (m_committee.isEmpty())
        throw QelError(QStringLiteral("There is no committee with filer ID %1.").arg(filerId));
}

int TQelReport::committeeTypeId() const
{
    // committeeTypeId, isIndependentExpenditure and needsYearAndTerm read the committee record, so
    // it must be opened first.
    return m_committee.integer(QStringLiteral("COMMITTEETYPEID"));
}

bool TQelReport::needsYearAndTerm() const
{
    // Only types 1, 9 and 11 can need the screen; they need it when CANDOFFICEID is null or
    // CANDYEAR is 0.
    const int type = committeeTypeId();
    if (type != 1 && type != 9 && type != 11)
        return false;
    return m_committee.value(QStringLiteral("CANDOFFICEID")).isNull() ||
           m_committee.integer(QStringLiteral("CANDYEAR")) == 0;
}

QString TQelReport::customReportProblem(const Request &request)
{
    // The checks run in order, and the first failure is the message. A begin equal to the cycle
    // start passes; an end equal to the begin fails, since the end must come strictly after.
    if (request.filingDescription.trimmed().isEmpty())
        return QStringLiteral("Filing Period Description is required.");
    if (request.periodBegin < request.cycleStart)
        return QStringLiteral("Cycle Start Date must be less than Period Start Date.");
    if (!(request.periodEnd > request.periodBegin))
        return QStringLiteral("Period Start Date must be less than Period End Date.");
    return QString();
}

TQelReport::Start TQelReport::prepare(const Request &request, const YearTermSource &askYearTerm)
{
    if (m_committee.isEmpty())
        openCommittee();
    // This test comes before request.custom, so an independent-expenditure committee gets its own
    // report whatever was requested.
    if (isIndependentExpenditure()) {
        setIndependentExpenditureReport();
        return Start::Ready;
    }
    if (request.custom) {
        setCustomReport(request);
        return Start::Ready;
    }
    return setPredefinedReport(request.cycle, request.periodId, askYearTerm);
}

void TQelReport::setCustomReport(const Request &request)
{
    setReportDates(request.cycleStart, request.periodBegin, request.periodEnd);
    m_reportName = request.reportName;
    m_cycle = 0;
    m_periodNumber = 0;
    m_filingPeriod = QStringLiteral("n/a");
    m_reportingPeriod = request.filingDescription;
}

TQelReport::Start TQelReport::setPredefinedReport(int cycle, int periodId, const YearTermSource &askYearTerm)
{
    const std::optional<Periods::Period> period = m_dm.periods().period(cycle, periodId);
    if (!period)
        throw QelError(QStringLiteral("There is no period %1 in cycle %2.").arg(periodId).arg(cycle));
    // Other committee types use the period's own cycle as the start year; types 1, 9 and 11 derive
    // it from an election year and an office term.
    int startYear = period->cycle;
    const int type = committeeTypeId();
    if (type == 1 || type == 9 || type == 11) {
        YearTerm yearTerm;
        if (!needsYearAndTerm()) {
            yearTerm = {m_committee.integer(QStringLiteral("CANDYEAR")),
                        m_committee.integer(QStringLiteral("OFFICETERM"))};
            // A stored term of 0 or less shows an error and returns without setting any dates.
            if (yearTerm.term <= 0) {
                m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Invalid office code set."));
                return Start::InvalidOfficeCode;
            }
        } else {
            // No callback is taken as a cancel, just as a callback that returns nothing.
            const std::optional<YearTerm> answer = askYearTerm ? askYearTerm() : std::nullopt;
            if (!answer)
                return Start::YearTermCancelled;
            yearTerm = *answer;
            // The screen offers terms from 2 years up; a term below 1 would never reach the cycle.
            if (yearTerm.term <= 0 || yearTerm.year <= 0)
                throw QelError(QStringLiteral("The election year and the office term must be positive."));
        }
        startYear = Periods::cycleStartYear(period->cycle, type, yearTerm.year, yearTerm.term);
    }
    // For a cycle without a begin date, the cycle start falls back to DayZero.
    const QDate cycleStart = m_dm.periods().cycleBegin(startYear);
    setReportDates(cycleStart.isValid() ? cycleStart : DayZero, period->beginDate, period->endDate);
    m_reportName = period->name;
    m_cycle = period->cycle;
    m_periodNumber = period->periodId;
    m_filingPeriod = ReportText::longDate(period->beginFilingDate) + QStringLiteral(" through ") +
                     ReportText::longDate(period->lastFilingDay());
    m_reportingPeriod =
        ReportText::longDate(period->beginDate) + QStringLiteral(" through ") + ReportText::longDate(period->endDate);
    return Start::Ready;
}

void TQelReport::setIndependentExpenditureReport()
{
    // The period begin equals the cycle start, so This Period and To Date cover the same span,
    // which ends today. Unlike the other report paths, this one also sets the title and period
    // parameters.
    const QDate cycleBegin = m_dm.periods().cycleBegin(m_dm.options().currentCycle());
    const QDate begin = cycleBegin.isValid() ? cycleBegin : DayZero;
    const QDate today = m_dm.clock().today();
    setReportDates(begin, begin, today);
    m_cycle = 0;
    m_periodNumber = 0;
    m_reportName = IndependentExpenditureName;
    m_filingPeriod = ReportText::longDate(today);
    m_reportingPeriod = ReportText::longDate(begin) + QStringLiteral(" to ") + ReportText::longDate(today);
    setParameter(QStringLiteral("ReportTitle"), m_reportName);
    setParameter(QStringLiteral("ReportingPeriod"), m_reportingPeriod);
    setParameter(QStringLiteral("FilingPeriod"), m_filingPeriod);
}

void TQelReport::setReportDates(const QDate &cycleStart, const QDate &periodBegin, const QDate &periodEnd)
{
    m_cycleStart = cycleStart;
    m_periodBegin = periodBegin;
    m_periodEnd = periodEnd;
    m_schedules.setDates(cycleStart, periodBegin, periodEnd);
    // The next summaryData call computes the summary again for the new dates.
    m_summaryPublished = false;
}

void TQelReport::setStandardParameters()
{
    const QString jurisdiction = m_dm.options().jurisdictionName();
    setParameter(QStringLiteral("QelVer"),
                 QStringLiteral("Generated by Zo (Ver ") + TextUtils::releaseText() + QLatin1Char(')'));
    setParameter(QStringLiteral("ValidityNotice"),
                 QStringLiteral("ONLY VALID IF FILED WITH ") + jurisdiction.toUpper());
    setParameter(QStringLiteral("JurisdictionName"), jurisdiction);
}

void TQelReport::setListingParameters(const QString &reportTitle)
{
    // setStandardParameters rewrites QelVer first, so calling this again appends the validity
    // notice only once.
    setStandardParameters();
    setParameter(QStringLiteral("QelVer"),
                 parameter(QStringLiteral("QelVer")) + QLatin1Char(' ') + parameter(QStringLiteral("ValidityNotice")));
    if (!reportTitle.isEmpty())
        setParameter(QStringLiteral("ReportTitle"), reportTitle);
}

void TQelReport::fillScheduleList()
{
    // Cleared so that a second fill does not list each definition twice.
    m_scheduleList.clear();
    const QStringList fields = {QStringLiteral("Name"),        QStringLiteral("Description"),
                                QStringLiteral("Def"),         QStringLiteral("NumColumns"),
                                QStringLiteral("ColumnADesc"), QStringLiteral("TotalLine")};
    for (qsizetype def = 0; def < m_setup.count(); ++def) {
        const TReportSetupItem &item = m_setup.at(def);
        ReportRecord row(fields);
        row.setValue(0, item.name);
        row.setValue(1, item.title);
        row.setValue(2, int(def));
        row.setValue(3, item.numColumns);
        row.setValue(4, item.columnADesc);
        row.setValue(5, item.totalLine);
        m_scheduleList.append(row);
    }
    // stable_sort keeps catalogue order (Def) for equal names. QString's operator< compares code
    // units, so "D-10" sorts before "D-2".
    std::stable_sort(m_scheduleList.begin(), m_scheduleList.end(), [](const ReportRecord &a, const ReportRecord &b) {
        return a.text(QStringLiteral("Name")) < b.text(QStringLiteral("Name"));
    });
}

QList<ReportRecord> TQelReport::reportSchedules()
{
    // Filled once; later calls reuse the list until fillScheduleList is called again.
    if (m_scheduleList.isEmpty())
        fillScheduleList();
    if (!isIndependentExpenditure())
        return m_scheduleList;
    QList<ReportRecord> schedules;
    for (const ReportRecord &entry : std::as_const(m_scheduleList)) {
        // Only an exact "D-1" name matches.
        if (entry.text(QStringLiteral("Name")) == QLatin1String("D-1"))
            schedules.append(entry);
    }
    return schedules;
}

void TQelReport::readScheduleRows(const std::function<void(const QString &schedule, const ReportRecord &row)> &take)
{
    // Held for the whole loop so that every schedule is read in one snapshot. Each schedule is
    // selected before its rows are read.
    const ScheduleReader::LongRead read(m_schedules);
    for (const ReportRecord &entry : reportSchedules()) {
        const QString name = entry.text(QStringLiteral("Name"));
        m_schedules.selectSchedule(entry.integer(QStringLiteral("Def")));
        m_schedules.readRows([&](const ReportRecord &row) { take(name, row); });
    }
}

QStringList TQelReport::summaryFieldNames()
{
    // Order: page-one A/B pairs, the five texts, receipt and disbursement A/B pairs, then the
    // receipt and disbursement labels (T).
    QStringList names;
    for (int line = 1; line <= SummaryRecord::PageOneLines; ++line)
        names << QStringLiteral("SummaryData%1A").arg(line) << QStringLiteral("SummaryData%1B").arg(line);
    names << QStringLiteral("ReportName") << QStringLiteral("BeginDate") << QStringLiteral("EndDate")
          << QStringLiteral("FilingPeriod") << QStringLiteral("ReportingPeriod");
    for (int line = 1; line <= SummaryRecord::ReceiptLines + 1; ++line)
        names << QStringLiteral("SummaryP2_R%1A").arg(line) << QStringLiteral("SummaryP2_R%1B").arg(line);
    for (int line = 1; line <= SummaryRecord::DisbursementLines; ++line)
        names << QStringLiteral("SummaryP2_D%1A").arg(line) << QStringLiteral("SummaryP2_D%1B").arg(line);
    for (int line = 1; line <= SummaryRecord::ReceiptLines; ++line)
        names << QStringLiteral("SummaryP2_R%1T").arg(line);
    for (int line = 1; line <= SummaryRecord::DisbursementLines; ++line)
        names << QStringLiteral("SummaryP2_D%1T").arg(line);
    return names;
}

const ReportRecord &TQelReport::summaryData()
{
    // An independent-expenditure committee never publishes, so it gets the record as it was
    // default-built.
    if (!m_summaryPublished && !isIndependentExpenditure())
        publishSummary();
    return m_summaryData;
}

void TQelReport::publishSummary()
{
    m_summaryPublished = true;
    // In the run's snapshot, with its schedules.
    const ScheduleReader::LongRead read(m_schedules);
    // The filer ID comes from the data module rather than the committee record; compute trims it.
    m_summary.compute(m_schedules.reads(), m_dm.currentFilerId(), m_cycleStart, m_periodBegin, m_periodEnd);
    // A fresh record holds every summary field by name before any value is set.
    m_summaryData = ReportRecord(summaryFieldNames());
    m_summaryData.setValue(QStringLiteral("ReportName"), m_reportName);
    m_summaryData.setValue(QStringLiteral("BeginDate"), m_periodBegin);
    m_summaryData.setValue(QStringLiteral("EndDate"), m_periodEnd);
    m_summaryData.setValue(QStringLiteral("FilingPeriod"), m_filingPeriod);
    m_summaryData.setValue(QStringLiteral("ReportingPeriod"), m_reportingPeriod);
    for (int line = 1; line <= SummaryRecord::PageOneLines; ++line) {
        m_summaryData.setValue(QStringLiteral("SummaryData%1A").arg(line), money(m_summary.pageOne(line).a));
        m_summaryData.setValue(QStringLiteral("SummaryData%1B").arg(line), money(m_summary.pageOne(line).b));
    }
    for (int line = 1; line <= SummaryRecord::ReceiptLines; ++line) {
        const SummaryRecord::Line &receipt = m_summary.receipt(line);
        m_summaryData.setValue(QStringLiteral("SummaryP2_R%1T").arg(line), receipt.label);
        m_summaryData.setValue(QStringLiteral("SummaryP2_R%1A").arg(line), money(receipt.a));
        m_summaryData.setValue(QStringLiteral("SummaryP2_R%1B").arg(line), money(receipt.b));
    }
    for (int line = 1; line <= SummaryRecord::DisbursementLines; ++line) {
        const SummaryRecord::Line &disbursement = m_summary.disbursement(line);
        m_summaryData.setValue(QStringLiteral("SummaryP2_D%1T").arg(line), disbursement.label);
        m_summaryData.setValue(QStringLiteral("SummaryP2_D%1A").arg(line), money(disbursement.a));
        m_summaryData.setValue(QStringLiteral("SummaryP2_D%1B").arg(line), money(disbursement.b));
    }
}
