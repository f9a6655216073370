#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// An INI settings file: sections in square brackets, name=value lines. Section and key names match without
// regard to case. Every line the program does not change (comments, blank lines, keys before the first
// section, repeated sections, the line endings) is written back as it was read; a key that is written changes
// its own line only. Reads the file when constructed; changes reach the disk with updateFile() (the destructor
// calls it when something changed), which replaces the file whole or leaves the old one in place.
class IniFile {
public:
    explicit IniFile(const QString &path);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    const QString &path() const { return m_path; }

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // A value that is not a decimal number gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // Booleans are integers: any non-zero value is true; a value that is not a number gives the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    // "mm/dd/yyyy" with an optional " hh:mm:ss"; unreadable text gives the default.
    QDateTime readDateTime(const QString &section, const QString &key, const QDateTime &defaultValue) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeDateTime(const QString &section, const QString &key, const QDateTime &value);
    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

    // Writes the file now when its text changed; returns false when it cannot be written, leaving the old file
    // untouched (errorString() then says why).
    bool updateFile();
    QString errorString() const { return m_error; }

    // The text form of dates in the file: the date, then the time when it is not midnight.
    static QString dateTimeText(const QDateTime &value);
    static QDateTime parseDateTime(const QString &text, bool *ok);

private:
    // One line of the file: its bytes as read (without the "\n"; a "\r" before it stays), and what it is.
    struct Line {
        enum class Kind { Other, Section, Key };
        QByteArray raw;
        Kind kind = Kind::Other;
        QString name;  // the section's or the key's name
        QString value; // a key's value, trimmed
    };
    void read();
    // Index of the first line of `key` in any block of `section`, or -1.
    qsizetype findKey(const QString &section, const QString &key) const;
    // Calls visit(index, line) for every key line inside the blocks of `section`.
    template <typename Visit> void forEachKey(const QString &section, Visit visit) const;
    Line keyLine(const QString &key, const QString &value) const;
    QByteArray text() const;

    QString m_path;
    QList<Line> m_lines;
    QByteArray m_original; // the file as read, to skip rewriting an unchanged text
    bool m_existed = false;
    bool m_crlf = false;      // new lines follow the file's own line ending
    bool m_finalBreak = true; // whether the text read ended with a line break
    bool m_dirty = false;
    QString m_error;
};
