#include "ReportJson.h"

#include "ReportText.h"
#include "TQelReport.h"

#include "core/TextUtils.h"
#include "core/Currency.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

namespace ReportJson {

namespace {
const QStringList OrdinaryFields = {QStringLiteral("TRANSID"), QStringLiteral("TRANSDATE"), QStringLiteral("AMOUNT")};
const QStringList F3Fields = {
    QStringLiteral("TRANSID"),      QStringLiteral("TRANSDATE"),  QStringLiteral("AMOUNT"),
    QStringLiteral("PriorBalance"), QStringLiteral("ThisPeriod"), QStringLiteral("Payments"),
    QStringLiteral("Balance"),      QStringLiteral("address3"),   QStringLiteral("AddressML")};
} // namespace

QJsonValue value(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QJsonValue::Null;
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().plainText();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return TextUtils::shortDate(value.toDate());
    case QMetaType::QDateTime:
        return TextUtils::shortDate(value.toDateTime().date());
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    default: {
        QString text = value.toString();
        text.replace(ReportText::LineBreak, QStringLiteral("\n"));
        return text;
    }
    }
}

QJsonObject summary(const ReportRecord &summaryData)
{
    QJsonObject object;
    for (const QString &field : summaryData.fieldNames())
        object.insert(field, value(summaryData.value(field)));
    return object;
}

QJsonObject currentSchedule(TQelReport &report)
{
    const TReportSetupItem &item = report.currentItem();
    const bool f3 = item.name == TReportSetup::F3;
    QStringList fields = f3 ? F3Fields : OrdinaryFields;
    if (!f3) {
        if (item.totalLine)
            fields << QStringLiteral("BALANCE");
        fields << QStringLiteral("AddressML");
    }
    QJsonArray rows;
    for (report.first(); !report.endOfRows(); report.next()) {
        const ReportRecord &row = report.getRow();
        QJsonObject object;
        for (const QString &field : fields)
            object.insert(field, value(row.value(field)));
        rows.append(object);
    }
    return QJsonObject{{QStringLiteral("Name"), item.name},
                       {QStringLiteral("Title"), item.title},
                       {QStringLiteral("ColumnADesc"), item.columnADesc},
                       {QStringLiteral("NumColumns"), item.numColumns},
                       {QStringLiteral("TotalLine"), item.totalLine},
                       {QStringLiteral("rows"), rows},
                       {QStringLiteral("SumTotal"), report.parameter(QStringLiteral("SumTotal"))}};
}

void writeSchedules(TQelReport &report, QTextStream &out)
{
    QList<int> defs;
    if (report.isIndependentExpenditure()) {
        defs.append(int(report.setup().indexOf(QStringLiteral("D-1"))));
    } else {
        report.fillScheduleList();
        for (const ReportRecord &entry : report.scheduleList())
            defs.append(entry.integer(QStringLiteral("Def")));
    }
    // One schedule's rows at a time: a large committee's report is never held whole.
    out << '[';
    bool first = true;
    for (int def : defs) {
        if (!report.scheduleHasRows(def))
            continue;
        if (!first)
            out << ',';
        first = false;
        out << QJsonDocument(currentSchedule(report)).toJson(QJsonDocument::Compact);
    }
    out << "]\n";
}

} // namespace ReportJson
