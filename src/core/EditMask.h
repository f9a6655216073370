#pragma once

#include <QString>

// An entry mask of a text field: the form a screen's line edit takes (Qt input-mask syntax) and whether
// the mask's punctuation is stored with the value or only the typed characters are.
struct EditMask {
    QString inputMask;   // for QLineEdit::setInputMask
    bool storesLiterals; // true: "85001-1234" is stored; false: "850011234"

    // The value to store for a line edit's text (QLineEdit::text(), or the displayed text with its blank
    // character '_'): empty when nothing was typed; without punctuation when the mask does not store it;
    // otherwise without the punctuation that trails the last typed character ("85001-" gives "85001").
    QString storedValue(const QString &text) const;

    // Names: ZIP "85001" or "85001-1234", PHONE "(602)555-1212".
    static const EditMask &nameZip();
    static const EditMask &namePhone();
    // Committees: ZIP and phones stored as digits only; the filer ID "123-4567" with its dash.
    static const EditMask &committeeZip();
    static const EditMask &committeePhone();
    static const EditMask &filerId();
};
