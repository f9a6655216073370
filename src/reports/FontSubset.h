#pragma once

#include <QByteArray>
#include <QRawFont>
#include <vector>

// A TrueType font cut down to the glyphs a document shows, for embedding in a PDF file: the outlines of every
// other glyph are dropped (the glyphs of a composite glyph's parts are kept), glyph numbers stay as they are,
// and only the tables a PDF reader draws with are written (no character map: the file addresses glyphs by
// number). Empty when the font has no TrueType outlines.
class FontSubset {
public:
    // used[g] says glyph g is shown; glyph 0 (the missing glyph) is always kept.
    static QByteArray make(const QRawFont &font, const std::vector<bool> &used);
    // The sum of a table as the font's table directory records it.
    static quint32 checksum(const QByteArray &table);
};
