#include "ReportText.h"

#include <QLocale>

namespace ReportText {

namespace {
// The first five characters, then "-" and the next four when there are any. A dash stored in the sixth place
// is the one the line puts there itself, so it is not printed twice.
template <typename Text> Text zipOf(const Text &zip, const Text &dash)
{
    const qsizetype restStart = zip.size() > 5 && zip.at(5) == u'-' ? 6 : 5;
    const Text rest = zip.mid(restStart, 4);
    return rest.isEmpty() ? zip.left(5) : zip.left(5) + dash + rest;
}

QByteArray zipText(QByteArrayView zip)
{
    // Beyond ASCII, characters are counted as QString counts them.
    for (const char c : zip) {
        if (uchar(c) >= 0x80)
            return ReportText::zipText(QString::fromUtf8(zip)).toUtf8();
    }
    return zipOf(zip.toByteArray(), QByteArray("-"));
}
} // namespace

QString zipText(const QString &zip)
{
    return zipOf(zip, QStringLiteral("-"));
}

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
