/*
 * Makes outside text fit for display by escaping control characters and cutting it after a
 * character limit.
 */
#include "OutsideText.h"

#include <algorithm>

namespace OutsideText {

QString printable(const QString &text, int maxChars)
{
    QString result;
    const qsizetype shown = std::min<qsizetype>(text.size(), maxChars);
    for (qsizetype i = 0; i < shown; ++i) {
        const QChar c = text.at(i);
        // Line breaks and tabs get their usual escapes. Other control, format and separator
        // characters become \x with at least two hex digits, so U+2028 gives \x2028.
        if (c == QLatin1Char('\n'))
            result += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            result += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            result += QLatin1String("\\t");
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                 c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            result += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            result += c;
    }
    // With the default limit, a 250-character text shows 200 characters followed by " ... (50 more
    // characters)".
    if (text.size() > shown)
        result += QStringLiteral(" ... (%1 more characters)").arg(text.size() - shown);
    return result;
}

} // namespace OutsideText
