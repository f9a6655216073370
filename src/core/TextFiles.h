#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reading the text files that come from outside the program (backups, name lists, calendars): their characters
// and their lines.
namespace TextFiles {
// The text of a file: UTF-8 when the bytes are valid UTF-8, else Windows-1252 (files of older editions and of
// other Windows programs).
QString decode(const QByteArray &bytes);
// The lines of a text, each ended by CR LF, LF or a CR alone; a line end at the very end makes no empty last line.
QStringList lines(const QString &text);
// The first `count` characters of a text. A character written with two UTF-16 units (an emoji, for one) counts
// as one, as the database counts it, and is kept or dropped whole.
QString left(const QString &text, qsizetype count);
} // namespace TextFiles
