/*
 * Builds a standalone TrueType file that keeps only the outlines of chosen glyphs. make reads the
 * source font's head, maxp, loca and glyf tables and marks the kept glyphs, following each
 * composite glyph to its parts. It then rebuilds glyf and a long-offset loca with the same glyph
 * count, copies a few drawing tables unchanged and writes everything behind a sorted table
 * directory. checksum serves both each directory entry and the whole-file sum that head records at
 * the end.
 */
#include "FontSubset.h"

#include <QtEndian>

#include <algorithm>
#include <map>

namespace {
// Flags of a composite glyph's component.
constexpr quint16 ArgsAreWords = 0x0001;
constexpr quint16 HasScale = 0x0008;
constexpr quint16 MoreComponents = 0x0020;
constexpr quint16 HasXYScale = 0x0040;
constexpr quint16 HasTwoByTwo = 0x0080;

// A read past the end gives 0 instead of reaching outside the array.
quint16 u16(const QByteArray &data, qsizetype at)
{
    return at + 2 <= data.size() ? qFromBigEndian<quint16>(data.constData() + at) : 0;
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    return at + 4 <= data.size() ? qFromBigEndian<quint32>(data.constData() + at) : 0;
}

void put16(QByteArray &data, qsizetype at, quint16 value)
{
    qToBigEndian<quint16>(value, data.data() + at);
}

void put32(QByteArray &data, qsizetype at, quint32 value)
{
    qToBigEndian<quint32>(value, data.data() + at);
}

void append16(QByteArray &data, quint16 value)
{
    const qsizetype at = data.size();
    data.resize(at + 2);
    put16(data, at, value);
}

void append32(QByteArray &data, quint32 value)
{
    const qsizetype at = data.size();
    data.resize(at + 4);
    put32(data, at, value);
}

// The glyphs a composite glyph is made of.
std::vector<quint32> components(const QByteArray &glyph)
{
    std::vector<quint32> parts;
    // Only a glyph whose first field is negative is composite; simple and empty glyphs have no
    // parts.
    if (glyph.size() < 10 || qint16(u16(glyph, 0)) >= 0)
        return parts;
    qsizetype at = 10;
    while (at + 4 <= glyph.size()) {
        const quint16 flags = u16(glyph, at);
        parts.push_back(u16(glyph, at + 2));
        // Each component is flags and a glyph number, then two arguments of one or two bytes each,
        // then an optional scale of one, two or four 16-bit values.
        at += 4 + ((flags & ArgsAreWords) ? 4 : 2);
        if (flags & HasScale)
            at += 2;
        else if (flags & HasXYScale)
            at += 4;
        else if (flags & HasTwoByTwo)
            at += 8;
        if (!(flags & MoreComponents))
            break;
    }
    return parts;
}
} // namespace

quint32 FontSubset::checksum(const QByteArray &table)
{
    quint32 sum = 0;
    // Whole 4-byte words are summed big-endian, and a tail of 1 to 3 bytes counts as one word
    // padded with zeros; for example, a 6-byte table adds its first word plus its last two bytes
    // followed by two zero bytes.
    const qsizetype whole = table.size() / 4 * 4;
    for (qsizetype at = 0; at < whole; at += 4)
        sum += u32(table, at);
    if (whole < table.size()) {
        char last[4] = {0, 0, 0, 0};
        std::copy(table.constData() + whole, table.constData() + table.size(), last);
        sum += qFromBigEndian<quint32>(last);
    }
    return sum;
}

QByteArray FontSubset::make(const QRawFont &font, const std::vector<bool> &used)
{
    QByteArray head = font.fontTable("head");
    const QByteArray maxp = font.fontTable("maxp");
    const QByteArray loca = font.fontTable("loca");
    const QByteArray glyf = font.fontTable("glyf");
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty())
        return QByteArray();
    const int count = u16(maxp, 4);
    // A nonzero head value at 50 means loca holds 32-bit byte offsets; otherwise it holds 16-bit
    // values that are doubled to get the byte offset.
    const bool longOffsets = u16(head, 50) != 0;
    auto offset = [&](int g) -> qsizetype {
        return longOffsets ? qsizetype(u32(loca, g * 4)) : qsizetype(u16(loca, g * 2)) * 2;
    };
    auto outline = [&](int g) {
        // Offsets are clamped to glyf, and an index beyond loca reads as 0, so an out-of-range
        // entry gives an empty outline.
        const qsizetype from = std::min<qsizetype>(offset(g), glyf.size());
        const qsizetype to = std::min<qsizetype>(offset(g + 1), glyf.size());
        return to > from ? glyf.mid(from, to - from) : QByteArray();
    };

    // The glyphs kept: those shown, the missing glyph and every part of a kept composite glyph.
    std::vector<bool> keep(count, false);
    std::vector<quint32> pending{0};
    for (int g = 0; g < count && g < int(used.size()); ++g) {
        if (used[g])
            pending.push_back(quint32(g));
    }
    while (!pending.empty()) {
        const quint32 g = pending.back();
        pending.pop_back();
        // The keep check stops a glyph that names itself, or appears again among parts, from being
        // walked a second time.
        if (g >= quint32(count) || keep[g])
            continue;
        keep[g] = true;
        for (const quint32 part : components(outline(int(g))))
            pending.push_back(part);
    }

    // Outlines of the kept glyphs, each on a four-byte boundary; long offsets.
    QByteArray newGlyf;
    QByteArray newLoca;
    for (int g = 0; g < count; ++g) {
        // A dropped glyph gets the same offset as the next one, so loca still has count + 1
        // entries and glyph numbers stay as they were.
        append32(newLoca, quint32(newGlyf.size()));
        if (keep[g]) {
            newGlyf.append(outline(g));
            while (newGlyf.size() % 4)
                newGlyf.append('\0');
        }
    }
    append32(newLoca, quint32(newGlyf.size()));
    put16(head, 50, 1);
    put32(head, 8, 0); // checkSumAdjustment, set once the whole file is known

    // std::map sorts the tags bytewise, and that is the order in which the table directory is
    // written.
    std::map<QByteArray, QByteArray> tables; // by tag, in the directory's order
    tables["head"] = head;
    tables["maxp"] = maxp;
    tables["loca"] = newLoca;
    tables["glyf"] = newGlyf;
    for (const char *tag : {"hhea", "hmtx", "cvt ", "fpgm", "prep"}) {
        const QByteArray table = font.fontTable(tag);
        if (!table.isEmpty())
            tables[QByteArray(tag)] = table;
    }

    const quint16 numTables = quint16(tables.size());
    quint16 entrySelector = 0;
    // entrySelector ends as the exponent of the largest power of two not above numTables; for
    // example, 9 tables give 3, a searchRange of 128 and a range shift of 9*16 - 128 = 16.
    while ((2u << entrySelector) <= numTables)
        ++entrySelector;
    const quint16 searchRange = quint16(16u << entrySelector);
    QByteArray file;
    append32(file, 0x00010000);
    append16(file, numTables);
    append16(file, searchRange);
    append16(file, entrySelector);
    append16(file, quint16(numTables * 16 - searchRange));
    qsizetype dataAt = 12 + 16 * qsizetype(numTables);
    qsizetype headAt = 0;
    QByteArray data;
    for (const auto &[tag, table] : tables) {
        file.append(tag);
        append32(file, checksum(table));
        append32(file, quint32(dataAt + data.size()));
        append32(file, quint32(table.size()));
        if (tag == "head")
            headAt = dataAt + data.size();
        data.append(table);
        while (data.size() % 4)
            data.append('\0');
    }
    file.append(data);
    // head was written with a zero checkSumAdjustment, so the whole file is summed first and the
    // result is stored back into head.
    put32(file, headAt + 8, 0xB1B0AFBAu - checksum(file));
    return file;
}
