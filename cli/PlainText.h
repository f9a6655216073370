#pragma once

#include <QString>

// Plain-text output of data: a control character stored in a name or memo would otherwise reach the terminal
// (and move the cursor, change colours or forge lines); it is shown as an escape such as "\x1b" instead.
namespace PlainText {
QString escaped(const QString &text);
} // namespace PlainText
