/*
 * Loads each of the four faces of the report font on first request and keeps it for the object's
 * lifetime, so a returned reference stays valid that long.
 */
#include "PageFonts.h"

#include "core/QelError.h"

PageFonts::PageFonts() = default;

PageFonts::~PageFonts() = default;

const PageFace &PageFonts::face(const ReportFont &font)
{
    // Bold adds 1 and italic adds 2, so bold italic uses slot 3.
    std::unique_ptr<PageFace> &slot = m_faces[(font.bold ? 1 : 0) + (font.italic ? 2 : 0)];
    if (!slot) {
        QFont wanted = ReportFont{PageFace::EmUnits, font.bold, font.italic}.font();
        wanted.setPixelSize(int(PageFace::EmUnits));
        const QRawFont raw = QRawFont::fromFont(wanted);
        // A face without a glyf table is refused.
        if (!raw.isValid() || raw.fontTable("glyf").isEmpty())
            throw QelError(QStringLiteral("The report font %1 cannot be loaded.").arg(ReportFont::family()));
        slot = std::make_unique<PageFace>(raw);
    }
    return *slot;
}
