/*
 * Warns the user before an entry in a filed period is changed. The current committee's filer ID
 * and the filing history find the filing whose period holds a date. When either the new date or
 * the stored row's date is covered, confirmChange() asks one yes/no question through the prompts.
 * With no filing found, the change goes on without asking.
 */
#include "FiledPeriods.h"

#include "core/Prompts.h"
#include "core/TextUtils.h"
#include "ledger/TransactionStore.h"
#include "program/Tdm.h"

FiledPeriods::FiledPeriods(Tdm &dm) : m_dm(dm) {}

QString FiledPeriods::question(const FilingHistory::Filing &filing)
{
    return QStringLiteral("This period was filed on %1 (receipt %2). Changing it means the filed report no longer "
                          "matches what you keep; you will need to file an amended report. Change it?")
        .arg(TextUtils::shortDate(filing.filedAt.date()), filing.receipt);
}

std::optional<FilingHistory::Filing> FiledPeriods::filingCovering(const QDate &date) const
{
    const QString filerId = m_dm.currentFilerId();
    // With no committee open there is no filer ID to look up, so no period counts as filed.
    if (filerId.isEmpty())
        return std::nullopt;
    return FilingHistory(m_dm).latestCovering(filerId, date);
}

bool FiledPeriods::confirmChange(const QDate &date, int transId)
{
    std::optional<FilingHistory::Filing> filing = filingCovering(date);
    // Only an existing row (positive ID) has a stored date. A new entry is checked by its own date
    // alone.
    if (transId > 0) {
        if (const std::optional<TransactionRecord> stored = m_dm.transactions().record(transId)) {
            const std::optional<FilingHistory::Filing> old = filingCovering(stored->transDate);
            // The stored row's own period counts first: changing it changes what was filed there.
            if (old && (!filing || old->filedAt > filing->filedAt))
                filing = old;
        }
    }
    // Neither date lies in a filed period, so nothing is asked.
    if (!filing)
        return true;
    return m_dm.prompts().ask(Prompts::Kind::Confirmation, question(*filing), Prompts::Yes | Prompts::No) ==
           Prompts::Yes;
}
