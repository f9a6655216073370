// libFuzzer target for the check of a report PDF before filing (built by scripts/fuzz.sh).
//
// Any bytes must be judged without reading outside them; a PDF taken as whole starts with its header and ends with
// its end-of-file marker, and is refused for any other page count and once cut short by a single byte.
#include "FuzzCheck.h"

#include "filing/PdfCheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray pdf(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const int pages : {0, 1, 2, 7}) {
        if (!PdfCheck::fault(pdf, pages).isEmpty())
            continue;
        FUZZ_CHECK(pdf.startsWith("%PDF-"));
        FUZZ_CHECK(pdf.trimmed().endsWith("%%EOF"));
        FUZZ_CHECK(!PdfCheck::fault(pdf, pages + 1).isEmpty());
        FUZZ_CHECK(!PdfCheck::fault(pdf.left(pdf.trimmed().size() - 1), pages).isEmpty());
    }
    return 0;
}
