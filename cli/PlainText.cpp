/*
 * Escapes control characters for terminal output. The work is done on UTF-8 bytes, so runs of text
 * that need no change are copied in one piece.
 */
#include "PlainText.h"

namespace PlainText {

QString escaped(const QString &text)
{
    QByteArray result;
    appendEscaped(result, text.toUtf8());
    return QString::fromUtf8(result);
}

void appendEscaped(QByteArray &out, QByteArrayView utf8)
{
    static constexpr char Hex[] = "0123456789abcdef";
    // The control characters (U+0000 to U+001F, U+007F to U+009F) and the line and paragraph separators
    // (U+2028, U+2029); everything else passes as it is.
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = uchar(utf8[i]);
        uint code = 0;
        qsizetype length = 1;
        // A C1 control U+0080 to U+009F is encoded as 0xC2 followed by that same byte, so the
        // second byte is the code itself; for example, C2 85 becomes "\x85".
        if (c < 0x20 || c == 0x7f) {
            code = c;
        } else if (c == 0xC2 && i + 1 < utf8.size() && uchar(utf8[i + 1]) >= 0x80 && uchar(utf8[i + 1]) <= 0x9f) {
            code = uchar(utf8[i + 1]);
            length = 2;
        } else if (c == 0xE2 && i + 2 < utf8.size() && uchar(utf8[i + 1]) == 0x80 &&
                   (uchar(utf8[i + 2]) == 0xA8 || uchar(utf8[i + 2]) == 0xA9)) {
            code = 0x2000 | (uchar(utf8[i + 2]) - 0x80);
            length = 3;
        } else {
            continue;
        }
        // The plain run before the escaped character is copied first, and the escape follows it.
        out.append(utf8.data() + plainFrom, i - plainFrom);
        if (code < 0x100) {
            out += "\\x";
        } else {
            out += "\\u";
            out += Hex[code >> 12];
            out += Hex[(code >> 8) & 0xf];
        }
        out += Hex[(code >> 4) & 0xf];
        out += Hex[code & 0xf];
        // Skips the remaining bytes of a multi-byte character, so plainFrom starts right after it.
        i += length - 1;
        plainFrom = i + 1;
    }
    out.append(utf8.data() + plainFrom, utf8.size() - plainFrom);
}

} // namespace PlainText
