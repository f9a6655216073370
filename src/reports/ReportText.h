#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

// The small texts that report rows and the committee record are made of.
namespace ReportText {
// Lines of a multi-line report text are separated by carriage return and line feed.
inline const QString LineBreak = QStringLiteral("\r\n");
inline constexpr char LineBreakUtf8[] = "\r\n";

// A ZIP as printed: its first five characters, then "-" and the next (up to) four when there are any; letters
// and blanks stay, so "K1A 0B1" prints K1A 0-B1. Names store the dash and committees store digits only; both
// print 85001-1234, and 85001 prints 85001.
QString zipText(const QString &zip);
// CITY + ", " + STATE + two blanks + the ZIP as printed; never empty.
QString cityLine(const QString &city, const QString &state, const QString &zip);
// Appends a line to a multi-line text: nothing when the line is empty, a line break first when the text
// already holds something.
void addLine(QString &text, const QString &line);
// cityLine and addLine on UTF-8 texts: how the schedules build their rows' address lines from the engine's bytes.
QByteArray cityLine(QByteArrayView city, QByteArrayView state, QByteArrayView zip);
void addLine(QByteArray &text, QByteArrayView line);
// "April 1,2018": full month name, day, comma, four-digit year, in English whatever the desktop's language.
QString longDate(const QDate &date);
} // namespace ReportText
