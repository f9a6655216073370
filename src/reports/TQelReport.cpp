#include "TQelReport.h"

#include "ReportCommittee.h"
#include "ReportText.h"
#include "ScheduleQueries.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/ShutdownSignals.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"
#include "ledger/Accounts.h"
#include "periods/Periods.h"
#include "program/Tdm.h"

#include <algorithm>

namespace {
// What an empty date reads as: the date a cycle without periods begins on.
const QDate DayZero(1899, 12, 30);

const QString IndependentExpenditureName = QStringLiteral("Independent Expenditure Report");

// A row's fields: the columns the row query selects (without their table's letter), in the same order, then the
// fields worked out for each row.
QStringList rowFields(const QStringList &queryColumns, const QStringList &workedOut)
{
    QStringList fields;
    for (const QString &column : queryColumns)
        fields << column.mid(column.indexOf(QLatin1Char('.')) + 1);
    return fields + workedOut;
}

// The columns of the ordinary row select, in the order of OrdinaryQueryColumnNames.
enum OrdinaryColumn {
    OrdinaryTransDate,
    OrdinaryAmount,
    OrdinaryName,
    OrdinaryAddress1,
    OrdinaryAddress2,
    OrdinaryCity,
    OrdinaryState,
    OrdinaryZip,
    OrdinaryOccupation,
    OrdinaryEmployer,
    OrdinaryNameTypeId,
    OrdinaryFilerId,
    OrdinaryNameId,
    OrdinaryTransId,
    OrdinaryDebitAccountId,
    OrdinaryCreditAccountId,
    OrdinaryMemo,
    OrdinaryBenefit,
    OrdinaryCandidateId,
    OrdinaryColumnCount
};
const QStringList OrdinaryQueryColumnNames = {
    QStringLiteral("T.TRANSDATE"),       QStringLiteral("T.AMOUNT"),     QStringLiteral("N.NAME"),
    QStringLiteral("N.ADDRESS1"),        QStringLiteral("N.ADDRESS2"),   QStringLiteral("N.CITY"),
    QStringLiteral("N.STATE"),           QStringLiteral("N.ZIP"),        QStringLiteral("N.OCCUPATION"),
    QStringLiteral("N.EMPLOYER"),        QStringLiteral("N.NAMETYPEID"), QStringLiteral("T.FILERID"),
    QStringLiteral("T.NAMEID"),          QStringLiteral("T.TRANSID"),    QStringLiteral("T.DEBITACCOUNTID"),
    QStringLiteral("T.CREDITACCOUNTID"), QStringLiteral("T.TRANSMEMO"),  QStringLiteral("T.BENEFIT"),
    QStringLiteral("T.CANDIDATEID")};
const QStringList OrdinaryRowFields =
    rowFields(OrdinaryQueryColumnNames, {QStringLiteral("BALANCE"), QStringLiteral("AddressML")});

// The columns of the F-3 row select, in the order of F3QueryColumnNames.
enum F3Column {
    F3Name,
    F3FilerId,
    F3TransId,
    F3NameId,
    F3TransDate,
    F3Amount,
    F3Address1,
    F3Address2,
    F3City,
    F3State,
    F3Zip,
    F3Memo,
    F3ColumnCount
};
const QStringList F3QueryColumnNames = {
    QStringLiteral("N.NAME"),     QStringLiteral("T.FILERID"),   QStringLiteral("T.TRANSID"),
    QStringLiteral("T.NAMEID"),   QStringLiteral("T.TRANSDATE"), QStringLiteral("T.AMOUNT"),
    QStringLiteral("N.ADDRESS1"), QStringLiteral("N.ADDRESS2"),  QStringLiteral("N.CITY"),
    QStringLiteral("N.STATE"),    QStringLiteral("N.ZIP"),       QStringLiteral("T.TRANSMEMO")};
const QStringList F3RowFields = rowFields(
    F3QueryColumnNames, {QStringLiteral("PriorBalance"), QStringLiteral("ThisPeriod"), QStringLiteral("Payments"),
                         QStringLiteral("Balance"), QStringLiteral("address3"), QStringLiteral("AddressML")});

QVariant money(Currency amount)
{
    return QVariant::fromValue(amount);
}

// Keeps a column's value as the report's rows hold it: TRANSDATE a date, AMOUNT a Currency (zero for null), texts
// QString, whole numbers int.
void keepColumn(RowSpill &rows, const ClientStatement &query, int column, const QString &field)
{
    if (field == QLatin1String("AMOUNT"))
        rows.addMoney(query.isNull(column) ? Currency() : Currency::fromDouble(query.toDouble(column)));
    else if (query.isNull(column))
        rows.addNull();
    else if (field == QLatin1String("TRANSDATE"))
        rows.addDate(query.toDate(column));
    else if (query.isText(column))
        rows.addText(query.utf8(column));
    else if (query.isInteger(column))
        rows.addWhole(query.toInt(column));
    else if (query.isFloating(column))
        rows.addReal(query.toDouble(column));
    else if (query.isTimestamp(column) || query.isDate(column))
        rows.addDateTime(query.toDateTime(column));
    else
        rows.addText(query.toString(column).toUtf8());
}
} // namespace

TQelReport::TQelReport(Tdm &dm) : m_dm(dm) {}

TQelReport::~TQelReport() = default;

TQelReport::LongRead::LongRead(TQelReport &report) : m_report(report)
{
    ++m_report.m_longReads;
}

TQelReport::LongRead::~LongRead()
{
    --m_report.m_longReads;
    m_report.endReads();
}

ClientTransaction &TQelReport::reads()
{
    if (!m_reads)
        m_reads = std::make_unique<ClientTransaction>(m_dm.qeldb(), ClientTransaction::Access::ReadOnly,
                                                      ClientTransaction::ManySelectsCachePages);
    return *m_reads;
}

void TQelReport::endReads()
{
    if (m_longReads == 0)
        m_reads.reset();
}

void TQelReport::openCommittee()
{
    const QString filerId = m_dm.currentFilerId();
    if (filerId.isEmpty())
        throw QelError(QStringLiteral("No committee is open."));
    m_committee = ReportCommittee::read(m_dm.qeldb(), filerId);
    if (m_committee.isEmpty())
        throw QelError(QStringLiteral("There is no committee with filer ID %1.").arg(filerId));
}

int TQelReport::committeeTypeId() const
{
    return m_committee.integer(QStringLiteral("COMMITTEETYPEID"));
}

bool TQelReport::needsYearAndTerm() const
{
    const int type = committeeTypeId();
    if (type != 1 && type != 9 && type != 11)
        return false;
    return m_committee.value(QStringLiteral("CANDOFFICEID")).isNull() ||
           m_committee.integer(QStringLiteral("CANDYEAR")) == 0;
}

QString TQelReport::customReportProblem(const Request &request)
{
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
    int startYear = period->cycle;
    const int type = committeeTypeId();
    if (type == 1 || type == 9 || type == 11) {
        YearTerm yearTerm;
        if (!needsYearAndTerm()) {
            yearTerm = {m_committee.integer(QStringLiteral("CANDYEAR")),
                        m_committee.integer(QStringLiteral("OFFICETERM"))};
            if (yearTerm.term <= 0) {
                m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Invalid office code set."));
                return Start::InvalidOfficeCode;
            }
        } else {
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
    forgetRows();
    m_summaryPublished = false;
    if (m_current >= 0)
        selectSchedule(m_current);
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
    setStandardParameters();
    setParameter(QStringLiteral("QelVer"),
                 parameter(QStringLiteral("QelVer")) + QLatin1Char(' ') + parameter(QStringLiteral("ValidityNotice")));
    if (!reportTitle.isEmpty())
        setParameter(QStringLiteral("ReportTitle"), reportTitle);
}

void TQelReport::fillScheduleList()
{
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
    std::stable_sort(m_scheduleList.begin(), m_scheduleList.end(), [](const ReportRecord &a, const ReportRecord &b) {
        return a.text(QStringLiteral("Name")) < b.text(QStringLiteral("Name"));
    });
}

QList<ReportRecord> TQelReport::reportSchedules()
{
    if (m_scheduleList.isEmpty())
        fillScheduleList();
    if (!isIndependentExpenditure())
        return m_scheduleList;
    QList<ReportRecord> schedules;
    for (const ReportRecord &entry : std::as_const(m_scheduleList)) {
        if (entry.text(QStringLiteral("Name")) == QLatin1String("D-1"))
            schedules.append(entry);
    }
    return schedules;
}

void TQelReport::selectSchedule(int def)
{
    if (def < 0 || def >= m_setup.count())
        throw QelError(QStringLiteral("There is no schedule definition %1.").arg(def));
    const TReportSetupItem &item = m_setup.at(def);
    const QString filerId = m_dm.currentFilerId();
    QString rowQuery;
    QString balanceQuery;
    if (item.name == TReportSetup::F3) {
        rowQuery = ScheduleQueries::f3RowQuery(filerId, m_periodEnd);
    } else {
        rowQuery = ScheduleQueries::rowQuery(item, filerId, m_periodBegin, m_periodEnd);
        balanceQuery = ScheduleQueries::balanceQuery(item, m_cycleStart);
    }
    // Selecting a schedule already read, with the same dates, keeps its rows.
    const auto kept = m_keptRows.find(def);
    KeptRows *rows = nullptr;
    if (kept != m_keptRows.end()) {
        if (kept->second->rowQuery == rowQuery && kept->second->balanceQuery == balanceQuery)
            rows = kept->second.get();
        else
            m_keptRows.erase(kept);
    }
    if (rows != m_kept || def != m_current)
        m_listed = false;
    m_kept = rows;
    m_current = def;
    m_rowQuery = rowQuery;
    m_balanceQuery = balanceQuery;
}

void TQelReport::forgetRows()
{
    m_keptRows.clear();
    m_kept = nullptr;
    m_listed = false;
    m_rows.clear();
    m_atEnd = true;
}

const QStringList &TQelReport::currentRowFields() const
{
    return currentItem().name == TReportSetup::F3 ? F3RowFields : OrdinaryRowFields;
}

RowSpill &TQelReport::keptRows()
{
    if (m_current < 0)
        throw QelError(QStringLiteral("No schedule is selected."));
    if (!m_kept) {
        auto kept = std::make_unique<KeptRows>(m_rowMemoryLimit);
        kept->rowQuery = m_rowQuery;
        kept->balanceQuery = m_balanceQuery;
        keepFromBooks(kept->rows);
        m_kept = kept.get();
        m_keptRows[m_current] = std::move(kept);
    }
    return m_kept->rows;
}

bool TQelReport::scheduleHasRows(int def)
{
    selectSchedule(def);
    return !keptRows().isEmpty();
}

const QList<ReportRecord> &TQelReport::rows()
{
    if (!m_listed) {
        m_rows.clear();
        readRows([this](const ReportRecord &row) { m_rows.append(row); });
        m_listed = true;
    }
    return m_rows;
}

void TQelReport::readRows(const std::function<void(const ReportRecord &)> &onRow)
{
    RowSpill &kept = keptRows();
    ReportRecord row(currentRowFields());
    for (kept.rewind(); kept.read(row);)
        onRow(row);
}

void TQelReport::keepFromBooks(RowSpill &rows)
{
    const bool f3 = currentItem().name == TReportSetup::F3;
    const bool totalLine = currentItem().totalLine;
    const QStringList &columnNames = f3 ? F3QueryColumnNames : OrdinaryQueryColumnNames;
    const QStringList &fields = currentRowFields();
    // The values in the order of the row's fields: the columns, then the values worked out.
    readScheduleRows([&](const ScheduleRow &source) {
        rows.startRow();
        for (qsizetype i = 0; i < columnNames.size(); ++i)
            keepColumn(rows, source.columns, int(i), fields.at(i));
        if (f3) {
            for (Currency amount : {source.priorBalance, source.thisPeriod, source.payments, source.balance})
                rows.addMoney(amount);
            rows.addText(source.address3);
        } else if (totalLine) {
            rows.addMoney(source.balance);
        } else {
            rows.addNull();
        }
        rows.addText(source.addressLines);
        rows.endRow();
    });
}

void TQelReport::readScheduleRows(const std::function<void(const ScheduleRow &)> &onRow)
{
    if (m_current < 0)
        throw QelError(QStringLiteral("No schedule is selected."));
    static_assert(OrdinaryColumnCount == 19 && F3ColumnCount == 12);
    const LongRead read(*this);
    // A long read stops at its next row when the system asks the program to end.
    const auto each = [&onRow](const ScheduleRow &row) {
        ShutdownSignals::checkpoint();
        onRow(row);
    };
    if (currentItem().name == TReportSetup::F3)
        loadF3Rows(each);
    else
        loadOrdinaryRows(each);
}

namespace {
Currency amountOf(const ClientStatement &query, int column)
{
    return query.isNull(column) ? Currency() : Currency::fromDouble(query.toDouble(column));
}
} // namespace

void TQelReport::loadOrdinaryRows(const std::function<void(const ScheduleRow &)> &onRow)
{
    const TReportSetupItem &item = currentItem();
    ClientTransaction &transaction = reads();
    // Running balances: what each name gave from the cycle start up to the period begin, read in one
    // grouped query, then added up row by row in the rows' own order (per name that is date, then
    // transaction number, the order of the balance query's condition).
    QHash<int, Currency> balances;
    if (item.totalLine && m_cycleStart < m_periodBegin) {
        ClientStatement opening(transaction, ScheduleQueries::openingBalancesQuery(item, m_dm.currentFilerId(),
                                                                                   m_cycleStart, m_periodBegin));
        opening.execute();
        while (opening.next()) {
            if (!opening.isNull(0))
                balances.insert(opening.toInt(0), amountOf(opening, 1));
        }
    }
    const bool isE = item.name == QLatin1String("E");
    const auto has = [&item](const char *key) { return item.fields.contains(QLatin1String(key)); };
    const bool withName = has("NAME");
    const bool withAddress = has("ADDRESS");
    const bool withOccupation = has("OCCUPATION");
    const bool withEmployer = has("EMPLOYER");
    const bool withMemo = has("TRANSMEMO");
    const bool withCandidate = has("CANDIDATE");

    ClientStatement query(transaction, ScheduleQueries::selecting(m_rowQuery, OrdinaryQueryColumnNames));
    query.execute();
    ScheduleRow row(query, OrdinaryTransId, OrdinaryTransDate);
    const auto text = [&query](int column) { return query.utf8(column); };
    while (query.next()) {
        row.amount = amountOf(query, OrdinaryAmount);
        if (item.totalLine) {
            row.balance = Currency();
            if (!query.isNull(OrdinaryNameId)) {
                Currency &running = balances[query.toInt(OrdinaryNameId)];
                // A transaction on or after the cycle's first day (the date alone decides, not a time of day).
                if (query.toDate(OrdinaryTransDate) >= m_cycleStart)
                    running += row.amount;
                row.balance = running;
            }
        }

        QByteArray &lines = row.addressLines;
        lines.clear();
        if (withName)
            ReportText::addLine(lines, text(OrdinaryName));
        if (withAddress) {
            ReportText::addLine(lines, text(OrdinaryAddress1));
            ReportText::addLine(lines, text(OrdinaryAddress2));
            ReportText::addLine(lines,
                                ReportText::cityLine(text(OrdinaryCity), text(OrdinaryState), text(OrdinaryZip)));
        }
        const bool individual = query.toInt(OrdinaryNameTypeId) == 1;
        if (withOccupation) {
            const QByteArrayView occupation = text(OrdinaryOccupation);
            ReportText::addLine(lines,
                                occupation.isEmpty() && individual ? "<<occupation not specified>>" : occupation);
        }
        if (withEmployer) {
            const QByteArrayView employer = text(OrdinaryEmployer);
            ReportText::addLine(lines, employer.isEmpty() && individual ? "<<employer not specified>>" : employer);
        }
        if (withMemo)
            ReportText::addLine(lines, text(OrdinaryMemo));
        if (withCandidate) {
            QByteArray benefit = text(OrdinaryBenefit) == "B" ? "Benefitted" : "Opposed";
            benefit += ReportText::LineBreakUtf8;
            benefit +=
                candidateText(query.isNull(OrdinaryCandidateId) ? std::nullopt
                                                                : std::optional<int>(query.toInt(OrdinaryCandidateId)));
            ReportText::addLine(lines, benefit);
        }
        if (isE)
            ReportText::addLine(lines,
                                query.toInt(OrdinaryCreditAccountId) == Account::Cash ? "CONTRIBUTION" : "EXPENDITURE");
        onRow(row);
    }
}

QByteArray TQelReport::candidateText(std::optional<int> candidateId)
{
    // Few candidates recur over many rows: each is read once per run.
    const int key = candidateId.value_or(-1);
    const auto cached = m_candidates.constFind(key);
    if (cached != m_candidates.constEnd())
        return *cached;
    QString name;
    QString office;
    QString year;
    if (candidateId) {
        QSqlQuery query(m_dm.qeldb());
        query.setForwardOnly(true);
        query.prepare(QStringList{QStringLiteral("SELECT N.*, O.OFFICENAME"), QStringLiteral("FROM NAMELIST N"),
                                  QStringLiteral("LEFT JOIN OFFCODE O"), QStringLiteral("ON N.OFFICEID=O.OFFICEID"),
                                  QStringLiteral("WHERE FILERID=:FILERID "), QStringLiteral("AND NAMEID=:NAMEID")}
                          .join(QLatin1Char('\n')));
        query.bindValue(QStringLiteral(":FILERID"), m_dm.currentFilerId());
        query.bindValue(QStringLiteral(":NAMEID"), key);
        Sql::exec(query);
        if (query.next()) {
            name = query.value(QStringLiteral("NAME")).toString();
            office = query.value(QStringLiteral("OFFICENAME")).toString();
            // A candidate without a year prints none, not 0.
            const int stored = query.value(QStringLiteral("CANDYEAR")).toInt();
            if (stored != 0)
                year = QString::number(stored);
        }
    }
    const QByteArray text = (QStringLiteral("Candidate:") + name + ReportText::LineBreak + QStringLiteral("Office:") +
                             office + ReportText::LineBreak + QStringLiteral("Year:") + year)
                                .toUtf8();
    m_candidates.insert(key, text);
    return text;
}

void TQelReport::loadF3Rows(const std::function<void(const ScheduleRow &)> &onRow)
{
    ClientTransaction &transaction = reads();
    struct Settled {
        Currency all;
        Currency prior;
        Currency period;
    };
    // The credits and payments of every bill in one grouped read, instead of a sum per bill to decide
    // whether it is listed and six more for its values.
    QHash<int, Settled> settled;
    {
        ClientStatement query(transaction,
                              ScheduleQueries::f3SettlementsQuery(m_dm.currentFilerId(), m_periodBegin, m_periodEnd));
        query.execute();
        while (query.next())
            settled.insert(query.toInt(0), {amountOf(query, 1), amountOf(query, 2), amountOf(query, 3)});
    }
    ClientStatement query(transaction, ScheduleQueries::selecting(m_rowQuery, F3QueryColumnNames));
    query.execute();
    ScheduleRow row(query, F3TransId, F3TransDate);
    const auto text = [&query](int column) { return query.utf8(column); };
    while (query.next()) {
        row.amount = amountOf(query, F3Amount);
        const Settled paid = settled.value(query.toInt(F3TransId));
        // Settled in full by the period end: not outstanding.
        if (row.amount - paid.all == Currency())
            continue;
        // The row query keeps only bills dated before the day after the period end.
        const bool beforePeriod = query.toDate(F3TransDate) < m_periodBegin;
        row.priorBalance = (beforePeriod ? row.amount : Currency()) - paid.prior;
        row.thisPeriod = beforePeriod ? Currency() : row.amount;
        row.payments = paid.period;
        row.balance = row.priorBalance + row.thisPeriod - paid.period;
        row.address3 = ReportText::cityLine(text(F3City), text(F3State), text(F3Zip));
        QByteArray &lines = row.addressLines;
        lines.clear();
        ReportText::addLine(lines, text(F3Name));
        ReportText::addLine(lines, text(F3Address1));
        ReportText::addLine(lines, text(F3Address2));
        ReportText::addLine(lines, row.address3);
        onRow(row);
    }
}

void TQelReport::first()
{
    RowSpill &kept = keptRows();
    m_runningTotal = Currency();
    if (m_row.fieldNames() != currentRowFields())
        m_row = ReportRecord(currentRowFields());
    kept.rewind();
    m_atEnd = !kept.read(m_row);
}

bool TQelReport::endOfRows()
{
    return m_atEnd;
}

const ReportRecord &TQelReport::getRow()
{
    m_runningTotal += m_row.value(QStringLiteral("AMOUNT")).value<Currency>();
    setParameter(QStringLiteral("SumTotal"), m_runningTotal.format());
    return m_row;
}

void TQelReport::next()
{
    m_atEnd = !keptRows().read(m_row);
}

QStringList TQelReport::summaryFieldNames()
{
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
    if (!m_summaryPublished && !isIndependentExpenditure())
        publishSummary();
    return m_summaryData;
}

void TQelReport::publishSummary()
{
    m_summaryPublished = true;
    // In the run's snapshot, with its schedules.
    const LongRead read(*this);
    m_summary.compute(reads(), m_dm.currentFilerId(), m_cycleStart, m_periodBegin, m_periodEnd);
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
