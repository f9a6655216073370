// libFuzzer target for the reporting-calendar file reader (built by scripts/fuzz.sh).
//
// Any bytes must either read or be refused with a reason and the line at fault, never crash the reader. What it
// accepts holds at least one row, each with the number of a line of the file, in file order, every row passing the
// calendar's own checks against the rows before it, and no text with a control character (such a text would reach
// the database's SQL and the printed report).
#include "FuzzCheck.h"

#include "core/TextFiles.h"
#include "periods/CalendarFile.h"

#include <cstdint>

namespace {
bool hasControl(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

void checkLines(const QList<int> &lines, qsizetype lineCount)
{
    int previous = 0;
    for (const int line : lines) {
        FUZZ_CHECK(line > previous && line <= lineCount);
        previous = line;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = TextFiles::decode(bytes);
    const qsizetype lineCount = TextFiles::lines(text).size();
    CalendarFile::Content content;
    const std::optional<CalendarProblem> problem = CalendarFile::parse(text, content);
    if (problem) {
        FUZZ_CHECK(!problem->text.isEmpty());
        FUZZ_CHECK(problem->line >= 0 && problem->line <= lineCount);
        return 0;
    }
    FUZZ_CHECK(!content.periods.isEmpty() || !content.limits.isEmpty());
    FUZZ_CHECK(content.periods.size() == content.periodLines.size());
    FUZZ_CHECK(content.limits.size() == content.limitLines.size());
    checkLines(content.periodLines, lineCount);
    checkLines(content.limitLines, lineCount);
    for (qsizetype i = 0; i < content.periods.size(); ++i) {
        FUZZ_CHECK(!hasControl(content.periods.at(i).name));
        FUZZ_CHECK(!CalendarRules::checkPeriod(content.periods.at(i), content.periods.mid(0, i)));
    }
    for (qsizetype i = 0; i < content.limits.size(); ++i) {
        const Limits::Limit &limit = content.limits.at(i);
        FUZZ_CHECK(!hasControl(limit.description) && !hasControl(limit.statutes));
        FUZZ_CHECK(!CalendarRules::checkLimit(limit, content.limits.mid(0, i)));
    }
    return 0;
}
