/*
 * Tests TOptData, the program options kept in an ini file. The tests cover defaults when the file
 * is missing, key order and the round trip through save and load, values that fail to parse,
 * cleanup of the filing address, the Deployment and UPDATER sections, the choice of cycle and
 * period, the printer check against installed printers, the change signals of the display setters,
 * and the static helpers that keep window placements in sections of their own. A LoadContext gives
 * today's cycle and period, which cycles have periods, and the installed printers, so results
 * don't depend on the machine. All tests share one temporary directory, and init deletes the ini
 * file so that each test starts without one.
 */
#include "TestFiles.h"
#include "TestMain.h"

#include "core/IniFile.h"
#include "core/TOptData.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Today lies in period 3 of cycle 2018; the period table holds cycles 2016 and 2018.
TOptData::LoadContext context(const QStringList &printers = {})
{
    // Fields not set here, such as newestCycle and newestPeriodOf, keep LoadContext's defaults;
    // todayOutsideEveryPeriod sets them itself.
    TOptData::LoadContext result;
    result.todaysCycle = 2018;
    result.todaysPeriod = 3;
    result.cycleHasPeriods = [](int cycle) { return cycle == 2016 || cycle == 2018; };
    result.installedPrinters = printers;
    return result;
}

} // namespace

class TestOptData : public QObject {
    Q_OBJECT

private:
    // A plain member, created once for the whole class rather than per test, so init must clear
    // out the previous test's file.
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Zo2017VD.ini"));
        // Removing a file that does not exist just returns false, which covers the first test.
        QFile::remove(m_path);
    }

    void missingFileGivesDefaults()
    {
        // Nothing is set before load, so every value below comes from load's defaults and the
        // context.
        TOptData options;
        options.load(m_path, context());
        QVERIFY(!options.debugMode());
        QVERIFY(options.showSplash());
        QVERIFY(options.showNotice());
        QVERIFY(options.restoreWindows());
        QVERIFY(options.showBalancesInAccounts());
        QVERIFY(options.showBalancesInLedger());
        QVERIFY(options.showStatusBar());
        QVERIFY(options.sounds());
        QVERIFY(!options.disableOverlimitWarning());
        QVERIFY(!options.disableLimitViolationsCheck());
        QVERIFY(!options.disablePeriodCheck());
        // With no stored cycle or period, load takes today's from the context: 2018 and 3.
        QCOMPARE(options.currentCycle(), 2018);
        QCOMPARE(options.currentPeriod(), 3);
        QCOMPARE(options.backupCount(), 0);
        QVERIFY(options.currentFilerId().isEmpty());
        QVERIFY(options.exportFile().isEmpty());
        QVERIFY(options.backupFile().isEmpty());
        QVERIFY(options.printer().isEmpty());
        QVERIFY(!options.lastUpdateCheckDate().isValid());
        QVERIFY(!options.proxyInUse());
        QCOMPARE(options.filingUrl(), TOptData::DefaultFilingUrl);
        QCOMPARE(options.updateUrl(), TOptData::DefaultUpdateUrl);
        QCOMPARE(options.handbookUrl(), TOptData::DefaultHandbookUrl);
        QCOMPARE(options.jurisdictionName(), TOptData::DefaultJurisdictionName);
        QCOMPARE(options.makerSiteUrl(), TOptData::DefaultMakerSiteUrl);
        // Loading a missing file leaves it uncreated.
        QVERIFY(!QFile::exists(m_path));
    }

    void saveWritesTheKeysInOrderAndLoadReadsThemBack()
    {
        // The file holds a General key that TOptData never sets (MergeDoc) and two other sections.
        // The checks after save show that save keeps all of them.
        writeText(m_path, "[General]\nMergeDoc=/home/u/merge.odt\nDebugMode=1\n"
                          "[db]\npath=/srv/qel\n[Restore]\nTAccountsListForm=1\n");
        TOptData saved;
        saved.load(m_path, context({"Office Laser"}));
        QVERIFY(saved.debugMode());
        // Stored trimmed, so "LastOrg" holds "123-4567".
        saved.setCurrentFilerId(QStringLiteral(" 123-4567 "));
        saved.setShowSplash(false);
        saved.setShowNotice(false);
        saved.setRestoreWindows(false);
        saved.setShowBalancesInLedger(false);
        saved.setShowBalancesInAccounts(false);
        saved.setShowStatusBar(false);
        saved.setDisablePeriodCheck(true);
        saved.setDisableOverlimitWarning(true);
        saved.setDisableLimitViolationsCheck(true);
        saved.setSounds(false);
        saved.setCurrentCycle(2016);
        saved.setCurrentPeriod(5);
        saved.setBackupCount(11);
        saved.setExportFile(QStringLiteral("/home/u/names.txt"));
        saved.setBackupFile(QStringLiteral("/home/u/qel.zob"));
        saved.setLastUpdateCheckDate(QDateTime(QDate(2017, 3, 14), QTime(9, 5, 7)));
        saved.setFilingUrl(QStringLiteral("https://filing.example/qel"));
        // Saved because the name is in the installed list passed to save.
        saved.setPrinter(QStringLiteral("Office Laser"));
        // The proxy settings are not among the keys save writes, so the reloaded options below
        // show them empty and off.
        saved.setProxyServer(QStringLiteral("proxy.example"));
        saved.setProxyInUse(true);
        saved.save(m_path, {"Office Laser"});

        const IniFile ini(m_path);
        // Keys already in the file keep their places at the front; the keys save adds follow in
        // this fixed order.
        QCOMPARE(ini.keys("General"), QStringList({"MergeDoc",
                                                   "DebugMode",
                                                   "BackupCount",
                                                   "CurrentCycle",
                                                   "CurrentPeriod",
                                                   "LastUpdateCheckDate",
                                                   "LastOrg",
                                                   "ShowSplash",
                                                   "ShowNotice",
                                                   "RestoreWindows",
                                                   "ShowBalancesInLedger",
                                                   "ShowBalancesInAccounts",
                                                   "ShowStatusBar",
                                                   "DisablePeriodCheck",
                                                   "DisableOverlimitWarning",
                                                   "DisableLimitViolationsCheck",
                                                   "Sounds",
                                                   "ExportFile",
                                                   "BackupFile",
                                                   "FilingURL",
                                                   "Printer"}));
        QCOMPARE(ini.readString("General", "LastOrg"), QStringLiteral("123-4567"));
        // Dates are written as MM/dd/yyyy hh:mm:ss.
        QCOMPARE(ini.readString("General", "LastUpdateCheckDate"), QStringLiteral("03/14/2017 09:05:07"));
        QCOMPARE(ini.readString("General", "MergeDoc"), QStringLiteral("/home/u/merge.odt"));
        // Sections keep their order, and save adds no Deployment or UPDATER section when none was
        // in the file.
        QCOMPARE(ini.sections(), QStringList({"General", "db", "Restore"}));
        QCOMPARE(ini.readString("db", "path"), QStringLiteral("/srv/qel"));
        QCOMPARE(ini.keys("Restore"), QStringList({"TAccountsListForm"}));

        TOptData loaded;
        loaded.load(m_path, context({"Office Laser"}));
        QCOMPARE(loaded.currentFilerId(), QStringLiteral("123-4567"));
        QVERIFY(!loaded.showSplash());
        QVERIFY(!loaded.showNotice());
        QVERIFY(!loaded.restoreWindows());
        QVERIFY(!loaded.showBalancesInLedger());
        QVERIFY(!loaded.showBalancesInAccounts());
        QVERIFY(!loaded.showStatusBar());
        QVERIFY(loaded.disablePeriodCheck());
        QVERIFY(loaded.disableOverlimitWarning());
        QVERIFY(loaded.disableLimitViolationsCheck());
        QVERIFY(!loaded.sounds());
        QCOMPARE(loaded.currentCycle(), 2016);
        QCOMPARE(loaded.currentPeriod(), 5);
        QCOMPARE(loaded.backupCount(), 11);
        QCOMPARE(loaded.exportFile(), QStringLiteral("/home/u/names.txt"));
        QCOMPARE(loaded.backupFile(), QStringLiteral("/home/u/qel.zob"));
        QCOMPARE(loaded.lastUpdateCheckDate(), QDateTime(QDate(2017, 3, 14), QTime(9, 5, 7)));
        QCOMPARE(loaded.filingUrl(), QStringLiteral("https://filing.example/qel"));
        QCOMPARE(loaded.printer(), QStringLiteral("Office Laser"));
        QVERIFY(loaded.proxyServer().isEmpty());
        QVERIFY(!loaded.proxyInUse());
    }

    void unreadableValuesKeepDefaults()
    {
        // Each value here fails to parse as its type.
        writeText(m_path, "[General]\nShowSplash=yes\nSounds=on\nBackupCount=many\n"
                          "LastUpdateCheckDate=yesterday\nCurrentPeriod=x\n");
        TOptData options;
        // Set before load to show that load resets the date to invalid instead of keeping this
        // value.
        options.setLastUpdateCheckDate(QDateTime(QDate(2017, 1, 1), QTime(0, 0)));
        options.load(m_path, context());
        // ShowSplash and Sounds default to on; "yes" and "on" leave them on.
        QVERIFY(options.showSplash());
        QVERIFY(options.sounds());
        QCOMPARE(options.backupCount(), 0);
        QVERIFY(!options.lastUpdateCheckDate().isValid());
        // The unreadable period falls back to today's period, 3.
        QCOMPARE(options.currentPeriod(), 3);
    }

    void filingUrl_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        const QString builtIn = TOptData::DefaultFilingUrl;
        QTest::newRow("missing") << false << QString() << builtIn;
        QTest::newRow("empty") << true << QString() << builtIn;
        QTest::newRow("blank") << true << QStringLiteral("   ") << builtIn;
        QTest::newRow("no scheme, trailing slashes") << true << QStringLiteral("efile.other.example:8887/qel//")
                                                     << QStringLiteral("http://efile.other.example:8887/qel");
        QTest::newRow("maker site") << true << QStringLiteral("http://www.brenmoor.example/efile") << builtIn;
        QTest::newRow("maker site in other case") << true << QStringLiteral("WWW.Brenmoor.Example/efile") << builtIn;
        QTest::newRow("https kept") << true << QStringLiteral("https://secure.example/qel")
                                    << QStringLiteral("https://secure.example/qel");
        QTest::newRow("HTTP kept") << true << QStringLiteral("HTTP://Upper.Example/qel/")
                                   << QStringLiteral("HTTP://Upper.Example/qel");
        QTest::newRow("http in the path is no scheme")
            << true << QStringLiteral("proxy.example/http://x") << QStringLiteral("http://proxy.example/http://x");
        QTest::newRow("only slashes") << true << QStringLiteral("///") << builtIn;
    }

    void filingUrl()
    {
        QFETCH(bool, present);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // For the "missing" row no file is written, and init has removed the old one.
        if (present)
            writeText(m_path, "[General]\nFilingURL=" + stored.toUtf8() + "\n");
        TOptData options;
        options.load(m_path, context());
        QCOMPARE(options.filingUrl(), expected);
    }

    void deploymentValuesComeFromTheFile()
    {
        // The Deployment section sets the jurisdiction, the filing, handbook and maker site
        // addresses, and UPDATER sets the update address. The General FilingURL lies on the maker
        // site named here.
        writeText(m_path, "[Deployment]\nJurisdictionName=Tesk County\nFilingURL=filing.tesk.example/\n"
                          "HandbookURL=http://docs.example/h.pdf\nMakerSiteURL=maker.example\n"
                          "[UPDATER]\nUpdateURL=http://mirror.example/list.ini\n"
                          "[General]\nFilingURL=http://maker.example/old\n");
        TOptData options;
        options.load(m_path, context());
        QCOMPARE(options.jurisdictionName(), QStringLiteral("Tesk County"));
        QCOMPARE(options.handbookUrl(), QStringLiteral("http://docs.example/h.pdf"));
        QCOMPARE(options.makerSiteUrl(), QStringLiteral("maker.example"));
        QCOMPARE(options.updateUrl(), QStringLiteral("http://mirror.example/list.ini"));
        // The stored address points at this deployment's maker site, so the deployment's filing address wins.
        QCOMPARE(options.filingUrl(), QStringLiteral("http://filing.tesk.example"));

        options.save(m_path, {});
        const IniFile ini(m_path);
        QCOMPARE(ini.keys("Deployment"), QStringList({"JurisdictionName", "FilingURL", "HandbookURL", "MakerSiteURL"}));
        // Save writes Deployment values back as read, so the slash survives in the file.
        QCOMPARE(ini.readString("Deployment", "FilingURL"), QStringLiteral("filing.tesk.example/"));
        QCOMPARE(ini.keys("UPDATER"), QStringList({"UpdateURL"}));
    }

    // A stored cycle is kept only when the context says it has periods; 2011 and 2022 have none,
    // so both become today's 2018. A stored nonzero period is kept even with the replaced cycle,
    // and period 0 or no key gives today's period, 3.
    void cycleAndPeriod_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("period");
        QTest::newRow("cycle with periods kept") << QByteArray("CurrentCycle=2016\nCurrentPeriod=5\n") << 2016 << 5;
        QTest::newRow("cycle without periods replaced, period kept")
            << QByteArray("CurrentCycle=2011\nCurrentPeriod=5\n") << 2018 << 5;
        QTest::newRow("future cycle replaced") << QByteArray("CurrentCycle=2022\nCurrentPeriod=2\n") << 2018 << 2;
        QTest::newRow("period 0 is today's") << QByteArray("CurrentCycle=2016\nCurrentPeriod=0\n") << 2016 << 3;
        QTest::newRow("no keys") << QByteArray() << 2018 << 3;
    }

    void cycleAndPeriod()
    {
        QFETCH(QByteArray, keys);
        QFETCH(int, cycle);
        QFETCH(int, period);
        writeText(m_path, "[General]\n" + keys);
        TOptData options;
        options.load(m_path, context());
        QCOMPARE(options.currentCycle(), cycle);
        QCOMPARE(options.currentPeriod(), period);
    }

    // When today falls in no period, an unusable or missing cycle becomes newestCycle, 2018, with
    // its newest period, 13. A usable older cycle is kept, and with period 0 it gets its own last
    // period, 9 for 2016. A stored nonzero period is kept.
    void todayOutsideEveryPeriod_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<int>("period");
        QTest::newRow("cycle without periods: the newest")
            << QByteArray("CurrentCycle=2030\nCurrentPeriod=0\n") << 2018 << 13;
        QTest::newRow("nothing stored: the newest") << QByteArray() << 2018 << 13;
        QTest::newRow("older cycle kept, its last period")
            << QByteArray("CurrentCycle=2016\nCurrentPeriod=0\n") << 2016 << 9;
        QTest::newRow("stored period kept") << QByteArray("CurrentCycle=2016\nCurrentPeriod=4\n") << 2016 << 4;
    }

    void todayOutsideEveryPeriod()
    {
        QFETCH(QByteArray, keys);
        QFETCH(int, cycle);
        QFETCH(int, period);
        TOptData::LoadContext none = context();
        none.todaysCycle = 0;
        none.todaysPeriod = 0;
        none.newestCycle = 2018;
        // Newest period per cycle: 2018 gives 13, 2016 gives 9, and any other cycle 0.
        none.newestPeriodOf = [](int c) { return c == 2018 ? 13 : c == 2016 ? 9 : 0; };
        writeText(m_path, "[General]\n" + keys);
        TOptData options;
        options.load(m_path, none);
        QCOMPARE(options.currentCycle(), cycle);
        QCOMPARE(options.currentPeriod(), period);
    }

    void calendarNoticeSetting()
    {
        TOptData options;
        options.load(m_path, context());
        // The calendar notice defaults to on.
        QVERIFY(options.showCalendarNotice());
        options.setShowCalendarNotice(false);
        // Writes this one setting straight to the file, apart from save.
        options.writeShowCalendarNotice(m_path);
        // Exit's save keeps the key it does not write.
        options.save(m_path, {});
        TOptData loaded;
        loaded.load(m_path, context());
        QVERIFY(!loaded.showCalendarNotice());
    }

    // Load keeps the stored printer only when its exact, case-sensitive name is installed.
    // Otherwise the printer is empty, replacing any value set before load, such as "left over".
    void loadPrinter_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("expected");
        const QStringList printers{"Office Laser", "Front Desk"};
        QTest::newRow("installed") << QStringLiteral("Front Desk") << printers << QStringLiteral("Front Desk");
        QTest::newRow("no longer installed") << QStringLiteral("Old Inkjet") << printers << QString();
        QTest::newRow("name differs in case") << QStringLiteral("front desk") << printers << QString();
        QTest::newRow("no printers") << QStringLiteral("Front Desk") << QStringList() << QString();
        QTest::newRow("empty") << QString() << printers << QString();
    }

    void loadPrinter()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, installed);
        QFETCH(QString, expected);
        writeText(m_path, "[General]\nPrinter=" + stored.toUtf8() + "\n");
        TOptData options;
        options.setPrinter(QStringLiteral("left over"));
        options.load(m_path, context(installed));
        QCOMPARE(options.printer(), expected);
    }

    // Save writes a printer only when it is set and installed. An empty printer, meaning the
    // desktop default, or an empty installed list removes the old key.
    void savePrinter_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("expected"); // null: the key is gone
        QTest::newRow("selected") << QStringLiteral("Front Desk") << QStringList{"Front Desk"}
                                  << QStringLiteral("Front Desk");
        QTest::newRow("desktop default") << QString() << QStringList{"Front Desk"} << QString();
        QTest::newRow("no printers") << QStringLiteral("Front Desk") << QStringList() << QString();
    }

    void savePrinter()
    {
        QFETCH(QString, printer);
        QFETCH(QStringList, installed);
        QFETCH(QString, expected);
        // Each row starts from a stored printer, so the rows that expect no key show save removing
        // it.
        writeText(m_path, "[General]\nPrinter=Old Inkjet\n");
        TOptData options;
        options.setPrinter(printer);
        options.save(m_path, installed);
        const IniFile ini(m_path);
        QCOMPARE(ini.valueExists("General", "Printer"), !expected.isNull());
        QCOMPARE(ini.readString("General", "Printer"), expected);
    }

    void nullUpdateDateDeletesTheKey()
    {
        writeText(m_path, "[General]\nLastUpdateCheckDate=01/02/2017\n");
        TOptData options;
        options.load(m_path, context());
        // A date without a time reads as midnight, so the stored form is MM/dd/yyyy with the time
        // optional.
        QCOMPARE(options.lastUpdateCheckDate(), QDateTime(QDate(2017, 1, 2), QTime(0, 0)));
        options.setLastUpdateCheckDate(QDateTime());
        options.save(m_path, {});
        // Saving an invalid date removes the key instead of writing an empty value.
        QVERIFY(!IniFile(m_path).valueExists("General", "LastUpdateCheckDate"));
    }

    // Each display setter emits its signal only when the value changes, carrying the new value.
    // All three start on, so setting them on emits nothing, and switching them off emits once
    // each.
    void displaySettersSignalChanges()
    {
        TOptData options;
        QSignalSpy statusBar(&options, &TOptData::showStatusBarChanged);
        QSignalSpy ledger(&options, &TOptData::showBalancesInLedgerChanged);
        QSignalSpy accounts(&options, &TOptData::showBalancesInAccountsChanged);
        options.setShowStatusBar(true);
        options.setShowBalancesInLedger(true);
        options.setShowBalancesInAccounts(true);
        QCOMPARE(statusBar.count() + ledger.count() + accounts.count(), 0);
        options.setShowStatusBar(false);
        options.setShowBalancesInLedger(false);
        options.setShowBalancesInAccounts(false);
        QCOMPARE(statusBar.count(), 1);
        QCOMPARE(statusBar.at(0).at(0).toBool(), false);
        QCOMPARE(ledger.count(), 1);
        QCOMPARE(accounts.count(), 1);

        // Loading a file that turns a display setting back on tells the open windows too.
        writeText(m_path, "[General]\nShowBalancesInLedger=1\nShowStatusBar=0\n");
        options.load(m_path, context());
        QCOMPARE(ledger.count(), 2);
        // Load emits too: the ledger balances go back on, so the ledger signal fires again with
        // true.
        QCOMPARE(ledger.at(1).at(0).toBool(), true);
        // ShowStatusBar=0 matches the current value, so load emits nothing for it.
        QCOMPARE(statusBar.count(), 1);
    }

    void childPlacementsKeptApart()
    {
        // Section names are "Window_", the class name, then "_" and the id; an id of -1 leaves off
        // the suffix.
        QCOMPARE(TOptData::childSectionName("TRegisterForm", 100), QStringLiteral("Window_TRegisterForm_100"));
        QCOMPARE(TOptData::childSectionName("TNamesListForm", -1), QStringLiteral("Window_TNamesListForm"));

        TOptData::saveChildPlacement(m_path, "TRegisterForm", 100, QRect(10, 20, 300, 400));
        TOptData::saveChildPlacement(m_path, "TRegisterForm", 700, QRect(-5, 6, 700, 800));
        const TOptData::Placement p100 = TOptData::childPlacement(m_path, "TRegisterForm", 100);
        const TOptData::Placement p700 = TOptData::childPlacement(m_path, "TRegisterForm", 700);
        QCOMPARE(p100.left, 10);
        QCOMPARE(p100.top, 20);
        QCOMPARE(p100.width, 300);
        QCOMPARE(p100.height, 400);
        QCOMPARE(p700.left, -5);
        QCOMPARE(p700.top, 6);
        QCOMPARE(p700.width, 700);
        QCOMPARE(p700.height, 800);
        // Each id gets a section of its own, holding the left, top, width and height of its
        // rectangle.
        QCOMPARE(IniFile(m_path).sections(), QStringList({"Window_TRegisterForm_100", "Window_TRegisterForm_700"}));

        const TOptData::Placement none = TOptData::childPlacement(m_path, "TAccountsListForm", -1);
        // A class with no section reads back all zeros.
        QVERIFY(!none.left && !none.top && !none.width && !none.height);
    }

    void childPlacementTakesThePresentKeys()
    {
        // Each key is read on its own: Width parses, Left does not, and Top and Height are
        // missing.
        writeText(m_path, "[Window_TAccountsListForm]\nWidth=640\nLeft=bad\n");
        const TOptData::Placement placement = TOptData::childPlacement(m_path, "TAccountsListForm", -1);
        QCOMPARE(placement.width, 640);
        // An unparsable value reads as 0, like a missing one.
        QVERIFY(!placement.left);
        QVERIFY(!placement.top);
        QVERIFY(!placement.height);
    }

    void mainPlacement()
    {
        // The normal state stores Maximized=0 along with the rectangle.
        TOptData::saveMainPlacement(m_path, TOptData::WindowState::Normal, QRect(15, 25, 1024, 700));
        TOptData::MainPlacement normal = TOptData::mainPlacement(m_path);
        QVERIFY(!normal.maximized);
        QCOMPARE(normal.placement.left, 15);
        QCOMPARE(normal.placement.top, 25);
        QCOMPARE(normal.placement.width, 1024);
        QCOMPARE(normal.placement.height, 700);
        QCOMPARE(IniFile(m_path).readString("Window", "Maximized"), QStringLiteral("0"));

        TOptData::saveMainPlacement(m_path, TOptData::WindowState::Maximized, QRect(0, 0, 1920, 1080));
        // The maximized state keeps only Maximized and drops the rectangle keys saved before, so
        // it reads back as zero.
        QCOMPARE(IniFile(m_path).keys("Window"), QStringList({"Maximized"}));
        const TOptData::MainPlacement maximized = TOptData::mainPlacement(m_path);
        QVERIFY(maximized.maximized);
        QVERIFY(!maximized.placement.left && !maximized.placement.width);

        const QByteArray before = readText(m_path);
        // The minimized state leaves the file unchanged, byte for byte.
        TOptData::saveMainPlacement(m_path, TOptData::WindowState::Minimized, QRect(1, 2, 3, 4));
        QCOMPARE(readText(m_path), before);
    }
};

QEL_TEST(TestOptData)
#include "tst_optdata.moc"
