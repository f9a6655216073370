#include "ReportFont.h"

#include <QFontDatabase>
#include <QStringList>

QString ReportFont::family()
{
    static const QString resolved = [] {
        const QStringList families = QFontDatabase::families();
        for (const char *name : {"Arial", "Liberation Sans"}) {
            if (families.contains(QLatin1String(name), Qt::CaseInsensitive))
                return QString::fromLatin1(name);
        }
        return QStringLiteral("Liberation Sans");
    }();
    return resolved;
}

QFont ReportFont::font() const
{
    QFont result(family());
    result.setPointSizeF(points);
    result.setBold(bold);
    result.setItalic(italic);
    // Pages are measured once and drawn later, possibly on another device: no hinting, so both agree.
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::PreferOutline);
    return result;
}
