/*
 * Compares a filing with what the books show now. The values stored with the filing come from the
 * filing history. A fresh custom report run over the filing's own dates gives the values now, and
 * FiledValues compares the two.
 */
#include "FilingChanges.h"

#include "core/QelError.h"
#include "program/Tdm.h"
#include "reports/ReportRun.h"

FilingChanges::FilingChanges(Tdm &dm) : m_dm(dm) {}

FiledValues FilingChanges::valuesNow(const FilingHistory::Filing &filing)
{
    // The report run reads the open committee's books, so a filing of another committee would be
    // compared with the wrong data. The filing's ID is trimmed before it is compared.
    if (m_dm.currentFilerId() != filing.filerId.trimmed())
        throw QelError(QStringLiteral("The filing with receipt %1 is of committee %2, not of the open committee.")
                           .arg(filing.receipt, filing.filerId));
    // The filing's own dates: a custom run reads them without asking the Year and Term screen again.
    TQelReport::Request request;
    request.custom = true;
    request.reportName = filing.reportName;
    request.cycleStart = filing.cycleStart;
    request.periodBegin = filing.begin;
    request.periodEnd = filing.end;
    ReportRun run(m_dm);
    run.prepare(request);
    return FiledValues::of(run.report());
}

FilingChanges::Changes FilingChanges::since(const FilingHistory::Filing &filing)
{
    // The filed values come first and the current reading second. changedValues() and
    // changedEntries() are called on the current reading, with the filed one as the argument.
    const FiledValues filed = FilingHistory(m_dm).values(filing.id);
    const FiledValues now = valuesNow(filing);
    return {filing, now.changedValues(filed), now.changedEntries(filed)};
}

std::optional<FilingChanges::Changes> FilingChanges::afterFiling(int cycle, int periodId, const QDate &begin,
                                                                 const QDate &end)
{
    const QString filerId = m_dm.currentFilerId();
    // Returns the changes for the first filing that standing() lists and that matches. Nothing is
    // returned when none matches.
    for (const FilingHistory::Filing &filing : FilingHistory(m_dm).standing(filerId)) {
        const bool same = filing.cycle == cycle && filing.periodId == periodId &&
                          (!begin.isValid() || filing.begin == begin) && (!end.isValid() || filing.end == end);
        if (same)
            return since(filing);
    }
    return std::nullopt;
}
