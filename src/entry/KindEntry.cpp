/*
 * Drives one entry screen for a single transaction kind. openNew or openEdit loads m_row, and the
 * screen changes it only through edit(). save runs the kind's checks in a fixed order before
 * posting through the transaction store. A failed check shows a message, stores the field to focus
 * and returns false without posting. After a successful save in new mode, prepareNext builds the
 * next row carrying the last date, and confirmClose asks before closing only while m_dataChanged
 * is set. The name lists for the screen's boxes come from one query on the current filer's names,
 * narrowed by an optional condition.
 */
#include "entry/KindEntry.h"

#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TextUtils.h"
#include "ledger/TransactionStore.h"
#include "periods/Limits.h"
#include "periods/Periods.h"
#include "program/Tdm.h"

#include <QSqlQuery>
#include <QStringList>

namespace {
// Name type ID that candidateChoices filters on for the candidate box.
constexpr int CandidateType = 7;
// Account numbers passed as posting source and destination when saving an in-kind contribution and
// its immediate expenditure.
constexpr int Cash = 100;
constexpr int InKindContribution = 500;
constexpr int InKindExpenditure = 510;
} // namespace

KindEntry::KindEntry(Tdm &dm, const KindInfo &kind) : m_dm(dm), m_kind(kind) {}

// Example: nameTypes {3} with anyNameType false gives 3, while nameTypes {1, 2}, or anyNameType
// set, gives -1.
int KindEntry::singleNameType() const
{
    return m_kind.nameTypes.size() == 1 && !m_kind.anyNameType ? m_kind.nameTypes.first() : -1;
}

QString KindEntry::quitQuestion()
{
    return QStringLiteral("Data has been modified.  Do you want to quit without saving your changes?");
}

QString KindEntry::statuteViolationMessage()
{
    return QStringLiteral("Statute Change Date Violation (date must be 11/9/2016 or later)");
}

// Resets every record field to its default and marks the row as an insert; the changed flag and
// focus are left to the callers.
void KindEntry::newRow()
{
    m_row = TransactionRow();
    m_row.state = TransactionRow::State::Inserting;
}

void KindEntry::openNew()
{
    m_newMode = true;
    newRow();
    m_openingAmount = Currency();
    m_dataChanged = false;
    m_focus = Field::None;
}

// A missing row is reported as an error and a database failure as information; both return before
// m_row is touched, so the previous row stays in place.
bool KindEntry::openEdit(int transId)
{
    m_newMode = false;
    try {
        const auto record = TransactionRecord::load(m_dm.qeldb(), m_dm.currentFilerId(), transId);
        if (!record) {
            m_dm.prompts().message(Prompts::Kind::Error, QStringLiteral("Transaction %1 not found").arg(transId));
            return false;
        }
        // The row is rebuilt from scratch before the record is copied in, so no state from an
        // earlier row survives.
        m_row = TransactionRow();
        m_row.record = *record;
        m_row.state = TransactionRow::State::Editing;
    } catch (const QelError &e) {
        m_dm.prompts().message(Prompts::Kind::Information, e.text());
        return false;
    }
    // Kept so save can count only the increase toward contribution limits.
    m_openingAmount = m_row.record.amount;
    m_dataChanged = false;
    m_focus = Field::None;
    return true;
}

// A row still in Browse switches to Editing only outside new mode, so a new row stays Inserting.
// Every call counts as a change, even if the caller then writes nothing.
TransactionRecord &KindEntry::edit()
{
    if (m_row.state == TransactionRow::State::Browse && !m_newMode)
        m_row.state = TransactionRow::State::Editing;
    m_row.modified = true;
    m_dataChanged = true;
    return m_row.record;
}

// Returns false so each check can end with return fail(...); the message always uses the
// Information kind.
bool KindEntry::fail(const QString &text, Field field)
{
    m_dm.prompts().message(Prompts::Kind::Information, text);
    m_focus = field;
    return false;
}

bool KindEntry::checkName()
{
    // Kinds without a name pass; otherwise a NameID of zero or less is refused.
    if (m_kind.noName || m_row.record.nameId > 0)
        return true;
    return fail(QStringLiteral("Name must be specified"), Field::Name);
}

bool KindEntry::checkAmount(Currency entered)
{
    // Zero is refused as well as negative amounts, since only a value strictly above a default
    // Currency passes.
    if (entered > Currency())
        return true;
    return fail(QStringLiteral("Amount must be entered and must be positive"), Field::Amount);
}

bool KindEntry::checkDate()
{
    // The checks run in this order and the first failure wins: an empty date, a date before the
    // statute change date, then a date outside the current period.
    const QDate date = m_row.record.transDate;
    if (!date.isValid())
        return fail(QStringLiteral("Date must be entered"), Field::Date);
    if (date < m_dm.statuteChangeDate().date())
        return fail(statuteViolationMessage(), Field::Date);
    if (!m_dm.periods().dateInCurrentPeriod(date))
        return fail(QStringLiteral("Date not in period"), Field::Date);
    return true;
}

bool KindEntry::checkLimits(const QString &shownName, Currency adding)
{
    // Nothing is checked when the over-limit warning does not apply. The check depends on the
    // kind; in-kind contributions look up the name's type and use the individual check for type 1
    // and the PAC check for type 2.
    const Limits limits(m_dm);
    if (!limits.overLimitWarningApplies())
        return true;
    const int nameId = m_row.record.nameId;
    Limits::CheckResult result;
    Limits::OverLimitSubject subject = Limits::OverLimitSubject::Individual;
    switch (m_kind.kind()) {
    case TransactionKind::ReceiveIndividualContribution:
        result = limits.individualContributorCheck(nameId, adding);
        break;
    case TransactionKind::ReceivePACContribution:
        result = limits.committeeContributorCheck(nameId, adding);
        subject = Limits::OverLimitSubject::Committee;
        break;
    case TransactionKind::ReceiveInKind: {
        const int type = Sql::scalar(m_dm.qeldb(), QStringLiteral("select NameTypeID from NameList\n"
                                                                  "where FilerID = %1 and NameID = %2")
                                                       .arg(TextUtils::quote(m_dm.currentFilerId()))
                                                       .arg(nameId))
                             .toInt();
        if (type == 1) {
            result = limits.individualContributorCheck(nameId, adding);
        } else if (type == 2) {
            result = limits.pacContributorCheck(nameId, adding);
            subject = Limits::OverLimitSubject::Pac;
        }
        break;
    }
    default:
        break;
    }
    if (result.withinLimit)
        return true;
    // The excess from the check goes into the message, and focus is cleared because no single
    // field is to blame.
    m_dm.prompts().message(Prompts::Kind::Information, Limits::overLimitMessage(subject, shownName, result.excess));
    m_focus = Field::None;
    return false;
}

bool KindEntry::save(const QString &shownName, bool expendImmediately)
{
    m_focus = Field::None;
    TransactionRecord &r = m_row.record;
    // Stored before any check runs, so a refused save still updates lastDate.
    m_lastDate = r.transDate;
    // In edit mode only the change counts toward limits: a row opened at 100 and changed to 150
    // gives 50, and lowered to 80 gives -20.
    const Currency adding = m_newMode ? r.amount : r.amount - m_openingAmount;

    try {
        switch (m_kind.kind()) {
        case TransactionKind::ReceiveIndividualContribution:
        case TransactionKind::ReceivePACContribution:
        case TransactionKind::ReceiveInKind:
            // Short-circuit order is name, amount, date, then limits, so only the first failing
            // message is shown.
            if (!checkName() || !checkAmount(r.amount) || !checkDate() || !checkLimits(shownName, adding))
                return false;
            break;
        case TransactionKind::IndependentExpenditure:
            if (!checkName() || !checkAmount(r.amount) || !checkDate())
                return false;
            if (!r.candidateId || *r.candidateId <= 0)
                return fail(QStringLiteral("Candidate must be specified"), Field::Candidate);
            break;
        case TransactionKind::EnterBill:
            if (!checkName() || !checkAmount(r.amount) || !checkDate())
                return false;
            if (r.transMemo.trimmed().isEmpty())
                return fail(QStringLiteral("Memo is required"), Field::Memo);
            break;
        case TransactionKind::ReceiveSmallContributions:
        case TransactionKind::SmallExpenditures:
            // These kinds post without a name, so any chosen name is dropped before checking.
            r.nameId = 0;
            if (!checkAmount(r.amount) || !checkDate())
                return false;
            break;
        default:
            if (!checkName() || !checkAmount(r.amount) || !checkDate())
                return false;
            break;
        }
    } catch (const QelError &e) {
        m_dm.prompts().message(Prompts::Kind::Information, e.text());
        return false;
    }

    TransactionStore &store = m_dm.transactions();
    if (m_kind.kind() == TransactionKind::ReceiveInKind) {
        // A copy of the record as entered, taken before m_row is handed to the store;
        // contributionId receives the new contribution's TRANSID so the expenditure can link to
        // it.
        const TransactionRecord entered = r;
        int contributionId = r.transId;
        // The contribution posts from the in-kind contribution account to cash, and the optional
        // expenditure from cash to the in-kind expenditure account.
        if (store.postNewTransaction(m_row, InKindContribution, Cash, &contributionId)) {
            m_dataChanged = false;
            // Adding an expenditure on every edit would expend the contribution again, so only new rows do.
            if (expendImmediately && m_newMode)
                store.addTransaction(entered.nameId, Cash, InKindExpenditure, entered.transDate, entered.amount,
                                     contributionId, entered.transMemo, QString());
        }
    } else if (store.postNewTransaction(m_row, m_kind.pair.source, m_kind.pair.destination)) {
        // Other kinds post with the kind's own account pair; the changed flag clears only when the
        // store reports the post.
        m_dataChanged = false;
    }
    prepareNext();
    return true;
}

void KindEntry::prepareNext()
{
    // Edit mode keeps the saved row as it is on screen.
    if (!m_newMode)
        return;
    newRow();
    // The screen fills these in, so the fresh row counts as changed but asks nothing on closing.
    if (m_lastDate.isValid())
        m_row.record.transDate = m_lastDate;
    m_row.record.amount = Currency();
    if (m_kind.kind() == TransactionKind::IndependentExpenditure)
        m_row.record.benefit = QStringLiteral("B");
    m_row.modified = true;
    m_dataChanged = false;
}

bool KindEntry::confirmClose()
{
    if (!m_dataChanged)
        return true;
    // Only a Yes answer lets the window close; any other answer keeps it open.
    return m_dm.prompts().ask(Prompts::Kind::Confirmation, quitQuestion(), Prompts::Yes | Prompts::No) == Prompts::Yes;
}

void KindEntry::discard()
{
    // New mode starts an empty row, while edit mode reads the row back from the database, dropping
    // the edits.
    if (m_newMode) {
        newRow();
    } else {
        openEdit(m_row.record.transId);
    }
    m_dataChanged = false;
}

// typeCondition is appended right after the filer condition, so it must begin with " and "; an
// empty one lists every name of the filer. The left join keeps names whose type has no NameType
// row, and names and captions are trimmed.
QList<KindEntry::NameChoice> KindEntry::choices(const QString &typeCondition) const
{
    QList<NameChoice> list;
    QSqlQuery q = Sql::select(m_dm.qeldb(), QStringLiteral("select NameID, Name, NameType\n"
                                                           "from NameList N left join NameType NT on "
                                                           "N.NameTypeID=NT.NameTypeID\n"
                                                           "where Filerid=%1%2\n"
                                                           "order by Name")
                                                .arg(TextUtils::quote(m_dm.currentFilerId()), typeCondition));
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    return list;
}

QList<KindEntry::NameChoice> KindEntry::nameChoices() const
{
    if (m_kind.noName)
        return {};
    if (m_kind.anyNameType)
        return choices(QString());
    QStringList types;
    for (int type : m_kind.nameTypes)
        types.append(QString::number(type));
    // Example: nameTypes {1, 2} yields the condition " and N.NameTypeID in (1,2)".
    return choices(QStringLiteral(" and N.NameTypeID in (%1)").arg(types.join(QLatin1Char(','))));
}

QList<KindEntry::NameChoice> KindEntry::candidateChoices() const
{
    return choices(QStringLiteral(" and N.NameTypeID = %1").arg(CandidateType));
}

QList<KindEntry::NameChoice> KindEntry::allNameChoices() const
{
    return choices(QString());
}
