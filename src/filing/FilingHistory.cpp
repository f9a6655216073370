/*
 * Stores accepted filings in FILINGHISTORY and reads them back. record takes the GLOBALCONTROL
 * row, links the new filing to the latest earlier filing of the same period, and numbers it one
 * above the highest FILINGID, all in one transaction. Every lookup goes through select, which
 * returns rows latest first, so a lookup that wants one filing takes the first row. The PDF and
 * the filed values are read by FILINGID outside select's columns.
 */
#include "FilingHistory.h"

#include "core/AtomicFile.h"
#include "core/DataModule.h"
#include "core/QelError.h"
#include "core/RecordColumn.h"
#include "core/Sql.h"
#include "core/TextUtils.h"
#include "core/TransactionGuard.h"

#include <QSqlQuery>
#include <QTime>
#include <algorithm>

namespace {
// This order is the order select reads by index (0 to 12) and the order of the first thirteen
// values record binds, so a column moved here must move in both places.
const QString Columns =
    QStringLiteral("FILINGID, FILERID, CYCLE, PERIODID, CUSTOMREPORT, REPORTNAME, CYCLESTARTDATE, BEGINDATE, "
                   "ENDDATE, RECEIPT, FILED_DATE, FILED_USER, AMENDS");

// Picks one committee's filings of one period. The filer ID is trimmed as record stores it, and
// both dates must match exactly, so a custom report with other dates counts as another period.
QString samePeriod(const QString &filerId, int cycle, int periodId, const QDate &begin, const QDate &end)
{
    return QStringLiteral("FILERID = %1 AND CYCLE = %2 AND PERIODID = %3 AND BEGINDATE = %4 AND ENDDATE = %5")
        .arg(TextUtils::quote(filerId.trimmed()), QString::number(cycle), QString::number(periodId),
             TextUtils::dateLiteral(begin), TextUtils::dateLiteral(end));
}
} // namespace

FilingHistory::FilingHistory(DataModule &dm) : m_dm(dm) {}

FilingHistory::Filing FilingHistory::record(Filing filing, const FiledValues &values, const QByteArray &pdf)
{
    const QSqlDatabase db = m_dm.qeldb();
    TransactionGuard guard(db);
    // The table has no key index: taking the control row first makes one program at a time issue FILINGIDs (another
    // one waits, or fails on the conflict rather than storing the same number).
    Sql::exec(db, QStringLiteral("UPDATE GLOBALCONTROL SET DATABASEREVISION = DATABASEREVISION"));
    // select sorts latest first, so this finds the most recent filing of the period. With none,
    // the new filing is an original and AMENDS is stored as null.
    const std::optional<Filing> earlier =
        latestOfPeriod(filing.filerId, filing.cycle, filing.periodId, filing.begin, filing.end);
    filing.amends = earlier ? std::optional<int>(earlier->id) : std::nullopt;
    // One above the highest number stored: an empty table gives 1, and a highest of 41 gives 42.
    filing.id = Sql::scalar(db, QStringLiteral("SELECT COALESCE(MAX(FILINGID), 0) + 1 FROM FILINGHISTORY")).toInt();
    QSqlQuery insert(db);
    // Sixteen placeholders: the thirteen Columns, then SUMMARY, ROWPRINTS and PDF, bound below in
    // that order.
    insert.prepare(
        QStringLiteral("INSERT INTO FILINGHISTORY (") + Columns +
        QStringLiteral(", SUMMARY, ROWPRINTS, PDF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    insert.addBindValue(filing.id);
    insert.addBindValue(filing.filerId.trimmed());
    insert.addBindValue(filing.cycle);
    insert.addBindValue(filing.periodId);
    insert.addBindValue(BoundValue::flag(filing.custom));
    // The report name and the receipt are cut to 80 characters and the user to 31 before binding,
    // while the Filing returned keeps the values it was given.
    insert.addBindValue(BoundValue::text(filing.reportName.left(80)));
    insert.addBindValue(BoundValue::date(filing.cycleStart));
    insert.addBindValue(BoundValue::date(filing.begin));
    insert.addBindValue(BoundValue::date(filing.end));
    insert.addBindValue(filing.receipt.left(80));
    insert.addBindValue(filing.filedAt);
    insert.addBindValue(BoundValue::text(filing.filedBy.left(31)));
    insert.addBindValue(BoundValue::optionalId(filing.amends));
    insert.addBindValue(values.summaryBytes());
    insert.addBindValue(values.rowPrintBytes());
    insert.addBindValue(pdf);
    Sql::exec(insert);
    guard.commit();
    return filing;
}

QList<FilingHistory::Filing> FilingHistory::select(const QString &condition) const
{
    QString sql = QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM FILINGHISTORY");
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    // Latest first: filings with the same FILED_DATE fall back to the higher FILINGID, which
    // record hands out in rising order.
    sql += QStringLiteral(" ORDER BY FILED_DATE DESC, FILINGID DESC");
    QSqlQuery query = Sql::select(m_dm.qeldb(), sql);
    QList<Filing> list;
    while (query.next()) {
        Filing f;
        f.id = query.value(0).toInt();
        f.filerId = query.value(1).toString().trimmed();
        f.cycle = query.value(2).toInt();
        f.periodId = query.value(3).toInt();
        // True only for a stored "Y" after trimming; any other value, null included, reads as
        // false.
        f.custom = query.value(4).toString().trimmed() == QLatin1String("Y");
        f.reportName = query.value(5).toString();
        f.cycleStart = query.value(6).toDateTime().date();
        f.begin = query.value(7).toDateTime().date();
        f.end = query.value(8).toDateTime().date();
        f.receipt = query.value(9).toString();
        f.filedAt = query.value(10).toDateTime();
        f.filedBy = query.value(11).toString();
        if (!query.value(12).isNull())
            f.amends = query.value(12).toInt();
        list.append(f);
    }
    return list;
}

QList<FilingHistory::Filing> FilingHistory::filings(const QString &filerId) const
{
    // A blank or all-space filer ID drops the WHERE clause and returns every committee's filings.
    return select(filerId.trimmed().isEmpty() ? QString()
                                              : QStringLiteral("FILERID = ") + TextUtils::quote(filerId.trimmed()));
}

std::optional<FilingHistory::Filing> FilingHistory::filing(int id) const
{
    const QList<Filing> list = select(QStringLiteral("FILINGID = ") + QString::number(id));
    return list.isEmpty() ? std::nullopt : std::optional<Filing>(list.first());
}

std::optional<FilingHistory::Filing> FilingHistory::byReceipt(const QString &receipt) const
{
    const QList<Filing> list = select(QStringLiteral("RECEIPT = ") + TextUtils::quote(receipt));
    return list.isEmpty() ? std::nullopt : std::optional<Filing>(list.first());
}

std::optional<FilingHistory::Filing> FilingHistory::latestCovering(const QString &filerId, const QDate &date) const
{
    if (!date.isValid())
        return std::nullopt;
    // %2 fills both bounds, so the date must lie between begin and end, both ends included.
    const QList<Filing> list = select(QStringLiteral("FILERID = %1 AND BEGINDATE <= %2 AND ENDDATE >= %2")
                                          .arg(TextUtils::quote(filerId.trimmed()), TextUtils::dateLiteral(date)));
    return list.isEmpty() ? std::nullopt : std::optional<Filing>(list.first());
}

std::optional<FilingHistory::Filing> FilingHistory::latestOfPeriod(const QString &filerId, int cycle, int periodId,
                                                                   const QDate &begin, const QDate &end) const
{
    const QList<Filing> list = select(samePeriod(filerId, cycle, periodId, begin, end));
    return list.isEmpty() ? std::nullopt : std::optional<Filing>(list.first());
}

QList<FilingHistory::Filing> FilingHistory::standing(const QString &filerId) const
{
    // filings returns the latest first, so the first filing met for a period is the one that
    // stands and each older one is skipped. For example, filings 9 and 4 of one period, met in
    // that order, keep only 9.
    QList<Filing> latest;
    for (const Filing &f : filings(filerId)) {
        const bool later = std::any_of(latest.cbegin(), latest.cend(), [&f](const Filing &l) {
            // The same period test as samePeriod, without the filer ID, since all these filings
            // belong to one committee.
            return l.cycle == f.cycle && l.periodId == f.periodId && l.begin == f.begin && l.end == f.end;
        });
        if (!later)
            latest.append(f);
    }
    return latest;
}

QByteArray FilingHistory::pdf(int id) const
{
    return Sql::scalar(m_dm.qeldb(),
                       QStringLiteral("SELECT PDF FROM FILINGHISTORY WHERE FILINGID = ") + QString::number(id))
        .toByteArray();
}

void FilingHistory::writePdf(int id, const QString &path) const
{
    AtomicFile::writeWhole(path, pdf(id));
}

FiledValues FilingHistory::values(int id) const
{
    QSqlQuery query = Sql::select(m_dm.qeldb(), QStringLiteral("SELECT SUMMARY, ROWPRINTS FROM FILINGHISTORY WHERE "
                                                               "FILINGID = ") +
                                                    QString::number(id));
    // A missing filing throws rather than returning empty values.
    if (!query.next())
        throw QelError(QStringLiteral("There is no filing %1.").arg(id));
    return FiledValues::fromBytes(query.value(0).toByteArray(), query.value(1).toByteArray());
}
