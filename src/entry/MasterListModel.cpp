/*
 * Builds a table of settlement rows for the current filer from a configurable SQL statement, then
 * runs one more statement per configured sum for each row to derive its balance. Named
 * placeholders are bound by scanning each statement's text and looking the names up in a map of
 * values, so a statement can use any subset of the parameters. The column layout is fixed in the
 * constructor from the setup. reload reads everything into a local list and swaps it in with a
 * model reset only at the end. keyOf and rowOf let callers find a row again by TRANSID or NAMEID
 * after a reload.
 */
#include "entry/MasterListModel.h"

#include "core/Database.h"
#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TOptData.h"
#include "periods/Periods.h"
#include "program/Tdm.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString DateFormat = QStringLiteral("MM/dd/yyyy");

// Prepares a statement and binds each of its :NAME placeholders, spelled as the statement spells it, from
// values keyed by the upper-case name.
QSqlQuery prepared(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    // Forward-only because each result is read once, front to back; a failed prepare throws
    // QelError with the engine's text.
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw QelError(Database::engineText(query.lastError()));
    return query;
}

void bind(QSqlQuery &query, const QString &statement, const QHash<QString, QVariant> &values)
{
    // Binds by the spelling captured in the statement, colon included, while looking up the
    // upper-case name, so :FilerId and :FILERID both take FILERID. Placeholders with no value stay
    // unbound, and a name used twice is bound each time with the same value.
    static const QRegularExpression placeholder(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    for (auto it = placeholder.globalMatch(statement); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto value = values.constFind(match.captured(1).toUpper());
        if (value != values.constEnd())
            query.bindValue(match.captured(0), *value);
    }
}

// A missing cycle bound reads as day zero, as an empty date does elsewhere in the program.
QDate orDayZero(const QDate &date)
{
    return date.isValid() ? date : QDate(1899, 12, 30);
}

} // namespace

MasterListModel::MasterListModel(Tdm &dm, Setup setup, QObject *parent)
    : QAbstractTableModel(parent), m_dm(dm), m_setup(std::move(setup))
{
    // ColumnDef.sum holds the index into m_setup.sums, not a column position: with dates shown and
    // three sums where the second is hidden, the columns are Date, Name, Amount, SumOf 0, SumOf 2
    // and Balance.
    if (m_setup.dated)
        m_columns.append(ColumnDef{Date});
    m_columns.append(ColumnDef{Name});
    m_columns.append(ColumnDef{Amount});
    for (qsizetype i = 0; i < m_setup.sums.size(); ++i) {
        if (m_setup.sums.at(i).shown)
            m_columns.append(ColumnDef{SumOf, int(i)});
    }
    m_columns.append(ColumnDef{Balance});
    if (m_setup.memoShown)
        m_columns.append(ColumnDef{Memo});
}

int MasterListModel::columnOf(Column kind, int sum) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        // For kinds other than SumOf the sum argument is ignored, and the first matching column is
        // returned.
        if (m_columns.at(i).kind == kind && (kind != SumOf || m_columns.at(i).sum == sum))
            return int(i);
    }
    return -1;
}

bool MasterListModel::shows(const Row &row) const
{
    switch (m_setup.shown) {
    case Shown::PositiveBalance:
        // Strictly above zero, so a zero or negative balance is hidden.
        return row.balance > Currency();
    case Shown::NonZeroBalance:
        return !row.balance.isZero();
    case Shown::All:
        break;
    }
    return true;
}

void MasterListModel::reload()
{
    const QSqlDatabase db = m_dm.qeldb();
    const QString filerId = m_dm.currentFilerId();

    // FILERID is inserted after the extra parameters, so it replaces any FILERID given there. The
    // cycle bounds are stored in the members before any query runs.
    QHash<QString, QVariant> values = m_setup.parameters;
    values.insert(QStringLiteral("FILERID"), filerId);
    if (m_setup.cycleWindow) {
        const int cycle = m_dm.options().currentCycle();
        m_beginDate = m_dm.periods().committeeCycleStart(cycle);
        m_endDate = m_dm.periods().cycleEnd(cycle);
        values.insert(QStringLiteral("BEGINDATE"), orDayZero(m_beginDate));
        values.insert(QStringLiteral("ENDDATE"), orDayZero(m_endDate));
    }

    QSqlQuery list = prepared(db, m_setup.statement);
    QHash<QString, QVariant> listValues = values;
    // The listed pair is bound only for the list statement; each sum binds its own pair.
    listValues.insert(QStringLiteral("DEBITACCOUNTID"), m_setup.listed.source);
    listValues.insert(QStringLiteral("CREDITACCOUNTID"), m_setup.listed.destination);
    bind(list, m_setup.statement, listValues);
    Sql::exec(list);
    const QSqlRecord columns = list.record();
    // Columns are found by name; TRANSID, TRANSDATE and TRANSMEMO are optional and read only when
    // found.
    const int transId = columns.indexOf(QStringLiteral("TRANSID"));
    const int nameId = columns.indexOf(QStringLiteral("NAMEID"));
    const int name = columns.indexOf(QStringLiteral("NAME"));
    const int amount = columns.indexOf(m_setup.amountField);
    const int date = columns.indexOf(QStringLiteral("TRANSDATE"));
    const int memo = columns.indexOf(QStringLiteral("TRANSMEMO"));

    QList<Row> masters;
    while (list.next()) {
        Row row;
        if (transId >= 0)
            row.transId = list.value(transId).toInt();
        row.nameId = list.value(nameId).toInt();
        row.name = list.value(name).toString();
        row.amount = Currency::fromVariant(list.value(amount));
        if (date >= 0)
            row.date = list.value(date).toDateTime().date();
        if (memo >= 0)
            row.memo = list.value(memo).toString();
        masters.append(row);
    }
    // Ends the list's result before the sum statements run on the same connection.
    list.finish();

    // One statement per sum, run once per row.
    std::vector<QSqlQuery> sums;
    for (const Sum &sum : m_setup.sums)
        sums.push_back(prepared(db, sum.statement));
    QList<Row> shown;
    // Example: an amount of 500, a sum of 200 with sign -1 and a sum of 50 with sign +1 give a
    // balance of 500 - 200 + 50 = 350. Hidden sums also enter the balance and row.sums, so
    // row.sums holds one entry per setup sum, in setup order.
    for (Row &row : masters) {
        row.balance = row.amount;
        for (qsizetype i = 0; i < m_setup.sums.size(); ++i) {
            const Sum &sum = m_setup.sums.at(i);
            QSqlQuery &query = sums[size_t(i)];
            QHash<QString, QVariant> rowValues = values;
            rowValues.insert(QStringLiteral("TRANSID"), row.transId);
            rowValues.insert(QStringLiteral("NAMEID"), row.nameId);
            rowValues.insert(QStringLiteral("DEBITACCOUNTID"), sum.pair.source);
            rowValues.insert(QStringLiteral("CREDITACCOUNTID"), sum.pair.destination);
            bind(query, sum.statement, rowValues);
            Sql::exec(query);
            // Only the first column of the first result row is read, and no row counts as zero;
            // finish lets the same prepared query run again for the next row.
            const Currency value = query.next() ? Currency::fromVariant(query.value(0)) : Currency();
            query.finish();
            row.sums.append(value);
            row.balance += sum.sign < 0 ? -value : value;
        }
        // Filtering waits until the balance is complete, since the shown mode tests it.
        if (shows(row))
            shown.append(row);
    }

    // Rows are replaced only here, so an exception thrown earlier leaves the previous rows and
    // views untouched.
    beginResetModel();
    m_rows = shown;
    endResetModel();
}

int MasterListModel::keyOf(int row) const
{
    // An index outside the list gives key 0.
    if (row < 0 || row >= m_rows.size())
        return 0;
    const Row &r = m_rows.at(row);
    return m_setup.keyedByName ? r.nameId : r.transId;
}

int MasterListModel::rowOf(int key) const
{
    // Linear search that returns the first row whose key matches.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (keyOf(int(i)) == key)
            return int(i);
    }
    return -1;
}

int MasterListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MasterListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant MasterListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const Row &row = m_rows.at(index.row());
    const ColumnDef &column = m_columns.at(index.column());
    // Dates are centered, names and memos left-aligned and every money column right-aligned; roles
    // other than alignment and display return nothing.
    if (role == Qt::TextAlignmentRole) {
        if (column.kind == Date)
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        if (column.kind == Name || column.kind == Memo)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (column.kind) {
    case Date:
        return row.date.isValid() ? row.date.toString(DateFormat) : QString();
    case Name:
        return row.name;
    case Amount:
        return row.amount.format();
    case SumOf:
        // column.sum indexes row.sums directly, which works because row.sums holds every setup
        // sum, shown or not.
        return row.sums.at(column.sum).format();
    case Balance:
        return row.balance.format();
    case Memo:
        return row.memo;
    }
    return {};
}

QVariant MasterListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers are given; sum columns take their title from the setup.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return {};
    const ColumnDef &column = m_columns.at(section);
    switch (column.kind) {
    case Date:
        return QStringLiteral("Date");
    case Name:
        return QStringLiteral("Name");
    case Amount:
        return m_setup.amountTitle;
    case SumOf:
        return m_setup.sums.at(column.sum).title;
    case Balance:
        return QStringLiteral("Balance");
    case Memo:
        return QStringLiteral("Memo");
    }
    return {};
}
