/*
 * Exercises Limits against a LimitsFixture on several fronts: a contributor's total within the
 * cycle window, the limit picked by office range and participation, and which name types and USER4
 * markers each check counts. It also covers the warning, message and trigger-clearing helpers.
 * Rows are written through the fixture by account pair and date. Each check then returns a
 * CheckResult holding withinLimit and excess, where CheckResult{} stands for the within-limit
 * result with no excess.
 */
#include "LimitsFixture.h"
#include "TestMain.h"

#include "periods/Limits.h"

namespace {
using Class = Limits::ContributorClass;

// "210>100 05/01/2018 1000.00": source, destination, date, amount.
void addRows(LimitsFixture &f, int nameId, const QStringList &rows)
{
    // Each text is split on spaces into the account pair, the date and the amount. For example,
    // "210>100 05/01/2018 1000.00" writes 1000.00 from account 210 to account 100 on May 1, 2018.
    for (const QString &text : rows) {
        const QStringList parts = text.split(QLatin1Char(' '));
        const QStringList accounts = parts.at(0).split(QLatin1Char('>'));
        // The Latin-1 temporary lives until the call ends, so its pointer stays valid inside
        // f.row.
        f.row(nameId, accounts.at(0).toInt(), accounts.at(1).toInt(),
              QDate::fromString(parts.at(1), QStringLiteral("MM/dd/yyyy")), parts.at(2).toLatin1().constData());
    }
}

Currency money(const char *text)
{
    // parse returns an optional that is dereferenced without a check, so callers pass only
    // well-formed amounts.
    return *Currency::parse(QLatin1String(text));
}
} // namespace

// Which limit applies to a contributor, the contributor's total over the cycle window, and the checks.
class TestLimits : public QObject {
    Q_OBJECT

private slots:
    // One individual against the local individual limit of 1000.00.
    void individualTotal_data()
    {
        // additional is the amount being typed, added to the stored total. excess is how far that
        // sum goes over 1000.00.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("additional");
        QTest::addColumn<bool>("within");
        QTest::addColumn<QString>("excess");
        QTest::newRow("limit exactly reached") << QStringList{"210>100 05/01/2018 1000.00"} << "0" << true << "0";
        // A total of 1000.01 against 1000.00 is over by exactly one cent.
        QTest::newRow("one cent over") << QStringList{"210>100 05/01/2018 1000.01"} << "0" << false << "0.01";
        QTest::newRow("amount typed reaches the limit")
            << QStringList{"210>100 05/01/2018 600.00"} << "400" << true << "0";
        QTest::newRow("amount typed one cent over")
            << QStringList{"210>100 05/01/2018 999.99"} << "0.02" << false << "0.01";
        // 333.33, 333.33 and 333.34 sum to exactly 1000.00, so the total must not drift the way
        // binary fractions would.
        QTest::newRow("cents add up exactly")
            << QStringList{"210>100 01/10/2017 333.33", "210>100 02/10/2017 333.33", "210>100 03/10/2018 333.34"} << "0"
            << true << "0";
        QTest::newRow("tenths add up exactly")
            << QStringList{"210>100 01/10/2017 999.70", "210>100 02/10/2017 0.10", "210>100 03/10/2018 0.20"} << "0"
            << true << "0";
        // A 100>210 row is money given back: 1200.00 minus 200.00 is 1000.00, which is within the
        // limit.
        QTest::newRow("refund lowers the total")
            << QStringList{"210>100 03/01/2018 1200.00", "100>210 04/01/2018 200.00"} << "0" << true << "0";
        // 1500.00 minus 250.00 is 1250.00, which is 250.00 over.
        QTest::newRow("refund lowers the excess")
            << QStringList{"210>100 03/01/2018 1500.00", "100>210 04/01/2018 250.00"} << "0" << false << "250.00";
        // Rows from account 500 count together with account 210: 600.00 plus 400.01 is 1000.01.
        QTest::newRow("in-kind counts") << QStringList{"500>100 03/01/2018 600.00", "210>100 04/01/2018 400.01"} << "0"
                                        << false << "0.01";
        // 1100.00 in, minus 100.00 back through 100>500, is exactly 1000.00.
        QTest::newRow("in-kind given back lowers the total")
            << QStringList{"500>100 03/01/2018 1100.00", "100>500 04/01/2018 100.00"} << "0" << true << "0";
        // The 2018 window runs from 11/09/2016 through 12/31/2018 inclusive. This row and the next
        // three probe each edge with 1000.01.
        QTest::newRow("first day of the window counts")
            << QStringList{"210>100 11/09/2016 1000.01"} << "0" << false << "0.01";
        // 11/08/2016 is one day before the window, so the 1000.01 there adds nothing.
        QTest::newRow("day before the window") << QStringList{"210>100 11/08/2016 1000.01"} << "0" << true << "0";
        QTest::newRow("last day of the window counts")
            << QStringList{"210>100 12/31/2018 1000.01"} << "0" << false << "0.01";
        QTest::newRow("day after the window") << QStringList{"210>100 01/01/2019 1000.01"} << "0" << true << "0";
        // The 220>100 and 100>700 rows add nothing, which leaves the total at exactly 1000.00.
        QTest::newRow("PAC account and expenditures do not count")
            << QStringList{"210>100 05/01/2018 1000.00", "220>100 05/01/2018 700.00", "100>700 05/02/2018 900.00"}
            << "0" << true << "0";
    }

    void individualTotal()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, additional);
        QFETCH(bool, within);
        QFETCH(QString, excess);
        LimitsFixture f;
        const int pat = f.name(10, 1, QStringLiteral("O'NEIL, PAT"));
        addRows(f, pat, rows);
        // PAT is written with name type 1, the type the individual check counts. The check adds
        // additional to PAT's window total.
        const Limits::CheckResult result = Limits(*f.dm).individualContributorCheck(pat, *Currency::parse(additional));
        QCOMPARE(result.withinLimit, within);
        QCOMPARE(result.excess, *Currency::parse(excess));
    }

    // The limit column chosen by office and participation, seen through the check: the limit itself passes,
    // one cent more fails by one cent.
    void officeCategory_data()
    {
        QTest::addColumn<QString>("office"); // SQL value of CANDOFFICEID
        QTest::addColumn<bool>("participating");
        QTest::addColumn<QString>("individualLimit");
        QTest::addColumn<QString>("pacLimit");
        // Office ranges map to the fixture's limits: 1000–1999 is local, 2000–2999 statewide and
        // 3000–3999 legislative. Any other value, NULL included, falls back to local.
        QTest::newRow("no office") << "null" << false << "1000"
                                   << "1500";
        QTest::newRow("office not listed") << "1" << false << "1000"
                                           << "1500";
        QTest::newRow("local 1000") << "1000" << false << "1000"
                                    << "1500";
        QTest::newRow("local 1999") << "1999" << false << "1000"
                                    << "1500";
        QTest::newRow("statewide 2000") << "2000" << false << "2000"
                                        << "2500";
        QTest::newRow("statewide 2999") << "2999" << false << "2000"
                                        << "2500";
        QTest::newRow("legislative 3000") << "3000" << false << "3000"
                                          << "3500";
        QTest::newRow("legislative 3999") << "3999" << false << "3000"
                                          << "3500";
        QTest::newRow("4000 counts as local") << "4000" << false << "1000"
                                              << "1500";
        QTest::newRow("county office") << "5001" << false << "1000"
                                       << "1500";
        // Setting a CECDATE makes the committee participating. That switches statewide and
        // legislative to their lower limits but leaves local unchanged.
        QTest::newRow("participating statewide") << "2001" << true << "200"
                                                 << "250";
        QTest::newRow("participating legislative") << "3001" << true << "300"
                                                   << "350";
        QTest::newRow("participating local") << "1001" << true << "1000"
                                             << "1500";
        QTest::newRow("participating, no office") << "null" << true << "1000"
                                                  << "1500";
    }

    void officeCategory()
    {
        QFETCH(QString, office);
        QFETCH(bool, participating);
        QFETCH(QString, individualLimit);
        QFETCH(QString, pacLimit);
        // Each row writes its office and participation onto the committee, then probes both the
        // individual and the PAC check at the limit and one cent past it.
        LimitsFixture f;
        // office is spliced into the UPDATE as raw SQL, which is why the no-office rows pass the
        // literal null.
        f.setCommittee(QStringLiteral("CANDOFFICEID = %1, CECDATE = %2")
                           .arg(office, participating ? QStringLiteral("'01/15/2018'") : QStringLiteral("null")));
        const int pat = f.name(10, 1, QStringLiteral("O'NEIL, PAT"));
        const int pac = f.name(11, 2, QStringLiteral("BUILDERS PAC"));
        const Limits limits(*f.dm);
        const Currency cent = Currency::fromCents(1);
        const Currency individual = *Currency::parse(individualLimit);
        const Currency pacAmount = *Currency::parse(pacLimit);
        // Paying exactly the limit must give the within result, and one cent more must give an
        // excess of exactly one cent.
        QCOMPARE(limits.individualContributorCheck(pat, individual), Limits::CheckResult{});
        QCOMPARE(limits.individualContributorCheck(pat, individual + cent), (Limits::CheckResult{false, cent}));
        QCOMPARE(limits.pacContributorCheck(pac, pacAmount), Limits::CheckResult{});
        QCOMPARE(limits.pacContributorCheck(pac, pacAmount + cent), (Limits::CheckResult{false, cent}));
    }

    // Which names each class counts: family members, PACs, Super PACs, and the Committee contributor check.
    void contributorClasses_data()
    {
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("nameType");
        QTest::addColumn<QString>("user4");
        QTest::addColumn<QString>("given"); // through the class's account, dated in the cycle
        QTest::addColumn<QString>("check"); // individual, pac, superpac, committee
        QTest::addColumn<bool>("within");
        QTest::addColumn<QString>("excess");
        // Rows pair a name type and a USER4 marker with a check. FAM is never counted. SPAC leaves
        // the PAC check and falls under the Super PAC limit of 4000.00, and the committee check
        // applies whichever of the two limits fits.
        QTest::newRow("individual over") << 2018 << 1 << ""
                                         << "1000.01"
                                         << "individual" << false << "0.01";
        QTest::newRow("individual marked IND") << 2018 << 1 << "IND"
                                               << "1000.01"
                                               << "individual" << false << "0.01";
        // A family member is never counted, so even 9000.00 stays within.
        QTest::newRow("family member never counts") << 2018 << 1 << "FAM"
                                                    << "9000.00"
                                                    << "individual" << true << "0";
        QTest::newRow("PAC over") << 2018 << 2 << ""
                                  << "1500.01"
                                  << "pac" << false << "0.01";
        QTest::newRow("PAC marked PAC") << 2018 << 2 << "PAC"
                                        << "1500.01"
                                        << "pac" << false << "0.01";
        // Through the PAC check, a Super PAC's 4000.01 is not counted at all.
        QTest::newRow("Super PAC is no PAC") << 2018 << 2 << "SPAC"
                                             << "4000.01"
                                             << "pac" << true << "0";
        QTest::newRow("Super PAC against type 3") << 2018 << 2 << "SPAC"
                                                  << "4000.01"
                                                  << "superpac" << false << "0.01";
        QTest::newRow("committee check, Super PAC") << 2018 << 2 << "SPAC"
                                                    << "4000.01"
                                                    << "committee" << false << "0.01";
        QTest::newRow("committee check, PAC") << 2018 << 2 << ""
                                              << "1500.01"
                                              << "committee" << false << "0.01";
        QTest::newRow("committee check, Super PAC within") << 2018 << 2 << "SPAC"
                                                           << "4000.00"
                                                           << "committee" << true << "0";
        // USER4 is matched case-sensitively, so a lower-case spac is held to the PAC limit of
        // 1500.00.
        QTest::newRow("committee check, lower-case spac is a PAC") << 2018 << 2 << "spac"
                                                                   << "1500.01"
                                                                   << "committee" << false << "0.01";
        // 2020 has no type-3 limit row, so the limit is 0 and the whole 1.00 is excess.
        QTest::newRow("no type-3 row: every Super PAC dollar is over") << 2020 << 2 << "SPAC"
                                                                       << "1.00"
                                                                       << "committee" << false << "1.00";
        QTest::newRow("no type-3 row, Super PAC check") << 2020 << 2 << "SPAC"
                                                        << "0.01"
                                                        << "superpac" << false << "0.01";
        // Name type 4 is counted by neither class, so the committee check finds nothing over.
        QTest::newRow("vendor is no PAC") << 2018 << 4 << ""
                                          << "9000.00"
                                          << "committee" << true << "0";
    }

    void contributorClasses()
    {
        QFETCH(int, cycle);
        QFETCH(int, nameType);
        QFETCH(QString, user4);
        QFETCH(QString, given);
        QFETCH(QString, check);
        QFETCH(bool, within);
        QFETCH(QString, excess);
        LimitsFixture f;
        // The current cycle picks both the window and the limit row that the checks use.
        f.dm->options().setCurrentCycle(cycle);
        const int id = f.name(10, nameType, QStringLiteral("CONTRIBUTOR"), user4);
        // Individuals give through account 210 and every other class through 220, dated March 1 of
        // the cycle.
        const int account = (check == QLatin1String("individual")) ? 210 : 220;
        f.row(id, account, 100, QDate(cycle, 3, 1), given.toLatin1().constData());

        const Limits limits(*f.dm);
        Limits::CheckResult result;
        // No amount is typed, so each check judges the stored row alone. Any check text not listed
        // here falls through to the committee check.
        if (check == QLatin1String("individual"))
            result = limits.individualContributorCheck(id, Currency());
        else if (check == QLatin1String("pac"))
            result = limits.pacContributorCheck(id, Currency());
        else if (check == QLatin1String("superpac"))
            result = limits.superPacContributorCheck(id, Currency());
        else
            result = limits.committeeContributorCheck(id, Currency());
        QCOMPARE(result.withinLimit, within);
        QCOMPARE(result.excess, *Currency::parse(excess));
    }

    // Another committee's rows under the same name id, and a cycle without periods, add nothing.
    void onlyThisCommitteeAndWindow()
    {
        LimitsFixture f;
        Fixtures::insertCommittee(f.dm->qeldb(), QStringLiteral("999-0000"), 1, QStringLiteral("Other"));
        const int pat = f.name(10, 1, QStringLiteral("O'NEIL, PAT"));
        f.name(10, 1, QStringLiteral("O'NEIL, PAT"), QString(), QStringLiteral("999-0000"));
        // Only the 900.00 under the current committee counts, so 100.00 more reaches exactly
        // 1000.00 and 100.01 is one cent over. The 5000.00 under 999-0000 is ignored.
        f.row(pat, 210, 100, QDate(2018, 3, 1), "900.00");
        f.row(pat, 210, 100, QDate(2018, 3, 1), "5000.00", QStringLiteral("999-0000"));
        const Limits limits(*f.dm);
        QCOMPARE(limits.individualContributorCheck(pat, money("100.00")), Limits::CheckResult{});
        QCOMPARE(limits.individualContributorCheck(pat, money("100.01")), (Limits::CheckResult{false, money("0.01")}));

        // No periods and no limits in 2030: nothing counts and the limit is 0.
        f.dm->options().setCurrentCycle(2030);
        // With no LIMITS row for the cycle, the limit comes back as a zero Currency.
        QCOMPARE(limits.limit(2030, 1, Limits::OfficeCategory::Local, false), Currency());
        // With nothing counted in 2030 and a zero limit, a typed zero is within, and a typed cent
        // is the whole excess.
        QCOMPARE(limits.individualContributorCheck(pat, Currency()), Limits::CheckResult{});
        QCOMPARE(limits.individualContributorCheck(pat, money("0.01")), (Limits::CheckResult{false, money("0.01")}));
    }

    void overLimitWarningApplies_data()
    {
        QTest::addColumn<int>("committeeType");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("applies");
        // Among these committee types, the warning applies only to a candidate committee with the
        // warning left enabled.
        QTest::newRow("candidate") << 1 << false << true;
        QTest::newRow("candidate, warning disabled") << 1 << true << false;
        QTest::newRow("political committee") << 2 << false << false;
        QTest::newRow("exploratory") << 9 << false << false;
    }

    void overLimitWarningApplies()
    {
        QFETCH(int, committeeType);
        QFETCH(bool, disabled);
        // The fixture takes the committee type, and the option is set before Limits is built.
        LimitsFixture f(committeeType);
        f.dm->options().setDisableOverlimitWarning(disabled);
        QTEST(Limits(*f.dm).overLimitWarningApplies(), "applies");
    }

    void overLimitMessage_data()
    {
        QTest::addColumn<int>("subject");
        QTest::addColumn<QString>("text");
        // The amount is shown with a dollar sign and two decimals and no thousands separator, so
        // 1234.5 becomes $1234.50.
        QTest::newRow("individual") << int(Limits::OverLimitSubject::Individual)
                                    << "Over limit contribution for Invididual Contributor O'NEIL, PAT by $1234.50";
        QTest::newRow("PAC") << int(Limits::OverLimitSubject::Pac)
                             << "Over limit contribution for PAC Contributor O'NEIL, PAT by $1234.50";
        QTest::newRow("committee") << int(Limits::OverLimitSubject::Committee)
                                   << "Over limit contribution for Committee Contributor O'NEIL, PAT by $1234.50";
    }

    void overLimitMessage()
    {
        QFETCH(int, subject);
        // Each subject value, passed through the int column, selects the class word in the
        // message.
        QTEST(
            Limits::overLimitMessage(Limits::OverLimitSubject(subject), QStringLiteral("O'NEIL, PAT"), money("1234.5")),
            "text");
    }

    void clearTriggers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("yes") << int(Prompts::Yes) << true;
        QTest::newRow("no") << int(Prompts::No) << false;
    }

    // Only the current committee's trigger levels, and only on Yes.
    void clearTriggers()
    {
        QFETCH(int, answer);
        QFETCH(bool, cleared);
        LimitsFixture f;
        Fixtures::insertCommittee(f.dm->qeldb(), QStringLiteral("999-0000"), 1, QStringLiteral("Other"));
        // Both committees start with trigger levels 3 and 4, so the second committee shows which
        // rows the clear touches.
        f.dm->execute(QStringLiteral("update ORGS set TRIGGERLEVELPRIMARY = 3, TRIGGERLEVELGENERAL = 4"));
        // The queued answer is what the fixture's prompts return in place of asking the user.
        f.prompts.queueAnswer(Prompts::Button(answer));
        QCOMPARE(Limits(*f.dm).confirmAndClearTriggers(), cleared);
        // The question is asked exactly once, whether the answer is Yes or No.
        QCOMPARE(
            f.prompts.questions(),
            QStringList{QStringLiteral("This will clear the triggers from the current committee.\rAre you sure?")});
        // Ordered by trimmed filer ID, 123-4567 comes first. Its levels are NULL only when
        // cleared, while 999-0000 keeps 3 and 4 either way.
        QSqlQuery query = Sql::select(f.dm->qeldb(), QStringLiteral("select trim(FILERID), TRIGGERLEVELPRIMARY, "
                                                                    "TRIGGERLEVELGENERAL from ORGS order by 1"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("123-4567"));
        QCOMPARE(query.value(1).isNull(), cleared);
        QCOMPARE(query.value(2).isNull(), cleared);
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("999-0000"));
        QCOMPARE(query.value(1).toInt(), 3);
        QCOMPARE(query.value(2).toInt(), 4);
    }
};

QEL_TEST(TestLimits)
#include "tst_limits.moc"
