/*
 * Drives KindEntry through new and edited rows of each transaction kind, checking what a save
 * writes to TRANSACT. Each test builds its own EntryFixture, opens an entry with openNew or
 * openEdit and fills the row through edit(). It then calls save with a name text and an expend
 * flag and compares the prompts shown and the rows stored. Data-driven tests cover every enterable
 * kind and the order in which validation messages and focus fields are chosen.
 */
#include "EntryFixture.h"
#include "TestMain.h"

#include "entry/KindEntry.h"
#include "ledger/TransactionKinds.h"

// Lets KindEntry::Field serve as a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(KindEntry::Field)

class TestKindEntry : public QObject {
    Q_OBJECT

private:
    // A name the kind's list offers (0 when the kind has no name row).
    static int acceptedName(const KindInfo &kind)
    {
        if (kind.noName)
            return 0;
        // Returns the lowest type from 1 to 11 that the kind accepts. Because fixture NAMEIDs
        // equal their types, that number is also a valid NAMEID; for a kind that takes any name
        // type it is 1.
        for (int type = 1; type <= 11; ++type) {
            if (kind.acceptsNameType(type))
                return type;
        }
        return 0;
    }

    // Fills a new row of the kind with a valid entry.
    static void fillValid(KindEntry &entry, const EntryFixture &f)
    {
        TransactionRecord &r = entry.edit();
        r.nameId = acceptedName(entry.kind());
        // One day after the period begins lies inside the current period, so the date checks pass.
        r.transDate = f.periodStart.addDays(1);
        r.amount = Currency::fromCents(2500);
        r.transMemo = QStringLiteral("Printing");
        // A candidate is set for every kind, so kinds that require one also pass validation.
        r.candidateId = EntryFixture::Candidate;
    }

private slots:
    void savesEveryKindWithItsPairAndNameFilter_data()
    {
        QTest::addColumn<int>("kind");
        for (const KindInfo &kind : allKinds()) {
            // Only kinds not marked editOnly get a data row.
            if (!kind.editOnly)
                QTest::addRow("%d %s", kind.number, qPrintable(kind.name)) << kind.number;
        }
    }
    void savesEveryKindWithItsPairAndNameFilter()
    {
        QFETCH(int, kind);
        EntryFixture f;
        // With the over-limit warning off, the 25.00 amount cannot raise a prompt for any kind, so
        // the empty prompt list below holds.
        f.dm->options().setDisableOverlimitWarning(true);
        const KindInfo &info = *kindInfo(kind);
        KindEntry entry(*f.dm, info);
        entry.openNew();

        // NAMEID equals the name type in the fixture, except the second candidate.
        for (const auto &choice : entry.nameChoices()) {
            // NAMEID 20 is mapped back to the candidate type, since every other NAMEID equals its
            // type.
            const int type = choice.nameId == 20 ? EntryFixture::Candidate : choice.nameId;
            QVERIFY2(info.acceptsNameType(type), qPrintable(choice.name));
        }
        if (info.anyNameType)
            QCOMPARE(entry.nameChoices().size(), 12);
        if (info.noName)
            QVERIFY(entry.nameChoices().isEmpty());

        fillValid(entry, f);
        // The second argument is the expend-immediately flag that the in-kind test exercises.
        QVERIFY(entry.save(QStringLiteral("shown"), false));
        QCOMPARE(f.prompts.messages(), QStringList());
        const TransactionRecord saved = f.stored(f.lastTransId());
        QCOMPARE(saved.debitAccountId, info.pair.source);
        QCOMPARE(saved.creditAccountId, info.pair.destination);
        QCOMPARE(saved.amount, Currency::fromCents(2500));
        QCOMPARE(saved.nameId, acceptedName(info));
        // A single new row acts as its own master.
        QCOMPARE(saved.masterTransId, saved.transId);
    }

    // Columns are the kind, space-separated changes applied after a valid fill, the one message
    // expected (empty means the save succeeds), and the field given focus. Rows with two changes
    // fix the check order: only the earlier check's message appears.
    void checksInOrder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<KindEntry::Field>("focus");

        const auto Name = KindEntry::Field::Name;
        const auto Amount = KindEntry::Field::Amount;
        const auto Date = KindEntry::Field::Date;
        QTest::newRow("no name") << 0 << "name"
                                 << "Name must be specified" << Name;
        QTest::newRow("no name before no amount") << 27 << "name amount0"
                                                  << "Name must be specified" << Name;
        QTest::newRow("amount 0") << 0 << "amount0"
                                  << "Amount must be entered and must be positive" << Amount;
        QTest::newRow("amount negative") << 21 << "amountNeg"
                                         << "Amount must be entered and must be positive" << Amount;
        QTest::newRow("amount before date") << 3 << "amount0 date"
                                            << "Amount must be entered and must be positive" << Amount;
        QTest::newRow("no date") << 0 << "date"
                                 << "Date must be entered" << Date;
        // 8 November 2016 is a day before the stated date. The next row shows that the statute
        // message still appears with the period check off.
        QTest::newRow("before statute") << 8 << "statute"
                                        << "Statute Change Date Violation (date must be 11/9/2016 or later)" << Date;
        QTest::newRow("before statute, period check off")
            << 26 << "statute noPeriodCheck"
            << "Statute Change Date Violation (date must be 11/9/2016 or later)" << Date;
        QTest::newRow("not in period") << 17 << "outside"
                                       << "Date not in period" << Date;
        QTest::newRow("small contributions ignore the name") << 2 << "amount0"
                                                             << "Amount must be entered and must be positive" << Amount;
        QTest::newRow("kind 7 candidate") << 7 << "candidate"
                                          << "Candidate must be specified" << KindEntry::Field::Candidate;
        // With both the date and the candidate cleared, the date message wins, so the date is
        // checked before the candidate.
        QTest::newRow("kind 7 date before candidate") << 7 << "candidate date"
                                                      << "Date must be entered" << Date;
        QTest::newRow("kind 21 memo") << 21 << "memo"
                                      << "Memo is required" << KindEntry::Field::Memo;
        // These rows save with no message and focus None: kind 41 accepts a missing candidate and
        // kind 27 an empty memo.
        QTest::newRow("kind 41 without candidate") << 41 << "candidate" << QString() << KindEntry::Field::None;
        QTest::newRow("kind 27 without memo") << 27 << "memo" << QString() << KindEntry::Field::None;
        QTest::newRow("outside period, check off")
            << 17 << "outside noPeriodCheck" << QString() << KindEntry::Field::None;
    }
    void checksInOrder()
    {
        QFETCH(int, kind);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(KindEntry::Field, focus);
        EntryFixture f;
        f.dm->options().setDisableOverlimitWarning(true);
        const QStringList changes = change.split(QLatin1Char(' '));
        // The period option must be set before the entry is built and saved.
        f.dm->options().setDisablePeriodCheck(changes.contains(QLatin1String("noPeriodCheck")));

        KindEntry entry(*f.dm, *kindInfo(kind));
        entry.openNew();
        fillValid(entry, f);
        TransactionRecord &r = entry.edit();
        if (changes.contains(QLatin1String("name")))
            r.nameId = 0;
        if (changes.contains(QLatin1String("amount0")))
            r.amount = Currency();
        if (changes.contains(QLatin1String("amountNeg")))
            r.amount = -Currency::fromCents(100);
        if (changes.contains(QLatin1String("date")))
            r.transDate = QDate();
        if (changes.contains(QLatin1String("statute")))
            r.transDate = QDate(2016, 11, 8);
        if (changes.contains(QLatin1String("outside")))
            r.transDate = f.periodStart.addDays(-1);
        if (changes.contains(QLatin1String("candidate")))
            r.candidateId.reset();
        if (changes.contains(QLatin1String("memo")))
            r.transMemo.clear();

        const bool saved = entry.save(QString(), false);
        QCOMPARE(saved, message.isEmpty());
        QCOMPARE(f.prompts.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(entry.focusField(), focus);
        // This attempt is the only thing that can add a row, so the count is 1 or 0.
        QCOMPARE(f.count(QStringLiteral("1 = 1")), saved ? 1 : 0);
        if (!saved) {
            // The row stays as typed, still holding its change.
            QVERIFY(entry.hasUnsavedChanges());
            QVERIFY(entry.dataChanged());
        }
    }

    void smallAggregatesSaveWithoutName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("small contributions") << 2;
        QTest::newRow("small expenditures") << 48;
    }
    void smallAggregatesSaveWithoutName()
    {
        QFETCH(int, kind);
        EntryFixture f;
        KindEntry entry(*f.dm, *kindInfo(kind));
        entry.openNew();
        fillValid(entry, f);
        entry.edit().nameId = EntryFixture::Individual; // left over: the kind stores none
        QVERIFY(entry.save(QString(), false));
        // The name left over from fillValid is dropped, so the stored NAMEID is 0 for both
        // small-aggregate kinds.
        QCOMPARE(f.stored(f.lastTransId()).nameId, 0);
    }

    void nextRowKeepsDateAndFailsOnName()
    {
        EntryFixture f;
        f.dm->options().setDisableOverlimitWarning(true);
        KindEntry entry(*f.dm, kindInfo(TransactionKind::ReceiveIndividualContribution));
        entry.openNew();
        // A freshly opened row counts as having no unsaved changes.
        QVERIFY(!entry.hasUnsavedChanges());
        fillValid(entry, f);
        QVERIFY(entry.save(QString(), false));

        // After a successful save the entry moves to a new row that keeps the date but clears the
        // amount and the name.
        QCOMPARE(entry.record().transDate, f.periodStart.addDays(1));
        QCOMPARE(entry.record().amount, Currency());
        QCOMPARE(entry.record().nameId, 0);
        QVERIFY(entry.hasUnsavedChanges());
        // The carried date makes hasUnsavedChanges true, yet dataChanged stays false and
        // confirmClose closes without asking.
        QVERIFY(!entry.dataChanged());
        QVERIFY(entry.confirmClose());
        QCOMPARE(f.prompts.questions(), QStringList());

        // Saving that untouched row fails on the name, the first check, and writes nothing, so the
        // count stays at 1.
        QVERIFY(!entry.save(QString(), false));
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Name must be specified")});
        QCOMPARE(f.count(QStringLiteral("1 = 1")), 1);
    }

    void independentExpenditureNextRowBenefits()
    {
        EntryFixture f;
        KindEntry entry(*f.dm, kindInfo(TransactionKind::IndependentExpenditure));
        entry.openNew();
        QVERIFY(entry.record().benefit.isEmpty());
        fillValid(entry, f);
        QVERIFY(entry.save(QString(), false));
        // The first row opens with an empty benefit, but the row that follows a save starts at
        // "B".
        QCOMPARE(entry.record().benefit, QStringLiteral("B"));
    }

    void inKindExpendedImmediatelyWritesLinkedPair_data()
    {
        QTest::addColumn<bool>("expend");
        QTest::newRow("expended") << true;
        QTest::newRow("kept") << false;
    }
    void inKindExpendedImmediatelyWritesLinkedPair()
    {
        QFETCH(bool, expend);
        EntryFixture f;
        f.dm->options().setDisableOverlimitWarning(true);
        KindEntry entry(*f.dm, kindInfo(TransactionKind::ReceiveInKind));
        entry.openNew();
        fillValid(entry, f);
        entry.edit().nameId = EntryFixture::Vendor;
        QVERIFY(entry.save(QString(), expend));

        // The contribution is always written with debit 500 and credit 100. Only with expend set
        // is a second row written with debit 100 and credit 510.
        QCOMPARE(f.count(QStringLiteral("DEBITACCOUNTID = 500 and CREDITACCOUNTID = 100")), 1);
        QCOMPARE(f.count(QStringLiteral("DEBITACCOUNTID = 100 and CREDITACCOUNTID = 510")), expend ? 1 : 0);
        if (!expend)
            return;
        // The only row with debit 500 is the contribution.
        const int contribution = Sql::scalar(f.dm->qeldb(), QStringLiteral("select TRANSID from TRANSACT where "
                                                                           "DEBITACCOUNTID = 500"))
                                     .toInt();
        // The expended row copies the name, date, amount and memo, points its masterTransId at the
        // contribution and leaves refNo empty.
        const TransactionRecord spent = f.stored(f.lastTransId());
        QCOMPARE(spent.creditAccountId, 510);
        QVERIFY(spent.transId != contribution);
        QCOMPARE(spent.masterTransId, contribution);
        QCOMPARE(spent.nameId, EntryFixture::Vendor);
        QCOMPARE(spent.transDate, f.periodStart.addDays(1));
        QCOMPARE(spent.amount, Currency::fromCents(2500));
        QCOMPARE(spent.transMemo, QStringLiteral("Printing"));
        QVERIFY(spent.refNo.isEmpty());
    }

    void inKindEditDoesNotExpendAgain()
    {
        EntryFixture f;
        f.dm->options().setDisableOverlimitWarning(true);
        int id = 0;
        // Stores an in-kind row directly with debit 500 and credit 100, returning its TRANSID
        // through id.
        f.dm->transactions().addTransaction(EntryFixture::Vendor, 500, 100, f.periodStart, Currency::fromCents(1000), 0,
                                            QString(), QString(), &id);
        KindEntry entry(*f.dm, kindInfo(TransactionKind::ReceiveInKind));
        QVERIFY(entry.openEdit(id));
        entry.edit().amount = Currency::fromCents(2000);
        // Even with expend set, saving an edited row only updates the amount and adds no linked
        // row.
        QVERIFY(entry.save(QString(), true));
        QCOMPARE(f.count(QStringLiteral("1 = 1")), 1);
        QCOMPARE(f.stored(id).amount, Currency::fromCents(2000));
    }

    void editChecksLimitWithTheIncrease()
    {
        EntryFixture f;
        // The local limit for contribution type 1 in 2018 becomes 1120. The over-limit warning
        // stays on from the fixture.
        f.dm->execute(
            QStringLiteral("update LIMITS set LOCALLIMIT = 1120 where CYCLE = 2018 and CONTRIBUTIONTYPE = 1"));
        const QDate day = f.periodStart.addDays(1);
        f.dm->transactions().addTransaction(EntryFixture::Individual, 210, 100, day, Currency::fromCents(100000), 0,
                                            QString(), QString());
        int id = 0;
        f.dm->transactions().addTransaction(EntryFixture::Individual, 210, 100, day, Currency::fromCents(10000), 0,
                                            QString(), QString(), &id);
        // Clearing here leaves only the save's prompt to compare.
        f.prompts.clear();

        KindEntry entry(*f.dm, kindInfo(TransactionKind::ReceiveIndividualContribution));
        QVERIFY(entry.openEdit(id));
        // openingAmount holds the stored 100.00, which is the base the increase is measured from.
        QCOMPARE(entry.openingAmount(), Currency::fromCents(10000));
        entry.edit().amount = Currency::fromCents(15000);
        // The name text passed to save appears in the message. The failed save leaves the stored
        // amount unchanged.
        QVERIFY(!entry.save(QStringLiteral("O'NEIL, PAT"), false));
        // 1000.00 + 100.00 stored, plus the 50.00 added: 30.00 over 1120.00.
        QCOMPARE(
            f.prompts.messages(),
            QStringList{QStringLiteral("Over limit contribution for Invididual Contributor O'NEIL, PAT by $30.00")});
        QCOMPARE(f.stored(id).amount, Currency::fromCents(10000));

        // At 120.00 the increase is 20.00: 1000.00 + 100.00 + 20.00 is exactly 1120.00, so the
        // save succeeds.
        entry.edit().amount = Currency::fromCents(12000);
        QVERIFY(entry.save(QString(), false));
        QCOMPARE(f.stored(id).amount, Currency::fromCents(12000));
    }

    void namesOfOtherCommitteesAreNotListed()
    {
        EntryFixture f;
        Fixtures::insertCommittee(f.dm->qeldb(), QStringLiteral("999-9999"));
        // NAMEID 30 has type 1 but belongs to another committee.
        Fixtures::insertName(f.dm->qeldb(), QStringLiteral("999-9999"), 30, 1, QStringLiteral("STRANGER, SAM"));
        KindEntry entry(*f.dm, kindInfo(TransactionKind::ReceiveIndividualContribution));
        QList<int> ids;
        for (const auto &choice : entry.nameChoices())
            ids.append(choice.nameId);
        // Only this committee's type-1 name is offered.
        QCOMPARE(ids, QList<int>{EntryFixture::Individual});
        QCOMPARE(entry.singleNameType(), 1);
        // singleNameType gives -1 for these two kinds and 1 for the individual contribution.
        QCOMPARE(KindEntry(*f.dm, kindInfo(TransactionKind::TransferToCommittee)).singleNameType(), -1);
        QCOMPARE(KindEntry(*f.dm, kindInfo(TransactionKind::OtherReceipts)).singleNameType(), -1);
    }

    void closingWithChangesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("yes") << int(Prompts::Yes) << true;
        QTest::newRow("no") << int(Prompts::No) << false;
    }
    void closingWithChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        EntryFixture f;
        KindEntry entry(*f.dm, kindInfo(TransactionKind::OtherReceipts));
        entry.openNew();
        // An untouched new row closes without a question.
        QVERIFY(entry.confirmClose());
        entry.edit().transMemo = QStringLiteral("typed");
        // The answer must be queued before confirmClose asks. Yes closes the row and No keeps it
        // open.
        f.prompts.queueAnswer(Prompts::Button(answer));
        QCOMPARE(entry.confirmClose(), closes);
        QCOMPARE(f.prompts.questions(), QStringList{KindEntry::quitQuestion()});
        QCOMPARE(KindEntry::quitQuestion(),
                 QStringLiteral("Data has been modified.  Do you want to quit without saving your changes?"));
    }
};

QEL_TEST(TestKindEntry)
#include "tst_kindentry.moc"
