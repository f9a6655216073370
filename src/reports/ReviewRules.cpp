/*
 * Implements the standard review rules as free functions over the rows the report prints; each
 * appends its findings to one shared list. byName and contributorDetails group rows by name, so a
 * name printed on several schedules yields one finding naming all of them. contributorRow splits
 * names between contributorDetails and nameAddress. limitViolation and negativeCash look beyond
 * the rows: the first runs a limit scan for the cycle, the second queries the transactions through
 * the report's read transaction.
 */
#include "ReviewRules.h"

#include "ReportRun.h"

#include "core/ClientStatement.h"
#include "core/ClientTransaction.h"
#include "core/TextUtils.h"
#include "ledger/Accounts.h"
#include "periods/LimitScan.h"
#include "periods/Periods.h"
#include "program/Tdm.h"

#include <QRegularExpression>
#include <QSet>
#include <map>

namespace {
using Severity = ReviewFinding::Severity;
using Subject = ReviewFinding::Subject;

QString entryText(const ReviewRow &row)
{
    return TextUtils::shortDate(row.date) + QLatin1Char(' ') + row.name;
}

// "a, b and c"
QString listed(const QStringList &items)
{
    // No items give an empty string and one item gives itself; {"city", "ZIP"} gives "city and
    // ZIP", with no comma before "and".
    if (items.size() <= 1)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.constLast();
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The itemized contribution schedules: A-1 to A-8 (A-9 lists small contributions without particulars).
bool itemizedContribution(const QString &schedule)
{
    return schedule.startsWith(QLatin1String("A-")) && schedule != QLatin1String("A-9");
}

// Individuals (name type 1) and the candidate's family (5).
bool contributorRow(const ReviewRow &row)
{
    return row.nameId != 0 && (row.nameTypeId == 1 || row.nameTypeId == 5) && itemizedContribution(row.schedule);
}

// The rows of each name in the order names first appear, with the schedules each one is printed on.
struct NameRows {
    const ReviewRow *first = nullptr;
    QStringList schedules;
};

// Walks the rows once, skipping nameless rows and those take rejects. index maps a name id to its
// place in names, so a name keeps the place of its first row. Example: rows (A-1, name 7), (A-2,
// name 9), (A-2, name 7) give name 7 with A-1, A-2, then name 9 with A-2. first points into rows,
// so rows must outlive the result.
QList<NameRows> byName(const QList<ReviewRow> &rows, const std::function<bool(const ReviewRow &)> &take)
{
    QList<NameRows> names;
    QHash<int, qsizetype> index;
    for (const ReviewRow &row : rows) {
        if (row.nameId == 0 || !take(row))
            continue;
        auto found = index.constFind(row.nameId);
        if (found == index.constEnd()) {
            found = index.insert(row.nameId, names.size());
            names.append(NameRows{&row, {}});
        }
        QStringList &schedules = names[*found].schedules;
        // A schedule is listed once per name, however many of its rows print there.
        if (!schedules.contains(row.schedule))
            schedules.append(row.schedule);
    }
    return names;
}

ReviewFinding nameFinding(Severity severity, const QString &rule, const NameRows &name, const QString &problem,
                          const QString &fix)
{
    // The schedule column lists every schedule of the name; the text shown is the name on its
    // first row.
    return {
        severity, rule, name.schedules.join(QStringLiteral(", ")), Subject::Name, name.first->nameId, name.first->name,
        problem,  fix};
}

void contributorDetails(const ReviewRule::Input &input, QList<ReviewFinding> &findings)
{
    // The setup says which fields each schedule prints. A schedule it does not know prints no
    // fields, so its rows never lack anything.
    const TReportSetup &setup = input.run.report().setup();
    // What a name lacks of what the schedules it is itemized on print; the address parts come first.
    struct Missing {
        const ReviewRow *row = nullptr;
        QStringList schedules;
        QStringList address;
        QStringList particulars;
    };
    QList<Missing> missing;
    QHash<int, qsizetype> index;
    for (const ReviewRow &row : input.rows) {
        if (!contributorRow(row))
            continue;
        const qsizetype at = setup.indexOf(row.schedule);
        const QStringList fields = at >= 0 ? setup.at(at).fields : QStringList();
        QStringList address;
        QStringList particulars;
        // ADDRESS stands for all four address parts, each checked on its own.
        if (fields.contains(QLatin1String("ADDRESS"))) {
            const std::pair<const char *, const QString *> parts[] = {
                {"address", &row.address1}, {"city", &row.city}, {"state", &row.state}, {"ZIP", &row.zip}};
            for (const auto &[label, value] : parts)
                if (blank(*value))
                    address.append(QLatin1String(label));
        }
        if (fields.contains(QLatin1String("OCCUPATION")) && blank(row.occupation))
            particulars.append(QStringLiteral("occupation"));
        if (fields.contains(QLatin1String("EMPLOYER")) && blank(row.employer))
            particulars.append(QStringLiteral("employer"));
        // A complete row adds nothing and does not create an entry for its name.
        if (address.isEmpty() && particulars.isEmpty())
            continue;
        auto found = index.constFind(row.nameId);
        if (found == index.constEnd()) {
            found = index.insert(row.nameId, missing.size());
            missing.append(Missing{&row, {}, {}, {}});
        }
        // Missing parts are merged over all rows of a name in first-seen order. A name lacking
        // city on A-1 and employer on A-2 gets one finding for both.
        Missing &m = missing[*found];
        if (!m.schedules.contains(row.schedule))
            m.schedules.append(row.schedule);
        for (const QString &part : address)
            if (!m.address.contains(part))
                m.address.append(part);
        for (const QString &part : particulars)
            if (!m.particulars.contains(part))
                m.particulars.append(part);
    }
    for (const Missing &m : missing) {
        const QStringList parts = m.address + m.particulars;
        // Any missing address part makes an error; only occupation or employer missing makes a
        // warning. Example: city and employer missing gives the error "Itemized contributor
        // without city and employer."
        findings.append({m.address.isEmpty() ? Severity::Warning : Severity::Error, ReviewRules::ContributorDetails,
                         m.schedules.join(QStringLiteral(", ")), Subject::Name, m.row->nameId, m.row->name,
                         QStringLiteral("Itemized contributor without ") + listed(parts) + QLatin1Char('.'),
                         QStringLiteral("Enter the contributor's ") + listed(parts) + QStringLiteral(" on the name.")});
    }
}

void nameAddress(const ReviewRule::Input &input, QList<ReviewFinding> &findings)
{
    // The filter is per row, so a name printed as a contributor and also elsewhere is checked here
    // on its other rows, and first is its first non-contributor row.
    const QList<NameRows> names = byName(input.rows, [](const ReviewRow &row) { return !contributorRow(row); });
    for (const NameRows &name : names) {
        QStringList parts;
        // Only the first kept row of the name is checked.
        if (blank(name.first->address1))
            parts.append(QStringLiteral("address"));
        if (blank(name.first->zip))
            parts.append(QStringLiteral("ZIP"));
        if (parts.isEmpty())
            continue;
        findings.append(nameFinding(Severity::Error, ReviewRules::NameAddress, name,
                                    QStringLiteral("Name printed without ") + listed(parts) + QLatin1Char('.'),
                                    QStringLiteral("Enter the ") + listed(parts) + QStringLiteral(" on the name.")));
    }
}

void zipFormat(const ReviewRule::Input &input, QList<ReviewFinding> &findings)
{
    // Five digits, optionally followed by four more with or without a dash: 12345, 123456789 and
    // 12345-6789 match; 1234 and 12345-67 do not.
    static const QRegularExpression Zip(QStringLiteral("^\\d{5}(-?\\d{4})?$"));
    const QList<NameRows> names = byName(input.rows, [](const ReviewRow &row) {
        // Only home-state rows are checked, trimmed and case-insensitively. A blank ZIP is left to
        // the address rules.
        return row.state.trimmed().compare(ReviewRules::HomeState, Qt::CaseInsensitive) == 0 && !blank(row.zip) &&
               !Zip.match(row.zip.trimmed()).hasMatch();
    });
    for (const NameRows &name : names)
        findings.append(
            nameFinding(Severity::Error, ReviewRules::ZipFormat, name,
                        QStringLiteral("ZIP code \"%1\" is neither 5 nor 9 digits.").arg(name.first->zip.trimmed()),
                        QStringLiteral("Enter the ZIP as 5 digits or as 9 (12345 or 12345-6789).")));
}

void limitViolation(const ReviewRule::Input &input, QList<ReviewFinding> &findings)
{
    TQelReport &report = input.run.report();
    Tdm &dm = report.dm();
    // A report with no cycle of its own takes the cycle of the period holding its end date; with
    // neither, the rule finds nothing.
    int cycle = report.cycle();
    if (cycle == 0 && report.periodEndDate().isValid())
        cycle = dm.periods().periodOfDate(report.periodEndDate()).cycle;
    if (cycle == 0)
        return;
    LimitScan scan(dm, LimitScan::Mode::Manual, cycle);
    scan.run();
    for (const LimitScan::Violation &v : scan.violations()) {
        // Individuals are pointed at schedule A-2 and every other contributor class at A-4.
        const bool individual = v.contributorClass == Limits::ContributorClass::Individual;
        findings.append(
            {Severity::Error, ReviewRules::LimitViolation, individual ? QStringLiteral("A-2") : QStringLiteral("A-4"),
             Subject::Name, v.nameId, v.name,
             LimitScan::violationText(v.contributorClass, v.name, v.excess) + QStringLiteral(" (cycle %1).").arg(cycle),
             QStringLiteral("Refund the %1 over the limit (schedule F-4), or correct the contributions.")
                 .arg(v.excess.format())});
    }
}

void negativeCash(const ReviewRule::Input &input, QList<ReviewFinding> &findings)
{
    TQelReport &report = input.run.report();
    const QDate begin = report.periodBeginDate();
    const QDate end = report.periodEndDate();
    if (!begin.isValid() || !end.isValid())
        return;
    const QString cash = QString::number(Account::Cash);
    // Credits to the cash account count plus and debits count minus. The where clause drops
    // entries with cash on both sides, which would cancel anyway.
    const QString net = QStringLiteral("sum(case when CREDITACCOUNTID = %1 then AMOUNT else 0 end) - "
                                       "sum(case when DEBITACCOUNTID = %1 then AMOUNT else 0 end)")
                            .arg(cash);
    const QString where = QStringLiteral("from TRANSACT where FILERID = %1 and (DEBITACCOUNTID = %2 or "
                                         "CREDITACCOUNTID = %2) and DEBITACCOUNTID <> CREDITACCOUNTID")
                              .arg(TextUtils::quote(report.dm().currentFilerId()), cash);
    ClientTransaction &reads = report.schedules().reads();
    // The opening balance sums every cash entry dated before the period; with no row, balance
    // stays zero.
    ClientStatement opening(reads, QStringLiteral("select ") + net + QLatin1Char(' ') + where +
                                       QStringLiteral(" and TRANSDATE < ") + TextUtils::dateLiteral(begin));
    opening.execute();
    Currency balance;
    if (opening.next())
        balance = Currency::fromDouble(opening.toDouble(0));
    while (opening.next()) {
    }
    // Daily nets within the period, oldest first, so balance runs in date order. The end bound is
    // the day after end with <, so entries at any time on the end day count.
    ClientStatement days(reads, QStringLiteral("select cast(TRANSDATE as date), ") + net + QLatin1Char(' ') + where +
                                    QStringLiteral(" and TRANSDATE >= ") + TextUtils::dateLiteral(begin) +
                                    QStringLiteral(" and TRANSDATE < ") + TextUtils::dateLiteral(end.addDays(1)) +
                                    QStringLiteral(" group by 1 order by 1"));
    days.execute();
    QDate firstDay;
    Currency lowest;
    QDate lowestDay;
    int daysBelow = 0;
    // balance carries on from the opening balance and is tested after each day that has entries;
    // days without entries are not seen. Example: opening 100, then days of -150, +30 and +40 give
    // -50, -20 and 20: two days below, both first and lowest (-50) on the first day.
    while (days.next()) {
        balance += Currency::fromDouble(days.toDouble(1));
        if (balance >= Currency())
            continue;
        ++daysBelow;
        if (!firstDay.isValid())
            firstDay = days.toDate(0);
        // On a tie the earlier day stays the lowest.
        if (!lowestDay.isValid() || balance < lowest) {
            lowest = balance;
            lowestDay = days.toDate(0);
        }
    }
    // No day ended below zero, so there is no finding.
    if (!firstDay.isValid())
        return;
    QString problem = QStringLiteral("Cash balance below zero from %1").arg(TextUtils::shortDate(firstDay));
    problem += QStringLiteral(" (%1 %2); lowest %3 on %4.")
                   .arg(daysBelow)
                   .arg(daysBelow == 1 ? QStringLiteral("day with entries") : QStringLiteral("days with entries"),
                        lowest.format(), TextUtils::shortDate(lowestDay));
    findings.append({Severity::Error, ReviewRules::NegativeCash, QStringLiteral("Summary"), Subject::Report, 0,
                     QString(), problem,
                     QStringLiteral("Enter the missing receipts, or correct the dates and amounts of the payments.")});
}

void oldUnpaidBill(const ReviewRule::Input &input, QList<ReviewFinding> &findings)
{
    const QDate begin = input.run.report().periodBeginDate();
    for (const ReviewRow &row : input.rows) {
        // Only F-3 rows dated before the period begins are flagged; rows without a date are
        // skipped.
        if (row.schedule != TReportSetup::F3 || !row.date.isValid() || row.date >= begin)
            continue;
        findings.append({Severity::Warning, ReviewRules::OldUnpaidBill, row.schedule, Subject::Entry, row.transId,
                         entryText(row),
                         QStringLiteral("Bill of %1 dated %2, before the period, still owes %3.")
                             .arg(row.amount.format(), TextUtils::shortDate(row.date), row.balance.format()),
                         QStringLiteral("Enter its payment if it was paid; otherwise it stays on F-3.")});
    }
}

void filedLate(const ReviewRule::Input &input, QList<ReviewFinding> &findings)
{
    TQelReport &report = input.run.report();
    // Custom reports, reports without a cycle and a review without a valid day are not checked.
    if (input.run.isCustom() || report.cycle() == 0 || !input.today.isValid())
        return;
    const std::optional<Periods::Period> period = report.dm().periods().period(report.cycle(), report.periodNumber());
    // A period without an end filing date has no deadline to miss.
    if (!period || !period->endFilingDate.isValid())
        return;
    const QDate last = period->lastFilingDay();
    // Filing on the last filing day gives 0 and no finding; the day after gives 1.
    const qint64 late = last.daysTo(input.today);
    if (late <= 0)
        return;
    findings.append({Severity::Warning, ReviewRules::FiledLate, QStringLiteral("Report"), Subject::Report, 0, QString(),
                     QStringLiteral("Filed %1 %2 after the last filing day, %3.")
                         .arg(late)
                         .arg(late == 1 ? QStringLiteral("day") : QStringLiteral("days"), TextUtils::shortDate(last)),
                     QStringLiteral("File it now; a late report may be fined.")});
}
} // namespace

QList<ReviewRule> ReviewRules::standard()
{
    // Each rule appends after the ones before it, so this order is the order of the findings.
    return {{ContributorDetails, contributorDetails},
            {NameAddress, nameAddress},
            {ZipFormat, zipFormat},
            {LimitViolation, limitViolation},
            {NegativeCash, negativeCash},
            {OldUnpaidBill, oldUnpaidBill},
            {FiledLate, filedLate}};
}

ReviewRule ReviewRules::rule(const QString &id)
{
    // Builds the whole standard list on each call and returns a copy of the match. An unknown id
    // gives a rule with an empty id and no check.
    for (const ReviewRule &r : standard())
        if (r.id == id)
            return r;
    return {};
}
