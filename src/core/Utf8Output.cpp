/*
 * Builds a command's output as UTF-8 bytes in one buffer and hands it to a text stream in large
 * pieces. rowDone writes the buffer out once it passes FlushSize, and the destructor writes
 * whatever is left. The static helpers append JSON strings, JSON members and blank-padded columns.
 * Widths are counted in UTF-16 units, so each column comes out as wide as QString formatting would
 * make it.
 */
#include "Utf8Output.h"

#include "Currency.h"

#include <QIODevice>
#include <QString>

namespace {
// The length of the UTF-8 sequence a lead byte starts.
qsizetype sequenceLength(uchar lead)
{
    // Only lead bytes are passed here. For example, 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3 and
    // 0xF0 gives 4.
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

qsizetype utf16Length(QByteArrayView utf8)
{
    qsizetype units = 0;
    // A 4-byte sequence is a surrogate pair in QString, so it counts two units. For example, "a€😀"
    // gives 1 + 1 + 2 = 4.
    for (qsizetype i = 0; i < utf8.size(); i += sequenceLength(uchar(utf8[i])))
        units += sequenceLength(uchar(utf8[i])) == 4 ? 2 : 1;
    return units;
}
} // namespace

Utf8Output::Utf8Output(QTextStream &stream) : m_stream(stream)
{
    m_bytes.reserve(FlushSize + 4096);
}

Utf8Output::~Utf8Output()
{
    flush();
}

void Utf8Output::flush()
{
    if (m_bytes.isEmpty())
        return;
    if (QIODevice *device = m_stream.device()) {
        // The stream's own pending text goes out first, so anything written through the
        // QTextStream earlier stays ahead of these raw bytes.
        m_stream.flush();
        device->write(m_bytes);
    } else {
        // A stream without a device is string-backed, so the bytes are decoded into its string.
        m_stream << QString::fromUtf8(m_bytes);
    }
    m_bytes.clear();
}

void Utf8Output::appendJsonString(QByteArray &out, QByteArrayView utf8)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    // plainFrom marks the start of a run of bytes copied unchanged. Bytes of 0x80 and above are
    // never escaped.
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = uchar(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(utf8.data() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        out += '\\';
        switch (c) {
        case '"':
        case '\\':
            out += char(c);
            break;
        case 0x8:
            out += 'b';
            break;
        case 0xc:
            out += 'f';
            break;
        case 0xa:
            out += 'n';
            break;
        case 0xd:
            out += 'r';
            break;
        case 0x9:
            out += 't';
            break;
        default: // other control characters
            out += "u00";
            out += Hex[c >> 4];
            out += Hex[c & 0xf];
        }
    }
    out.append(utf8.data() + plainFrom, utf8.size() - plainFrom);
    out += '"';
}

void Utf8Output::appendPadded(QByteArray &out, QByteArrayView utf8, qsizetype width, bool truncate)
{
    qsizetype units = 0;
    qsizetype i = 0;
    if (truncate) {
        while (i < utf8.size() && units < width) {
            const qsizetype length = sequenceLength(uchar(utf8[i]));
            // A 4-byte character that would fill the last unit alone is cut in half. For example,
            // width 3 and "ab😀" give "ab" plus U+FFFD, which is exactly 3 units, so no padding is
            // needed.
            if (length == 4 && units + 1 == width) {
                // QString::left keeps the first half of the surrogate pair, which the stream writes as U+FFFD.
                out.append(utf8.data(), i);
                out += "\xEF\xBF\xBD";
                return;
            }
            units += length == 4 ? 2 : 1;
            i += length;
        }
        // min keeps the copy within the text when its last sequence is cut short.
        out.append(utf8.data(), std::min(i, utf8.size()));
    } else {
        out.append(utf8.data(), utf8.size());
        units = utf16Length(utf8);
    }
    if (units < width)
        out.append(width - units, ' ');
}

void Utf8Output::appendRightAligned(QByteArray &out, QByteArrayView utf8, qsizetype width)
{
    const qsizetype units = utf16Length(utf8);
    if (units < width)
        out.append(width - units, ' ');
    out.append(utf8.data(), utf8.size());
}

void Utf8Output::appendJsonMember(QByteArray &out, const char *key, QByteArrayView utf8)
{
    out += '"';
    out += key;
    out += "\":";
    appendJsonString(out, utf8);
}

void Utf8Output::appendJsonAmount(QByteArray &out, const char *key, const Currency *amount)
{
    out += '"';
    out += key;
    out += "\":\"";
    // A null amount leaves an empty string.
    if (amount)
        amount->appendPlainText(out);
    out += '"';
}
