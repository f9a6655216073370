/*
 * Tests the name entry screen, the name-type picker and the names list on their own, without the
 * main window. Each test builds a NamesFormsFixture and seeds names with addName. It then opens a
 * TNameEntryForm on a new or stored name, or a TNamesListForm on f.dm, and drives it with typed
 * text, clicks and keys. Outcomes are read from the widgets, the prompts recorded on f.prompts and
 * the NAMELIST rows in f.db(). When a screen opens further dialogs, a DialogScript holds steps in
 * the order those dialogs appear.
 */
#include "DialogScript.h"
#include "NamesFormsFixture.h"
#include "TestMain.h"

#include "names/NameStore.h"
#include "names/NameTypes.h"
#include "names/NamesListModel.h"
#include "names/forms/DesktopNameDialogs.h"
#include "names/forms/TNameEntryForm.h"
#include "names/forms/TNameTypeSelectForm.h"
#include "names/forms/TNamesListForm.h"
#include "ui/TDBLedger.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>

using Typing::choose;
using Typing::type;
using Outcome = NameStore::PostResult::Outcome;

namespace {

std::unique_ptr<TNameEntryForm> newNameForm(NamesFormsFixture &f, int type, const QString &proposed = QString())
{
    // Builds the screen on a blank name of the given type; the proposed text fills NAME, e.g.
    // "ACME" in newNameChecks. The form is shown so that visibility and focus checks work.
    auto form = std::make_unique<TNameEntryForm>(*f.dm, f.dm->names().newName(type, proposed));
    form->show();
    return form;
}

std::unique_ptr<TNameEntryForm> storedNameForm(NamesFormsFixture &f, int nameId)
{
    // openName's result is dereferenced directly, so nameId must be a stored name; unreadableName
    // goes through editName for a missing id.
    auto form = std::make_unique<TNameEntryForm>(*f.dm, *f.dm->names().openName(nameId));
    form->show();
    return form;
}

QString text(QWidget *field)
{
    // Used only on fields that are line edits.
    return qobject_cast<QLineEdit *>(field)->text();
}

QStringList shownNames(const TNamesListForm &list)
{
    QStringList names;
    // Names are collected in the model's row order, which is the order the grid shows.
    for (const NamesListModel::Row &row : list.model()->rows())
        names << row.name;
    return names;
}

void typeAddress(TNameEntryForm &form, const QString &skip = QString())
{
    // Lower-case values, so the tests can check upper-casing; the nine-digit zip is expected back
    // as 85002-1234.
    for (const auto &[column, value] : {std::pair{QStringLiteral("ADDRESS1"), QStringLiteral("2 oak st")},
                                        std::pair{QStringLiteral("CITY"), QStringLiteral("mesa")},
                                        std::pair{QStringLiteral("ZIP"), QStringLiteral("850021234")}}) {
        // Leaving out one column lets newNameChecks trigger that column's required check.
        if (column != skip)
            type(form.field(column), value);
    }
}

} // namespace

// The Name Entry, Select Name Type and Names List screens, driven as a user would.
class TestNameForms : public QObject {
    Q_OBJECT

private slots:
    void sectionsByType_data()
    {
        // Columns: name type id, expected caption, hint shown in the first group, group titles in
        // order, and extra columns that must exist.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("columns");
        const QString required = QStringLiteral("Reportable Information (Required)");
        QTest::newRow("individual") << 1 << "Individual"
                                    << "LAST, FIRST MI" << QStringList{required, "Individual Info", "Extra Info"}
                                    << QStringList{"OCCUPATION",  "EMPLOYER", "FAXPHONE", "EMAIL",
                                                   "AFFILIATION", "USER1",    "USER2",    "USER3"};
        QTest::newRow("PAC") << 2 << "PAC"
                             << "Committee Name" << QStringList{required, "PAC Info"} << QStringList{"PACID"};
        // A bank has only the required group and no extra columns.
        QTest::newRow("bank") << 3 << "Bank"
                              << "Name" << QStringList{required} << QStringList{};
        QTest::newRow("candidate") << 5 << "Candidate/Family Member"
                                   << "LAST, FIRST MI" << QStringList{required, "Candidate Info"}
                                   << QStringList{"CANDYEAR", "OFFICEID"};
        // Types 2 and 7 get the same groups and columns.
        QTest::newRow("candidate committee")
            << 7 << "Candidate Committee"
            << "Committee Name" << QStringList{required, "PAC Info"} << QStringList{"PACID"};
        QTest::newRow("labor organization")
            << 11 << "Labor Organization"
            << "Name" << QStringList{required, "Corporation Commission Info"} << QStringList{"PACID"};
    }

    // The caption, the hint beside the name and the groups follow the type; the screen is as tall as they are.
    void sectionsByType()
    {
        QFETCH(int, type);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(QStringList, sections);
        QFETCH(QStringList, columns);
        NamesFormsFixture f;
        auto form = newNameForm(f, type);
        QCOMPARE(form->windowTitle(), caption);
        QStringList titles;
        for (QGroupBox *group : form->sections())
            titles << group->title();
        QCOMPARE(titles, sections);
        for (const QString &column : columns) {
            QVERIFY2(form->field(column), qPrintable(column));
            // Each extra column must sit in the last group or in the second one.
            QVERIFY(form->sections().last()->isAncestorOf(form->field(column)) ||
                    form->sections().at(1)->isAncestorOf(form->field(column)));
        }
        // Each of four probe columns exists exactly when the row lists it, e.g. PACID is absent
        // for an individual.
        for (const char *column : {"OCCUPATION", "PACID", "CANDYEAR", "USER1"})
            QCOMPARE(bool(form->field(QLatin1String(column))), columns.contains(QLatin1String(column)));
        // USER4 exists for no type.
        QVERIFY(!form->field(QStringLiteral("USER4")));
        bool hintShown = false;
        // The hint is looked for among the labels of the first group only.
        for (QLabel *label : form->sections().first()->findChildren<QLabel *>())
            hintShown = hintShown || label->text() == hint;
        QVERIFY(hintShown);
        // The last group ends above OK and OK sits less than 30 pixels from the bottom, so the
        // height follows the groups shown.
        QVERIFY(form->sections().last()->geometry().bottom() < form->okButton()->geometry().top());
        QVERIFY(form->height() - form->okButton()->geometry().bottom() < 30);
    }

    // Typed text is shown and saved in upper case; zip and phone keep their punctuation.
    void newNameSavedAsTyped()
    {
        NamesFormsFixture f;
        auto form = newNameForm(f, NameTypes::Individual);
        // STATE starts at "VD", and the stored record keeps that value.
        QCOMPARE(qobject_cast<QComboBox *>(form->field(QStringLiteral("STATE")))->currentText(), QStringLiteral("VD"));
        QCOMPARE(form->focusWidget(), form->field(QStringLiteral("NAME")));
        type(form->field(QStringLiteral("NAME")), QStringLiteral("smith, john q"));
        // Text is upper-cased as it is typed, not only when it is saved.
        QCOMPARE(text(form->field(QStringLiteral("NAME"))), QStringLiteral("SMITH, JOHN Q"));
        typeAddress(*form);
        type(form->field(QStringLiteral("PHONE")), QStringLiteral("6025551212"));
        type(form->field(QStringLiteral("OCCUPATION")), QStringLiteral("teacher"));
        type(form->field(QStringLiteral("EMAIL")), QStringLiteral("John@Example.com"));
        // Return in the last field saves and closes the screen.
        QTest::keyClick(form->field(QStringLiteral("EMAIL")), Qt::Key_Return);

        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(!form->isVisible());
        // The first name saved for the committee gets id 1.
        QCOMPARE(form->savedNameId(), 1);
        const auto stored = NameRecord::load(f.db(), QLatin1String(NamesFormsFixture::FilerId), 1);
        QVERIFY(stored);
        QCOMPARE(stored->name, QStringLiteral("SMITH, JOHN Q"));
        QCOMPARE(stored->city, QStringLiteral("MESA"));
        // Zip and phone are reformatted: 6025551212 becomes (602)555-1212.
        QCOMPARE(stored->zip, QStringLiteral("85002-1234"));
        QCOMPARE(stored->phone, QStringLiteral("(602)555-1212"));
        QCOMPARE(stored->occupation, QStringLiteral("TEACHER"));
        // Email keeps its case, unlike the other text fields.
        QCOMPARE(stored->email, QStringLiteral("John@Example.com"));
        QCOMPARE(stored->state, QStringLiteral("VD"));
        QCOMPARE(stored->nameTypeId, NameTypes::Individual);
    }

    void newNameChecks_data()
    {
        QTest::addColumn<QString>("skip");
        QTest::addColumn<QString>("message");
        QTest::newRow("address") << "ADDRESS1"
                                 << "Address must be specified";
        QTest::newRow("city") << "CITY"
                              << "City must be specified";
        QTest::newRow("zip") << "ZIP"
                             << "Zip must be specified";
    }

    // A new name needs an address, a city and a zip: the message names the first missing and the focus goes there.
    void newNameChecks()
    {
        QFETCH(QString, skip);
        QFETCH(QString, message);
        NamesFormsFixture f;
        // The proposed "ACME" fills NAME, so the skipped column is the only field left empty.
        auto form = newNameForm(f, NameTypes::Vendor, QStringLiteral("ACME"));
        typeAddress(*form, skip);
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages(), QStringList{message});
        QVERIFY(form->isVisible());
        // Focus moves to the field the message names.
        QCOMPARE(form->focusWidget(), form->field(skip));
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST")), 0);
    }

    void duplicateNames_data()
    {
        QTest::addColumn<int>("existingType");
        QTest::addColumn<QString>("existingFiler");
        QTest::addColumn<bool>("refused");
        // The new name is always a Vendor; per the row tags, type 4 is the same type, and a clash
        // is refused only when type and committee both match.
        QTest::newRow("same text and type") << 4 << NamesFormsFixture::FilerId << true;
        QTest::newRow("same text, other type") << 3 << NamesFormsFixture::FilerId << false;
        QTest::newRow("same text and type, other committee") << 4 << "222-0001" << false;
    }

    void duplicateNames()
    {
        QFETCH(int, existingType);
        QFETCH(QString, existingFiler);
        QFETCH(bool, refused);
        NamesFormsFixture f;
        // The other committee is created first, so the existing name can belong to it.
        if (existingFiler != QLatin1String(NamesFormsFixture::FilerId))
            Fixtures::insertCommittee(f.db(), existingFiler);
        f.addName(1, existingType, QStringLiteral("ACME"), existingFiler);
        auto form = newNameForm(f, NameTypes::Vendor);
        // Typed in lower case; it still clashes with the stored "ACME" because input is
        // upper-cased.
        type(form->field(QStringLiteral("NAME")), QStringLiteral("acme"));
        typeAddress(*form);
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages(), refused ? QStringList{QStringLiteral("Duplicate name entered")} : QStringList());
        QCOMPARE(form->isVisible(), refused);
        if (refused) {
            QCOMPARE(form->focusWidget(), form->field(QStringLiteral("NAME")));
            // The duplicate message is shown as an error, not as a plain message.
            QCOMPARE(f.prompts.entries().first().kind, Prompts::Kind::Error);
        }
    }

    // Renaming a stored name onto another of its type is refused too.
    void duplicateOnEdit()
    {
        NamesFormsFixture f;
        f.addName(1, NameTypes::Vendor, QStringLiteral("ACME"));
        f.addName(2, NameTypes::Vendor, QStringLiteral("BOLT CO"));
        auto form = storedNameForm(f, 2);
        type(form->field(QStringLiteral("NAME")), QStringLiteral("acme"));
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Duplicate name entered")});
        QVERIFY(form->isVisible());
        // The stored row keeps its old name.
        QCOMPARE(f.value(QStringLiteral("select NAME from NAMELIST where NAMEID = 2")).toString(),
                 QStringLiteral("BOLT CO"));
    }

    // OK on an untouched stored name does nothing; Cancel then closes without a question.
    void untouchedStoredName()
    {
        NamesFormsFixture f;
        f.addName(1, NameTypes::Bank, QStringLiteral("FIRST BANK"));
        auto form = storedNameForm(f, 1);
        QCOMPARE(text(form->field(QStringLiteral("NAME"))), QStringLiteral("FIRST BANK"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Bank"));
        // OK on an unmodified stored name neither saves nor closes the screen.
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        QVERIFY(form->isVisible());
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        // No prompt of any kind was raised.
        QVERIFY(f.prompts.entries().isEmpty());
    }

    void cancelWithChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // The answer is kept as an int in the data table and turned back into a Prompts::Button
        // below.
        QTest::newRow("No keeps the screen") << int(Prompts::No) << false;
        QTest::newRow("Yes drops the changes") << int(Prompts::Yes) << true;
    }

    void cancelWithChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        NamesFormsFixture f;
        f.addName(1, NameTypes::Bank, QStringLiteral("FIRST BANK"));
        auto form = storedNameForm(f, 1);
        type(form->field(QStringLiteral("CITY")), QStringLiteral("tempe"));
        f.prompts.queueAnswer(Prompts::Button(answer));
        // Escape acts as Cancel and asks because CITY was changed.
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QCOMPARE(f.prompts.questions(),
                 QStringList{QStringLiteral("Data has been modified.  Do you want to quit without saving?")});
        QCOMPARE(form->isVisible(), !closes);
        if (!closes)
            QCOMPARE(text(form->field(QStringLiteral("CITY"))), QStringLiteral("TEMPE"));
        // In both rows the stored city is still the "Verde" that addName wrote.
        QCOMPARE(f.value(QStringLiteral("select CITY from NAMELIST")).toString(), QStringLiteral("Verde"));
    }

    // A save the database refuses shows the database's reason; the screen stays with what was typed.
    void refusedSaveKeepsTheScreen()
    {
        NamesFormsFixture f;
        // A CHECK constraint makes the database itself refuse the save, past the screen's own
        // checks.
        Sql::exec(f.db(), QStringLiteral("ALTER TABLE NAMELIST ADD CONSTRAINT NO_NOWHERE CHECK (CITY <> 'NOWHERE')"));
        auto form = newNameForm(f, NameTypes::Vendor, QStringLiteral("ACME"));
        typeAddress(*form);
        type(form->field(QStringLiteral("CITY")), QStringLiteral("nowhere"));
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages().size(), 1);
        // The message carries the database's text, which names the constraint.
        QVERIFY2(f.prompts.messages().first().contains(QLatin1String("NO_NOWHERE")),
                 qPrintable(f.prompts.messages().first()));
        QVERIFY(form->isVisible());
        QCOMPARE(text(form->field(QStringLiteral("NAME"))), QStringLiteral("ACME"));
        QCOMPARE(text(form->field(QStringLiteral("CITY"))), QStringLiteral("NOWHERE"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST")), 0);

        // With a valid city the same screen saves on the next OK.
        type(form->field(QStringLiteral("CITY")), QStringLiteral("mesa"));
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(f.count(QStringLiteral("select count(*) from NAMELIST")), 1);
    }

    // A name that cannot be read opens no screen.
    void unreadableName()
    {
        NamesFormsFixture f;
        DialogScript script;
        // Id 42 is not stored, so editName returns false after one message.
        QVERIFY(!TNameEntryForm::editName(*f.dm, 42));
        QCOMPARE(f.prompts.messages().size(), 1);
        QVERIFY(
            f.prompts.messages().first().startsWith(QStringLiteral("Exception opening names table in name entry: ")));
        // The script saw no dialog, so no screen was opened.
        QCOMPARE(script.seen(), QStringList());
    }

    // Select Name Type offers the eleven types in id order, the first chosen.
    void selectNameType()
    {
        TNameTypeSelectForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Select Name Type"));
        QCOMPARE(form.typeList()->count(), 11);
        QCOMPARE(form.typeList()->itemText(0), QStringLiteral("Individual"));
        QCOMPARE(form.typeList()->itemText(10), QStringLiteral("Labor Organization"));
        // The first item has id 1; item 6 gives CandidateCommittee, matching the "type 7" in
        // listTabs.
        QCOMPARE(form.nameTypeId(), 1);
        form.typeList()->setCurrentIndex(6);
        QCOMPARE(form.nameTypeId(), NameTypes::CandidateCommittee);
    }

    void listTabs_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("names");
        // Each tag is also the tab's caption, checked against currentDataTag below; names are
        // listed in ascending name order.
        QTest::newRow("All Names") << 0 << QStringList{"ACME", "BANK ONE", "CC FOR JONES", "DOE, JANE", "SMITH, PAT"};
        QTest::newRow("Individuals") << 1 << QStringList{"DOE, JANE", "SMITH, PAT"};
        QTest::newRow("Committees") << 2 << QStringList{};
        QTest::newRow("Banks") << 3 << QStringList{"BANK ONE"};
        QTest::newRow("Vendors") << 4 << QStringList{"ACME"};
        QTest::newRow("Candidates") << 5 << QStringList{};
        QTest::newRow("Other") << 6 << QStringList{};
    }

    // Each tab shows its types; a candidate committee (type 7) only under "All Names". The count follows.
    void listTabs()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, names);
        NamesFormsFixture f;
        f.addName(1, NameTypes::Individual, QStringLiteral("SMITH, PAT"));
        f.addName(2, NameTypes::Vendor, QStringLiteral("ACME"));
        f.addName(3, NameTypes::Bank, QStringLiteral("BANK ONE"));
        f.addName(4, NameTypes::CandidateCommittee, QStringLiteral("CC FOR JONES"));
        f.addName(5, NameTypes::Individual, QStringLiteral("DOE, JANE"));
        TNamesListForm list(*f.dm);
        list.show();
        QCOMPARE(list.tabs()->count(), 7);
        // The data tag doubles as the expected tab text.
        QCOMPARE(list.tabs()->tabText(tab), QString::fromLatin1(QTest::currentDataTag()));
        // Clicks the centre of the tab, as a user would.
        QTest::mouseClick(list.tabs(), Qt::LeftButton, {}, list.tabs()->tabRect(tab).center());
        QCOMPARE(list.tabs()->currentIndex(), tab);
        QCOMPARE(shownNames(list), names);
        QCOMPARE(list.countLabel()->text(), QString::number(names.size()));
        // The first row is selected, or none (-1) when the tab is empty.
        QCOMPARE(list.grid()->currentRow(), names.isEmpty() ? -1 : 0);
    }

    // A click on the name title turns the order round, and back; the selected name stays selected.
    void sortByName()
    {
        NamesFormsFixture f;
        f.addName(1, NameTypes::Vendor, QStringLiteral("ACME"));
        f.addName(2, NameTypes::Vendor, QStringLiteral("BOLT CO"));
        f.addName(3, NameTypes::Vendor, QStringLiteral("CABLE INC"));
        TNamesListForm list(*f.dm);
        list.show();
        QCOMPARE(list.nameCell()->sortState(), 2);
        list.selectName(2);
        // The click lands 5 pixels into the name column's cell, 7 pixels from the top of the grid.
        const auto clickTitle = [&list] {
            QTest::mouseClick(list.grid()->viewport(), Qt::LeftButton, {},
                              QPoint(list.nameCell()->rect().left() + 5, 7));
        };
        clickTitle();
        QCOMPARE(shownNames(list), (QStringList{"CABLE INC", "BOLT CO", "ACME"}));
        // The selection follows name id 2 and not its row.
        QCOMPARE(list.selectedNameId(), 2);
        clickTitle();
        QCOMPARE(shownNames(list), (QStringList{"ACME", "BOLT CO", "CABLE INC"}));
        QCOMPARE(list.selectedNameId(), 2);
    }

    // A name used in a transaction stays; an unused one goes after the question; deleting the last row selects the
    // first.
    void deleteFromTheList()
    {
        NamesFormsFixture f;
        f.addName(1, NameTypes::Vendor, QStringLiteral("ACME"));
        f.addName(2, NameTypes::Vendor, QStringLiteral("BOLT CO"));
        f.addName(3, NameTypes::Vendor, QStringLiteral("CABLE INC"));
        // Name 1, ACME, is tied to a transaction, so it cannot be deleted.
        f.addTransaction(1, 1);
        TNamesListForm list(*f.dm);
        list.show();

        list.selectName(1);
        QTest::keyClick(list.grid(), Qt::Key_Delete);
        QCOMPARE(f.prompts.messages(),
                 QStringList{QStringLiteral("Name <ACME> is used in transactions. Cannot delete.")});
        // A name in use is refused with a message before any question is asked.
        QCOMPARE(f.prompts.questions(), QStringList());
        QCOMPARE(list.model()->count(), 3);

        // Shift+Delete is not the delete command.
        f.prompts.clear();
        list.selectName(3);
        // Shift+Delete raises no prompt at all.
        QTest::keyClick(list.grid(), Qt::Key_Delete, Qt::ShiftModifier);
        QVERIFY(f.prompts.entries().isEmpty());

        f.prompts.queueAnswer(Prompts::Yes);
        // The Delete button removes the selected last row, CABLE INC, after Yes.
        QTest::mouseClick(list.findChild<QPushButton *>(QStringLiteral("DeleteBtn")), Qt::LeftButton);
        QCOMPARE(f.prompts.questions(), QStringList{QStringLiteral("Are you sure you want to delete this name ?")});
        QCOMPARE(shownNames(list), (QStringList{"ACME", "BOLT CO"}));
        // After the last row is deleted, the first row is selected.
        QCOMPARE(list.grid()->currentRow(), 0);
        QCOMPARE(list.selectedNameId(), 1);
        QCOMPARE(list.countLabel()->text(), QStringLiteral("2"));
    }

    // "&Add" asks for the type, then takes the name; the list shows it selected. Enter edits the selected name.
    void addAndEditThroughTheList()
    {
        NamesFormsFixture f;
        // Registering the desktop dialogs with the fixture's screens makes the list's Add and Edit
        // open the real dialogs.
        DesktopNameDialogs dialogs(*f.dm, nullptr);
        f.screens.useNameScreens(&dialogs);
        f.addName(1, NameTypes::Vendor, QStringLiteral("ACME"));
        f.addName(2, NameTypes::Vendor, QStringLiteral("ZED CO"));
        TNamesListForm list(*f.dm);
        list.show();

        DialogScript script;
        script
            .then([](QDialog *dialog) {
                auto *select = qobject_cast<TNameTypeSelectForm *>(dialog);
                QVERIFY(select);
                // Item 1 is PAC, so the entry screen opens with the PAC caption and a PACID field.
                select->typeList()->setCurrentIndex(1);
                QTest::keyClick(select->typeList(), Qt::Key_Return);
            })
            .then([](QDialog *dialog) {
                auto *entry = qobject_cast<TNameEntryForm *>(dialog);
                QVERIFY(entry);
                QCOMPARE(entry->windowTitle(), QStringLiteral("PAC"));
                type(entry->field(QStringLiteral("NAME")), QStringLiteral("moms pac"));
                typeAddress(*entry);
                type(entry->field(QStringLiteral("PACID")), QStringLiteral("pac-1"));
                QTest::mouseClick(entry->okButton(), Qt::LeftButton);
            });
        QTest::mouseClick(list.findChild<QPushButton *>(QStringLiteral("AddBtn")), Qt::LeftButton);
        QCOMPARE(script.seen(), (QStringList{"TNameTypeSelectForm", "TNameEntryForm"}));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(shownNames(list), (QStringList{"ACME", "MOMS PAC", "ZED CO"}));
        // The new name gets the next id, 3, and the list selects it in its sorted place.
        QCOMPARE(list.selectedNameId(), 3);
        QCOMPARE(f.value(QStringLiteral("select PACID from NAMELIST where NAMEID = 3")).toString(),
                 QStringLiteral("PAC-1"));

        script.then([](QDialog *dialog) {
            auto *entry = qobject_cast<TNameEntryForm *>(dialog);
            QVERIFY(entry);
            // Return on the grid edits the selected name, id 3.
            QCOMPARE(entry->row().record.nameId, 3);
            type(entry->field(QStringLiteral("NAME")), QStringLiteral("aaa pac"));
            // The keypad Enter key also saves.
            QTest::keyClick(entry->field(QStringLiteral("NAME")), Qt::Key_Enter);
        });
        QTest::keyClick(list.grid(), Qt::Key_Return);
        QCOMPARE(script.unexpected(), 0);
        // The renamed name sorts first, and the selection stays on id 3.
        QCOMPARE(shownNames(list), (QStringList{"AAA PAC", "ACME", "ZED CO"}));
        QCOMPARE(list.selectedNameId(), 3);
    }

    // The list's Edit menu holds New, Properties and Delete; the print item is hidden.
    void editMenu()
    {
        NamesFormsFixture f;
        TNamesListForm list(*f.dm);
        QList<QAction *> actions = list.menuBar()->actions();
        // The list's menu bar has only the Edit menu.
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first()->text(), QStringLiteral("&Edit"));
        QStringList shown;
        for (QAction *action : actions.first()->menu()->actions()) {
            // Hidden actions are left out, so the print item does not appear.
            if (action->isVisible())
                shown << action->text();
        }
        QCOMPARE(shown, (QStringList{"&New", "&Properties", "&Delete"}));
    }
};

QEL_TEST(TestNameForms)
#include "tst_nameforms.moc"
