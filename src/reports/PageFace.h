#pragma once

#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

// One face of the report font (regular, bold, italic) measured from its glyphs' own advances, without shaping
// or kerning: each character maps to one glyph, and a text is as wide as its glyphs' advances together. The
// layout pass, the painter and the PDF file all place glyphs by these numbers, so a text wraps, elides and
// aligns the same on paper, in the preview and in the file.
class PageFace {
public:
    // Advances are kept in thousandths of the em, the unit of a PDF font's widths.
    static constexpr double EmUnits = 1000;

    explicit PageFace(const QRawFont &font);

    const QRawFont &rawFont() const { return m_font; }
    // The face's name without blanks, as a PDF font names it.
    QString postScriptName() const;
    int glyphCount() const { return int(m_advances.size()); }

    // The glyph of a code point; 0 (the missing glyph) when the face has none. Control characters show as
    // blanks.
    quint32 glyph(char32_t codePoint) const;
    double advance(quint32 glyph) const { return glyph < m_advances.size() ? m_advances[glyph] : 0; }

    // The glyphs of a text and, beside each, the code point it shows; returns the width in thousandths of
    // the em.
    double glyphs(QStringView text, std::vector<quint32> *glyphs = nullptr,
                  std::vector<char32_t> *codePoints = nullptr) const;
    // Measures at a point size, in points.
    double width(QStringView text, double points) const { return glyphs(text) * points / EmUnits; }
    double ascent(double points) const { return m_ascent * points / EmUnits; }
    double descent(double points) const { return m_descent * points / EmUnits; }
    double lineHeight(double points) const { return (m_ascent + m_descent) * points / EmUnits; }

    // The text cut to the width (points) with an ellipsis, or the text itself when it fits.
    QString elided(const QString &text, double points, double width) const;
    // The lines a text shows in a width (points): one per line break ("\r\n", "\n" or "\r"), and with wrap,
    // each broken after the last blank that fits (a word wider than the line is broken anywhere); without
    // wrap, each line is elided.
    QStringList lines(const QString &text, double points, double width, bool wrap) const;

private:
    void wrapParagraph(QStringView paragraph, double limit, QStringList &out) const;

    QRawFont m_font;
    std::vector<float> m_advances; // by glyph
    double m_ascent = 0;
    double m_descent = 0;
    std::array<quint32, 256> m_latin{};
    mutable QHash<char32_t, quint32> m_others;
};
