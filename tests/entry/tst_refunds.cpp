/*
 * Tests MasterSettlement screens that list sums per name or per contribution rather than open
 * bills: contribution refunds to and from individuals and PACs, and in-kind expenditures. It also
 * tests PreviousSurplusEntry, a single-row form. Refund lists add up contributions by name within
 * the committee's cycle window, which makeFourYearCandidate makes reach back a cycle. A refund
 * posts the listed pair reversed and linked to itself. An in-kind expenditure posts the whole
 * contribution against it. Each test builds rows with addRow, calls load(), then checks rows,
 * prompts, focus and the stored records.
 */
#include "EntryFixture.h"
#include "TestMain.h"

#include "entry/MasterSettlement.h"
#include "entry/PreviousSurplusEntry.h"
#include "ledger/Accounts.h"
#include "ledger/CommandTable.h"
#include "periods/Periods.h"

#include <QAbstractItemModelTester>

// Registering the enums lets QTest data columns carry them.
Q_DECLARE_METATYPE(MasterSettlement::Field)
Q_DECLARE_METATYPE(PreviousSurplusEntry::Field)
Q_DECLARE_METATYPE(Prompts::Kind)

namespace {

using namespace Account;

// Contributions and the refunds of them. Each refund pair is its contribution pair reversed.
constexpr AccountPair IndividualContribution{IndividualContributions, Cash};
constexpr AccountPair IndividualRefund{Cash, IndividualContributions};
constexpr AccountPair PacContribution{PACContributions, Cash};
constexpr AccountPair ToPac{Cash, ContributionsToPACs};
constexpr AccountPair FromPac{ContributionsToPACs, Cash};
constexpr AccountPair InKind{InKindContributions, Cash};
constexpr AccountPair InKindSpent{Cash, InKindExpenditures};

// The filer id of a second committee. It is used to insert rows that this committee's lists must
// ignore.
const QString OtherCommittee = QStringLiteral("999-0000");

// Writes a row straight into TRANSACT; `master` 0 links the row to itself.
int addRow(EntryFixture &f, int nameId, AccountPair pair, const QDate &date, qint64 cents, int master = 0,
           const QString &memo = QString(), const QString &filerId = QLatin1String(EntryFixture::FilerId))
{
    // Returns the new row's id, which later rows pass as `master` to link to it.
    return Fixtures::insertTransaction(f.dm->qeldb(), filerId, nameId, pair.source, pair.destination, date, cents,
                                       master, memo);
}

SettlementSetup commandSetup(const QString &objectName)
{
    // Both lookups are dereferenced, so only commands that exist and have a settlement screen may
    // be named.
    return *SettlementSetup::forCommand(*transactionCommand(objectName));
}

// The list as shown, one "|"-joined line per row, and its column titles as the first line.
QStringList shown(const MasterListModel &model)
{
    QStringList lines;
    QStringList titles;
    for (int column = 0; column < model.columnCount(); ++column)
        titles << model.headerData(column, Qt::Horizontal).toString();
    lines << titles.join(QLatin1Char('|'));
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// The committee is a candidate's for a four-year office with candidate year 2018, so that in cycle 2018 its
// contributions count from the beginning of cycle 2016, not of 2018.
QDate makeFourYearCandidate(EntryFixture &f)
{
    // Picks the lowest office id with a four-year term from the fixture's office codes.
    const int office =
        Sql::scalar(f.dm->qeldb(), QStringLiteral("select min(OFFICEID) from OFFCODE where OFFICETERM = 4")).toInt();
    // With no such office the whole test run stops, since no window could be set up.
    if (office <= 0)
        qFatal("no four-year office");
    // Updates every ORGS row, which makes the committee's candidate year 2018 for that office.
    f.dm->execute(QStringLiteral("update ORGS set CANDYEAR = 2018, CANDOFFICEID = %1").arg(office));
    // The start of cycle 2016 is the date the list's window is expected to begin on.
    return f.dm->periods().cycleBegin(2016);
}

} // namespace

class TestRefunds : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a refund command and the lines its list should show: titles first, then rows
    // sorted.
    void refundListCoversTheCommitteeCycle_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("lines");
        // Pat's 100.00 and 200.00 on the window's first and last days sum to 300.00, less the
        // 50.00 refund inside it gives 250.00. Rows a day outside count for nothing. Rita's 40.00
        // less 75.00 refunded gives -35.00. Name 3's contributions net to zero, so it is left out.
        // CANDIDATE, SELF lists only its individual contribution, not the family one.
        QTest::newRow("individuals: in the window, refunds in the window taken off, zero sums left out")
            << "IndividualRefund"
            << QStringList{"Name|Contribs|Balance", "CANDIDATE, SELF|$10.00|$10.00", "O'NEIL, PAT|$300.00|$250.00",
                           "ROE, RITA|$40.00|-$35.00"};
        // Only the PAC contribution pair is summed here: 500.00 with nothing refunded.
        QTest::newRow("PACs") << "RefundPACContribution"
                              << QStringList{"Name|Contribs|Balance", "FRIENDS PAC|$500.00|$500.00"};
        // This list sums contributions made to PACs (the ToPac pair). The 20.00 that came back
        // (FromPac) leaves 100.00 of 120.00.
        QTest::newRow("refund from PAC lists 100 to 811")
            << "RefundFromPAC1" << QStringList{"Name|Contribs|Balance", "FRIENDS PAC|$120.00|$100.00"};
        // With none of its pair in the window, only the title line is shown.
        QTest::newRow("nothing to list") << "Refund3" << QStringList{"Name|Contribs|Balance"};
    }
    // One set of rows, spread around the window's edges, feeds every refund command, so each row
    // proves the window and the pair filter.
    void refundListCoversTheCommitteeCycle()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, lines);
        EntryFixture f;
        const QDate begin = makeFourYearCandidate(f);
        const QDate end = f.dm->periods().cycleEnd(2018);
        // The four-year office must push the window's start earlier than cycle 2018's own start.
        QVERIFY(begin.isValid() && begin < f.dm->periods().cycleBegin(2018));
        QVERIFY(end.isValid());
        const int pat = EntryFixture::Individual;
        const int rita = 7;
        const int self = 5;
        const int pac = EntryFixture::Pac;

        // On the first and the last day of the window; the days just outside it count for nothing.
        addRow(f, pat, IndividualContribution, begin, 10000);
        addRow(f, pat, IndividualContribution, end, 20000);
        addRow(f, pat, IndividualContribution, begin.addDays(-1), 70000);
        addRow(f, pat, IndividualContribution, end.addDays(1), 80000);
        addRow(f, pat, IndividualRefund, begin.addDays(10), 5000);
        addRow(f, pat, IndividualRefund, begin.addDays(-1), 9900);
        // Refunds beyond the contributions give a negative balance.
        addRow(f, rita, IndividualContribution, begin.addDays(3), 4000);
        addRow(f, rita, IndividualRefund, end, 7500);
        // Contributions that cancel out leave the name off the list, its refunds notwithstanding.
        addRow(f, 3, IndividualContribution, begin.addDays(5), 10000);
        addRow(f, 3, IndividualContribution, begin.addDays(6), -10000);
        addRow(f, 3, IndividualRefund, begin.addDays(7), 1000);
        // Rows of the other pairs, and another committee's, are not this list's.
        addRow(f, self, IndividualContribution, end.addDays(-1), 1000);
        addRow(f, self, {CandidateFamilyContributions, Cash}, end.addDays(-1), 99900);
        addRow(f, pac, PacContribution, begin.addDays(1), 50000);
        addRow(f, pac, ToPac, begin.addDays(2), 12000);
        addRow(f, pac, FromPac, begin.addDays(3), 2000);
        Fixtures::insertCommittee(f.dm->qeldb(), OtherCommittee);
        // The other committee's contribution and refund for Pat would change Pat's sums if they
        // were counted.
        addRow(f, pat, IndividualContribution, begin.addDays(4), 123400, 0, QString(), OtherCommittee);
        addRow(f, pat, IndividualRefund, begin.addDays(4), 4300, 0, QString(), OtherCommittee);

        MasterSettlement settlement(*f.dm, commandSetup(command));
        // The tester is attached before load(), so it checks the model through the reset.
        QAbstractItemModelTester tester(&settlement.list(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(settlement.load());
        // The list reports the window it summed over, which must be the computed cycle begin and
        // end.
        QCOMPARE(settlement.list().beginDate(), begin);
        QCOMPARE(settlement.list().endDate(), end);
        QStringList actual = shown(settlement.list());
        // The title line stays first; only the data rows are sorted.
        std::sort(actual.begin() + 1, actual.end());
        QCOMPARE(actual, lines);
        QCOMPARE(f.prompts.entries().size(), 0);
    }

    // Each row refunds against one name whose listed contributions are 100.00 and 200.00. It
    // checks the message, its kind, the focus, and the Balance shown after reloading.
    void refundProcess_data()
    {
        QTest::addColumn<QString>("command");
        // "0" is the first contribution's day, and "-1" is the day before it.
        QTest::addColumn<QString>("when"); // the entered date: "empty", or days from the contribution
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Prompts::Kind>("kind");
        QTest::addColumn<MasterSettlement::Field>("focus");
        QTest::addColumn<QString>("balance"); // the name's Balance on the next read

        using F = MasterSettlement::Field;
        const auto info = Prompts::Kind::Information;
        const auto error = Prompts::Kind::Error;
        const QString noDate = QStringLiteral("Date must be entered");
        const QString noAmount = QStringLiteral("Amount must be entered");
        // 300.00 less 50.00 leaves 250.00.
        QTest::newRow("50.00 of 300.00") << "IndividualRefund"
                                         << "+2" << qint64(5000) << "" << info << F::None << "$250.00";
        // Refunding 400.00 of 300.00 is accepted and leaves -100.00.
        QTest::newRow("above the balance") << "IndividualRefund"
                                           << "0" << qint64(40000) << "" << info << F::None << "-$100.00";
        // A refund dated before the contributions is accepted while still in the window: 300.00 -
        // 10.00 = 290.00.
        QTest::newRow("before the contributions, in the window")
            << "IndividualRefund"
            << "-1" << qint64(1000) << "" << info << F::None << "$290.00";
        // A refused refund leaves the balance at 300.00.
        QTest::newRow("no date") << "IndividualRefund"
                                 << "empty" << qint64(5000) << noDate << info << F::Date << "$300.00";
        // With both missing, only the date message is raised.
        QTest::newRow("no date, no amount: the date first")
            << "IndividualRefund"
            << "empty" << qint64(0) << noDate << info << F::Date << "$300.00";
        // Amount 0 gets an Error prompt, unlike the Information kind used for dates.
        QTest::newRow("amount 0") << "IndividualRefund"
                                  << "0" << qint64(0) << noAmount << error << F::Amount << "$300.00";
        QTest::newRow("refund from a PAC") << "RefundFromPAC1"
                                           << "+1" << qint64(5000) << "" << info << F::None << "$250.00";
        // Refunding the whole 300.00 leaves 0.00, and the name stays listed.
        QTest::newRow("refund to a candidate committee") << "Refund1"
                                                         << "0" << qint64(30000) << "" << info << F::None << "$0.00";
    }
    // Two contributions by one name in the listed pair give a single list row summing 300.00.
    // Settling row 0 refunds against that name.
    void refundProcess()
    {
        QFETCH(QString, command);
        QFETCH(QString, when);
        QFETCH(qint64, cents);
        QFETCH(QString, message);
        QFETCH(Prompts::Kind, kind);
        QFETCH(MasterSettlement::Field, focus);
        QFETCH(QString, balance);
        EntryFixture f;
        const SettlementSetup setup = commandSetup(command);
        const QDate day = f.periodStart.addDays(5);
        const int name = EntryFixture::Candidate;
        addRow(f, name, setup.list.listed, day, 10000);
        addRow(f, name, setup.list.listed, day.addDays(1), 20000);

        MasterSettlement settlement(*f.dm, setup);
        QVERIFY(settlement.load());
        QCOMPARE(settlement.list().rowCount(), 1);
        // Days are counted from the first contribution, five days into the period.
        const QDate date = when == QLatin1String("empty") ? QDate() : day.addDays(when.toInt());
        const int before = f.count(QStringLiteral("1 = 1"));
        // The entry's text "returned" is checked below as the memo; refunds carry no reference
        // number.
        const bool ok = settlement.settle(0, {date, Currency::fromCents(cents), QStringLiteral("returned")});

        QCOMPARE(ok, message.isEmpty());
        QCOMPARE(f.prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(f.prompts.entries().first().kind, kind);
        QCOMPARE(settlement.focusField(), focus);
        // A successful refund writes exactly one row, and a refused one writes none.
        QCOMPARE(f.count(QStringLiteral("1 = 1")), before + (ok ? 1 : 0));
        if (ok) {
            // The refund stands alone: the reverse pair, linked to itself.
            const int id = f.lastTransId();
            const TransactionRecord posted = f.stored(id);
            QCOMPARE(posted.debitAccountId, setup.list.listed.destination);
            QCOMPARE(posted.creditAccountId, setup.list.listed.source);
            QCOMPARE(posted.masterTransId, id);
            QCOMPARE(posted.nameId, name);
            QCOMPARE(posted.amount, Currency::fromCents(cents));
            QCOMPARE(posted.transDate, date);
            QCOMPARE(posted.transMemo, QStringLiteral("returned"));
            QCOMPARE(posted.refNo, QString());
        }
        // The list is re-read in every case, to show the name's balance after the refund or its
        // refusal.
        QVERIFY(settlement.load());
        QCOMPARE(settlement.list().rowCount(), 1);
        QCOMPARE(settlement.list().index(0, settlement.list().balanceColumn()).data().toString(), balance);
    }

    // After a refund, Next keeps the same name selected and offers a fresh entry dated today. It
    // refuses a zero amount without posting. It reports Closing when the re-read finds nothing
    // left to refund.
    void refundNextKeepsTheNameAndStartsAfresh()
    {
        EntryFixture f;
        // Fixing the clock pins "today", which the screen uses for its opening and next dates.
        f.clock.set(QDateTime(QDate(2018, 6, 20), QTime(10, 0)));
        const QDate day = f.periodStart.addDays(1);
        addRow(f, EntryFixture::Individual, IndividualContribution, day, 30000);
        addRow(f, 7, IndividualContribution, day, 4000);
        // The setup is built directly for individual contributions, with empty caption and title,
        // not from a command.
        MasterSettlement settlement(*f.dm, SettlementSetup::refund(IndividualContributions, QString(), QString()));
        QVERIFY(settlement.load());
        // The screen opens on today's date.
        QCOMPARE(settlement.openingEntry().date, QDate(2018, 6, 20));
        // rowOf is given the name id 7 here, since this list has one row per name.
        const int rita = settlement.list().rowOf(7);
        QVERIFY(rita >= 0);

        QCOMPARE(settlement.next(rita, {day, Currency::fromCents(1500), QStringLiteral("part")}),
                 MasterSettlement::NextOutcome::Continue);
        QCOMPARE(settlement.selectedRow(), settlement.list().rowOf(7));
        // 40.00 less the 15.00 refunded leaves 25.00.
        QCOMPARE(settlement.list().rows().at(settlement.selectedRow()).balance, Currency::fromCents(2500));
        const MasterSettlement::Entry fresh = settlement.nextEntry();
        QCOMPARE(fresh.date, QDate(2018, 6, 20));
        QCOMPARE(fresh.amount, Currency());
        QCOMPARE(fresh.text, QString());
        QCOMPARE(f.prompts.entries().size(), 0);

        // A refusal re-reads nothing and posts nothing.
        const int rows = f.count(QStringLiteral("1 = 1"));
        QCOMPARE(settlement.next(rita, {day, Currency(), QString()}), MasterSettlement::NextOutcome::Refused);
        QCOMPARE(settlement.focusField(), MasterSettlement::Field::Amount);
        QCOMPARE(f.count(QStringLiteral("1 = 1")), rows);

        // When the contributions went away meanwhile, Next posts, finds nothing left and says it closes.
        f.dm->execute(QStringLiteral("delete from TRANSACT where DEBITACCOUNTID = 210"));
        // The rows left after the delete, counted before Next posts.
        const int left = f.count(QStringLiteral("1 = 1"));
        f.prompts.clear();
        QCOMPARE(settlement.next(0, {day, Currency::fromCents(100), QString()}),
                 MasterSettlement::NextOutcome::Closing);
        QCOMPARE(f.prompts.messages(),
                 QStringList{QStringLiteral("There are no more contributions to refund. Closing.")});
        QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Information);
        // The refund is still written even though the re-read finds an empty list.
        QCOMPARE(f.count(QStringLiteral("1 = 1")), left + 1);
    }

    // The in-kind list shows each contribution's amount less the expenditures linked to it. Only
    // rows of this committee and of the in-kind expenditure pair are counted, and any contribution
    // whose balance is not above zero is dropped.
    void inKindListShowsWhatIsLeftToExpend()
    {
        EntryFixture f;
        const QDate d(2018, 3, 1);
        const int whole = addRow(f, EntryFixture::Vendor, InKind, d, 25000, 0, QStringLiteral("Printing donated"));
        const int part = addRow(f, 10, InKind, d.addDays(1), 10000, 0, QStringLiteral("Office space"));
        // 100.00 of office space less 40.00 spent leaves 60.00.
        addRow(f, 10, InKindSpent, d.addDays(2), 4000, part);
        // A stray expenditure linked to itself, another committee's and another pair's count for nothing.
        addRow(f, 10, InKindSpent, d.addDays(2), 1000);
        Fixtures::insertCommittee(f.dm->qeldb(), OtherCommittee);
        addRow(f, 10, InKindSpent, d.addDays(2), 10000, part, QString(), OtherCommittee);
        // A Cash to OperatingExpenses row linked to the in-kind contribution is a different pair,
        // so it does not reduce the balance.
        addRow(f, 10, {Cash, OperatingExpenses}, d.addDays(2), 10000, part);
        // Fully expended, and overspent: gone.
        const int spent = addRow(f, 3, InKind, d, 8000);
        addRow(f, 3, InKindSpent, d, 8000, spent);
        // 70.00 given and 75.00 spent goes below zero, and it is left off too.
        const int over = addRow(f, 3, InKind, d, 7000);
        addRow(f, 3, InKindSpent, d, 7500, over);

        MasterSettlement settlement(*f.dm, SettlementSetup::inKindExpenditure());
        QAbstractItemModelTester tester(&settlement.list(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(settlement.load());
        QStringList actual = shown(settlement.list());
        std::sort(actual.begin() + 1, actual.end());
        QCOMPARE(actual, (QStringList{"Date|Name|Amount|Balance|Memo",
                                      "03/01/2018|ACME PRINTING|$250.00|$250.00|Printing donated",
                                      "03/02/2018|WIDGET CORP|$100.00|$60.00|Office space"}));
        // A contribution with nothing spent is listed with its full amount as balance.
        QVERIFY(settlement.list().rowOf(whole) >= 0);
        // There is no amount to type: the contribution's own is expended.
        QVERIFY(!settlement.setup().hasAmount);
    }

    // The Expend button (settle) and Next check dates differently. settle() posts a date before
    // the contribution and answers a missing date with a message but no focus. Next refuses both
    // with the early-date message and focus on Date.
    void inKindButtons_data()
    {
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("when"); // "empty", or days from the contribution
        QTest::addColumn<bool>("partlySpent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<MasterSettlement::Field>("focus");

        using F = MasterSettlement::Field;
        const QString early = QStringLiteral("Expenditure cannot come before original contribution date");
        const QString noDate = QStringLiteral("Date must be entered");
        QTest::newRow("Expend on the day") << false << "0" << false << "" << F::None;
        QTest::newRow("Expend a day early posts") << false << "-1" << false << "" << F::None;
        QTest::newRow("Expend with no date") << false << "empty" << false << noDate << F::None;
        // Even after 50.00 was spent against it, the posted row carries the full 250.00.
        QTest::newRow("Expend of a partly spent one posts its full amount") << false << "+3" << true << "" << F::None;
        QTest::newRow("Next on the day") << true << "0" << false << "" << F::None;
        QTest::newRow("Next a day early") << true << "-1" << false << early << F::Date;
        QTest::newRow("Next with no date") << true << "empty" << false << early << F::Date;
    }
    // The entry carries 1 cent, but the posted amount is always the contribution's own 250.00,
    // since this screen takes no amount.
    void inKindButtons()
    {
        QFETCH(bool, next);
        QFETCH(QString, when);
        QFETCH(bool, partlySpent);
        QFETCH(QString, message);
        QFETCH(MasterSettlement::Field, focus);
        EntryFixture f;
        const QDate day = f.periodStart.addDays(5);
        const int contribution = addRow(f, EntryFixture::Vendor, InKind, day, 25000, 0, QStringLiteral("Donated"));
        if (partlySpent)
            addRow(f, EntryFixture::Vendor, InKindSpent, day, 5000, contribution);
        // A second contribution, by name 10, so one row is left after this one is expended.
        addRow(f, 10, InKind, day, 1000);
        MasterSettlement settlement(*f.dm, SettlementSetup::inKindExpenditure());
        QVERIFY(settlement.load());
        const int row = settlement.list().rowOf(contribution);
        QVERIFY(row >= 0);
        const QDate date = when == QLatin1String("empty") ? QDate() : day.addDays(when.toInt());
        const int before = f.count(QStringLiteral("1 = 1"));
        const MasterSettlement::Entry entry{date, Currency::fromCents(1), QStringLiteral("Used at the rally")};
        // Next counts as success only when it returns Continue.
        const bool ok = next ? settlement.next(row, entry) == MasterSettlement::NextOutcome::Continue
                             : settlement.settle(row, entry);

        QCOMPARE(ok, message.isEmpty());
        QCOMPARE(f.prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Information);
        QCOMPARE(settlement.focusField(), focus);
        QCOMPARE(f.count(QStringLiteral("1 = 1")), before + (ok ? 1 : 0));
        if (!ok)
            return;
        const TransactionRecord posted = f.stored(f.lastTransId());
        QCOMPARE(posted.debitAccountId, Cash);
        QCOMPARE(posted.creditAccountId, InKindExpenditures);
        QCOMPARE(posted.masterTransId, contribution);
        QCOMPARE(posted.nameId, EntryFixture::Vendor);
        QCOMPARE(posted.amount, Currency::fromCents(25000));
        QCOMPARE(posted.transDate, date);
        QCOMPARE(posted.transMemo, QStringLiteral("Used at the rally"));
        QCOMPARE(posted.refNo, QString());
        // Expended, it leaves the list.
        QVERIFY(settlement.load());
        QCOMPARE(settlement.list().rowOf(contribution), -1);
        QCOMPARE(settlement.list().rowCount(), 1);
    }

    // On the in-kind screen, Next keeps the selected position. The next contribution moves up into
    // it, the date returns to today and the memo is kept. When the list empties, Next still
    // returns Continue with no prompt. After that, both buttons are refused with an error, since
    // no row can be chosen.
    void inKindNextStaysOpenOnAnEmptyList()
    {
        EntryFixture f;
        f.clock.set(QDateTime(QDate(2018, 6, 20), QTime(10, 0)));
        const QDate day = f.periodStart.addDays(1);
        addRow(f, EntryFixture::Vendor, InKind, day, 25000);
        addRow(f, 10, InKind, day, 1000);
        MasterSettlement settlement(*f.dm, SettlementSetup::inKindExpenditure());
        QVERIFY(settlement.load());
        // The screen opens on the fixed clock's date.
        QCOMPARE(settlement.openingEntry().date, QDate(2018, 6, 20));

        // The position is kept: the next contribution moves up into it.
        QCOMPARE(settlement.next(0, {day, Currency(), QStringLiteral("memo")}),
                 MasterSettlement::NextOutcome::Continue);
        QCOMPARE(settlement.selectedRow(), 0);
        QCOMPARE(settlement.list().rowCount(), 1);
        // Today's date comes back; the memo stays.
        QCOMPARE(settlement.nextEntry().date, QDate(2018, 6, 20));
        QCOMPARE(settlement.nextEntry().text, QStringLiteral("memo"));

        // Expending the last contribution empties the list. The selection becomes -1, and no
        // closing prompt is raised.
        QCOMPARE(settlement.next(0, {day, Currency(), QString()}), MasterSettlement::NextOutcome::Continue);
        QVERIFY(settlement.isEmpty());
        QCOMPARE(settlement.selectedRow(), -1);
        QCOMPARE(f.prompts.entries().size(), 0);

        // With nothing listed both buttons find no contribution.
        const int rows = f.count(QStringLiteral("1 = 1"));
        // Row -1 names no contribution. settle() returns false and Next is Refused, each raising
        // the same Error prompt and writing nothing.
        QVERIFY(!settlement.settle(-1, {day, Currency(), QString()}));
        QCOMPARE(settlement.next(-1, {day, Currency(), QString()}), MasterSettlement::NextOutcome::Refused);
        QCOMPARE(f.prompts.messages(),
                 (QStringList{QStringLiteral("Internal Error 1601"), QStringLiteral("Internal Error 1601")}));
        QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Error);
        QCOMPARE(f.count(QStringLiteral("1 = 1")), rows);
    }

    // Each row sets an amount and either keeps or clears the preset date, then checks ok() for the
    // message and focus.
    void previousSurplusOk_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("message");
        QTest::addColumn<PreviousSurplusEntry::Field>("focus");
        using F = PreviousSurplusEntry::Field;
        QTest::newRow("an amount on the preset date") << qint64(150000) << true << "" << F::None;
        // A negative surplus is accepted; only zero is refused.
        QTest::newRow("a negative amount") << qint64(-25000) << true << "" << F::None;
        QTest::newRow("amount 0") << qint64(0) << true << "Amount must be entered" << F::Amount;
        QTest::newRow("no date") << qint64(150000) << false << "Date must be specified" << F::Date;
        // With both missing, the amount is checked before the date, the opposite of the refund
        // screens.
        QTest::newRow("amount 0, no date: the amount first")
            << qint64(0) << false << "Amount must be entered" << F::Amount;
    }
    // PreviousSurplusEntry opens one new row dated 11/09/2016 on the PreviousSurplus to Cash pair.
    // ok() either posts it and exposes its id through postedId() or, when refused, leaves
    // postedId() at 0 and writes nothing.
    void previousSurplusOk()
    {
        QFETCH(qint64, cents);
        QFETCH(bool, dated);
        QFETCH(QString, message);
        QFETCH(PreviousSurplusEntry::Field, focus);
        EntryFixture f;
        PreviousSurplusEntry entry(*f.dm);
        // The new row as it opens.
        QCOMPARE(entry.row().record.amount, Currency());
        QCOMPARE(entry.row().record.transDate, QDate(2016, 11, 9));
        QCOMPARE(entry.row().record.debitAccountId, PreviousSurplus);
        QCOMPARE(entry.row().record.creditAccountId, Cash);

        entry.setAmount(Currency::fromCents(cents));
        // Clearing the date with a null QDate makes ok() report the missing date.
        if (!dated)
            entry.setDate(QDate());
        const int before = f.count(QStringLiteral("1 = 1"));
        QCOMPARE(entry.ok(), message.isEmpty());
        QCOMPARE(f.prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Error);
            QCOMPARE(entry.focusField(), focus);
            QCOMPARE(f.count(QStringLiteral("1 = 1")), before);
            QCOMPARE(entry.postedId(), 0);
            return;
        }
        QCOMPARE(f.count(QStringLiteral("1 = 1")), before + 1);
        // The posted row is read back by the id ok() recorded.
        const TransactionRecord posted = f.stored(entry.postedId());
        QCOMPARE(posted.filerId, QLatin1String(EntryFixture::FilerId));
        QCOMPARE(posted.debitAccountId, PreviousSurplus);
        QCOMPARE(posted.creditAccountId, Cash);
        QCOMPARE(posted.amount, Currency::fromCents(cents));
        QCOMPARE(posted.transDate, QDate(2016, 11, 9));
        // No name is attached to a previous surplus row, and its memo is fixed, not typed.
        QCOMPARE(posted.nameId, 0);
        QCOMPARE(posted.transMemo, QStringLiteral("Previous surplus"));
        // The row links to itself as its own master.
        QCOMPARE(posted.masterTransId, entry.postedId());
    }

    // Each PreviousSurplusEntry posts its own row, so two entries on the same day add up, not
    // replace each other.
    void everySurplusAddsARow()
    {
        EntryFixture f;
        for (const qint64 cents : {qint64(10000), qint64(20000)}) {
            PreviousSurplusEntry entry(*f.dm);
            entry.setAmount(Currency::fromCents(cents));
            entry.setDate(QDate(2017, 1, 2));
            QVERIFY(entry.ok());
        }
        QCOMPARE(f.count(QStringLiteral("DEBITACCOUNTID = 620 and CREDITACCOUNTID = 100")), 2);
        // A one-day window on that date sums both rows: 100.00 + 200.00 = 300.00.
        QCOMPARE(f.dm->transactions().sumTransactions(QLatin1String(EntryFixture::FilerId), PreviousSurplus, Cash,
                                                      QDate(2017, 1, 2), QDate(2017, 1, 2)),
                 Currency::fromCents(30000));
    }
};

// The class is declared in this .cpp file with Q_OBJECT, so the generated moc file is included
// after it.
QEL_TEST(TestRefunds)
#include "tst_refunds.moc"
