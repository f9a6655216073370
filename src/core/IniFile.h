#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// An INI settings file: sections in square brackets, name=value lines. Section and key names match without
// regard to case; order and spelling of existing entries are kept. Reads the file when constructed; changes
// reach the disk with updateFile() (the destructor calls it when something changed).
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

    // Writes the file now; returns false when it cannot be written.
    bool updateFile();

    // The text form of dates in the file: the date, then the time when it is not midnight.
    static QString dateTimeText(const QDateTime &value);
    static QDateTime parseDateTime(const QString &text, bool *ok);

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    Section &sectionForWrite(const QString &name);
    void read();

    QString m_path;
    QList<Section> m_sections;
    bool m_dirty = false;
};
