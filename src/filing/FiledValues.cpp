/*
 * Builds and compares the values a filing keeps. of() reads a prepared report run into summary
 * values and sorted row fingerprints. summaryBytes() and rowPrintBytes() turn them into stored
 * text, and fromBytes() reads that text back. changedValues() and changedEntries() then compare a
 * reading made now against the filed one. Both lists of row prints must be sorted for that
 * comparison, which is why of() and fromBytes() sort them.
 */
#include "FiledValues.h"

#include "reports/ReportJson.h"
#include "reports/TQelReport.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {
void addLine(QList<FiledValues::Value> &values, const QString &key, const QString &label,
             const SummaryRecord::Line &line)
{
    // Each summary line gives two values: key "3" becomes "3A" (This Period, line.a) and "3B" (To
    // Date, line.b).
    values.append({key + QLatin1Char('A'), label + QStringLiteral(" (This Period)"), line.a});
    values.append({key + QLatin1Char('B'), label + QStringLiteral(" (To Date)"), line.b});
}

// A row's fingerprint: a digest of every field's value as the JSON output writes it, but the running balance, which
// follows every earlier row of the schedule (a change to one row is that row's alone).
QByteArray rowHash(const ReportRecord &row)
{
    QJsonArray values;
    // The values go into the array in field order, so the same row gives the same digest on every
    // reading.
    for (qsizetype i = 0; i < row.fieldNames().size(); ++i) {
        if (row.fieldNames().at(i) != QLatin1String("BALANCE"))
            values.append(ReportJson::value(row.value(i)));
    }
    return QCryptographicHash::hash(QJsonDocument(values).toJson(QJsonDocument::Compact), QCryptographicHash::Sha1)
        .toHex();
}

int transIdOf(const QString &print)
{
    // Field 1 of the tab-separated print: "SA\t42\tab12" gives 42. A field that is not a number
    // gives 0.
    return print.section(QLatin1Char('\t'), 1, 1).toInt();
}
} // namespace

FiledValues FiledValues::of(TQelReport &report)
{
    FiledValues values;
    // A report of the independent-expenditure kind keeps no summary values, only row prints.
    if (!report.isIndependentExpenditure()) {
        report.summaryData(); // computes the summary once for the run
        const SummaryRecord &summary = report.summary();
        for (int line = 1; line <= SummaryRecord::PageOneLines; ++line)
            addLine(values.m_summary, QString::number(line), QStringLiteral("Page 1, line %1").arg(line),
                    summary.pageOne(line));
        for (int line = 1; line <= SummaryRecord::ReceiptLines; ++line)
            addLine(values.m_summary, QStringLiteral("R%1").arg(line),
                    QStringLiteral("Receipts ") + summary.receipt(line).label, summary.receipt(line));
        for (int line = 1; line <= SummaryRecord::DisbursementLines; ++line)
            addLine(values.m_summary, QStringLiteral("D%1").arg(line),
                    QStringLiteral("Disbursements ") + summary.disbursement(line).label, summary.disbursement(line));
    }
    report.readScheduleRows([&](const QString &schedule, const ReportRecord &row) {
        values.m_rowPrints.append(schedule + QLatin1Char('\t') +
                                  QString::number(row.integer(QStringLiteral("TRANSID"))) + QLatin1Char('\t') +
                                  QString::fromLatin1(rowHash(row)));
    });
    // Sorted so that changedEntries() can compare two readings with std::set_symmetric_difference.
    values.m_rowPrints.sort();
    return values;
}

QByteArray FiledValues::summaryBytes() const
{
    QByteArray bytes;
    // One line per value, "key<TAB>amount<TAB>label". The label comes last, so fromBytes() can
    // rejoin any tabs inside it.
    for (const Value &value : m_summary)
        bytes += (value.key + QLatin1Char('\t') + value.amount.plainText() + QLatin1Char('\t') + value.label + '\n')
                     .toUtf8();
    return bytes;
}

QByteArray FiledValues::rowPrintBytes() const
{
    QByteArray bytes;
    for (const QString &print : m_rowPrints)
        bytes += print.toUtf8() + '\n';
    return bytes;
}

FiledValues FiledValues::fromBytes(const QByteArray &summary, const QByteArray &rowPrints)
{
    FiledValues values;
    for (const QByteArray &line : summary.split('\n')) {
        const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('\t'));
        // Skips blank lines, including the empty piece after the final '\n', and any line too
        // short to hold all three fields.
        if (parts.size() < 3)
            continue;
        values.m_summary.append(
            {parts.at(0), parts.mid(2).join(QLatin1Char('\t')), Currency::parse(parts.at(1)).value_or(Currency())});
    }
    for (const QByteArray &line : rowPrints.split('\n')) {
        if (!line.isEmpty())
            values.m_rowPrints.append(QString::fromUtf8(line));
    }
    // Sorted again, because the stored text may not be in order and changedEntries() needs sorted
    // lists.
    values.m_rowPrints.sort();
    return values;
}

QList<FiledValues::ChangedValue> FiledValues::changedValues(const FiledValues &filed) const
{
    QHash<QString, Currency> now;
    // Only keys in the filed list are checked. A key present now but not filed is not reported.
    for (const Value &value : m_summary)
        now.insert(value.key, value.amount);
    QList<ChangedValue> changed;
    for (const Value &value : filed.m_summary) {
        // A filed key missing now compares as a default Currency.
        const Currency current = now.value(value.key);
        if (current != value.amount)
            changed.append({value.key, value.label, value.amount, current});
    }
    return changed;
}

QList<int> FiledValues::changedEntries(const FiledValues &filed) const
{
    // Both lists are sorted: what is in one and not in the other was added, removed or changed.
    QStringList differing;
    std::set_symmetric_difference(m_rowPrints.cbegin(), m_rowPrints.cend(), filed.m_rowPrints.cbegin(),
                                  filed.m_rowPrints.cend(), std::back_inserter(differing));
    QList<int> ids;
    for (const QString &print : std::as_const(differing))
        ids.append(transIdOf(print));
    // A changed row shows up twice, as its old print and its new print, both with the same
    // TRANSID. For example, "SA\t7\th1" filed and "SA\t7\th2" now give [7, 7]. Sorting and
    // std::unique reduce that to [7].
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}
