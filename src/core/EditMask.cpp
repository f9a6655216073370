/*
 * Turns a masked line edit's text into the value to store, and gives each entry field its mask,
 * each one built once on first use and shared by reference.
 */
#include "EditMask.h"

QString EditMask::storedValue(const QString &text) const
{
    QString typed;
    QString kept;
    for (const QChar c : text) {
        if (c == QLatin1Char('_') || c.isSpace())
            continue;
        if (c.isLetterOrNumber()) {
            typed += c;
            kept += c;
        } else if (storesLiterals) {
            kept += c;
        }
    }
    // Only letters and digits count as typed, so a text of punctuation and blanks alone, such as
    // "(___)___-____", stores as empty.
    if (typed.isEmpty())
        return QString();
    if (!storesLiterals)
        return typed;
    // Example: "(602)555-____" keeps "(602)555-"; the trailing dash goes while the leading
    // parenthesis stays.
    while (!kept.isEmpty() && !kept.back().isLetterOrNumber())
        kept.chop(1);
    return kept;
}

// Qt's '9' is a required digit and '0' an optional one.
const EditMask &EditMask::nameZip()
{
    static const EditMask mask{QStringLiteral("99999-0000;_"), true};
    return mask;
}

const EditMask &EditMask::namePhone()
{
    static const EditMask mask{QStringLiteral("(000)999-9999;_"), true};
    return mask;
}

const EditMask &EditMask::committeeZip()
{
    static const EditMask mask{QStringLiteral("99999-0000;_"), false};
    return mask;
}

const EditMask &EditMask::committeePhone()
{
    static const EditMask mask{QStringLiteral("(000)000-0000;_"), false};
    return mask;
}

const EditMask &EditMask::filerId()
{
    static const EditMask mask{QStringLiteral("999-9999;_"), true};
    return mask;
}
