// libFuzzer target for the filing server's answer parser (built by scripts/fuzz.sh).
//
// Any body must parse; no line keeps a line break; a name's value is that of the first line carrying the
// name in any case; the status check agrees with the value of "status".
#include "FuzzCheck.h"

#include "filing/FilingAnswer.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const FilingAnswer answer(body);
    for (const QString &line : answer.lines())
        FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));

    for (const QString &line : answer.lines()) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = line.left(equals);
        QString first;
        bool found = false;
        for (const QString &other : answer.lines()) {
            const qsizetype at = other.indexOf(QLatin1Char('='));
            if (at >= 0 && other.left(at).compare(name, Qt::CaseInsensitive) == 0) {
                first = other.mid(at + 1);
                found = true;
                break;
            }
        }
        FUZZ_CHECK(found);
        FUZZ_CHECK(answer.value(name) == first);
    }
    FUZZ_CHECK(answer.statusOk() == (answer.value(QStringLiteral("STATUS")).toLower() == QLatin1String("ok")));
    return 0;
}
