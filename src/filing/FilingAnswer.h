#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A filing server's answer: name=value lines; a name matches without regard to case and the first line wins.
class FilingAnswer {
public:
    explicit FilingAnswer(const QByteArray &body);

    // At most this many lines of an answer are shown or logged, each cut after ShownChars characters.
    static constexpr int ShownLines = 10;
    static constexpr int ShownChars = 200;

    const QStringList &lines() const { return m_lines; }
    // The lines as they may be shown: the first ShownLines, control characters escaped and long lines cut, and a
    // last line telling how many more there were.
    QStringList shownLines() const;
    // The value of the first line named `name`; empty when no line has that name.
    QString value(const QString &name) const;
    // The "status" line's value is "ok" in any case.
    bool statusOk() const;

private:
    QStringList m_lines;
};
