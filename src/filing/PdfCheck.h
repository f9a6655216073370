#pragma once

#include <QByteArray>
#include <QString>

// Checks a report PDF whole before it is filed, so that a file cut short (a full disk, a file-size limit) is never
// sent: the header; "startxref" pointing at the cross-reference table; every object the table lists where it says;
// the trailer's catalog; a page tree holding the pages the renderer drew; the end-of-file marker.
namespace PdfCheck {

// What is wrong with the PDF, in words for the user ("it does not end with ..."); empty when it is whole and
// holds `pages` pages.
QString fault(const QByteArray &pdf, int pages);

} // namespace PdfCheck
