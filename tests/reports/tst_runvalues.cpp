/*
 * Tests what TQelReport::prepare produces for each kind of report. These are dates, names and
 * filing texts for pre-defined, custom and independent-expenditure reports, plus the Start
 * outcome. Candidate committees derive the cycle start from the candidate year and the office
 * term. prepare takes an optional screen callback, which is asked for a year and term when either
 * is missing. The file also checks the static checks on a custom request, the computed texts of
 * the committee record, and ReportText's ZIP printing.
 */
#include "ReportFixture.h"
#include "TestMain.h"

#include "core/QelError.h"
#include "reports/ReportCommittee.h"
#include "reports/ReportText.h"

// The report run values: dates and texts of pre-defined, custom and independent-expenditure reports, the
// cycle start of candidate committees, and the committee record's texts.
class TestRunValues : public QObject {
    Q_OBJECT

private slots:
    void predefinedReport()
    {
        ReportFixture f;
        TQelReport report(*f.dm);
        QCOMPARE(report.prepare({.cycle = 2018, .periodId = 2}), TQelReport::Start::Ready);
        // Cycle 2018, period 2 gives a cycle start on 1 January of the year before, and the
        // quarter's first and last days as the period bounds.
        QCOMPARE(report.cycleStartDate(), QDate(2017, 1, 1));
        QCOMPARE(report.periodBeginDate(), QDate(2018, 1, 1));
        QCOMPARE(report.periodEndDate(), QDate(2018, 3, 31));
        QCOMPARE(report.reportName(), QStringLiteral("2018 1st Quarter Report"));
        // The filing window is stored as 1 April to 16 April.
        QCOMPARE(report.filingPeriod(), QStringLiteral("April 1,2018 through April 15,2018"));
        QCOMPARE(report.reportingPeriod(), QStringLiteral("January 1,2018 through March 31,2018"));
        QCOMPARE(report.cycle(), 2018);
        QCOMPARE(report.periodNumber(), 2);
        // An unknown period makes prepare throw QelError, unlike limitCheckComesFirst, which
        // answers true for the same id.
        QVERIFY_THROWS_EXCEPTION(QelError, report.prepare({.cycle = 2018, .periodId = 9}));
    }

    void cycleStart_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("candYear");   // 0: not set
        QTest::addColumn<int>("officeId");   // 0: not set
        QTest::addColumn<int>("answerYear"); // the Year and Term screen; 0: Cancel
        QTest::addColumn<int>("answerTerm");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QDate>("cycleStart");
        QTest::addColumn<bool>("asked");
        const int ready = int(TQelReport::Start::Ready);
        // The expected cycle starts: a four-year office in 2018 gives 2015-01-01, and a two-year
        // office gives 2017-01-01.
        QTest::newRow("candidate, 2018, four-year office")
            << 1 << 2018 << 9001 << 0 << 0 << ready << QDate(2015, 1, 1) << false;
        QTest::newRow("candidate, 2018, two-year office")
            << 1 << 2018 << 9002 << 0 << 0 << ready << QDate(2017, 1, 1) << false;
        // Candidate year 2022 on the four-year office still gives 2015-01-01, the same as 2018.
        QTest::newRow("candidate, 2022, four-year office")
            << 1 << 2022 << 9001 << 0 << 0 << ready << QDate(2015, 1, 1) << false;
        QTest::newRow("recall candidate, odd year 2019")
            << 11 << 2019 << 9001 << 0 << 0 << ready << QDate(2015, 1, 1) << false;
        // Type 9 with year 2014 finds no periods, and the row's name calls the resulting
        // 1899-12-30 day zero.
        QTest::newRow("start cycle without periods: day zero")
            << 9 << 2014 << 9002 << 0 << 0 << ready << QDate(1899, 12, 30) << false;
        // Type 2 gets 2017-01-01 even with a four-year candidate set, so the candidate fields play
        // no part for it.
        QTest::newRow("general committee ignores the candidate")
            << 2 << 2018 << 9001 << 0 << 0 << ready << QDate(2017, 1, 1) << false;
        // Office 9003 has term 0, so prepare stops with InvalidOfficeCode and leaves no date to
        // check.
        QTest::newRow("office with term 0")
            << 1 << 2018 << 9003 << 0 << 0 << int(TQelReport::Start::InvalidOfficeCode) << QDate() << false;
        // The year is NULL, so the screen is asked, and its answer of 2018 with term 4 gives
        // 2015-01-01, the same as office 9001.
        QTest::newRow("no year: the screen's values")
            << 1 << 0 << 9002 << 2018 << 4 << ready << QDate(2015, 1, 1) << true;
        QTest::newRow("no office: the screen's values")
            << 9 << 2018 << 0 << 2018 << 2 << ready << QDate(2017, 1, 1) << true;
        // The callback answers nullopt for Cancel, which makes prepare return YearTermCancelled.
        QTest::newRow("no office: screen cancelled")
            << 1 << 2018 << 0 << 0 << 0 << int(TQelReport::Start::YearTermCancelled) << QDate() << true;
    }

    void cycleStart()
    {
        QFETCH(int, type);
        QFETCH(int, candYear);
        QFETCH(int, officeId);
        QFETCH(int, answerYear);
        QFETCH(int, answerTerm);
        QFETCH(int, outcome);
        QFETCH(QDate, cycleStart);
        QFETCH(bool, asked);
        ReportFixture f(type);
        // A zero in the data becomes SQL NULL, which gives the "not set" cases.
        f.committee(QStringLiteral("CANDYEAR = %1, CANDOFFICEID = %2")
                        .arg(candYear ? QString::number(candYear) : QStringLiteral("NULL"),
                             officeId ? QString::number(officeId) : QStringLiteral("NULL")));
        TQelReport report(*f.dm);
        bool wasAsked = false;
        // The callback stands in for the Year and Term screen: it records that it was called, and
        // it answers nullopt when answerYear is 0.
        const auto screen = [&]() -> std::optional<TQelReport::YearTerm> {
            wasAsked = true;
            if (answerYear == 0)
                return std::nullopt;
            return TQelReport::YearTerm{answerYear, answerTerm};
        };
        QCOMPARE(int(report.prepare({.cycle = 2018, .periodId = 3}, screen)), outcome);
        QCOMPARE(wasAsked, asked);
        // Only the invalid-office row expects a prompt message; all other rows expect none at all.
        if (outcome == int(TQelReport::Start::InvalidOfficeCode))
            QCOMPARE(f.prompts.messages(), QStringList{"Invalid office code set."});
        else
            QVERIFY(f.prompts.messages().isEmpty());
        // Dates are read only for rows with a valid expected start, because the failing outcomes
        // leave none to compare.
        if (cycleStart.isValid()) {
            QCOMPARE(report.cycleStartDate(), cycleStart);
            // Every Ready row asks for period 3, which starts on 2018-04-01, whatever the cycle
            // start turns out to be.
            QCOMPARE(report.periodBeginDate(), QDate(2018, 4, 1));
        }
    }

    void customReport()
    {
        ReportFixture f;
        TQelReport report(*f.dm);
        const TQelReport::Request request{.custom = true,
                                          .reportName = QStringLiteral("Amended Q2"),
                                          .cycleStart = QDate(2017, 6, 1),
                                          .periodBegin = QDate(2018, 4, 1),
                                          .periodEnd = QDate(2018, 6, 30),
                                          .filingDescription = QStringLiteral("Due July 16")};
        // A custom request takes its dates and name straight from the request.
        QCOMPARE(report.prepare(request), TQelReport::Start::Ready);
        QCOMPARE(report.cycleStartDate(), QDate(2017, 6, 1));
        QCOMPARE(report.periodBeginDate(), QDate(2018, 4, 1));
        QCOMPARE(report.periodEndDate(), QDate(2018, 6, 30));
        QCOMPARE(report.reportName(), QStringLiteral("Amended Q2"));
        // The filing period prints "n/a", while the reporting period shows the request's filing
        // description.
        QCOMPARE(report.filingPeriod(), QStringLiteral("n/a"));
        QCOMPARE(report.reportingPeriod(), QStringLiteral("Due July 16"));
        // A custom report has no cycle and no period number, so both read back as 0.
        QCOMPARE(report.cycle(), 0);
        QCOMPARE(report.periodNumber(), 0);
    }

    void customReportChecks_data()
    {
        QTest::addColumn<QDate>("cycleStart");
        QTest::addColumn<QDate>("begin");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("problem");
        const QDate day(2018, 4, 1);
        // A period that starts on the cycle start itself passes, and an empty problem string means
        // the request is accepted.
        QTest::newRow("period starts on the cycle start") << day << day << day.addDays(1) << "x"
                                                          << "";
        QTest::newRow("period starts a day before the cycle")
            << day << day.addDays(-1) << day.addDays(5) << "x"
            << "Cycle Start Date must be less than Period Start Date.";
        // A begin date equal to the end date fails, so the period must span at least two days.
        QTest::newRow("one-day period") << day << day << day << "x"
                                        << "Period Start Date must be less than Period End Date.";
        // This row breaks both the blank-description rule and the begin-date rule, and the
        // description message is the one returned. A description of only blanks counts as missing.
        QTest::newRow("blank description first") << day << day.addDays(-1) << day << "   "
                                                 << "Filing Period Description is required.";
    }

    void customReportChecks()
    {
        QFETCH(QDate, cycleStart);
        QFETCH(QDate, begin);
        QFETCH(QDate, end);
        QFETCH(QString, description);
        QFETCH(QString, problem);
        const TQelReport::Request request{.custom = true,
                                          .cycleStart = cycleStart,
                                          .periodBegin = begin,
                                          .periodEnd = end,
                                          .filingDescription = description};
        QCOMPARE(TQelReport::customReportProblem(request), problem);
    }

    void independentExpenditureReport()
    {
        ReportFixture f(TQelReport::IndependentExpenditureType);
        // The current cycle is set to 2018 in the options, and the dates below are 2017-01-01 and
        // 2018-05-01, while the requested 2016 plays no part.
        f.dm->options().setCurrentCycle(2018);
        TQelReport report(*f.dm);
        // The selection does not apply to these committees.
        QCOMPARE(report.prepare({.cycle = 2016, .periodId = 1}), TQelReport::Start::Ready);
        QCOMPARE(report.cycleStartDate(), QDate(2017, 1, 1));
        QCOMPARE(report.periodBeginDate(), QDate(2017, 1, 1));
        // The period end and the filing period text are the same day, 1 May 2018.
        QCOMPARE(report.periodEndDate(), QDate(2018, 5, 1));
        QCOMPARE(report.reportName(), QStringLiteral("Independent Expenditure Report"));
        QCOMPARE(report.filingPeriod(), QStringLiteral("May 1,2018"));
        QCOMPARE(report.reportingPeriod(), QStringLiteral("January 1,2017 to May 1,2018"));
        QCOMPARE(report.cycle(), 0);
        QCOMPARE(report.periodNumber(), 0);
        // The report parameters ReportTitle, ReportingPeriod and FilingPeriod give the same texts
        // as the accessors above.
        QCOMPARE(report.parameter(QStringLiteral("ReportTitle")), report.reportName());
        QCOMPARE(report.parameter(QStringLiteral("ReportingPeriod")), report.reportingPeriod());
        QCOMPARE(report.parameter(QStringLiteral("FilingPeriod")), report.filingPeriod());
    }

    void committeeRecord()
    {
        ReportFixture f(1);
        // The doubled quote in the SQL literal stores O'NEIL, and the ZIP is stored as nine digits
        // with no dash.
        f.committee(
            QStringLiteral("NAME = 'FRIENDS OF O''NEIL', ADDRESS1 = '1 MAIN ST', ADDRESS2 = 'SUITE 2', CITY = 'VERDE', "
                           "ZIP = '850011234', MAILADDRESS1 = 'PO BOX 9', MAILCITY = 'MESA', MAILSTATE = 'VD', "
                           "MAILZIP = '85201', CANDOFFICEID = 9001, CANDYEAR = 2018, CANDCOUNTYID = NULL, "
                           "FILERID = '123-4567'"));
        TQelReport report(*f.dm);
        report.openCommittee();
        const ReportRecord &org = report.committee();
        QCOMPARE(org.text(QStringLiteral("FILERID")), QStringLiteral("123-4567"));
        QCOMPARE(org.text(QStringLiteral("NAME")), QStringLiteral("FRIENDS OF O'NEIL"));
        QCOMPARE(org.text(QStringLiteral("COMMITTEETYPEDESCRIPTION")), QStringLiteral("Candidate Committee"));
        QCOMPARE(org.text(QStringLiteral("CandOfficeName")), QStringLiteral("Test Office"));
        // Address3 is built as city, a comma, the state, two blanks and the printed ZIP.
        QCOMPARE(org.text(QStringLiteral("Address3")), QStringLiteral("VERDE, VD  85001-1234"));
        // Address joins the non-empty lines with ", ", and AddressML joins them with CRLF.
        QCOMPARE(org.text(QStringLiteral("Address")), QStringLiteral("1 MAIN ST, SUITE 2, VERDE, VD  85001-1234"));
        QCOMPARE(org.text(QStringLiteral("AddressML")),
                 QStringLiteral("1 MAIN ST\r\nSUITE 2\r\nVERDE, VD  85001-1234"));
        // The mailing block has no second line, so it is left out and no empty part is joined in.
        QCOMPARE(org.text(QStringLiteral("MailAddress")), QStringLiteral("PO BOX 9, MESA, VD  85201"));
        // Blocks without a first address line print no address.
        QCOMPARE(org.text(QStringLiteral("CandAddress")), QString());
        // The empty candidate block still yields the separators, a comma and three blanks, around
        // empty city, state and ZIP.
        QCOMPARE(org.text(QStringLiteral("CandAddress3")), QStringLiteral(",   "));
        // CANDCOUNTYID is NULL, so the county name comes back null rather than an empty text.
        QVERIFY(org.value(QStringLiteral("COUNTYNAME")).isNull());

        f.dm->options().setCurrentFilerId(QStringLiteral("999-9999"));
        // A filer id with no committee row makes openCommittee throw.
        QVERIFY_THROWS_EXCEPTION(QelError, report.openCommittee());
    }

    void zipText_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("printed");
        QTest::newRow("name: stored with its dash") << "85001-1234"
                                                    << "85001-1234";
        // Nine digits get a dash after the fifth.
        QTest::newRow("committee: stored as digits") << "850011234"
                                                     << "85001-1234";
        QTest::newRow("five digits") << "85001"
                                     << "85001";
        // A dash with nothing after it is dropped.
        QTest::newRow("five digits and a dash") << "85001-"
                                                << "85001";
        QTest::newRow("empty") << ""
                               << "";
        // Characters other than digits are kept, and the dash still goes after the fifth
        // character, which here is a blank.
        QTest::newRow("Canadian: letters and the blank stay") << "K1A 0B1"
                                                              << "K1A 0-B1";
        QTest::newRow("British: the sixth character is a blank") << "SW1A 1AA"
                                                                 << "SW1A -1AA";
        // The input is cut to nine characters, "A85 001-1", and a dash is put after the fifth,
        // which gives "A85 0-01-1".
        QTest::newRow("letters and too many characters") << "A85 001-12345 6"
                                                         << "A85 0-01-1";
        // Digits outside ASCII are left exactly as stored.
        QTest::newRow("digits beyond ASCII") << "\u0668\u0665\u0660\u0660\u0661-\uff11"
                                             << "\u0668\u0665\u0660\u0660\u0661-\uff11";
    }

    void zipText()
    {
        QFETCH(QString, zip);
        QFETCH(QString, printed);
        QCOMPARE(ReportText::zipText(zip), printed);
        // The schedules build the same line from UTF-8.
        QCOMPARE(QString::fromUtf8(ReportText::cityLine(QByteArrayView("Zürich"), QByteArrayView("VD"), zip.toUtf8())),
                 QStringLiteral("Zürich, VD  ") + printed);
    }
};

QEL_TEST(TestRunValues)
#include "tst_runvalues.moc"
