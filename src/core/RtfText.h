#pragma once

#include <QByteArray>
#include <QString>

// The readable text of a rich-text (RTF) document: paragraphs, tabs and characters kept, formatting and
// embedded tables (fonts, colours, pictures) dropped.
class RtfText {
public:
    static QString plainText(const QByteArray &rtf);
};
