/*
 * Hands out access keys one caption at a time. Each key taken is recorded in a lower-case set, so
 * later captions skip it. The constructor reserves the given characters first.
 */
#include "Mnemonics.h"

Mnemonics::Mnemonics(const QString &reserved)
{
    for (const QChar c : reserved)
        reserve(c);
}

QString Mnemonics::mark(const QString &caption)
{
    // Word starts are tried before any other character. For example, with "o" taken, "Out of
    // State" becomes "Out of &State".
    const auto usable = [this](QChar c) { return c.isLetterOrNumber() && !m_used.contains(c.toLower()); };
    qsizetype at = -1;
    for (qsizetype i = 0; i < caption.size() && at < 0; ++i) {
        const bool wordStart = i == 0 || !caption.at(i - 1).isLetterOrNumber();
        if (wordStart && usable(caption.at(i)))
            at = i;
    }
    for (qsizetype i = 0; i < caption.size() && at < 0; ++i) {
        if (usable(caption.at(i)))
            at = i;
    }
    QString escaped = caption;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (at < 0)
        return escaped;
    reserve(caption.at(at));
    // Doubled ampersands before the key shift its place in the escaped text.
    const qsizetype shift = caption.left(at).count(QLatin1Char('&'));
    return escaped.insert(at + shift, QLatin1Char('&'));
}
