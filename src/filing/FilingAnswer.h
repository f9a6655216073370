#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A filing server's answer: name=value lines; a name matches without regard to case and the first line wins.
class FilingAnswer {
public:
    explicit FilingAnswer(const QByteArray &body);

    const QStringList &lines() const { return m_lines; }
    // The value of the first line named `name`; empty when no line has that name.
    QString value(const QString &name) const;
    // The "status" line's value is "ok" in any case.
    bool statusOk() const;

private:
    QStringList m_lines;
};
