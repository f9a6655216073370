/*
 * Exercises the Filter/Sort export screen and the tab-delimited names import screen reached
 * through the main window's ExportFiltered1 and Import1 commands. ExchangeFormsFixture seeds one
 * committee with three contributors and one transaction each, starts the main window, opens the
 * committee and clears prompts so each test counts only its own questions and messages. Each test
 * gives a DialogScript a step that runs once the modal screen appears; the step drives the
 * widgets, copies what it sees into locals and closes the screen so runCommand can return. Answers
 * and file names for message boxes and file dialogs are queued beforehand, in the order the code
 * asks for them, and the recorded values are compared afterwards.
 */
#include "DialogScript.h"
#include "MainFormFixture.h"
#include "TestFiles.h"
#include "TestMain.h"

#include "core/Sql.h"
#include "exchange/NamesImport.h"
#include "exchange/forms/TFilterSortForm.h"
#include "exchange/forms/TImportDelimitedForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace {

const QString Filer = QLatin1String(MainFormFixture::FilerId);
// Each import file begins with this line; the rows written by the tests follow its column order,
// tab-separated and ending in CR LF.
const QByteArray ImportHeader = "TYPE\tNAME\tADDRESS1\tCITY\tSTATE\tZIP\r\n";

// Collects the text of every row of a list widget in display order; an empty list gives an empty
// QStringList.
QStringList texts(const QListWidget *list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

// Looks for a push button with this object name anywhere under parent and ends the run with qFatal
// when there is none, so callers never get null.
QPushButton *button(QWidget *parent, const char *objectName)
{
    auto *found = parent->findChild<QPushButton *>(QLatin1String(objectName));
    if (!found)
        qFatal("no button %s", objectName);
    return found;
}

} // namespace

// A committee open in the main window with three contributors in two cities.
struct ExchangeFormsFixture : MainFormFixture {
    std::unique_ptr<ProbeMainForm> form;
    QTemporaryDir out;

    ExchangeFormsFixture()
    {
        withData([](Tdm &dm) {
            const QSqlDatabase db = dm.qeldb();
            Fixtures::insertCommittee(db, Filer, 2, QLatin1String(CommitteeName));
            // Two contributors in PHOENIX and one in TUCSON, with amounts in cents, e.g. BAKER's
            // 2500 is the 25.00 the export test keeps with a minimum of 25.
            const struct {
                int id;
                const char *name;
                const char *city;
                qint64 cents;
            } names[] = {{1, "SMITH, JOHN", "PHOENIX", 12345},
                         {2, "ADAMS, AMY", "TUCSON", 50000},
                         {3, "BAKER, BO", "PHOENIX", 2500}};
            for (const auto &n : names) {
                Fixtures::insertName(db, Filer, n.id, 1, QLatin1String(n.name));
                // The address columns are filled after insertName, so the import's question for a
                // matching name shows them, e.g. SMITH, JOHN followed by 1 MAIN ST.
                Sql::exec(db, QStringLiteral("UPDATE NAMELIST SET ADDRESS1='1 MAIN ST', CITY='%1', STATE='AZ', "
                                             "ZIP='85001' WHERE NAMEID=%2")
                                  .arg(QLatin1String(n.city))
                                  .arg(n.id));
                Fixtures::insertTransaction(db, Filer, n.id, 210, 100, QDate(2018, 2, 1), n.cents);
            }
        });
        // The window starts only after the data is written, so it opens on a database that already
        // holds the committee and its names.
        form = startForm();
        if (!form->openCommittee(Filer))
            qFatal("the committee did not open");
        // Prompts raised while starting the window and opening the committee are dropped, so every
        // test counts only its own.
        prompts.clear();
    }

    // Files go into out, which QTemporaryDir removes when the fixture is destroyed.
    QString path(const char *name) const { return out.filePath(QLatin1String(name)); }

    // Reads NAMELIST as NAME/CITY strings ordered by NAMEID, e.g. "SMITH, JOHN/PHOENIX" for id 1,
    // so a test can compare both who exists and which city an import left.
    QStringList names()
    {
        QStringList list;
        QSqlQuery q = Sql::select(dm().qeldb(), QStringLiteral("SELECT NAME, CITY FROM NAMELIST ORDER BY NAMEID"));
        while (q.next())
            list << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
        return list;
    }
};

class TestExchangeForms : public QObject {
    Q_OBJECT
private slots:
    // Field 2 only while Field 1 names a field, Field 3 only while Field 2 does; a change resets what follows.
    void sortFieldEnabling_data()
    {
        // Each pair is a combo index from 0 to 2 and the item to select; {0, 2, 1, 1} sets field 1
        // to item 2 (CITY), then field 2 to item 1 (NAME).
        QTest::addColumn<QList<int>>("steps"); // pairs: field index, item index
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<QStringList>("shown");

        const QString none2 = QStringLiteral("<select field2>");
        const QString none3 = QStringLiteral("<select field3>");
        QTest::newRow("at start") << QList<int>{} << QList<bool>{true, false, false}
                                  << QStringList{QStringLiteral("<select field1>"), none2, none3};
        QTest::newRow("field 1 chosen") << QList<int>{0, 1} << QList<bool>{true, true, false}
                                        << QStringList{QStringLiteral("NAME"), none2, none3};
        QTest::newRow("fields 1 and 2 chosen") << QList<int>{0, 2, 1, 1} << QList<bool>{true, true, true}
                                               << QStringList{QStringLiteral("CITY"), QStringLiteral("NAME"), none3};
        // Trace: after CITY and NAME, the pair 2,3 sets field 3, then 0,4 changes field 1 to
        // CONTRIBUTION, which puts field 2 back to its none item and disables field 3.
        QTest::newRow("field 1 changed resets 2 and disables 3")
            << QList<int>{0, 2, 1, 1, 2, 3, 0, 4} << QList<bool>{true, true, false}
            << QStringList{QStringLiteral("CONTRIBUTION"), none2, none3};
        // Setting field 1 back to item 0, its none item, clears and disables both later fields.
        QTest::newRow("field 1 back to none") << QList<int>{0, 2, 1, 1, 2, 3, 0, 0} << QList<bool>{true, false, false}
                                              << QStringList{QStringLiteral("<select field1>"), none2, none3};
        QTest::newRow("field 2 back to none") << QList<int>{0, 2, 1, 1, 2, 3, 1, 0} << QList<bool>{true, true, false}
                                              << QStringList{QStringLiteral("CITY"), none2, none3};
    }

    void sortFieldEnabling()
    {
        QFETCH(QList<int>, steps);
        QFETCH(QList<bool>, enabled);
        QFETCH(QStringList, shown);

        ExchangeFormsFixture f;
        QList<bool> wasEnabled;
        QStringList wasShown;
        DialogScript script;
        script.then([&](QDialog *dialog) {
            auto *screen = qobject_cast<TFilterSortForm *>(dialog);
            QVERIFY(screen);
            QCOMPARE(screen->windowTitle(), QStringLiteral("Filter/Sort"));
            // Stepping by two with i + 1 < size ignores a trailing unpaired index; each combo must
            // be enabled before it is set, so the enabling rule is checked at every step.
            for (int i = 0; i + 1 < steps.size(); i += 2) {
                QComboBox *sort = screen->sortField(steps.at(i));
                QVERIFY(sort->isEnabled());
                sort->setCurrentIndex(steps.at(i + 1));
            }
            // The state of all three combos is copied out and compared only after runCommand
            // returns.
            for (int i = 0; i < 3; ++i) {
                wasEnabled << screen->sortField(i)->isEnabled();
                wasShown << screen->sortField(i)->currentText();
            }
            // Closing the screen ends its modal loop; without it runCommand would not return.
            button(dialog, "CloseButton")->click();
        });
        f.form->runCommand(QStringLiteral("ExportFiltered1"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(wasEnabled, enabled);
        QCOMPARE(wasShown, shown);
    }

    // An amount field holding something else is refused with its message, focus on it and no file; the screen
    // stays open, and after the mend Export writes the file and the screen still stays open for more.
    void exportRefusesThenWrites_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The Maximum case types text shaped like an SQL condition, which must be refused as not
        // an amount just as plain letters are.
        QTest::newRow("minimum") << QStringLiteral("Minimum") << QStringLiteral("abc")
                                 << QStringLiteral("Minimum must be an amount, such as 100 or 100.50.");
        QTest::newRow("maximum") << QStringLiteral("Maximum") << QStringLiteral("1 OR 1=1")
                                 << QStringLiteral("Maximum must be an amount, such as 500 or 500.50.");
    }

    void exportRefusesThenWrites()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);

        ExchangeFormsFixture f;
        const QString file = f.path("filtered.txt");
        QStringList refusedMessages;
        QString focused;
        bool openAfterExport = false;
        DialogScript script;
        script.then([&](QDialog *dialog) {
            auto *screen = qobject_cast<TFilterSortForm *>(dialog);
            QVERIFY(screen);
            // The window is activated before typing, so key clicks and focus changes act on it as
            // they would for a user.
            screen->activateWindow();
            QLineEdit *edit = screen->field(field);
            QVERIFY(edit);
            QTest::keyClicks(edit, typed);
            // Focus is moved to City before Export, so focus found on the bad field afterwards
            // must have been put there by the refusal.
            screen->field(QStringLiteral("City"))->setFocus();
            button(dialog, "ExportButton")->click();
            refusedMessages = f.prompts.messages();
            focused = screen->focusWidget() ? screen->focusWidget()->objectName() : QString();
            // A refused export opens no save dialog.
            QCOMPARE(f.prompts.count(QStringLiteral("save")), 0);

            // City typed in lower case shows in upper case; sort by CITY then NAME; a minimum of 25.
            edit->clear();
            QTest::keyClicks(screen->field(QStringLiteral("City")), QStringLiteral("pho%"));
            QCOMPARE(screen->field(QStringLiteral("City"))->text(), QStringLiteral("PHO%"));
            screen->field(QStringLiteral("City"))->clear();
            // With amounts of 123.45, 500.00 and 25.00, a minimum of 25 keeps all three rows,
            // BAKER's only because the bound includes 25.00 itself.
            QTest::keyClicks(screen->field(QStringLiteral("Minimum")), QStringLiteral("25"));
            screen->sortField(0)->setCurrentText(QStringLiteral("CITY"));
            screen->sortField(1)->setCurrentText(QStringLiteral("NAME"));
            f.prompts.clear();
            f.prompts.queueFileName(file);
            button(dialog, "ExportButton")->click();
            // Still visible right after a successful export, so the screen stays open for another.
            openAfterExport = dialog->isVisible();
            button(dialog, "CloseButton")->click();
        });
        f.form->runCommand(QStringLiteral("ExportFiltered1"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        QCOMPARE(refusedMessages, QStringList{message});
        QCOMPARE(focused, field);
        QVERIFY(openAfterExport);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Data exported successfully.")});

        // Rows end in CR LF; SkipEmptyParts drops the empty piece after the last one, leaving the
        // header and three rows.
        const QStringList lines = QString::fromUtf8(readText(file)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.first().startsWith(QStringLiteral("Type\tNAME\tADDRESS1\t")));
        QStringList order;
        // Fields 1 and 4 of each row hold the name and the city; the names come out in mixed case,
        // e.g. Baker, Bo for BAKER, BO, while cities stay upper case.
        for (const QString &line : lines.mid(1))
            order << line.section(QLatin1Char('\t'), 1, 1) + QLatin1Char('/') + line.section(QLatin1Char('\t'), 4, 4);
        // CITY then NAME; BAKER's 25.00 is kept by a minimum of 25.
        QCOMPARE(order, (QStringList{QStringLiteral("Baker, Bo/PHOENIX"), QStringLiteral("Smith, John/PHOENIX"),
                                     QStringLiteral("Adams, Amy/TUCSON")}));
    }

    // The date fields show only while their check box is checked.
    void dateFieldsFollowTheirCheckBoxes()
    {
        ExchangeFormsFixture f;
        DialogScript script;
        script.then([&](QDialog *dialog) {
            // Box i is paired with date i, so the test relies on findChildren listing both kinds
            // in matching order.
            const QList<QCheckBox *> boxes = dialog->findChildren<QCheckBox *>();
            const QList<QDateEdit *> dates = dialog->findChildren<QDateEdit *>();
            QCOMPARE(boxes.size(), 4);
            QCOMPARE(dates.size(), 4);
            for (int i = 0; i < 4; ++i) {
                QVERIFY(!dates.at(i)->isVisible());
                QCOMPARE(dates.at(i)->date(), QDate(2018, 5, 1));
                boxes.at(i)->click();
                QVERIFY(dates.at(i)->isVisible());
                boxes.at(i)->click();
                QVERIFY(!dates.at(i)->isVisible());
            }
            button(dialog, "CloseButton")->click();
        });
        f.form->runCommand(QStringLiteral("ExportFiltered1"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
    }

    // The import screen: the backup offer, then the run with its questions for names already there, the log,
    // status line and progress; Import and Close come back when the run ends.
    void importWithQuestions_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QList<int>>("answers"); // for the two names already there
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("updatedLine");

        const QString added = QStringLiteral("CLARK, CY/MESA");
        // Yes to All at the first match also covers ADAMS, so both move to MESA and two names are
        // updated; BAKER is not in the file and stays in PHOENIX.
        QTest::newRow("Yes to All, after a backup")
            << true << QList<int>{Prompts::YesToAll}
            << QStringList{QStringLiteral("SMITH, JOHN/MESA"), QStringLiteral("ADAMS, AMY/MESA"),
                           QStringLiteral("BAKER, BO/PHOENIX"), added}
            << QStringLiteral("Names Updated:2");
        // No to All leaves both matches as they were, yet CLARK, who is new, is still added.
        QTest::newRow("No to All") << false << QList<int>{Prompts::NoToAll}
                                   << QStringList{QStringLiteral("SMITH, JOHN/PHOENIX"),
                                                  QStringLiteral("ADAMS, AMY/TUCSON"),
                                                  QStringLiteral("BAKER, BO/PHOENIX"), added}
                                   << QStringLiteral("Names Updated:0");
        // Cancel at the first match stops the run before CLARK's row, so he is not added and only
        // the three seeded names remain.
        QTest::newRow("Cancel at the first question")
            << false << QList<int>{Prompts::Cancel}
            << QStringList{QStringLiteral("SMITH, JOHN/PHOENIX"), QStringLiteral("ADAMS, AMY/TUCSON"),
                           QStringLiteral("BAKER, BO/PHOENIX")}
            << QStringLiteral("Names Updated:0");
    }

    void importWithQuestions()
    {
        QFETCH(bool, backup);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, names);
        QFETCH(QString, updatedLine);

        ExchangeFormsFixture f;
        const QString file = f.path("names.txt");
        // SMITH and ADAMS match names already stored and CLARK, CY is new, so exactly two rows can
        // raise a question.
        writeText(file, ImportHeader + "I\tSMITH, JOHN\t9 NEW RD\tMESA\tAZ\t85201\r\n"
                                       "I\tADAMS, AMY\t8 NEW RD\tMESA\tAZ\t85201\r\n"
                                       "I\tCLARK, CY\t7 NEW RD\tMESA\tAZ\t85201\r\n");
        const QString backupFile = f.path("before.zob");
        // Queue order: the answer to the backup offer, a file name only when Yes opens the save
        // dialog, then the answers to the match questions.
        f.prompts.queueAnswer(backup ? Prompts::Yes : Prompts::No);
        if (backup)
            f.prompts.queueFileName(backupFile);
        for (int answer : answers)
            f.prompts.queueAnswer(Prompts::Button(answer));

        QStringList log;
        QString status;
        int progress = -1;
        bool importEnabled = false;
        bool closeEnabled = false;
        bool cancelEnabled = true;
        DialogScript script;
        script.then([&](QDialog *dialog) {
            auto *screen = qobject_cast<TImportDelimitedForm *>(dialog);
            QVERIFY(screen);
            QCOMPARE(screen->windowTitle(), QStringLiteral("Import Tab Delimited Names File"));
            // Before a run, Cancel is disabled and Import is the default button.
            QVERIFY(!screen->cancelButton()->isEnabled());
            QVERIFY(button(dialog, "ImportButton")->isDefault());
            screen->fileNameEdit()->setText(file);
            button(dialog, "ImportButton")->click();
            // The click runs the import to its end before returning, so the log, status, progress
            // and button states read here are the final ones.
            log = texts(screen->logList());
            status = screen->statusLabel()->text();
            progress = dialog->findChild<QProgressBar *>()->value();
            importEnabled = button(dialog, "ImportButton")->isEnabled();
            closeEnabled = button(dialog, "CloseButton")->isEnabled();
            cancelEnabled = screen->cancelButton()->isEnabled();
            button(dialog, "CloseButton")->click();
        });
        f.form->runCommand(QStringLiteral("Import1"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        // Every queued answer must have been taken, so the run asked exactly as many questions as
        // were queued.
        QCOMPARE(f.prompts.unansweredQuestions(), 0);

        const QStringList questions = f.prompts.questions();
        QCOMPARE(questions.size(), 2); // the backup offer, then one question for the first match
        QCOMPARE(questions.first(), NamesImport::BackupQuestion);
        QVERIFY2(questions.at(1).startsWith(QStringLiteral("SMITH, JOHN\r1 MAIN ST")), qPrintable(questions.at(1)));
        QCOMPARE(QFile::exists(backupFile), backup);
        if (backup)
            QVERIFY(!readText(backupFile).contains("CLARK, CY")); // taken before the import

        QCOMPARE(f.names(), names);
        QCOMPARE(status, QStringLiteral("Import Complete."));
        QVERIFY(log.contains(updatedLine));
        QCOMPARE(log.contains(QStringLiteral("Added name CLARK, CY")), names.size() == 4);
        // The last message names the log file; a NamesImport built on the same data module is used
        // only to get that path.
        QCOMPARE(f.prompts.messages().last(),
                 "Log saved to file: " + QDir::toNativeSeparators(NamesImport(f.dm()).logFilePath()));
        // Progress is checked only for runs that went through every record.
        if (answers.first() != Prompts::Cancel)
            QCOMPARE(progress, 100);
        QVERIFY(importEnabled && closeEnabled && !cancelEnabled);
    }

    // The screen's Cancel stops the run before the next record; Close does nothing while it runs.
    void cancelBetweenRecords()
    {
        ExchangeFormsFixture f;
        const QString file = f.path("new.txt");
        writeText(file, ImportHeader + "I\tCLARK, CY\t7 NEW RD\tMESA\tAZ\t85201\r\n"
                                       "I\tDAVIS, DEE\t6 NEW RD\tMESA\tAZ\t85201\r\n"
                                       "I\tEVANS, ED\t5 NEW RD\tMESA\tAZ\t85201\r\n");
        // No declines the backup offer; none of the three names exist, so no match question
        // follows.
        f.prompts.queueAnswer(Prompts::No);
        QString status;
        QStringList log;
        bool stillOpen = false;
        bool pressed = false;
        DialogScript script;
        script.then([&](QDialog *dialog) {
            auto *screen = qobject_cast<TImportDelimitedForm *>(dialog);
            QVERIFY(screen);
            screen->fileNameEdit()->setText(file);
            // Pressed while the first name is being stored, as the user would between records.
            connect(screen->logList()->model(), &QAbstractItemModel::rowsInserted, screen, [&, screen, dialog] {
                // rowsInserted fires for every log line; the handler acts only once, the first
                // time CLARK's line is in the log, with the pressed flag keeping it from acting
                // again.
                if (pressed || !texts(screen->logList()).contains(QStringLiteral("Added name CLARK, CY")))
                    return;
                pressed = true;
                QVERIFY(!button(screen, "CloseButton")->isEnabled());
                dialog->reject(); // the close box does nothing while the run goes on
                stillOpen = screen->isVisible();
                // Cancel is clicked from inside the run, so the run sees it before the next record
                // and stops after the first.
                screen->cancelButton()->click();
            });
            button(dialog, "ImportButton")->click();
            status = screen->statusLabel()->text();
            log = texts(screen->logList());
            button(dialog, "CloseButton")->click();
        });
        f.form->runCommand(QStringLiteral("Import1"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);
        QVERIFY(stillOpen);
        QCOMPARE(status, QStringLiteral("Import Cancelled."));
        // Only CLARK was stored: among all names, he is the only one in MESA.
        QVERIFY(log.contains(QStringLiteral("Records processed: 1")));
        QCOMPARE(f.names().filter(QStringLiteral("MESA")), QStringList{QStringLiteral("CLARK, CY/MESA")});
    }

    // A file that is not there: its message, no backup offer, nothing imported; Browse fills the field.
    void missingFileAndBrowse()
    {
        ExchangeFormsFixture f;
        const QString file = f.path("picked.txt");
        // The picked file needs only to exist for Browse, so it holds nothing but the header.
        writeText(file, ImportHeader);
        // The queued name answers the open dialog Browse shows; no answer is queued for a backup
        // offer, which must not come.
        f.prompts.queueFileName(file);
        QString browsed;
        DialogScript script;
        script.then([&](QDialog *dialog) {
            auto *screen = qobject_cast<TImportDelimitedForm *>(dialog);
            QVERIFY(screen);
            screen->fileNameEdit()->setText(f.path("absent.txt"));
            button(dialog, "ImportButton")->click();
            // Nothing is logged: the missing file is reported by a message before any run starts.
            QVERIFY(screen->logList()->count() == 0);
            button(dialog, "BrowseButton")->click();
            browsed = screen->fileNameEdit()->text();
            button(dialog, "CloseButton")->click();
        });
        f.form->runCommand(QStringLiteral("Import1"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(f.prompts.messages(), QStringList{NamesImport::MissingFileText});
        QVERIFY(f.prompts.questions().isEmpty());
        QCOMPARE(browsed, file);
        // The three seeded names are still the only ones.
        QCOMPARE(f.names().size(), 3);
    }
};

QEL_TEST(TestExchangeForms)
#include "tst_exchangeforms.moc"
