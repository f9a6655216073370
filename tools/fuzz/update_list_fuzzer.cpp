// libFuzzer target for the update-list reader (built by scripts/fuzz.sh).
//
// Any bytes must read, as a list or as "not an update list"; every usable entry has a version, a download address
// that is empty or ends in "/", and a target folder that ends in "/"; the version order is consistent; the log gets
// at most LoggedLines + 1 lines whatever the list's length. Now and then the input is repeated up to the size the
// program takes (UpdateList::MaxBytes) and must still read in one pass: well within a time that a reader looking
// up each key anew (quadratic in the number of lines) could not keep.
#include "FuzzCheck.h"

#include "update/UpdateList.h"

#include <QElapsedTimer>
#include <QHash>
#include <cstdint>

namespace {

const UpdateList::Folders Folders{QStringLiteral("/sys/"), QStringLiteral("/win/"), QStringLiteral("/tmp/"),
                                  QStringLiteral("/opt/qel/")};
const QString Installed = QStringLiteral("10.0.0.82");

// Reads a list and checks what came of it; returns the number of lines read.
qsizetype readAndCheck(const QByteArray &text)
{
    const std::optional<UpdateList::Lines> lines = UpdateList::parse(text);
    // A plain "[FILES]" line makes a list of any text without a NUL byte.
    const bool filesLine = text.startsWith("[FILES]\n") || text.contains("\n[FILES]\n");
    if (!lines) {
        FUZZ_CHECK(!filesLine || text.contains('\0'));
        return 0;
    }
    FUZZ_CHECK(!text.contains('\0'));
    int logged = 0;
    const QList<UpdateList::Entry> newer = UpdateList::newerFiles(*lines, Installed, Folders, [&](const QString &line) {
        ++logged;
        FUZZ_CHECK(line.size() < 400);
    });
    FUZZ_CHECK(logged <= UpdateList::LoggedLines + 1);
    FUZZ_CHECK(newer.size() <= lines->size());
    for (const UpdateList::Entry &entry : newer) {
        FUZZ_CHECK(UpdateList::compareVersions(entry.version, Installed) > 0);
        FUZZ_CHECK(UpdateList::compareVersions(Installed, entry.version) < 0);
        FUZZ_CHECK(entry.downloadAddress.isEmpty() || entry.downloadAddress.endsWith(QLatin1Char('/')));
        FUZZ_CHECK(entry.targetFolder.endsWith(QLatin1Char('/')));
    }
    return lines->size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype read = readAndCheck(text);
    if (read > 0) {
        const std::optional<UpdateList::Lines> lines = UpdateList::parse(text);
        for (const auto &[key, value] : *lines) {
            FUZZ_CHECK(UpdateList::compareVersions(value, value) == 0);
            FUZZ_CHECK(UpdateList::versionParts(value).size() == 4);
            UpdateList::splitFields(value);
        }
    }

    // One input in 256 (by its bytes, so a run can be repeated) is read again at the largest size taken.
    if (size > 0 && size <= 4096 && qHash(text) % 256 == 0) {
        const QByteArray large = text.repeated(UpdateList::MaxBytes / qsizetype(size));
        QElapsedTimer clock;
        clock.start();
        UpdateList::parse(large);
        FUZZ_CHECK(clock.elapsed() < 5000);
    }
    return 0;
}
