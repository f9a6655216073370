/*
 * Reads a schedule's rows from the books once, keeps them in a RowSpill for each schedule
 * definition, and serves them back as a list, through a callback, or through a
 * first/endOfRows/getRow/next cursor. selectSchedule only builds the current schedule's query
 * texts, and it reuses kept rows only while those texts still match. setDates drops everything
 * kept. Reading from the books goes through one read-only transaction that reads() opens on demand
 * and that closes when the last LongRead ends. Ordinary schedules carry a running balance per name
 * and assembled address lines, while F-3 lists outstanding bills with prior, period, payment and
 * balance amounts.
 */
#include "ScheduleReader.h"

#include "ReportText.h"
#include "ScheduleQueries.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/QelError.h"
#include "core/ShutdownSignals.h"
#include "core/Sql.h"
#include "ledger/Accounts.h"
#include "program/Tdm.h"

namespace {
// A row's fields: the columns the row query selects (without their table's letter), in the same order, then the
// fields worked out for each row.
QStringList rowFields(const QStringList &queryColumns, const QStringList &workedOut)
{
    // Drops everything up to and including the first dot, so "T.TRANSDATE" gives "TRANSDATE". A
    // name without a dot stays whole, because indexOf then returns -1.
    QStringList fields;
    for (const QString &column : queryColumns)
        fields << column.mid(column.indexOf(QLatin1Char('.')) + 1);
    return fields + workedOut;
}

// The columns of the ordinary row select, in the order of OrdinaryQueryColumnNames.
enum OrdinaryColumn {
    // Each enumerator is its column's position in the select after selecting has rewritten it.
    // Reordering this enum or OrdinaryQueryColumnNames without the other makes the code read the
    // wrong columns; the static_assert in readScheduleRows checks only the counts.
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
// After rowFields these names also become the row's field names, and keepColumn recognises AMOUNT
// and TRANSDATE by them.
const QStringList OrdinaryQueryColumnNames = {
    QStringLiteral("T.TRANSDATE"),       QStringLiteral("T.AMOUNT"),     QStringLiteral("N.NAME"),
    QStringLiteral("N.ADDRESS1"),        QStringLiteral("N.ADDRESS2"),   QStringLiteral("N.CITY"),
    QStringLiteral("N.STATE"),           QStringLiteral("N.ZIP"),        QStringLiteral("N.OCCUPATION"),
    QStringLiteral("N.EMPLOYER"),        QStringLiteral("N.NAMETYPEID"), QStringLiteral("T.FILERID"),
    QStringLiteral("T.NAMEID"),          QStringLiteral("T.TRANSID"),    QStringLiteral("T.DEBITACCOUNTID"),
    QStringLiteral("T.CREDITACCOUNTID"), QStringLiteral("T.TRANSMEMO"),  QStringLiteral("T.BENEFIT"),
    QStringLiteral("T.CANDIDATEID")};
// Twenty-one fields: the 19 columns, then BALANCE and AddressML, in the order in which
// keepFromBooks appends them.
const QStringList OrdinaryRowFields =
    rowFields(OrdinaryQueryColumnNames, {QStringLiteral("BALANCE"), QStringLiteral("AddressML")});

// The columns of the F-3 row select, in the order of F3QueryColumnNames.
enum F3Column {
    // Positions in F3QueryColumnNames; the same ordering rule holds as for OrdinaryColumn.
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
// Eighteen fields: the 12 columns, then the four amounts, address3 and AddressML, matching the
// order of values in keepFromBooks.
const QStringList F3RowFields = rowFields(
    F3QueryColumnNames, {QStringLiteral("PriorBalance"), QStringLiteral("ThisPeriod"), QStringLiteral("Payments"),
                         QStringLiteral("Balance"), QStringLiteral("address3"), QStringLiteral("AddressML")});

// Keeps a column's value as the report's rows hold it: TRANSDATE a date, AMOUNT a Currency (zero for null), texts
// QString, whole numbers int.
void keepColumn(RowSpill &rows, const ClientStatement &query, int column, const QString &field)
{
    // The AMOUNT test comes before the null test, so an amount is never kept as a null. TRANSDATE
    // is recognised by its field name and other columns by their stored type, in this order; a
    // value of any other type is kept as its text form.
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

// onTotal may be empty, and getRow calls it only when it is set.
ScheduleReader::ScheduleReader(Tdm &dm, const TReportSetup &setup, TotalSink onTotal)
    : m_dm(dm), m_setup(setup), m_onTotal(std::move(onTotal))
{
}

ScheduleReader::~ScheduleReader() = default;

// Counts nested long reads, so the shared transaction from reads() stays open while any of them is
// alive.
ScheduleReader::LongRead::LongRead(ScheduleReader &reader) : m_reader(reader)
{
    ++m_reader.m_longReads;
}

// Only the last LongRead to end closes the transaction; an inner one leaves it open for the outer
// read.
ScheduleReader::LongRead::~LongRead()
{
    --m_reader.m_longReads;
    m_reader.endReads();
}

// Opened on first use and then reused, so the grouped query and the row query of one read run in
// the same transaction.
ClientTransaction &ScheduleReader::reads()
{
    if (!m_reads)
        m_reads = std::make_unique<ClientTransaction>(m_dm.qeldb(), ClientTransaction::Access::ReadOnly,
                                                      ClientTransaction::ManySelectsCachePages);
    return *m_reads;
}

// Called while no LongRead is alive, this closes the transaction at once.
void ScheduleReader::endReads()
{
    if (m_longReads == 0)
        m_reads.reset();
}

// Every kept schedule was read with the old dates, so all of them are dropped. The current
// schedule is then selected again, so that its query texts carry the new dates.
void ScheduleReader::setDates(const QDate &cycleStart, const QDate &periodBegin, const QDate &periodEnd)
{
    m_cycleStart = cycleStart;
    m_periodBegin = periodBegin;
    m_periodEnd = periodEnd;
    forgetRows();
    if (m_current >= 0)
        selectSchedule(m_current);
}

// Reads nothing from the books; keptRows does the reading on first demand. F-3 has no balance
// query, so its balanceQuery stays empty and the two texts together still identify a read.
void ScheduleReader::selectSchedule(int def)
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
        // Differing texts mean the dates or the filer changed since the rows were kept, so the
        // entry is dropped and keptRows reads the schedule afresh.
        if (kept->second->rowQuery == rowQuery && kept->second->balanceQuery == balanceQuery)
            rows = kept->second.get();
        else
            m_keptRows.erase(kept);
    }
    // The list cached by rows() stays valid only while both the schedule and its kept rows are
    // unchanged.
    if (rows != m_kept || def != m_current)
        m_listed = false;
    m_kept = rows;
    m_current = def;
    m_rowQuery = rowQuery;
    m_balanceQuery = balanceQuery;
}

void ScheduleReader::forgetRows()
{
    m_keptRows.clear();
    m_kept = nullptr;
    m_listed = false;
    m_rows.clear();
    // With m_atEnd set, the cursor reports no rows until first() is called again.
    m_atEnd = true;
}

const QStringList &ScheduleReader::currentRowFields() const
{
    return currentItem().name == TReportSetup::F3 ? F3RowFields : OrdinaryRowFields;
}

// Reads the current schedule on first demand and keeps it under its definition number; later calls
// return the same RowSpill. m_kept is set only after keepFromBooks returns, so a read that throws
// keeps nothing.
RowSpill &ScheduleReader::keptRows()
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

// Also selects def, and the first time it reads the whole schedule from the books.
bool ScheduleReader::scheduleHasRows(int def)
{
    selectSchedule(def);
    return !keptRows().isEmpty();
}

// Unlike readRows, this holds every row in memory at once, and it keeps the list until the
// schedule or its kept rows change.
const QList<ReportRecord> &ScheduleReader::rows()
{
    if (!m_listed) {
        m_rows.clear();
        readRows([this](const ReportRecord &row) { m_rows.append(row); });
        m_listed = true;
    }
    return m_rows;
}

// One ReportRecord is refilled for every row, so onRow sees a row's values only until its next
// call; rows() copies each row to keep it.
void ScheduleReader::readRows(const std::function<void(const ReportRecord &)> &onRow)
{
    RowSpill &kept = keptRows();
    ReportRecord row(currentRowFields());
    for (kept.rewind(); kept.read(row);)
        onRow(row);
}

// Values must be added in exactly the order of currentRowFields, because each row holds one value
// per field, in order.
void ScheduleReader::keepFromBooks(RowSpill &rows)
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
        // F-3 adds four amounts and address3, and ordinary schedules add BALANCE as an amount or a
        // null. Either way, each row ends up with one value per field.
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

// The LongRead keeps one transaction open for the whole loop, and its destructor closes it even
// when the loop throws.
void ScheduleReader::readScheduleRows(const std::function<void(const ScheduleRow &)> &onRow)
{
    if (m_current < 0)
        throw QelError(QStringLiteral("No schedule is selected."));
    // Checks only the counts; a change to either column list must also change its enum.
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
// A null column reads as a zero Currency.
Currency amountOf(const ClientStatement &query, int column)
{
    return query.isNull(column) ? Currency() : Currency::fromDouble(query.toDouble(column));
}
} // namespace

void ScheduleReader::loadOrdinaryRows(const std::function<void(const ScheduleRow &)> &onRow)
{
    const TReportSetupItem &item = currentItem();
    ClientTransaction &transaction = reads();
    // Running balances: what each name gave from the cycle start up to the period begin, read in one
    // grouped query, then added up row by row in the rows' own order (per name that is date, then
    // transaction number, the order of the balance query's condition).
    QHash<int, Currency> balances;
    // Skipped when the cycle starts on or after the period begin; there is then nothing before the
    // period, and every balance starts at zero.
    if (item.totalLine && m_cycleStart < m_periodBegin) {
        ClientStatement opening(transaction, ScheduleQueries::openingBalancesQuery(item, m_dm.currentFilerId(),
                                                                                   m_cycleStart, m_periodBegin));
        opening.execute();
        while (opening.next()) {
            // Sums with a null NAMEID are left out, since no row with a name can match them.
            if (!opening.isNull(0))
                balances.insert(opening.toInt(0), amountOf(opening, 1));
        }
    }
    // Schedule E also labels each row by its credit account.
    const bool isE = item.name == QLatin1String("E");
    const auto has = [&item](const char *key) { return item.fields.contains(QLatin1String(key)); };
    const bool withName = has("NAME");
    const bool withAddress = has("ADDRESS");
    const bool withOccupation = has("OCCUPATION");
    const bool withEmployer = has("EMPLOYER");
    const bool withMemo = has("TRANSMEMO");
    const bool withCandidate = has("CANDIDATE");

    // The enum positions used below hold only because selecting replaces "SELECT *" with exactly
    // OrdinaryQueryColumnNames.
    ClientStatement query(transaction, ScheduleQueries::selecting(m_rowQuery, OrdinaryQueryColumnNames));
    query.execute();
    // One ScheduleRow is reused for every row, so each field it carries is overwritten or cleared
    // on every pass.
    ScheduleRow row(query, OrdinaryTransId, OrdinaryTransDate);
    const auto text = [&query](int column) { return query.utf8(column); };
    while (query.next()) {
        row.amount = amountOf(query, OrdinaryAmount);
        if (item.totalLine) {
            // Reset so that a row without a NAMEID carries a zero balance rather than the previous
            // row's.
            row.balance = Currency();
            if (!query.isNull(OrdinaryNameId)) {
                // A name missing from the opening read starts at zero. Example: an opening of 50
                // for name 7, followed by its rows of 20 and 30, gives the balances 70 and 100.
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
        // Only name type 1 counts as an individual, and only then are an empty occupation or
        // employer printed as not specified.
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
            // Any BENEFIT value other than "B" prints as Opposed.
            QByteArray benefit = text(OrdinaryBenefit) == "B" ? "Benefitted" : "Opposed";
            benefit += ReportText::LineBreakUtf8;
            benefit +=
                candidateText(query.isNull(OrdinaryCandidateId) ? std::nullopt
                                                                : std::optional<int>(query.toInt(OrdinaryCandidateId)));
            ReportText::addLine(lines, benefit);
        }
        // Cash as the credit account marks a contribution; any other credit account marks an
        // expenditure.
        if (isE)
            ReportText::addLine(lines,
                                query.toInt(OrdinaryCreditAccountId) == Account::Cash ? "CONTRIBUTION" : "EXPENDITURE");
        onRow(row);
    }
}

// The cache key -1 stands for no candidate, so all rows without a candidate share one text with an
// empty name, office and year. The cache is not cleared by forgetRows or setDates.
QByteArray ScheduleReader::candidateText(std::optional<int> candidateId)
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
        // An id with no NAMELIST row leaves the name, office and year empty, and that text is
        // cached like any other.
        if (query.next()) {
            name = query.value(QStringLiteral("NAME")).toString();
            office = query.value(QStringLiteral("OFFICENAME")).toString();
            // A candidate without a year prints none, not 0.
            const int stored = query.value(QStringLiteral("CANDYEAR")).toInt();
            if (stored != 0)
                year = QString::number(stored);
        }
    }
    // Three labelled lines, which follow the Benefitted or Opposed line in the row's address
    // lines.
    const QByteArray text = (QStringLiteral("Candidate:") + name + ReportText::LineBreak + QStringLiteral("Office:") +
                             office + ReportText::LineBreak + QStringLiteral("Year:") + year)
                                .toUtf8();
    m_candidates.insert(key, text);
    return text;
}

void ScheduleReader::loadF3Rows(const std::function<void(const ScheduleRow &)> &onRow)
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
        // Keyed by the bill's TRANSID. A bill with no settlements has no entry, and value() below
        // then gives it three zero amounts.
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
        // Example: a bill of 100 dated before the period, with 30 settled under its name before
        // the period and 20 inside it, gives a prior balance of 70, nothing this period, payments
        // of 20 and a balance of 50. Settlements under another name do not enter these amounts.
        row.priorBalance = (beforePeriod ? row.amount : Currency()) - paid.prior;
        row.thisPeriod = beforePeriod ? Currency() : row.amount;
        row.payments = paid.period;
        row.balance = row.priorBalance + row.thisPeriod - paid.period;
        // Kept both as its own field and as the last address line.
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

// Restarts the running total, keeps m_row unless the current schedule's fields differ from its
// own, and reads the first row; for an empty schedule m_atEnd turns true at once.
void ScheduleReader::first()
{
    RowSpill &kept = keptRows();
    m_runningTotal = Currency();
    if (m_row.fieldNames() != currentRowFields())
        m_row = ReportRecord(currentRowFields());
    kept.rewind();
    m_atEnd = !kept.read(m_row);
}

bool ScheduleReader::endOfRows()
{
    return m_atEnd;
}

// Call it once per row: each call adds the current row's AMOUNT to the total and passes that total
// to onTotal.
const ReportRecord &ScheduleReader::getRow()
{
    m_runningTotal += m_row.value(QStringLiteral("AMOUNT")).value<Currency>();
    if (m_onTotal)
        m_onTotal(m_runningTotal);
    return m_row;
}

void ScheduleReader::next()
{
    // Once the schedule is kept, keptRows returns the same spill without reading the books again;
    // after the last row read returns false and m_atEnd turns true.
    m_atEnd = !keptRows().read(m_row);
}
