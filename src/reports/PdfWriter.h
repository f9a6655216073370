#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

class PageFace;
class QIODevice;

// A PDF 1.4 file written as it goes: Letter pages whose content streams (zlib-compressed) go out as each page
// is done, then at the end the fonts (each face as a Type0 font over a CIDFontType2 with its widths, a
// ToUnicode map so that text is read back as it was written, and the font file cut down to the glyphs shown),
// the page tree, the document information and the cross-reference table. Throws QelError when the device
// fails.
class PdfWriter {
public:
    static constexpr double PageWidth = 612; // Letter, in points
    static constexpr double PageHeight = 792;

    explicit PdfWriter(QIODevice &out);
    ~PdfWriter();
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    void setTitle(const QString &title) { m_title = title; }
    void setProducer(const QString &producer) { m_producer = producer; }
    void setCreationDate(const QDateTime &date) { m_created = date; }

    // The header; called once before the first page.
    void begin();
    // The name content streams select a face by ("F1"), the face then being part of the file.
    QByteArray fontName(const PageFace &face);
    // Records glyphs shown in a face with the code points they stand for.
    void useGlyphs(const PageFace &face, const std::vector<quint32> &glyphs, const std::vector<char32_t> &codePoints);
    // One page with its content stream (uncompressed operators).
    void addPage(const QByteArray &content);
    // Fonts, page tree, information and cross-reference table.
    void finish();

    int pageCount() const { return int(m_pages.size()); }

private:
    struct Font {
        const PageFace *face = nullptr;
        QByteArray name;
        int object = 0;
        std::vector<char32_t> codePoints; // by glyph; 0 when the glyph is not shown
    };

    Font &font(const PageFace &face);
    int reserve();
    void startObject(int object);
    void writeStream(int object, const QByteArray &dictionary, const QByteArray &data);
    void writeFont(const Font &font);
    void write(const QByteArray &data);

    QIODevice &m_out;
    qint64 m_written = 0;
    std::vector<qint64> m_offsets; // by object number; 0 while not written
    std::vector<int> m_pages;
    std::vector<Font> m_fonts;
    QString m_title;
    QString m_producer;
    QDateTime m_created;
    int m_catalog = 0;
    int m_pageTree = 0;
    int m_resources = 0;
};
