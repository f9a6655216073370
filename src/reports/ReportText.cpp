#include "ReportText.h"

#include <QLocale>

namespace ReportText {

QString zipText(const QString &zip)
{
    QString digits;
    for (const QChar c : zip) {
        if (c.isDigit())
            digits += c;
    }
    const QString rest = digits.mid(5, 4);
    return rest.isEmpty() ? digits.left(5) : digits.left(5) + QLatin1Char('-') + rest;
}

namespace {
QByteArray zipText(QByteArrayView zip)
{
    QByteArray digits;
    for (const char c : zip) {
        // Beyond ASCII, digits are what QChar takes for one, counted as QString counts them.
        if (uchar(c) >= 0x80)
            return ReportText::zipText(QString::fromUtf8(zip)).toUtf8();
        if (c >= '0' && c <= '9')
            digits += c;
    }
    const QByteArray rest = digits.mid(5, 4);
    return rest.isEmpty() ? digits.left(5) : digits.left(5) + '-' + rest;
}
} // namespace

QByteArray cityLine(QByteArrayView city, QByteArrayView state, QByteArrayView zip)
{
    QByteArray line;
    line.reserve(city.size() + state.size() + 14);
    line.append(city).append(", ").append(state).append("  ").append(zipText(zip));
    return line;
}

void addLine(QByteArray &text, QByteArrayView line)
{
    if (line.isEmpty())
        return;
    if (!text.isEmpty())
        text += LineBreakUtf8;
    text += line;
}

QString cityLine(const QString &city, const QString &state, const QString &zip)
{
    return city + QStringLiteral(", ") + state + QStringLiteral("  ") + zipText(zip);
}

void addLine(QString &text, const QString &line)
{
    if (line.isEmpty())
        return;
    if (!text.isEmpty())
        text += LineBreak;
    text += line;
}

QString longDate(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("MMMM d,yyyy"));
}

} // namespace ReportText
