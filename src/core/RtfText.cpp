#include "RtfText.h"

#include <QHash>
#include <QList>

#include <cctype>

namespace {

// Windows code page 1252, the code page of RTF's "\'hh" escapes in practice; 0x80 to 0x9F differ from Latin-1.
QChar cp1252(uchar byte)
{
    static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    // Bytes outside 0x80 to 0x9F map to the code point of the same value.
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(high[byte - 0x80]);
    return QChar(byte);
}

bool isSkippedDestination(const QByteArray &word)
{
    // Any of these words marks the current group as skipped from that point on; text already put
    // earlier in the group stays.
    static const QList<QByteArray> skipped = {"fonttbl",      "colortbl",  "stylesheet",        "info",
                                              "pict",         "header",    "headerl",           "headerr",
                                              "headerf",      "footer",    "footerl",           "footerr",
                                              "footerf",      "listtable", "listoverridetable", "rsidtbl",
                                              "generator",    "xmlnstbl",  "themedata",         "colorschememapping",
                                              "latentstyles", "datastore", "fldinst",           "object",
                                              "filetbl",      "revtbl",    "pgdsctbl",          "operator",
                                              "author",       "title",     "subject",           "keywords",
                                              "comment",      "company",   "doccomm",           "nonshppict"};
    return skipped.contains(word);
}

QString wordText(const QByteArray &word)
{
    // An unknown word maps to an empty string, which plainText does not output.
    static const QHash<QByteArray, QString> texts = {
        {"par", QStringLiteral("\n")},         {"line", QStringLiteral("\n")},
        {"sect", QStringLiteral("\n")},        {"page", QStringLiteral("\n")},
        {"row", QStringLiteral("\n")},         {"tab", QStringLiteral("\t")},
        {"cell", QStringLiteral("\t")},        {"emdash", QString(QChar(0x2014))},
        {"endash", QString(QChar(0x2013))},    {"bullet", QString(QChar(0x2022))},
        {"lquote", QString(QChar(0x2018))},    {"rquote", QString(QChar(0x2019))},
        {"ldblquote", QString(QChar(0x201C))}, {"rdblquote", QString(QChar(0x201D))},
        {"emspace", QStringLiteral(" ")},      {"enspace", QStringLiteral(" ")},
        {"qmspace", QStringLiteral(" ")}};
    return texts.value(word);
}

struct GroupState {
    // Copied into each nested group, so the groups inside a skipped group are skipped too.
    bool skip = false;
    int unicodeSkip = 1; // characters standing in for each \u character
};

} // namespace

QString RtfText::plainText(const QByteArray &rtf)
{
    QString out;
    // The bottom entry stands for text outside any group. It is never popped, so stack.last()
    // stays valid even after an unmatched "}".
    QList<GroupState> stack{GroupState()};
    int pendingSkip = 0; // fallback characters still to drop after a \u character
    const qsizetype size = rtf.size();

    auto put = [&](const QString &text) {
        if (stack.last().skip)
            return;
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        out += text;
    };

    for (qsizetype i = 0; i < size; ++i) {
        const char c = rtf.at(i);
        if (c == '{') {
            stack.append(stack.last());
            // A group boundary ends any fallback skipping still pending.
            pendingSkip = 0;
        } else if (c == '}') {
            if (stack.size() > 1)
                stack.removeLast();
            pendingSkip = 0;
        } else if (c == '\r' || c == '\n') {
            // Raw line breaks carry no text in RTF; only control words and escaped breaks produce
            // newlines.
            continue;
        } else if (c != '\\') {
            put(QString(cp1252(uchar(c))));
        } else if (i + 1 < size) {
            const char next = rtf.at(++i);
            if (next == '\'') {
                if (i + 2 < size) {
                    bool ok = false;
                    // Reads the two hex digits after the quote and steps past them even when they
                    // are not valid hex, in which case nothing is put. "\'e9" gives é.
                    const uint value = rtf.mid(i + 1, 2).toUInt(&ok, 16);
                    i += 2;
                    if (ok)
                        put(QString(cp1252(uchar(value))));
                }
            } else if (next == '*') {
                stack.last().skip = true;
            } else if (next == '\\' || next == '{' || next == '}') {
                put(QString(QLatin1Char(next)));
            } else if (next == '~') {
                put(QStringLiteral(" "));
            } else if (next == '_') {
                put(QStringLiteral("-"));
            } else if (next == '\r' || next == '\n') {
                // A backslash before a line break counts as a paragraph break.
                put(QStringLiteral("\n"));
            } else if (std::isalpha(uchar(next))) {
                qsizetype end = i;
                while (end < size && std::isalpha(uchar(rtf.at(end))))
                    ++end;
                const QByteArray word = rtf.mid(i, end - i);
                qsizetype numberEnd = end;
                if (numberEnd < size && rtf.at(numberEnd) == '-')
                    ++numberEnd;
                while (numberEnd < size && std::isdigit(uchar(rtf.at(numberEnd))))
                    ++numberEnd;
                bool hasNumber = false;
                const int number = rtf.mid(end, numberEnd - end).toInt(&hasNumber);
                // i now rests on the delimiter. When that is not a space, the step back below lets
                // the loop's increment land on it.
                i = numberEnd;
                // A space after the control word delimits it and belongs to it.
                if (i >= size || rtf.at(i) != ' ')
                    --i;

                if (isSkippedDestination(word)) {
                    stack.last().skip = true;
                } else if (word == "uc" && hasNumber) {
                    stack.last().unicodeSkip = number;
                } else if (word == "u" && hasNumber) {
                    // Parameters above 32767 are written negative: -4064 becomes 61472.
                    const char16_t unit = char16_t(number < 0 ? number + 65536 : number);
                    put(QString(QChar(unit)));
                    // Fallback skipping starts only when the unit was put, so a skipped group
                    // leaves no pending skip behind.
                    if (!stack.last().skip)
                        pendingSkip = stack.last().unicodeSkip;
                } else {
                    const QString text = wordText(word);
                    if (!text.isEmpty())
                        put(text);
                }
            }
        }
    }
    // Trailing blank lines and spaces carry nothing to read.
    while (!out.isEmpty() && out.back().isSpace())
        out.chop(1);
    return out;
}
