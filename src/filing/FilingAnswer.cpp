/*
 * Splits a filing server's answer body into lines. It then reads name=value pairs from them and
 * makes a cut-down, printable copy for showing.
 */
#include "FilingAnswer.h"

#include "core/OutsideText.h"

#include <QRegularExpression>

FilingAnswer::FilingAnswer(const QByteArray &body)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // Any of CRLF, LF or CR ends a line, so "status=ok\r\nReceipt=9\n" gives two lines plus an
    // empty one.
    m_lines = QString::fromUtf8(body).split(lineBreak);
    // A body that ends with a line break leaves no line behind it.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

QStringList FilingAnswer::shownLines() const
{
    QStringList shown;
    for (qsizetype i = 0; i < m_lines.size() && i < ShownLines; ++i)
        shown << OutsideText::printable(m_lines.at(i), ShownChars);
    // For example, 12 lines give the first 10 plus "... (2 more lines)".
    if (m_lines.size() > ShownLines)
        shown << QStringLiteral("... (%1 more lines)").arg(m_lines.size() - ShownLines);
    return shown;
}

QString FilingAnswer::value(const QString &name) const
{
    for (const QString &line : m_lines) {
        // The name ends at the first '='. Everything after it, including more '=' signs, is the
        // value: "Receipt=A=1" gives "A=1".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0 && line.left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return QString();
}

bool FilingAnswer::statusOk() const
{
    // A missing status line gives an empty value, so the answer counts as not ok.
    return value(QStringLiteral("status")).toLower() == QLatin1String("ok");
}
