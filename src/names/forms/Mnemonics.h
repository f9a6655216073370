#pragma once

#include <QSet>
#include <QString>

// Gives the captions of one screen distinct access keys: each caption takes the first letter or digit not used
// yet, preferring the first letters of its words.
class Mnemonics {
public:
    // Letters that other parts of the screen already use (its buttons), lower case.
    explicit Mnemonics(const QString &reserved = QString());

    // The caption with "&" before its access key; unchanged (apart from doubled "&") when every character is
    // taken.
    QString mark(const QString &caption);
    void reserve(QChar c) { m_used.insert(c.toLower()); }

private:
    QSet<QChar> m_used;
};
