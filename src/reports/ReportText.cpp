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
