/*
 * Turns report data into JSON. value maps one QVariant to a JSON value, and summary maps every
 * field of the summary record through it. writeSchedules holds one long read on the schedule
 * reader and selects each listed schedule by its "Def". For each one, writeCurrentSchedule writes
 * the rows by hand into a SpillBuffer while summing their amounts. It then writes a head object
 * made by QJsonDocument, with its closing brace cut off, and follows it with the buffered rows.
 * The hand-written rows keep the key order and value forms QJsonDocument would give, so both parts
 * read as one document.
 */
#include "ReportJson.h"

#include "ReportText.h"
#include "TQelReport.h"

#include "core/ClientStatement.h"
#include "core/Currency.h"
#include "core/QelError.h"
#include "core/SpillBuffer.h"
#include "core/TextUtils.h"
#include "core/Utf8Output.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

namespace ReportJson {

QJsonValue value(const QVariant &value)
{
    // A null or invalid variant becomes JSON null before any type test.
    if (value.isNull() || !value.isValid())
        return QJsonValue::Null;
    // Currency is a user type with no QMetaType id to switch on, so it is matched by its meta type
    // first and written as its plain text.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().plainText();
    switch (value.typeId()) {
    case QMetaType::QDate:
        // Dates become short date strings; a QDateTime loses its time of day.
        return TextUtils::shortDate(value.toDate());
    case QMetaType::QDateTime:
        return TextUtils::shortDate(value.toDateTime().date());
    case QMetaType::Bool:
        return value.toBool();
    // All three integer types widen to a 64-bit JSON integer, so no value is cut short.
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    // Every other type is written as its text, with each ReportText line break turned into "\n".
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

namespace {
// A UTF-8 text as a JSON string, a multi-line text's lines joined by line feeds.
void appendLines(QByteArray &out, const char *key, const QByteArray &lines)
{
    // A text without a carriage return is written as it stands, with no copy; only a text that has
    // one is copied for the replacement.
    if (!lines.contains('\r')) {
        Utf8Output::appendJsonMember(out, key, lines);
        return;
    }
    QByteArray joined = lines;
    joined.replace(ReportText::LineBreakUtf8, "\n");
    Utf8Output::appendJsonMember(out, key, joined);
}

// One row as QJsonDocument writes the object of its fields: keys in QJsonObject's order (by UTF-16 code units),
// TRANSID a number, dates and amounts strings, a null column null.
void appendRow(QByteArray &out, const ScheduleReader::ScheduleRow &row, bool f3, bool totalLine)
{
    // Keys follow UTF-16 order, where capitals sort before small letters: AMOUNT, AddressML,
    // BALANCE or Balance (never both), Payments, PriorBalance, TRANSDATE, TRANSID, ThisPeriod,
    // address3.
    out += '{';
    Utf8Output::appendJsonAmount(out, "AMOUNT", &row.amount);
    out += ',';
    appendLines(out, "AddressML", row.addressLines);
    // F3 rows carry the balance columns and address3; other rows carry BALANCE only when the
    // schedule has a total line.
    if (f3) {
        out += ',';
        Utf8Output::appendJsonAmount(out, "Balance", &row.balance);
        out += ',';
        Utf8Output::appendJsonAmount(out, "Payments", &row.payments);
        out += ',';
        Utf8Output::appendJsonAmount(out, "PriorBalance", &row.priorBalance);
    } else if (totalLine) {
        out += ',';
        Utf8Output::appendJsonAmount(out, "BALANCE", &row.balance);
    }
    out += ",\"TRANSDATE\":";
    // The date and id are read straight from the row's columns, so a null column is written as
    // JSON null rather than as an empty string or zero.
    if (row.columns.isNull(row.dateColumn)) {
        out += "null";
    } else {
        out += '"';
        TextUtils::appendShortDate(out, row.columns.toDate(row.dateColumn));
        out += '"';
    }
    out += ",\"TRANSID\":";
    if (row.columns.isNull(row.transIdColumn))
        out += "null";
    else
        out += QByteArray::number(row.columns.toInt64(row.transIdColumn));
    if (f3) {
        out += ',';
        Utf8Output::appendJsonAmount(out, "ThisPeriod", &row.thisPeriod);
        out += ',';
        appendLines(out, "address3", row.address3);
    }
    out += '}';
}

// Writes the current schedule as one compact JSON object, as QJsonDocument writes {ColumnADesc, Name,
// NumColumns, SumTotal, Title, TotalLine, rows}, reading its rows once; nothing when it has no rows.
bool writeCurrentSchedule(ScheduleReader &reader, Utf8Output &out, bool first, qsizetype memoryLimit)
{
    const TReportSetupItem &item = reader.currentItem();
    const bool f3 = item.name == TReportSetup::F3;
    // Row text stays in memory up to memoryLimit bytes and moves to a temporary file beyond that.
    SpillBuffer rows(memoryLimit);
    Currency total;
    bool any = false;
    // Rows are written as they are read, each one after the first preceded by a comma. The
    // schedule's total is summed in the same pass, so the rows are read only once.
    reader.readScheduleRows([&](const ScheduleReader::ScheduleRow &row) {
        if (any)
            rows.bytes() += ',';
        any = true;
        appendRow(rows.bytes(), row, f3, item.totalLine);
        rows.rowDone();
        total += row.amount;
    });
    // A schedule with no rows writes nothing and returns false. The caller's flag then stays as it
    // was, so the next schedule gets no stray leading comma.
    if (!any)
        return false;
    // Every other key starts with a capital, so "rows" is the object's last member.
    QByteArray head = QJsonDocument(QJsonObject{{QStringLiteral("Name"), item.name},
                                                {QStringLiteral("Title"), item.title},
                                                {QStringLiteral("ColumnADesc"), item.columnADesc},
                                                {QStringLiteral("NumColumns"), item.numColumns},
                                                {QStringLiteral("TotalLine"), item.totalLine},
                                                {QStringLiteral("SumTotal"), total.format()}})
                          .toJson(QJsonDocument::Compact);
    // Dropping the head's final '}' leaves the object open, so ",\"rows\":[" continues the same
    // object; this works because "rows" sorts after every capitalised key.
    head.chop(1);
    // A comma goes in only when an earlier schedule was already written.
    if (!first)
        out.bytes() += ',';
    out.bytes() += head;
    out.bytes() += ",\"rows\":[";
    rows.writeTo(out);
    out.bytes() += "]}";
    out.rowDone();
    return true;
}
} // namespace

void writeSchedules(TQelReport &report, QTextStream &out, qsizetype memoryLimit)
{
    ScheduleReader &reader = report.schedules();
    // The long read is held for the whole loop, so every schedule is read under the same read.
    const ScheduleReader::LongRead read(reader);
    Utf8Output output(out);
    output.bytes() += '[';
    bool first = true;
    for (const ReportRecord &entry : report.reportSchedules()) {
        reader.selectSchedule(entry.integer(QStringLiteral("Def")));
        if (writeCurrentSchedule(reader, output, first, memoryLimit))
            first = false;
    }
    // The array is closed even when no schedule had rows, giving "[]" followed by a newline.
    output.bytes() += "]\n";
}

} // namespace ReportJson
