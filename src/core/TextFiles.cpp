/*
 * Turns the raw bytes and text of files read from outside into usable text. decode picks UTF-8 or
 * a byte-per-character fallback, lines splits the result on any line end, and left cuts text
 * without splitting a two-unit character.
 */
#include "TextFiles.h"

#include <QStringDecoder>

namespace TextFiles {

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    // Only bytes that are valid UTF-8 take this path.
    if (!utf8.hasError())
        return text;
    // Windows-1252: Latin-1 but for 0x80 to 0x9F; its five unassigned codes keep their Latin-1 meaning.
    static const char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // The fallback maps each byte to exactly one character, so the text is sized to the byte count
    // and overwritten in place.
    text.resize(bytes.size());
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = code >= 0x80 && code < 0xA0 ? QChar(High[code - 0x80]) : QChar(code);
    }
    return text;
}

QStringList lines(const QString &text)
{
    QStringList result;
    qsizetype from = 0;
    // "a\r\nb\rc\n" gives "a", "b", "c"; "a\n\nb" keeps the empty middle line; an empty text gives
    // an empty list.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        result.append(text.mid(from, i - from));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        from = i + 1;
    }
    if (from < text.size())
        result.append(text.mid(from));
    return result;
}

QString left(const QString &text, qsizetype count)
{
    qsizetype end = 0;
    for (qsizetype kept = 0; end < text.size() && kept < count; ++kept)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    // A count of 0 or less gives an empty text.
    return end == text.size() ? text : text.left(end);
}

} // namespace TextFiles
