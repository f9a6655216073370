#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The update list the maker publishes: an INI file whose section FILES names one file per line with its version.
// This reads the lines and finds those newer than the installed program.
class UpdateList {
public:
    // One usable line of the list.
    struct Entry {
        QString key;
        QString fileName;
        QString version;
        QDateTime timestamp;
        QString downloadAddress; // ends in "/" unless empty
        QString targetFolder;    // placeholders expanded, ends in "/"
        bool flag = false;
    };

    // What the placeholders of a target folder stand for on this machine; each ends in "/".
    struct Folders {
        QString system;
        QString windows;
        QString temp;
        QString install;
    };

    // The fields of a list value: only commas separate; a field may be enclosed in double quotes (two quotes
    // inside stand for one), and then may hold commas.
    static QStringList splitFields(const QString &value);
    // The entry of a list value; nothing when the line is to be ignored (not exactly seven fields, a date or a
    // time that cannot be read).
    static std::optional<Entry> parseEntry(const QString &key, const QString &value, const Folders &folders);
    // The four numbers of a version "a.b.c.d"; a missing or non-numeric part counts as 0.
    static QList<qint64> versionParts(const QString &version);
    // Negative, zero or positive as a is older than, the same as or newer than b (major, minor, release, build).
    static int compareVersions(const QString &a, const QString &b);
    static QString expandFolder(const QString &folder, const Folders &folders);

    using Lines = QList<QPair<QString, QString>>;

    // The largest list the program takes.
    static constexpr qint64 MaxBytes = 1 << 20;
    // The usable lines logged one by one; the rest get one line together.
    static constexpr int LoggedLines = 20;

    // The lines of section FILES of a list (the section's name in any case; a block repeated further down adds to
    // it) in file order, as (key, value); a key that occurs more than once carries the first line's value every
    // time. Nothing when the text is not an update list: no FILES section, or a NUL byte (a binary file). Takes
    // time in proportion to the text's length.
    static std::optional<Lines> parse(const QByteArray &text);
    // The entries newer than `lastVersion`, in list order; logs one line per usable line for the first LoggedLines
    // of them and one line for the rest.
    static QList<Entry> newerFiles(const Lines &lines, const QString &lastVersion, const Folders &folders,
                                   const std::function<void(const QString &)> &log);
};
