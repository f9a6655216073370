/*
 * Checks the transaction-kind tables and the transaction menu table against each other. kindOf
 * maps an account pair (source, destination) to the kind whose screen edits such a row. kindInfo
 * looks up a kind's attributes by number, and registerCaptions and account type lookups cover the
 * per-account texts. The menu tests walk transactionCommands and check each command against these
 * lookups: unique object names, caption paths, contiguous submenus, and the account pairs that
 * special screens list and post. Refund screens must also match refundPairs.
 */
#include "TestMain.h"

#include "ledger/Accounts.h"
#include "ledger/CommandTable.h"
#include "ledger/TransactionKinds.h"

#include <QSet>
#include <QTest>

#include <optional>

// QTest data columns need these types registered as metatypes before addColumn can hold them.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(MemoRule)
Q_DECLARE_METATYPE(AccountPair)

class TestKinds : public QObject {
    Q_OBJECT

private slots:
    // Rows give an account pair and the kind that edits it, or an empty optional when no kind
    // claims the pair.
    void kindOfFindsTheEditKind_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("destination");
        QTest::addColumn<std::optional<int>>("kind");

        // clang-format off
        QTest::newRow("individual contribution") << 210 << 100 << std::optional<int>(0);
        // Account 100 is cash; a pair read in the opposite direction can belong to a different
        // kind, as with 100 to 400 and 400 to 100.
        QTest::newRow("bill payment") << 100 << 400 << std::optional<int>(22);
        QTest::newRow("vendor credit") << 700 << 400 << std::optional<int>(23);
        QTest::newRow("bill") << 400 << 700 << std::optional<int>(21);
        // A pair with no entry in the kind table gives an empty optional, as does the all-zero
        // pair.
        QTest::newRow("party contribution") << 222 << 100 << std::optional<int>();
        QTest::newRow("restored odd pair") << 240 << 700 << std::optional<int>();
        // The reverse of a contribution pair is the pair of its refund, so the two are separate
        // kinds.
        QTest::newRow("reversed individual is the refund") << 100 << 210 << std::optional<int>(1);
        QTest::newRow("committee loan repayment") << 320 << 100 << std::optional<int>();
        QTest::newRow("nothing") << 0 << 0 << std::optional<int>();
        // clang-format on
    }

    void kindOfFindsTheEditKind()
    {
        QFETCH(int, source);
        QFETCH(int, destination);
        QFETCH(std::optional<int>, kind);
        QCOMPARE(kindOf(source, destination), kind);
    }

    // kindPairTable has exactly 28 entries, and each kind 0 to 27 must be found again through its
    // own pair. This also requires those 28 pairs to be distinct.
    void kindPairTableCoversKindsBelow28Only()
    {
        QCOMPARE(int(kindPairTable().size()), 28);
        for (int number = 0; number < 28; ++number) {
            const KindInfo *info = kindInfo(number);
            QVERIFY2(info, qPrintable(QString::number(number)));
            QCOMPARE(kindOf(info->pair.source, info->pair.destination), std::optional<int>(number));
        }
        // Rows the later kinds enter are edited in the general screen.
        for (const KindInfo &info : allKinds()) {
            if (info.number >= 28)
                QCOMPARE(kindOf(info.pair.source, info.pair.destination), std::optional<int>());
        }
    }

    // Rows give an account and the captions its register shows for increases and decreases.
    void registerCaptionsByAccount_data()
    {
        QTest::addColumn<int>("account");
        QTest::addColumn<QString>("increase");
        QTest::addColumn<QString>("decrease");

        // clang-format off
        QTest::newRow("candidate/family") << 211 << "Increase" << "Decrease";
        QTest::newRow("individual") << 210 << "Contribution" << "Refund";
        QTest::newRow("small") << 200 << "Contribution" << "Refund";
        QTest::newRow("PAC") << 220 << "Contribution" << "Refund";
        QTest::newRow("candidate committee") << 221 << "Increase" << "Decrease";
        QTest::newRow("cash") << 100 << "Deposit" << "Payment";
        QTest::newRow("campaign loans") << 300 << "Loan Amt" << "Payment";
        QTest::newRow("other loans") << 310 << "Loan Amt" << "Payment";
        QTest::newRow("loans made") << 320 << "Increase" << "Decrease";
        QTest::newRow("bills") << 400 << "Billed" << "Paid";
        QTest::newRow("expenses") << 700 << "Increase" << "Decrease";
        // An account outside the chart falls back to the generic Increase/Decrease captions.
        QTest::newRow("not in the chart") << 999 << "Increase" << "Decrease";
        // clang-format on
    }

    void registerCaptionsByAccount()
    {
        QFETCH(int, account);
        QFETCH(QString, increase);
        QFETCH(QString, decrease);
        const RegisterCaptions captions = registerCaptions(account);
        QCOMPARE(captions.increase, increase);
        QCOMPARE(captions.decrease, decrease);
    }

    // Rows give an account type number, its display name, and whether a destination posting counts
    // as positive.
    void accountTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("destinationPositive");

        // clang-format off
        QTest::newRow("1") << 1 << "Bank" << true;
        QTest::newRow("2") << 2 << "Equity" << false;
        QTest::newRow("3") << 3 << "Liability" << false;
        QTest::newRow("4") << 4 << "Income" << false;
        QTest::newRow("5") << 5 << "Expense" << true;
        QTest::newRow("6") << 6 << "Accounts Payable" << false;
        QTest::newRow("7") << 7 << "Accounts Receivable" << false;
        // Type numbers with no name give an empty string and false.
        QTest::newRow("unknown") << 8 << "" << false;
        QTest::newRow("zero") << 0 << "" << false;
        // clang-format on
    }

    void accountTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(bool, destinationPositive);
        QCOMPARE(accountTypeName(type), name);
        QCOMPARE(isDestinationPositive(type), destinationPositive);
    }

    // Rows check one kind's attributes. The names and groups columns are compared as the text
    // produced by namesText and groupsText below.
    void kindAttributes_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("dateLabel");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QString>("names"); // "any", "none" or the ids
        QTest::addColumn<QString>("nameLabel");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("instruction");
        // memo uses MemoRule directly, which is why MemoRule is registered as a metatype.
        QTest::addColumn<MemoRule>("memo");
        QTest::addColumn<bool>("editOnly");

        // clang-format off
        QTest::newRow("0") << 0 << "ReceiveIndividualContribution" << "Receive Individual/Personal/Family Contribution"
                           << "&Date of Contribution" << 210 << 100 << "1" << "&From" << "Chk Add Evt" << ""
                           << MemoRule::Normal << false;
        QTest::newRow("2") << 2 << "ReceiveSmallContributions" << "Record Aggregate Small Contributions"
                           << "&Date of Contribution" << 200 << 100 << "none" << "&From" << ""
                           << "Enter the total of small contributions" << MemoRule::Normal << false;
        QTest::newRow("7") << 7 << "IndependentExpenditure" << "Independent Expenditures" << "&Date" << 100 << 410
                           << "4" << "Vendor" << "IE Adv" << "" << MemoRule::Normal << false;
        QTest::newRow("19") << 19 << "EditPreviousSurplus" << "Update Previous Surplus" << "&Date" << 620 << 100
                            << "none" << "&From" << "" << "" << MemoRule::Disabled << true;
        QTest::newRow("21") << 21 << "EnterBill" << "Enter Bill for Goods or Services (Campaign)"
                            << "&Date of Expenditure" << 400 << 700 << "4" << "&From" << "" << ""
                            << MemoRule::Required << false;
        QTest::newRow("24") << 24 << "TransferFromCommittee" << "Receive Transfer From Another Committee" << "&Date"
                            << 610 << 100 << "2 8 7" << "From" << "" << "" << MemoRule::Normal << false;
        QTest::newRow("27") << 27 << "CashExpense" << "Record a Cash Operating Expense" << "&Date of Expenditure"
                            << 100 << 700 << "4" << "Payee" << "Chk" << "Enter expense" << MemoRule::Normal << false;
        QTest::newRow("38") << 38 << "LaborOrganizationReceive" << "Receive Labor Organization Contribution"
                            << "&Date of Contribution" << 225 << 100 << "11" << "&From" << "Chk Add Evt" << ""
                            << MemoRule::Normal << false;
        QTest::newRow("48") << 48 << "SmallExpenditures" << "Record Aggregate Small Expenditures"
                            << "&Date of Expenditure" << 100 << 450 << "none" << "&From" << "Chk"
                            << "Enter the total of small expenses" << MemoRule::Normal << false;
        // clang-format on
    }

    void kindAttributes()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, dateLabel);
        QFETCH(int, source);
        QFETCH(int, destination);
        QFETCH(QString, names);
        QFETCH(QString, nameLabel);
        QFETCH(QString, groups);
        QFETCH(QString, instruction);
        QFETCH(MemoRule, memo);
        QFETCH(bool, editOnly);

        const KindInfo *info = kindInfo(number);
        QVERIFY(info);
        QCOMPARE(info->number, number);
        // Both the stored number and the number of the enum value returned by kind() must agree
        // with the row.
        QCOMPARE(int(info->kind()), number);
        QCOMPARE(info->name, name);
        QCOMPARE(info->caption, caption);
        QCOMPARE(info->dateLabel, dateLabel);
        QCOMPARE(info->pair, (AccountPair{source, destination}));
        QCOMPARE(namesText(*info), names);
        QCOMPARE(info->nameLabel, nameLabel);
        QCOMPARE(groupsText(*info), groups);
        QCOMPARE(info->instruction, instruction);
        QCOMPARE(info->memo, memo);
        QCOMPARE(info->editOnly, editOnly);
    }

    // TransferFromCommittee accepts name type 8 but not 1, which matches its listed ids "2 8 7".
    void nameTypeRestriction()
    {
        const KindInfo &transfer = kindInfo(TransactionKind::TransferFromCommittee);
        QVERIFY(transfer.acceptsNameType(8));
        QVERIFY(!transfer.acceptsNameType(1));
        QVERIFY(kindInfo(TransactionKind::ReceiveInKind).acceptsNameType(6));
        QVERIFY(!kindInfo(TransactionKind::ReceiveSmallContributions).acceptsNameType(1));
        // Exactly one way of restricting names per kind.
        for (const KindInfo &info : allKinds()) {
            // Each kind must use exactly one of the three flags: any name type, no name, or a
            // non-empty list of name types.
            const int ways = int(info.anyNameType) + int(info.noName) + int(!info.nameTypes.isEmpty());
            QVERIFY2(ways == 1, qPrintable(info.name));
        }
    }

    // Numbers with no kind, including negative and out-of-range values, must make kindInfo return
    // null rather than some other entry.
    void unusedNumbersHaveNoKind_data()
    {
        QTest::addColumn<int>("number");
        for (int number : {29, 31, 33, 35, 37, 39, 43, 45, 47, -1, 49, 255})
            QTest::newRow(qPrintable(QString::number(number))) << number;
    }

    void unusedNumbersHaveNoKind()
    {
        QFETCH(int, number);
        QCOMPARE(kindInfo(number), nullptr);
    }

    // There are 40 kinds. kindInfo must return a pointer to the same element allKinds holds, every
    // caption must be non-empty, and the 40 names must all differ.
    void everyKindIsFoundByItsNumber()
    {
        QCOMPARE(int(allKinds().size()), 40);
        QSet<QString> names;
        for (const KindInfo &info : allKinds()) {
            QCOMPARE(kindInfo(info.number), &info);
            QVERIFY(!info.caption.isEmpty());
            names.insert(info.name);
        }
        QCOMPARE(int(names.size()), 40);
    }

    // editOnly must be set exactly when the caption starts with "Edit " or "Update ". The set of
    // such kind numbers is then pinned down.
    void editOnlyKinds()
    {
        QSet<int> editOnly;
        for (const KindInfo &info : allKinds()) {
            if (info.editOnly)
                editOnly.insert(info.number);
            // These are the kinds whose caption says they edit.
            const bool editCaption =
                info.caption.startsWith(QLatin1String("Edit ")) || info.caption.startsWith(QLatin1String("Update "));
            QVERIFY2(info.editOnly == editCaption, qPrintable(info.caption));
        }
        QCOMPARE(editOnly, (QSet<int>{1, 4, 6, 9, 10, 12, 13, 15, 19, 22, 23}));
    }

    // enterNew uses mode 1 and only a kind; edit uses mode 0 and carries the transaction id and
    // the kind.
    void openRequest()
    {
        const OpenRequest fresh = OpenRequest::enterNew(TransactionKind::SmallExpenditures);
        QCOMPARE(fresh.mode, quint8(1));
        QCOMPARE(fresh.kind, quint8(48));
        const OpenRequest edit = OpenRequest::edit(70000, 22);
        QCOMPARE(edit.mode, quint8(0));
        QCOMPARE(edit.transId, 70000);
        QCOMPARE(edit.kind, quint8(22));
    }

    // Checks each command in transactionCommands for a unique object name, a lookup by name that
    // returns that same entry, and a caption path under "&Transactions".
    void everyCommandOpensSomething()
    {
        QSet<QString> objectNames;
        for (const TransactionCommand &command : transactionCommands()) {
            // The byte array is kept in a named local so the pointer used as the failure message
            // stays valid for the whole loop body.
            const QByteArray name = command.objectName.toLatin1();
            const char *what = name.constData();
            QVERIFY2(!objectNames.contains(command.objectName), what);
            objectNames.insert(command.objectName);
            QCOMPARE(transactionCommand(command.objectName), &command);

            QVERIFY2(command.captionPath.size() >= 2, what);
            QCOMPARE(command.captionPath.first(), QStringLiteral("&Transactions"));
            for (const QString &caption : command.captionPath)
                QVERIFY2(!caption.isEmpty(), what);

            // A command opens either a kind or a special screen, never both and never neither.
            QVERIFY2(command.kind.has_value() != (command.screen != SpecialScreen::None), what);
            if (command.kind) {
                const KindInfo *info = kindInfo(int(*command.kind));
                QVERIFY2(info, what);
                // A menu command enters new rows; edit-only kinds come from registers alone.
                QVERIFY2(!info->editOnly, what);
            }
        }
        // An unknown object name gives null.
        QCOMPARE(transactionCommand(QStringLiteral("NoSuchItem")), nullptr);
    }

    // Only ContributeTo is hidden, and it opens the same kind as OtherDisbursement.
    void hiddenCommandIsTheGenericContribution()
    {
        QStringList hidden;
        for (const TransactionCommand &command : transactionCommands()) {
            if (command.hidden)
                hidden << command.objectName;
        }
        QCOMPARE(hidden, QStringList{"ContributeTo"});
        QCOMPARE(transactionCommand("ContributeTo")->kind, transactionCommand("OtherDisbursement")->kind);
    }

    void submenusAreContiguous()
    {
        // The menu is built top-down in table order, so each submenu's items must follow one another.
        QSet<QStringList> closed;
        // open is the submenu path of the previous command, and closed collects every path prefix
        // that a later command has already left.
        QStringList open;
        for (const TransactionCommand &command : transactionCommands()) {
            // The path without its last caption is the chain of submenus the item sits in.
            const QStringList parent = command.captionPath.mid(0, command.captionPath.size() - 1);
            // None of the submenus along this path may have been left earlier.
            for (int depth = 1; depth <= parent.size(); ++depth) {
                const QStringList prefix = parent.mid(0, depth);
                QVERIFY2(!closed.contains(prefix), qPrintable(command.objectName + ": " + prefix.join(", ")));
            }
            // Any prefix of the previous path that the current path no longer shares is closed.
            // For example, going from Transactions > Receive to Transactions > Pay closes
            // Transactions > Receive, so a later item under Receive fails the check.
            for (int depth = open.size(); depth >= 1; --depth) {
                const QStringList prefix = open.mid(0, depth);
                if (parent.mid(0, depth) != prefix)
                    closed.insert(prefix);
            }
            open = parent;
        }
    }

    // Only special screens are checked. All of them except PreviousSurplus show a list, and a list
    // must have a message for when it is empty.
    void screensWithAListHaveAnEmptyMessage()
    {
        for (const TransactionCommand &command : transactionCommands()) {
            if (command.screen == SpecialScreen::None)
                continue;
            const QByteArray name = command.objectName.toLatin1();
            const char *what = name.constData();
            const bool isSurplus = command.screen == SpecialScreen::PreviousSurplus;
            QVERIFY2(command.hasList() != isSurplus, what);
            if (command.hasList())
                QVERIFY2(!command.emptyMessage.isEmpty(), what);
            // linksMaster holds exactly for list screens other than Refund.
            QVERIFY2(command.linksMaster == (command.hasList() && command.screen != SpecialScreen::Refund), what);
        }
        QCOMPARE(transactionCommand("CandidateFamilyRefund")->emptyMessage,
                 QStringLiteral("There are no outstanding candidate/family contributions."));
    }

    // A row a special screen posts must reopen for edit in the kind meant for it, or in the general screen.
    void specialPostingsEditInTheirKind_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<std::optional<int>>("editKind");

        // clang-format off
        QTest::newRow("previous surplus") << "Surplus1" << std::optional<int>(19);
        QTest::newRow("debt payment") << "PayDebt1" << std::optional<int>(15);
        QTest::newRow("bill payment") << "PayBill" << std::optional<int>(22);
        QTest::newRow("vendor credit") << "ReceiveCreditfromVendor" << std::optional<int>(23);
        QTest::newRow("in-kind expenditure") << "ExpendInKind" << std::optional<int>(6);
        QTest::newRow("campaign loan repayment") << "CandidateLoanRepay" << std::optional<int>(10);
        QTest::newRow("campaign loan interest") << "CandidateLoanInterest" << std::optional<int>(9);
        QTest::newRow("other loan repayment") << "OtherLoanRepay" << std::optional<int>(13);
        QTest::newRow("other loan interest") << "OtherLoanInterest" << std::optional<int>(12);
        QTest::newRow("committee loan repayment") << "ReceiveLoanRepayment1" << std::optional<int>();
        QTest::newRow("individual refund") << "IndividualRefund" << std::optional<int>(1);
        QTest::newRow("PAC refund") << "RefundPACContribution" << std::optional<int>(4);
        QTest::newRow("party refund") << "Refund3" << std::optional<int>();
        QTest::newRow("refund from a PAC") << "RefundFromPAC1" << std::optional<int>();
        // clang-format on
    }

    // Looks up the command by object name and runs its posted pair through kindOf.
    void specialPostingsEditInTheirKind()
    {
        QFETCH(QString, objectName);
        QFETCH(std::optional<int>, editKind);
        const TransactionCommand *command = transactionCommand(objectName);
        QVERIFY(command);
        QCOMPARE(kindOf(command->postedPair.source, command->postedPair.destination), editKind);
    }

    // The masters a screen lists are rows that some new-mode kind enters (or refunds' contributions).
    void listedMastersComeFromAKind()
    {
        // For each list screen, the pair it lists must be the pair of some kind that is not
        // edit-only.
        for (const TransactionCommand &command : transactionCommands()) {
            if (!command.hasList())
                continue;
            bool entered = false;
            for (const KindInfo &info : allKinds())
                entered = entered || (!info.editOnly && info.pair == *command.listedPair);
            QVERIFY2(entered, qPrintable(command.objectName));
        }
    }

    // Rows give an account, whether refundPairs serves it, and the expected listed and posted
    // pairs.
    void refundDirection_data()
    {
        QTest::addColumn<int>("account");
        QTest::addColumn<bool>("served");
        QTest::addColumn<AccountPair>("listed");
        QTest::addColumn<AccountPair>("posted");

        // clang-format off
        QTest::newRow("individual") << 210 << true << AccountPair{210, 100} << AccountPair{100, 210};
        QTest::newRow("labor organization") << 225 << true << AccountPair{225, 100} << AccountPair{100, 225};
        // For money paid out, such as 810 or 812, the directions swap: the list shows cash to the
        // account and the refund posts back into cash.
        QTest::newRow("to candidate committee") << 810 << true << AccountPair{100, 810} << AccountPair{810, 100};
        QTest::newRow("to party") << 812 << true << AccountPair{100, 812} << AccountPair{812, 100};
        // Accounts refundPairs does not serve give an empty optional, and the pairs are then not
        // compared.
        QTest::newRow("small contributions") << 200 << false << AccountPair{} << AccountPair{};
        QTest::newRow("cash") << 100 << false << AccountPair{} << AccountPair{};
        // clang-format on
    }

    void refundDirection()
    {
        QFETCH(int, account);
        QFETCH(bool, served);
        QFETCH(AccountPair, listed);
        QFETCH(AccountPair, posted);
        const std::optional<RefundPairs> pairs = refundPairs(account);
        QCOMPARE(pairs.has_value(), served);
        if (!pairs)
            return;
        QCOMPARE(pairs->listed, listed);
        QCOMPARE(pairs->posted, posted);
    }

    // Each Refund screen's listed and posted pairs must be the ones refundPairs gives for its
    // account, and it needs a window caption and a list title.
    void refundCommandsFollowTheDirectionRule()
    {
        int refunds = 0;
        for (const TransactionCommand &command : transactionCommands()) {
            if (command.screen != SpecialScreen::Refund)
                continue;
            ++refunds;
            const std::optional<RefundPairs> pairs = refundPairs(command.account);
            QVERIFY2(pairs, qPrintable(command.objectName));
            QCOMPARE(*command.listedPair, pairs->listed);
            QCOMPARE(command.postedPair, pairs->posted);
            QVERIFY(!command.windowCaption.isEmpty());
            QVERIFY(!command.listTitle.isEmpty());
        }
        // Requiring at least one refund command keeps the loop above from passing with nothing to
        // check.
        QVERIFY(refunds > 0);
    }

private:
    // Renders the name restriction as "any", "none" or the ids joined by spaces, so a
    // kindAttributes row can state it as one string.
    static QString namesText(const KindInfo &info)
    {
        if (info.anyNameType)
            return QStringLiteral("any");
        if (info.noName)
            return QStringLiteral("none");
        QStringList ids;
        for (int id : info.nameTypes)
            ids << QString::number(id);
        return ids.join(' ');
    }

    static QString groupsText(const KindInfo &info)
    {
        // The groups are listed in this fixed order, so groupsText output such as "Chk Add Evt"
        // does not depend on the order in which a kind stores its groups.
        static const std::pair<KindGroup, const char *> labels[] = {
            {KindGroup::CheckNumber, "Chk"},
            {KindGroup::AdditionalInfo, "Add"},
            {KindGroup::EventInfo, "Evt"},
            {KindGroup::InKindInfo, "IK"},
            {KindGroup::IndependentExpenditureInfo, "IE"},
            {KindGroup::BallotMeasureInfo, "BM"},
            {KindGroup::AdvertisingInfo, "Adv"},
        };
        QStringList shown;
        for (const auto &[group, label] : labels) {
            if (info.shows(group))
                shown << QString::fromLatin1(label);
        }
        return shown.join(' ');
    }
};

QEL_TEST(TestKinds)

#include "tst_kinds.moc"
