#pragma once

#include <QString>

// Text that came from outside the program (a server's answer, a downloaded list) as it may be shown or logged.
namespace OutsideText {

// Control characters escaped ("\n", "\x07"), cut after `maxChars` characters with a note of how many more there
// were.
QString printable(const QString &text, int maxChars = 200);

} // namespace OutsideText
