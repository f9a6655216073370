#include "ReportJson.h"

#include "ReportText.h"
#include "TQelReport.h"

#include "core/Currency.h"
#include "core/QelError.h"
#include "core/TextUtils.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>

#include <algorithm>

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

namespace {
// A schedule's rows as JSON text, kept in memory up to a limit and beyond it in a temporary file, so that
// the largest schedule goes out without its rows being held: its total comes before the rows in the
// object's key order.
class RowText {
public:
    explicit RowText(qsizetype memoryLimit) : m_memoryLimit(memoryLimit) {}

    void append(const QByteArray &text)
    {
        m_text += text;
        if (m_text.size() > m_memoryLimit)
            spill();
    }

    void writeTo(QTextStream &out)
    {
        if (m_file.isOpen()) {
            spill();
            m_file.seek(0);
            // Read back in pieces no larger than the limit; the stream decodes each piece on its own, so a piece
            // ends after an ASCII byte, never inside a character.
            QByteArray carried;
            while (!m_file.atEnd()) {
                QByteArray piece = carried + m_file.read(std::clamp<qsizetype>(m_memoryLimit, 64, 1 << 20));
                qsizetype cut = piece.size();
                while (cut > 0 && uchar(piece.at(cut - 1)) >= 0x80)
                    --cut;
                carried = piece.mid(cut);
                piece.truncate(cut);
                out << piece;
            }
            out << carried;
            return;
        }
        out << m_text;
    }

private:
    void spill()
    {
        if (!m_file.isOpen() && !m_file.open())
            throw QelError(QStringLiteral("Cannot make a temporary file: %1").arg(m_file.errorString()));
        if (m_file.write(m_text) != m_text.size())
            throw QelError(QStringLiteral("Cannot write a temporary file: %1").arg(m_file.errorString()));
        m_text.clear();
    }

    qsizetype m_memoryLimit;
    QByteArray m_text;
    QTemporaryFile m_file;
};

// Writes the current schedule as one compact JSON object, as QJsonDocument writes {ColumnADesc, Name,
// NumColumns, SumTotal, Title, TotalLine, rows}, reading its rows once; nothing when it has no rows.
bool writeCurrentSchedule(TQelReport &report, QTextStream &out, bool first, qsizetype memoryLimit)
{
    const TReportSetupItem &item = report.currentItem();
    const bool f3 = item.name == TReportSetup::F3;
    QStringList fields = f3 ? F3Fields : OrdinaryFields;
    if (!f3) {
        if (item.totalLine)
            fields << QStringLiteral("BALANCE");
        fields << QStringLiteral("AddressML");
    }
    RowText rows(memoryLimit);
    Currency total;
    bool any = false;
    report.readRows([&](const ReportRecord &row) {
        QJsonObject object;
        for (const QString &field : std::as_const(fields))
            object.insert(field, value(row.value(field)));
        if (any)
            rows.append(QByteArrayLiteral(","));
        any = true;
        rows.append(QJsonDocument(object).toJson(QJsonDocument::Compact));
        total += row.value(QStringLiteral("AMOUNT")).value<Currency>();
    });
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
    head.chop(1);
    if (!first)
        out << ',';
    out << head << ",\"rows\":[";
    rows.writeTo(out);
    out << "]}";
    return true;
}
} // namespace

void writeSchedules(TQelReport &report, QTextStream &out, qsizetype memoryLimit)
{
    QList<int> defs;
    if (report.isIndependentExpenditure()) {
        defs.append(int(report.setup().indexOf(QStringLiteral("D-1"))));
    } else {
        report.fillScheduleList();
        for (const ReportRecord &entry : report.scheduleList())
            defs.append(entry.integer(QStringLiteral("Def")));
    }
    const TQelReport::LongRead read(report);
    out << '[';
    bool first = true;
    for (int def : defs) {
        report.selectSchedule(def);
        if (writeCurrentSchedule(report, out, first, memoryLimit))
            first = false;
    }
    out << "]\n";
}

} // namespace ReportJson
