// libFuzzer target for the update-list reader (built by scripts/fuzz.sh).
//
// Any list file must read; every usable entry has a version, a download address that is empty or ends in
// "/", and a target folder that ends in "/"; the version order is consistent.
#include "FuzzCheck.h"

#include "update/UpdateList.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("update.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const UpdateList::Folders folders{QStringLiteral("/sys/"), QStringLiteral("/win/"), QStringLiteral("/tmp/"),
                                      QStringLiteral("/opt/qel/")};
    const QList<QPair<QString, QString>> lines = UpdateList::readFiles(path);
    int logged = 0;
    const QString installed = QStringLiteral("10.0.0.82");
    const QList<UpdateList::Entry> newer =
        UpdateList::newerFiles(lines, installed, folders, [&](const QString &) { ++logged; });
    FUZZ_CHECK(newer.size() <= logged && logged <= lines.size());
    for (const UpdateList::Entry &entry : newer) {
        FUZZ_CHECK(UpdateList::compareVersions(entry.version, installed) > 0);
        FUZZ_CHECK(UpdateList::compareVersions(installed, entry.version) < 0);
        FUZZ_CHECK(entry.downloadAddress.isEmpty() || entry.downloadAddress.endsWith(QLatin1Char('/')));
        FUZZ_CHECK(entry.targetFolder.endsWith(QLatin1Char('/')));
    }
    for (const auto &[key, value] : lines) {
        FUZZ_CHECK(UpdateList::compareVersions(value, value) == 0);
        FUZZ_CHECK(UpdateList::versionParts(value).size() == 4);
        UpdateList::splitFields(value);
    }
    return 0;
}
