#pragma once

#include "PageCanvas.h"

#include <QByteArray>
#include <vector>

class PdfWriter;

// The page canvas of a PDF file: builds each page's content stream and hands it to the writer. Texts are shown
// by glyph number in the face's font, at the positions the face measured.
class PdfCanvas : public PageCanvas {
public:
    explicit PdfCanvas(PdfWriter &writer);

    void begin() override;
    void newPage() override;
    void end() override;

    void text(QPointF baseline, const PageFace &face, double points, QStringView text) override;
    void line(QPointF from, QPointF to, double width, bool dotted) override;
    void frame(const QRectF &rect, double width) override;
    void fill(const QRectF &rect, const QColor &color) override;

private:
    void flushPage();
    void leaveText();
    void setLine(double width, bool dotted);
    void number(double value);
    void point(QPointF at);

    PdfWriter &m_writer;
    QByteArray m_content;
    bool m_started = false;
    bool m_finished = false;
    // The page's graphics state, so that each operator is written only when it changes.
    bool m_inText = false;
    const PageFace *m_face = nullptr;
    double m_size = 0;
    double m_lineWidth = -1;
    double m_dash = 0; // the dot's length; 0 for solid lines
    std::vector<quint32> m_glyphs;
    std::vector<char32_t> m_codePoints;
};
