#pragma once

#include <QString>
#include <stdexcept>

// An error the program reports to the user with its own text (the database's, a file system's, ...).
class QelError : public std::runtime_error {
public:
    explicit QelError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};
