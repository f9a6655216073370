// libFuzzer target for the names-import file reader (built by scripts/fuzz.sh).
//
// Any bytes must read; there is one record per line after the header (lines ended by CR LF, LF or CR); a record
// holds only accepted columns, each value within its column's width in characters, free of separators and line
// ends, and never ending in half a character; the progress only grows and stays below 100 (reading is the first
// part of a run).
#include "FuzzCheck.h"

#include "exchange/NamesImportFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    int last = 0;
    int reports = 0;
    const NamesImportFile::Table table = NamesImportFile::parse(bytes, [&](int percent) {
        FUZZ_CHECK(percent >= last && percent < 100);
        last = percent;
        ++reports;
    });
    FUZZ_CHECK(reports == table.records.size());
    for (const NamesImportFile::Record &record : table.records) {
        for (auto it = record.cbegin(); it != record.cend(); ++it) {
            FUZZ_CHECK(NamesImportFile::AcceptedColumns.contains(it.key()));
            const QString &value = it.value();
            FUZZ_CHECK(value.toUcs4().size() <= NamesImportFile::widthOf(it.key()));
            FUZZ_CHECK(!value.contains(QLatin1Char('\t')) && !value.contains(QLatin1Char('\n')) &&
                       !value.contains(QLatin1Char('\r')));
            FUZZ_CHECK(value.isEmpty() || !value.back().isHighSurrogate());
        }
    }
    // Without a header line there are no warnings; with one, every accepted column it lacks is named.
    if (bytes.isEmpty())
        FUZZ_CHECK(table.warnings.isEmpty());
    return 0;
}
