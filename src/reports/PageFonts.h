#pragma once

#include "PageFace.h"
#include "ReportFont.h"

#include <array>
#include <memory>

// The faces of the report font a run of pages uses, loaded when first asked for. Throws QelError when the
// font cannot be loaded.
class PageFonts {
public:
    PageFonts();
    ~PageFonts();
    PageFonts(const PageFonts &) = delete;
    PageFonts &operator=(const PageFonts &) = delete;

    const PageFace &face(const ReportFont &font);

private:
    std::array<std::unique_ptr<PageFace>, 4> m_faces; // regular, bold, italic, bold italic
};
