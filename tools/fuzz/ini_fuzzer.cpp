// libFuzzer target for the settings-file reader and writer (built by scripts/fuzz.sh).
//
// Any text read as a settings file must not crash the reader, and a write must keep its promises:
// the written key reads back as written, every other key reads as before, the lines the program does not
// own are kept, and an update without a change leaves the file byte for byte as it was.
#include "core/IniFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "ini_fuzzer: check at line %d failed\n", line);
        std::abort();
    }
}
#define check(condition) checkAt((condition), __LINE__)

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Value {
    QString section;
    QString key;
    QString value;
};

QList<Value> everyValue(const IniFile &ini)
{
    QList<Value> values;
    for (const QString &section : ini.sections()) {
        for (const QString &key : ini.keys(section))
            values.append({section, key, ini.readString(section, key)});
    }
    return values;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(input);
    }

    QList<Value> before;
    {
        IniFile ini(path);
        before = everyValue(ini);
        ini.readInteger(QStringLiteral("General"), QStringLiteral("BackupCount"), 0);
        ini.readDateTime(QStringLiteral("General"), QStringLiteral("LastUpdateCheckDate"), QDateTime());
        check(ini.updateFile()); // nothing changed: nothing written
    }
    check(contents(path) == input);

    // The written text: derived from the input, so that it can also hold brackets, equals signs and breaks.
    const QString written = QString::fromUtf8(input.left(24)).simplified();
    {
        IniFile ini(path);
        ini.writeString(QStringLiteral("General"), QStringLiteral("LastOrg"), written);
        check(ini.updateFile());
    }
    const QByteArray after = contents(path);
    IniFile reread(path);
    check(reread.readString(QStringLiteral("General"), QStringLiteral("LastOrg")) == written.trimmed());
    for (const Value &value : before) {
        const bool same = value.section.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0 &&
                          value.key.compare(QStringLiteral("LastOrg"), Qt::CaseInsensitive) == 0;
        if (!same)
            check(reread.readString(value.section, value.key) == value.value);
    }
    // Every comment line of the input is still in the file.
    for (const QByteArray &line : input.split('\n')) {
        if (line.trimmed().startsWith(';'))
            check(after.contains(line));
    }
    return 0;
}
