#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Plain-text output of data: a control character stored in a name or memo would otherwise reach the terminal
// (and move the cursor, change colours or forge lines); it is shown as an escape such as "\x1b" instead.
namespace PlainText {
QString escaped(const QString &text);
// The same on UTF-8 text (valid UTF-8, as the engine returns it), appended to out.
void appendEscaped(QByteArray &out, QByteArrayView utf8);
} // namespace PlainText
