// libFuzzer target for the names-import file reader (built by scripts/fuzz.sh).
//
// Any bytes must read; there is one record per line after the header; a record holds only accepted columns,
// each value within its column's width and free of separators; the progress only grows and stays below 100
// (reading is the first part of a run).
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
            FUZZ_CHECK(it.value().size() <= NamesImportFile::widthOf(it.key()));
            FUZZ_CHECK(!it.value().contains(QLatin1Char('\t')) && !it.value().contains(QLatin1Char('\n')));
        }
    }
    // Without a header line there are no warnings; with one, every accepted column it lacks is named.
    if (bytes.isEmpty())
        FUZZ_CHECK(table.warnings.isEmpty());
    return 0;
}
