/*
 * Drives the committee properties dialog and the committee selection list with simulated typing,
 * list choices, clicks and page changes, then checks the dialog's pages, focus and prompts and
 * what reaches the ORGS table. Each test builds its own NamesFormsFixture. Its database already
 * holds one committee, filer ID 123-4567 named FRIENDS OF PAT. Its prompt recorder collects
 * messages, questions and beeps and hands back queued answers. The helpers open the dialog on a
 * new or the current committee and fill every required field, so each test changes one thing from
 * a complete entry.
 */
#include "NamesFormsFixture.h"
#include "TestMain.h"

#include "names/CommitteeListModel.h"
#include "names/CommitteeStore.h"
#include "names/forms/TCommitteeInfoForm.h"
#include "names/forms/TOpenOrgForm.h"
#include "ui/TDBLedger.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

using Typing::choose;
using Typing::type;
using Page = CommitteeRecord::Page;

namespace {

// A new committee's screen with every required field typed, in lower case, as a user would; `skip` is left empty.
void typeNewCommittee(TCommitteeInfoForm &form, const QString &filerId, int committeeType,
                      const QString &skip = QString())
{
    // Each pair is a column name and the text typed into it. A column equal to skip is left
    // untouched, which is how requiredFields leaves exactly one required field empty.
    const QList<QPair<QString, QString>> texts = {
        {QStringLiteral("FILERID"), filerId},
        {QStringLiteral("NAME"), QStringLiteral("citizens for parks")},
        {QStringLiteral("ADDRESS1"), QStringLiteral("1 main st")},
        {QStringLiteral("CITY"), QStringLiteral("verde")},
        {QStringLiteral("ZIP"), QStringLiteral("850011234")},
        {QStringLiteral("CHNAME"), QStringLiteral("chair, carl")},
        {QStringLiteral("TRNAME"), QStringLiteral("treasurer, tess")},
    };
    for (const auto &[column, text] : texts) {
        if (column != skip)
            type(form.field(column), text);
    }
    // The type is a list choice rather than typed text, so it is handled outside the loop, but the
    // same skip rule applies to it.
    if (skip != QLatin1String("COMMITTEETYPEID"))
        choose(form.field(QStringLiteral("COMMITTEETYPEID")), committeeType);
}

// Opens the dialog on the blank record that CommitteeStore::newCommittee returns and shows it, so
// focus and visibility checks see a live window. The caller owns the returned form.
std::unique_ptr<TCommitteeInfoForm> newCommitteeForm(NamesFormsFixture &f)
{
    auto form = std::make_unique<TCommitteeInfoForm>(*f.dm, CommitteeStore(*f.dm).newCommittee());
    form->show();
    return form;
}

// Opens the dialog on the record that CommitteeStore::editCurrent returns. That result is
// dereferenced without a check, so the fixture must have a current committee.
std::unique_ptr<TCommitteeInfoForm> currentCommitteeForm(NamesFormsFixture &f)
{
    auto form = std::make_unique<TCommitteeInfoForm>(*f.dm, *CommitteeStore(*f.dm).editCurrent());
    form->show();
    return form;
}

// Returns the access key of a caption, lower-cased, or a null QChar when the caption has none.
QChar mnemonic(const QString &text)
{
    // On a copy, each escaped "&&" becomes "__", which has the same length, so the index of the
    // first lone '&' is also valid in the original text. For "Save && &Next" that index is 8 and
    // the key is 'n'.
    const qsizetype at = QString(text).replace(QLatin1String("&&"), QLatin1String("__")).indexOf(QLatin1Char('&'));
    // An '&' as the last character gives a null QChar, the same as no '&' at all. Callers treat a
    // null QChar as no key.
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
}

} // namespace

// The Committee Properties and Committee Select screens, driven as a user would.
class TestCommitteeForms : public QObject {
    Q_OBJECT

private slots:
    void newCommitteeSavedAsTyped()
    {
        NamesFormsFixture f;
        auto form = newCommitteeForm(f);
        QVERIFY(form->field(QStringLiteral("FILERID"))->isEnabled());
        // A new committee starts with the filer ID enabled and holding the focus, unlike the
        // existing committee in finishOnAnExistingCommittee.
        QCOMPARE(form->focusWidget(), form->field(QStringLiteral("FILERID")));
        // The filer ID is typed without its dash, yet the load below by "555-0001" finds it, so
        // the ID is stored in dashed form.
        typeNewCommittee(*form, QStringLiteral("5550001"), 2);
        // Upper-case fields show what is typed in upper case at once.
        QCOMPARE(qobject_cast<QLineEdit *>(form->field(QStringLiteral("NAME")))->text(),
                 QStringLiteral("CITIZENS FOR PARKS"));
        QTest::mouseClick(form->finishButton(), Qt::LeftButton);

        // An empty message list means the save passed every check. The dialog is then hidden and
        // accepted.
        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Accepted));
        const auto stored = CommitteeStore(*f.dm).load(QStringLiteral("555-0001"));
        QVERIFY(stored);
        QCOMPARE(stored->name, QStringLiteral("CITIZENS FOR PARKS"));
        QCOMPARE(stored->chName, QStringLiteral("CHAIR, CARL"));
        QCOMPARE(stored->zip, QStringLiteral("850011234"));
        // The state is stored as "VD" although no state was typed.
        QCOMPARE(stored->state, QStringLiteral("VD"));
        QCOMPARE(stored->committeeTypeId, 2);
    }

    void requiredFields_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("page");
        // Each row gives the column left empty, the exact message expected, and the page that must
        // be current after the refusal. The chairman and treasurer fields sit on pages of their
        // own.
        QTest::newRow("filer ID") << "FILERID"
                                  << "Error posting data: Field 'Filer ID' must have a value" << int(Page::Committee);
        QTest::newRow("type") << "COMMITTEETYPEID"
                              << "Error posting data: Field 'Type' must have a value" << int(Page::Committee);
        QTest::newRow("name") << "NAME"
                              << "Error posting data: Field 'Name' must have a value" << int(Page::Committee);
        QTest::newRow("address") << "ADDRESS1"
                                 << "Error posting data: Field 'Address 1' must have a value" << int(Page::Committee);
        QTest::newRow("city") << "CITY"
                              << "Error posting data: Field 'City' must have a value" << int(Page::Committee);
        QTest::newRow("zip") << "ZIP"
                             << "Error posting data: Field 'Zip' must have a value" << int(Page::Committee);
        QTest::newRow("chairman") << "CHNAME"
                                  << "Error posting data: Field 'Chairman Name' must have a value"
                                  << int(Page::Chairman);
        QTest::newRow("treasurer") << "TRNAME"
                                   << "Error posting data: Field 'Treasurer Name' must have a value"
                                   << int(Page::Treasurer);
    }

    // A missing required field keeps the screen open on the page of that field, with the focus in it.
    void requiredFields()
    {
        QFETCH(QString, column);
        QFETCH(QString, message);
        QFETCH(int, page);
        NamesFormsFixture f;
        auto form = newCommitteeForm(f);
        // This time the filer ID is typed with its dash, in the form the store holds.
        typeNewCommittee(*form, QStringLiteral("555-0001"), 2, column);
        // Moving to the Designee page first gives the page check meaning: the dialog must leave
        // that page for the page of the empty field.
        form->showPage(Page::Designee);
        QTest::mouseClick(form->finishButton(), Qt::LeftButton);

        QCOMPARE(f.prompts.messages(), QStringList{message});
        QVERIFY(form->isVisible());
        QCOMPARE(int(form->currentPage()), page);
        QCOMPARE(form->focusWidget(), form->field(column));
        // A count of one is the fixture's committee alone, so the refused record was never
        // written.
        QCOMPARE(f.count(QStringLiteral("select count(*) from ORGS")), 1);
    }

    // A candidate committee needs its year before its office; each refusal shows the Candidate page.
    void candidateYearBeforeOffice()
    {
        NamesFormsFixture f;
        auto form = newCommitteeForm(f);
        typeNewCommittee(*form, QStringLiteral("555-0001"), 1);
        QTest::mouseClick(form->finishButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Candidate year MUST be specified")});
        QCOMPARE(form->currentPage(), Page::Candidate);
        QCOMPARE(form->focusWidget(), form->field(QStringLiteral("CANDYEAR")));

        // Clearing the recorder lets each later comparison see only the messages of the next
        // click.
        f.prompts.clear();
        type(form->field(QStringLiteral("CANDYEAR")), QStringLiteral("2018"));
        // Leaving the Candidate page shows that the second refusal brings it back.
        form->showPage(Page::Committee);
        QTest::mouseClick(form->finishButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages(), QStringList{QStringLiteral("Candidate Office MUST be specified")});
        QCOMPARE(form->currentPage(), Page::Candidate);
        QCOMPARE(form->focusWidget(), form->field(QStringLiteral("CANDOFFICEID")));
        QVERIFY(form->isVisible());

        f.prompts.clear();
        // Item 1 of the office list. Item 0 is the blank entry for no office, as officeListFilter
        // checks.
        choose(form->field(QStringLiteral("CANDOFFICEID")), 1);
        QTest::mouseClick(form->finishButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(!form->isVisible());
        const auto stored = CommitteeStore(*f.dm).load(QStringLiteral("555-0001"));
        QCOMPARE(stored->candYear, 2018);
        QCOMPARE(stored->candOfficeId, 1);
    }

    // The Year list runs from 2010 through eight years after the program's today; other years can be typed.
    void candidateYearListFollowsTheClock()
    {
        NamesFormsFixture f;
        // The form reads today from the fixture's clock, not from the system clock.
        f.clock.set(QDateTime(QDate(2031, 2, 1), QTime(9, 0)));
        auto form = newCommitteeForm(f);
        auto *year = qobject_cast<QComboBox *>(form->field(QStringLiteral("CANDYEAR")));
        QVERIFY(year);
        QCOMPARE(year->count(), 15);
        QCOMPARE(year->itemText(0), QStringLiteral("2010"));
        QCOMPARE(year->itemText(year->count() - 1), QStringLiteral("2038"));
        QVERIFY(year->isEditable());
    }

    // The Candidate page comes and goes with the type; what was typed on it stays.
    void candidatePageFollowsTheType()
    {
        NamesFormsFixture f;
        auto form = newCommitteeForm(f);
        // A new committee has no type yet, and the Candidate page starts hidden.
        QVERIFY(!form->isPageShown(Page::Candidate));
        choose(form->field(QStringLiteral("COMMITTEETYPEID")), 1);
        QVERIFY(form->isPageShown(Page::Candidate));
        type(form->field(QStringLiteral("CANDNAME")), QStringLiteral("doe, jane"));

        choose(form->field(QStringLiteral("COMMITTEETYPEID")), 9);
        QVERIFY(!form->isPageShown(Page::Candidate));
        // The record behind the form keeps the candidate name, already upper-cased, while its page
        // is hidden.
        QCOMPARE(form->row().record.candName, QStringLiteral("DOE, JANE"));

        choose(form->field(QStringLiteral("COMMITTEETYPEID")), 1);
        QVERIFY(form->isPageShown(Page::Candidate));
        QCOMPARE(qobject_cast<QLineEdit *>(form->field(QStringLiteral("CANDNAME")))->text(),
                 QStringLiteral("DOE, JANE"));
    }

    void navigation_data()
    {
        QTest::addColumn<int>("committeeType");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<QString>("finishMessage");
        // Pages are listed by index. The candidate committee walks six pages, and the other
        // committee skips page 4, the only page that depends on the type. Finishing a blank
        // candidate committee stops first at the year; a blank other committee stops at the filer
        // ID.
        QTest::newRow("candidate committee") << 1 << QList<int>{0, 1, 2, 3, 4, 5} << "Candidate year MUST be specified";
        QTest::newRow("other committee") << 2 << QList<int>{0, 1, 2, 3, 5}
                                         << "Error posting data: Field 'Filer ID' must have a value";
    }

    // "&Next" walks the shown pages and finishes on the last; "&Prev" walks back and stops on the first.
    void navigation()
    {
        QFETCH(int, committeeType);
        QFETCH(QList<int>, pages);
        QFETCH(QString, finishMessage);
        NamesFormsFixture f;
        auto form = newCommitteeForm(f);
        choose(form->field(QStringLiteral("COMMITTEETYPEID")), committeeType);
        // The walk starts on the page the dialog opens with, and "&Prev" must be disabled there.
        QList<int> walked{int(form->currentPage())};
        QVERIFY(!form->prevButton()->isEnabled());
        for (int i = 1; i < pages.size(); ++i) {
            QTest::mouseClick(form->nextButton(), Qt::LeftButton);
            walked << int(form->currentPage());
            QVERIFY(form->prevButton()->isEnabled());
        }
        QCOMPARE(walked, pages);
        QList<int> back{int(form->currentPage())};
        // Clicking back until "&Prev" disables itself collects the pages in reverse and checks
        // that the walk stops on the first page.
        while (form->prevButton()->isEnabled()) {
            QTest::mouseClick(form->prevButton(), Qt::LeftButton);
            back.prepend(int(form->currentPage()));
        }
        QCOMPARE(back, pages);

        // On the last page "&Next" is "&Finish".
        form->showPage(Page::Designee);
        // The fields are still blank, so "&Next" on the last page runs the same checks as
        // "&Finish" and is refused with the expected first message.
        QTest::mouseClick(form->nextButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages(), QStringList{finishMessage});
        // "&Next" stays the default button, so Enter on the last page finishes.
        QVERIFY(form->nextButton()->isDefault());
    }

    // An edited committee is saved by "&Finish" and the screen stays; a second "&Finish" closes it.
    void finishOnAnExistingCommittee()
    {
        NamesFormsFixture f;
        auto form = currentCommitteeForm(f);
        // An existing committee's filer ID is disabled, and the focus starts on the first address
        // line instead.
        QVERIFY(!form->field(QStringLiteral("FILERID"))->isEnabled());
        QCOMPARE(form->focusWidget(), form->field(QStringLiteral("ADDRESS1")));
        type(form->field(QStringLiteral("ADDRESS2")), QStringLiteral("suite 9"));
        QTest::mouseClick(form->finishButton(), Qt::LeftButton);
        QVERIFY(form->isVisible());
        QCOMPARE(f.prompts.messages(), QStringList());
        // A saving "&Finish" that keeps the dialog open shows no message, only one beep.
        QCOMPARE(f.prompts.count(QStringLiteral("beep")), 1);
        QCOMPARE(f.value(QStringLiteral("select ADDRESS2 from ORGS")).toString(), QStringLiteral("SUITE 9"));

        // Nothing has changed since the save. This second click closes the dialog as accepted, and
        // the beep count stays at one.
        QTest::mouseClick(form->finishButton(), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(f.prompts.count(QStringLiteral("beep")), 1);
    }

    void cancel_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // Prompts::NoButton marks the case where no question is expected, so no answer is queued
        // for it.
        QTest::newRow("untouched: closes without a question") << false << int(Prompts::NoButton) << true;
        QTest::newRow("changed, No: stays with the change") << true << int(Prompts::No) << false;
        QTest::newRow("changed, Yes: closes, nothing saved") << true << int(Prompts::Yes) << true;
    }

    void cancel()
    {
        QFETCH(bool, change);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        NamesFormsFixture f;
        auto form = currentCommitteeForm(f);
        if (change)
            type(form->field(QStringLiteral("CITY")), QStringLiteral("mesa"));
        // The answer is queued before the click so the recorder can reply to the confirmation that
        // the click raises.
        if (answer != Prompts::NoButton)
            f.prompts.queueAnswer(Prompts::Button(answer));
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);

        QCOMPARE(f.prompts.questions(),
                 change ? QStringList{QStringLiteral("Are you sure you want to cancel changes to Organization Data ?")}
                        : QStringList());
        QCOMPARE(form->isVisible(), !closes);
        if (!closes)
            QCOMPARE(qobject_cast<QLineEdit *>(form->field(QStringLiteral("CITY")))->text(), QStringLiteral("MESA"));
        // In every row the stored city stays "Verde"; a cancel writes nothing, even after the
        // dialog stays open with "MESA".
        QCOMPARE(f.value(QStringLiteral("select CITY from ORGS")).toString(), QStringLiteral("Verde"));
    }

    // A second committee with a taken filer ID is refused in the user's terms, and the screen stays for a new ID.
    void duplicateFilerId()
    {
        NamesFormsFixture f;
        auto form = newCommitteeForm(f);
        // NamesFormsFixture::FilerId is the stored committee's own ID, so this entry collides with
        // it.
        typeNewCommittee(*form, QLatin1String(NamesFormsFixture::FilerId), 2);
        // The refusal starts on the Treasurer page so the test can check that it returns to the
        // Committee page, where the filer ID lives.
        form->showPage(Page::Treasurer);
        QTest::mouseClick(form->finishButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages(),
                 QStringList{QStringLiteral("Error posting data: FilerID '123-4567' already exists.")});
        QVERIFY(form->isVisible());
        QCOMPARE(form->currentPage(), Page::Committee);
        QCOMPARE(form->focusWidget(), form->field(QStringLiteral("FILERID")));
        // The stored committee keeps its name: the duplicate entry did not overwrite it.
        QCOMPARE(f.value(QStringLiteral("select NAME from ORGS")).toString(), QStringLiteral("FRIENDS OF PAT"));

        f.prompts.clear();
        // Once the ID is changed, the same form saves, and ORGS then holds two committees.
        type(form->field(QStringLiteral("FILERID")), QStringLiteral("555-0002"));
        QTest::mouseClick(form->finishButton(), Qt::LeftButton);
        QCOMPARE(f.prompts.messages(), QStringList());
        QVERIFY(!form->isVisible());
        QCOMPARE(f.count(QStringLiteral("select count(*) from ORGS")), 2);
    }

    // The Office list holds office 1 and the offices tied to a county, by name, after a blank for none.
    void officeListFilter()
    {
        NamesFormsFixture f;
        auto form = newCommitteeForm(f);
        auto *office = qobject_cast<QComboBox *>(form->field(QStringLiteral("CANDOFFICEID")));
        QSet<int> shown;
        QStringList names;
        // The first item carries no data; it is the blank entry for no office.
        QVERIFY(!office->itemData(0).isValid());
        for (int i = 1; i < office->count(); ++i) {
            shown << office->itemData(i).toInt();
            names << office->itemText(i);
        }
        QSet<int> expected;
        // The expected set comes straight from OFFCODE, using the condition in the test's title:
        // office 1, or any office tied to a county.
        QSqlQuery query = Sql::select(f.db(), QStringLiteral("select OFFICEID from OFFCODE where OFFICEID = 1 or "
                                                             "COUNTYID <> 0"));
        while (query.next())
            expected << query.value(0).toInt();
        QCOMPARE(shown, expected);
        // Equal sets with equal sizes mean that no office is listed twice.
        QCOMPARE(names.size(), shown.size());
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
        // If every office passed the filter, the comparison above could not tell a filtered list
        // from the full one.
        QVERIFY2(f.count(QStringLiteral("select count(*) from OFFCODE where OFFICEID <> 1 and COUNTYID = 0")) > 0,
                 "the filter leaves some offices out");
    }

    // Within a page no two captions or buttons share an access key.
    void accessKeysDistinctPerPage()
    {
        NamesFormsFixture f;
        auto form = newCommitteeForm(f);
        // Type 1 shows the Candidate page, so its captions are checked as well.
        choose(form->field(QStringLiteral("COMMITTEETYPEID")), 1);
        for (int i = 0; i < form->pages()->count(); ++i) {
            QWidget *page = form->pages()->widget(i);
            QStringList keys;
            // The three wizard buttons are present on every page, so their keys join each page's
            // list.
            for (QPushButton *button : {form->prevButton(), form->nextButton(), form->finishButton()})
                keys << mnemonic(button->text());
            for (QLabel *label : page->findChildren<QLabel *>()) {
                // A label's key moves the focus only when the label has a buddy, so labels without
                // one are left out.
                if (label->buddy() && !mnemonic(label->text()).isNull())
                    keys << mnemonic(label->text());
            }
            for (QCheckBox *box : page->findChildren<QCheckBox *>()) {
                if (!box->isHidden() && !mnemonic(box->text()).isNull())
                    keys << mnemonic(box->text());
            }
            // If two keys were equal, the set would be smaller than the list.
            QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        }
    }

    // Committee Select stands on the current committee; sorting by a title keeps it selected.
    void committeeSelect()
    {
        NamesFormsFixture f;
        // Together with the fixture's committee, name order is ANTELOPE FUND, FRIENDS OF PAT,
        // ZEBRA FUND, which is the first order expected below.
        Fixtures::insertCommittee(f.db(), QStringLiteral("222-0001"), 2, QStringLiteral("ZEBRA FUND"));
        Fixtures::insertCommittee(f.db(), QStringLiteral("999-0001"), 2, QStringLiteral("ANTELOPE FUND"));
        TOpenOrgForm form(*f.dm);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Committee Select"));
        const auto ids = [&form] {
            QStringList list;
            for (const CommitteeListModel::Row &row : form.model()->rows())
                list << row.filerId;
            return list;
        };
        // The list opens in name order, with the current committee selected.
        QCOMPARE(ids(), (QStringList{"999-0001", "123-4567", "222-0001"}));
        QCOMPARE(form.selectedFilerId(), QStringLiteral("123-4567"));
        QCOMPARE(form.idCell()->sortState(), 2);

        TDBLedger *grid = form.grid();
        const auto clickTitle = [grid](TDBLedgerCellDefItem *cell) {
            // x is 5 pixels into the title cell, and y 7 falls inside the first header line.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell->rect().left() + 5, 7));
        };
        clickTitle(form.idCell());
        // The first click on the ID title sorts by ID descending, and the second sorts ascending.
        // The selection stays on 123-4567 each time.
        QCOMPARE(ids(), (QStringList{"999-0001", "222-0001", "123-4567"}));
        QCOMPARE(form.selectedFilerId(), QStringLiteral("123-4567"));
        clickTitle(form.idCell());
        QCOMPARE(ids(), (QStringList{"123-4567", "222-0001", "999-0001"}));
        clickTitle(form.nameCell());
        // Clicking the name title restores name order and clears the ID title's mark.
        QCOMPARE(ids(), (QStringList{"999-0001", "123-4567", "222-0001"}));
        QCOMPARE(form.idCell()->sortState(), 0);
        QCOMPARE(form.selectedFilerId(), QStringLiteral("123-4567"));

        // A double-click on a row picks it.
        const int band = grid->bandHeight();
        // Band 0 is the header, so band 3 holds the third record in name order, 222-0001. y is the
        // middle of that band.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(100, band * 3 + band / 2));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.selectedFilerId(), QStringLiteral("222-0001"));
    }
};

// The moc include that follows supplies the meta-object code for TestCommitteeForms, which is
// declared in this .cpp file rather than in a header.
QEL_TEST(TestCommitteeForms)
#include "tst_committeeforms.moc"
