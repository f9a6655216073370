/*
 * Exercises TLogFile against a FakeClock and a fresh temporary folder per test. The tests cover
 * default properties and path building, the marker line that opens each new file, line stamps
 * built from the date, time and millisecond flags plus the header, the error callback when the
 * file can't be opened, the switch to a new file at midnight, and purging by age, both on demand
 * and from the log's own thread. init resets the folder and the clock before every test, and each
 * test builds its log through makeLog, so every expected name and stamp follows from Start.
 */
#include "FakeClock.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "core/TLogFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Every test starts the clock here. 2017-03-15 gives the file name "qel20170315.LOG", and
// 14:03:27.512 gives the stamp "14:03:27.512" in the expected lines.
const QDateTime Start(QDate(2017, 3, 15), QTime(14, 3, 27, 512));

// Creates a one-line file and backdates its modification time, so purge tests can place files at
// chosen ages. A failing QVERIFY returns from this helper only; the calling test records the
// failure and runs on.
void makeFile(const QString &path, const QDateTime &modified)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old line\n");
    // Flushed first: a write reaching the disk at close would set the time again.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Builds a name in the shape that makeLog's prefix and extension give, e.g. 2017-02-13 becomes
// "qel20170213.LOG".
QString logName(const QDate &date)
{
    return QStringLiteral("qel") + date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".LOG");
}

} // namespace

class TestLogFile : public QObject {
    Q_OBJECT

private:
    // Recreated by init, so each test sees an empty directory; the log folder inside it exists
    // only once a write or mkpath makes it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder; // with the trailing "/"
    // The time source the logs read; tests move it forward to cross seconds, midnight and whole
    // days.
    FakeClock m_clock;

    // The log as the data module sets it up.
    std::unique_ptr<TLogFile> makeLog()
    {
        auto log = std::make_unique<TLogFile>(m_clock);
        log->setPrefix(QStringLiteral("qel"));
        log->setExtension(QStringLiteral("LOG"));
        // The folder is not created here; firstWriteCreatesTheDaysFileThenAppends checks that the
        // first write makes it.
        log->setPath(m_dir->filePath(QStringLiteral("data/log")));
        log->setAddMSecs(true);
        // With 30 days, a file 30 days old is kept and one 31 days old is removed, as
        // purgeDeletesOnlyOldLogFiles checks.
        log->setPurgeDays(30);
        return log;
    }

private slots:
    void init()
    {
        // Resetting the pointer deletes the previous test's directory and its contents, since
        // QTemporaryDir removes itself by default.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_folder = m_dir->filePath(QStringLiteral("data/log")) + QLatin1Char('/');
        m_clock.set(Start);
    }

    void componentDefaults()
    {
        // Built directly rather than through makeLog, so the checks below see the class's own
        // defaults.
        TLogFile log(m_clock);
        QCOMPARE(log.prefix(), QString());
        QCOMPARE(log.extension(), QStringLiteral("TXT"));
        QVERIFY(log.autoFileName());
        QVERIFY(!log.autoPath());
        QVERIFY(!log.addDate());
        QVERIFY(log.addTime());
        QVERIFY(!log.addMSecs());
        QVERIFY(log.autoPurge());
        QCOMPARE(log.purgeDays(), 61);
        QCOMPARE(log.header(), QString());

        log.setExtension(QStringLiteral("LOG"));
        // An empty extension is not stored; the getter falls back to "TXT".
        log.setExtension(QString());
        QCOMPARE(log.extension(), QStringLiteral("TXT"));
        log.setPath(QStringLiteral("/var/qel"));
        // The setter appends the trailing "/".
        QCOMPARE(log.path(), QStringLiteral("/var/qel/"));
        // With no prefix, the automatic name is just the clock's date as yyyyMMdd plus the
        // extension.
        QCOMPARE(log.currentFilePath(), QStringLiteral("/var/qel/20170315.TXT"));
        log.setAutoPath(true);
        // While autoPath is on, the folder is a LOG directory beside the executable instead of the
        // set path.
        QCOMPARE(log.folder(), QCoreApplication::applicationDirPath() + QStringLiteral("/LOG/"));
        log.setAutoPath(false);
        log.setAutoFileName(false);
        log.setFileName(QStringLiteral("fixed.log"));
        // With autoFileName off, the fixed name is joined to the set path without any date.
        QCOMPARE(log.currentFilePath(), QStringLiteral("/var/qel/fixed.log"));
    }

    // The first write creates the folder and the day's file and puts ">>First Entry.<<" before the
    // line. The second write, three seconds later, appends without repeating the marker. The event
    // handler receives each stamped line without the newline and without the marker.
    void firstWriteCreatesTheDaysFileThenAppends()
    {
        auto log = makeLog();
        QStringList events;
        log->setOnLogEvent([&](const QString &line) { events << line; });
        QVERIFY(!QFileInfo::exists(m_folder));

        log->write(QStringLiteral("AppPath=/data/"));
        const QString file = m_folder + QStringLiteral("qel20170315.LOG");
        QCOMPARE(log->currentFilePath(), file);
        QCOMPARE(readText(file), QByteArray(">>First Entry.<<\n14:03:27.512 AppPath=/data/\n"));

        // 14:03:27.512 plus 3 s gives the stamp 14:03:30.512.
        m_clock.set(Start.addSecs(3));
        log->write(QStringLiteral("IniFile=/data/Zo2017VD.ini"));
        QCOMPARE(readText(file), QByteArray(">>First Entry.<<\n14:03:27.512 AppPath=/data/\n"
                                            "14:03:30.512 IniFile=/data/Zo2017VD.ini\n"));
        QCOMPARE(events, QStringList({"14:03:27.512 AppPath=/data/", "14:03:30.512 IniFile=/data/Zo2017VD.ini"}));
    }

    // Each row sets the three flags and a header and gives the expected line for "hello" at Start.
    // The date comes first as yyyyMMdd, then the time as hh:mm:ss, then the header. Milliseconds
    // add ".512" only when the time is shown, so "date only" has addMSecs on yet no time stamp.
    void lineFormat_data()
    {
        QTest::addColumn<bool>("addDate");
        QTest::addColumn<bool>("addTime");
        QTest::addColumn<bool>("addMSecs");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("line");
        QTest::newRow("time") << false << true << false << QString() << QStringLiteral("14:03:27 hello");
        QTest::newRow("milliseconds") << false << true << true << QString() << QStringLiteral("14:03:27.512 hello");
        QTest::newRow("date and time") << true << true << false << QString()
                                       << QStringLiteral("20170315 14:03:27 hello");
        QTest::newRow("date only") << true << false << true << QString() << QStringLiteral("20170315 hello");
        QTest::newRow("bare") << false << false << false << QString() << QStringLiteral("hello");
        QTest::newRow("header") << false << true << false << QStringLiteral("[qel] ")
                                << QStringLiteral("14:03:27 [qel] hello");
    }

    void lineFormat()
    {
        QFETCH(bool, addDate);
        QFETCH(bool, addTime);
        QFETCH(bool, addMSecs);
        QFETCH(QString, header);
        QFETCH(QString, line);
        auto log = makeLog();
        log->setAddDate(addDate);
        log->setAddTime(addTime);
        log->setAddMSecs(addMSecs);
        log->setHeader(header);
        log->write(QStringLiteral("hello"));
        // Every new file starts with the marker line, so the expected text is the marker followed
        // by the one formatted line.
        QCOMPARE(readText(log->currentFilePath()), ">>First Entry.<<\n" + line.toUtf8() + "\n");
    }

    void unwritableFileLosesTheLine()
    {
        auto log = makeLog();
        // Root ignores file modes, so a folder in the file's place is what makes the write fail.
        const QString file = m_folder + QStringLiteral("qel20170315.LOG");
        // mkpath creates the whole chain, so the log folder exists and only opening the file
        // itself can fail.
        QVERIFY(QDir().mkpath(file));

        // With no error handler set, the failed write must simply return.
        log->write(QStringLiteral("dropped without a handler"));

        int errors = 0;
        int events = 0;
        TLogFile *reported = nullptr;
        QString errorText;
        // The handler receives the log itself and a message that names the unwritable path.
        log->setOnWriteError([&](TLogFile &source, const QString &text) {
            ++errors;
            reported = &source;
            errorText = text;
        });
        log->setOnLogEvent([&](const QString &) { ++events; });
        log->write(QStringLiteral("lost"));
        QCOMPARE(errors, 1);
        QCOMPARE(reported, log.get());
        QVERIFY(errorText.contains(file));
        // A lost line raises no log event.
        QCOMPARE(events, 0);
        QVERIFY(QFileInfo(file).isDir());
    }

    // Each write picks its file from its own stamp's date, so writes 200 ms apart across midnight
    // land in two files, each opened with its own marker.
    void runCrossingMidnightContinuesInTheNextFile()
    {
        auto log = makeLog();
        m_clock.set(QDateTime(QDate(2017, 3, 15), QTime(23, 59, 59, 900)));
        log->write(QStringLiteral("before"));
        m_clock.set(QDateTime(QDate(2017, 3, 16), QTime(0, 0, 0, 100)));
        log->write(QStringLiteral("after"));
        QCOMPARE(readText(m_folder + "qel20170315.LOG"), QByteArray(">>First Entry.<<\n23:59:59.900 before\n"));
        QCOMPARE(readText(m_folder + "qel20170316.LOG"), QByteArray(">>First Entry.<<\n00:00:00.100 after\n"));
    }

    void purgeDeletesOnlyOldLogFiles()
    {
        auto log = makeLog();
        QVERIFY(QDir().mkpath(m_folder));
        const QDate today = Start.date();
        // Relative to 2017-03-15, 31 and 45 days are past the 30-day limit, and 30 days is not.
        const QString old31 = logName(today.addDays(-31));
        const QString old45 = logName(today.addDays(-45));
        const QString kept30 = logName(today.addDays(-30));
        // The ages count calendar days, whatever the hour of the last write.
        makeFile(m_folder + old31, QDateTime(today.addDays(-31), QTime(23, 59, 59)));
        makeFile(m_folder + old45, QDateTime(today.addDays(-45), QTime(0, 0, 1)));
        makeFile(m_folder + kept30, QDateTime(today.addDays(-30), QTime(0, 0, 1)));
        // These three are 100 days old, but each differs from the log's own names in prefix,
        // extension or a trailing suffix, and all are expected to survive.
        makeFile(m_folder + "notes20170101.LOG", QDateTime(today.addDays(-100), QTime(12, 0)));
        makeFile(m_folder + "qel20170101.TXT", QDateTime(today.addDays(-100), QTime(12, 0)));
        makeFile(m_folder + "qel20170101.LOG.bak", QDateTime(today.addDays(-100), QTime(12, 0)));

        // purge notes each deletion through the log itself, which creates today's file; that is
        // the file read below.
        log->purge();

        QVERIFY(!QFileInfo::exists(m_folder + old31));
        QVERIFY(!QFileInfo::exists(m_folder + old45));
        QVERIFY(QFileInfo::exists(m_folder + kept30));
        QVERIFY(QFileInfo::exists(m_folder + "notes20170101.LOG"));
        QVERIFY(QFileInfo::exists(m_folder + "qel20170101.TXT"));
        QVERIFY(QFileInfo::exists(m_folder + "qel20170101.LOG.bak"));
        // The oldest name comes first.
        QCOMPARE(readText(log->currentFilePath()),
                 ">>First Entry.<<\n14:03:27.512 Purging file: " + (m_folder + old45).toUtf8() +
                     "\n14:03:27.512 Purging file: " + (m_folder + old31).toUtf8() + "\n");
    }

    void purgeThreadNoticesMidnight()
    {
        const QDateTime evening(QDate(2017, 3, 15), QTime(23, 59, 59));
        // Both files and the log are set up one second before midnight, when neither file is old
        // enough yet.
        m_clock.set(evening);
        QVERIFY(QDir().mkpath(m_folder));
        // 31 days before the 16th, but only 30 before the 15th.
        const QString expiring = m_folder + logName(QDate(2017, 2, 13));
        const QString kept = m_folder + logName(QDate(2017, 2, 14));
        makeFile(expiring, QDateTime(QDate(2017, 2, 13), QTime(10, 0)));
        makeFile(kept, QDateTime(QDate(2017, 2, 14), QTime(10, 0)));

        auto log = makeLog();
        // Moves the clock into the 16th without calling the log, so only the log's own thread can
        // notice the new day and purge.
        m_clock.advanceDays(1);
        // Polls for up to 10 s while the event loop runs, giving the purge thread time to act.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(expiring), 10000);
        QVERIFY(QFileInfo::exists(kept));
        // The purge note goes into the new day's file, not the 15th's.
        QVERIFY(readText(m_folder + "qel20170316.LOG").contains("Purging file: " + expiring.toUtf8()));
    }
};

QEL_TEST(TestLogFile)
#include "tst_logfile.moc"
