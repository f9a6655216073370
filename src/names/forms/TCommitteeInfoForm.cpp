/*
 * A dialog that edits a copy of a CommitteeRow over six tabbed pages. A FieldBinder reads each
 * field from the row's record and writes every user edit back, marking the row modified. Each page
 * starts a fresh Mnemonics reserving the button keys, then builds its grids row by row;
 * alignCaptions then lines up the caption columns of all grids on a page. Prev and Next step over
 * hidden tabs, and the Candidate tab is shown only for committee type 1. Finish and Cancel hand
 * the row to CommitteeStore, which decides whether to save, stay open or close.
 */
#include "TCommitteeInfoForm.h"

#include "FieldBinder.h"

#include "core/Clock.h"
#include "core/QelError.h"
#include "program/Tdm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {
// The buttons' access keys, which no field caption may take.
const QString ButtonKeys = QStringLiteral("pnf");

int charsWidth(const QWidget *widget, int chars)
{
    // For example, if a "0" is 7 pixels wide, 8 characters give 56 + 16 = 72 pixels. The fields
    // are sized by zeros plus a fixed 16.
    return widget->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))) + 16;
}
} // namespace

TCommitteeInfoForm::TCommitteeInfoForm(Tdm &dm, const CommitteeRow &row, QWidget *parent)
    : QDialog(parent), m_store(dm), m_row(row)
{
    setObjectName(QStringLiteral("CommitteeInfoForm"));
    setWindowTitle(QStringLiteral("Committee Properties"));

    // Loading the fields goes through show, not the setter, so modified stays false until the user
    // changes something.
    m_fields = new FieldBinder(
        CommitteeRecord::fieldRules(), [this](const QString &column) { return m_row.record.value(column); },
        [this](const QString &column, const QVariant &value) {
            m_row.record.setValue(column, value);
            m_row.modified = true;
        },
        this);

    // The years come from today's year. If one lookup throws, it is reported, and that list and
    // any read after it stay empty, leaving their drop-downs without keys.
    m_years = LookupLists::candidateYears(dm.clock().today().year());
    try {
        m_types = LookupLists::committeeTypes(dm.qeldb());
        m_states = LookupLists::states(dm.qeldb());
        m_counties = LookupLists::counties(dm.qeldb());
        m_offices = LookupLists::offices(dm.qeldb());
    } catch (const QelError &e) {
        dm.reportException(e.text());
    }

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    // currentPage and showPage turn Page values into tab indexes and back, so this addTab order is
    // the order the Page values follow.
    m_pages->addTab(buildCommitteePage(), QStringLiteral("Committee"));
    m_pages->addTab(buildContinuedPage(), QStringLiteral("Continued"));
    m_pages->addTab(buildPersonPage(QStringLiteral("CH"), true), QStringLiteral("Chairman"));
    m_pages->addTab(buildPersonPage(QStringLiteral("TR"), true), QStringLiteral("Treasurer"));
    m_pages->addTab(buildCandidatePage(), QStringLiteral("Candidate"));
    m_pages->addTab(buildDesigneePage(), QStringLiteral("Designee"));
    // Alignment runs once all fields of a page exist, since it measures every caption on the page.
    for (int i = 0; i < m_pages->count(); ++i)
        alignCaptions(m_pages->widget(i));

    m_prev = new QPushButton(QStringLiteral("&Prev"), this);
    m_prev->setObjectName(QStringLiteral("PrevButton"));
    m_next = new QPushButton(QStringLiteral("&Next"), this);
    m_next->setObjectName(QStringLiteral("NextButton"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_finish = new QPushButton(QStringLiteral("&Finish"), this);
    m_finish->setObjectName(QStringLiteral("FinishButton"));
    // With autoDefault off, focusing a button does not make it the default, so Enter always goes
    // to Next.
    for (QPushButton *button : {m_prev, m_next, m_cancel, m_finish})
        button->setAutoDefault(false);
    m_next->setDefault(true);
    connect(m_prev, &QPushButton::clicked, this, &TCommitteeInfoForm::prev);
    connect(m_next, &QPushButton::clicked, this, &TCommitteeInfoForm::next);
    connect(m_cancel, &QPushButton::clicked, this, &TCommitteeInfoForm::reject);
    connect(m_finish, &QPushButton::clicked, this, &TCommitteeInfoForm::finish);

    auto *buttons = new QHBoxLayout;
    m_lastChanged = new QLabel(DataModule::lastChangedText(m_row.record.modifiedUser, m_row.record.modifiedDate), this);
    m_lastChanged->setObjectName(QStringLiteral("LastChangedLabel"));
    // The last-change line shows only when an existing committee is edited and there is text to
    // show.
    m_lastChanged->setVisible(m_row.state == CommitteeRow::State::Editing && !m_lastChanged->text().isEmpty());
    buttons->addWidget(m_lastChanged);
    buttons->addStretch();
    buttons->addWidget(m_prev);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_finish);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    connect(m_fields, &FieldBinder::edited, this, [this](const QString &column) {
        // Only a change of committee type can show or hide the Candidate tab.
        if (column.compare(QLatin1String("COMMITTEETYPEID"), Qt::CaseInsensitive) == 0)
            updateCandidatePage();
    });
    connect(m_pages, &QTabWidget::currentChanged, this, &TCommitteeInfoForm::updateButtons);

    // The Candidate tab is set before page 0 is chosen, so that Prev and Next start out right.
    updateCandidatePage();
    m_pages->setCurrentIndex(0);
    updateButtons();

    const bool inserting = m_row.state == CommitteeRow::State::Inserting;
    // The filer ID can be typed only for a new committee. The focus starts there for a new
    // committee and on ADDRESS1 otherwise.
    field(QStringLiteral("FILERID"))->setEnabled(inserting);
    focusField(inserting ? QStringLiteral("FILERID") : QStringLiteral("ADDRESS1"));
}

TCommitteeInfoForm::~TCommitteeInfoForm() = default;

// This overload nests the grid in a box layout; the one below installs it as a widget's own
// layout.
QGridLayout *TCommitteeInfoForm::newGrid(QBoxLayout *into)
{
    auto *grid = new QGridLayout;
    into->addLayout(grid);
    setupGrid(grid);
    return grid;
}

QGridLayout *TCommitteeInfoForm::newGrid(QWidget *owner)
{
    auto *grid = new QGridLayout(owner);
    setupGrid(grid);
    return grid;
}

void TCommitteeInfoForm::setupGrid(QGridLayout *grid)
{
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    // Only column 1 stretches, so the captions in column 0 keep their width and the fields take
    // the rest.
    grid->setColumnStretch(1, 1);
}

QLabel *TCommitteeInfoForm::addLabel(QGridLayout *grid, int row, int column, const QString &caption, QWidget *buddy)
{
    // mark reserves the key it picks, so later captions on the same page avoid it.
    auto *label = new QLabel(m_mnemonics.mark(caption), grid->parentWidget());
    label->setBuddy(buddy);
    grid->addWidget(label, row, column);
    return label;
}

void TCommitteeInfoForm::addRow(QGridLayout *grid, const QString &caption, QWidget *field, const QString &note)
{
    // An empty QGridLayout still reports one row, so the count check puts the first row at 0
    // rather than 1.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    addLabel(grid, row, 0, caption, field);
    // A stretching field with no note sits straight in the cell. A fixed-width field or a note
    // needs a line layout, and a trailing stretch keeps a fixed field at the left.
    if (note.isEmpty() && field->maximumWidth() == QWIDGETSIZE_MAX) {
        grid->addWidget(field, row, 1);
        return;
    }
    const bool fixed = field->maximumWidth() != QWIDGETSIZE_MAX;
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(field, fixed ? 0 : 1);
    if (!note.isEmpty())
        line->addWidget(new QLabel(note, grid->parentWidget()));
    if (fixed)
        line->addStretch();
    grid->addLayout(line, row, 1);
}

void TCommitteeInfoForm::addFields(QGridLayout *grid, const QList<QPair<QString, QWidget *>> &fields)
{
    // The first caption goes into column 0 beside the other rows' captions, and later captions sit
    // inline. For example, Phone and Fax are both fixed at 13 characters, so a stretch follows
    // them.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    for (int i = 0; i < fields.size(); ++i) {
        if (i == 0) {
            addLabel(grid, row, 0, fields.at(i).first, fields.at(i).second);
        } else {
            auto *label = new QLabel(m_mnemonics.mark(fields.at(i).first), grid->parentWidget());
            label->setBuddy(fields.at(i).second);
            line->addSpacing(6);
            line->addWidget(label);
        }
        line->addWidget(fields.at(i).second, fields.at(i).second->maximumWidth() == QWIDGETSIZE_MAX ? 1 : 0);
    }
    bool stretches = false;
    for (const auto &field : fields)
        stretches = stretches || field.second->maximumWidth() == QWIDGETSIZE_MAX;
    if (!stretches)
        line->addStretch();
    grid->addLayout(line, row, 1);
}

void TCommitteeInfoForm::addCityLine(QGridLayout *grid, QWidget *parent, const QString &prefix,
                                     const QStringList &captions)
{
    // The city stretches while state and zip are fixed, so this line gets no trailing stretch.
    QWidget *city = line(prefix + QStringLiteral("CITY"), parent);
    QWidget *st = state(prefix + QStringLiteral("STATE"), parent);
    QWidget *zip = line(prefix + QStringLiteral("ZIP"), parent, 10);
    addFields(grid, {{captions.at(0), city}, {captions.at(1), st}, {captions.at(2), zip}});
}

QWidget *TCommitteeInfoForm::line(const QString &column, QWidget *parent, int chars)
{
    QLineEdit *edit = m_fields->lineEdit(qPrintable(column), parent);
    if (chars > 0)
        edit->setFixedWidth(charsWidth(edit, chars));
    return edit;
}

QWidget *TCommitteeInfoForm::state(const QString &column, QWidget *parent)
{
    const FieldRule *rule = FieldRule::find(CommitteeRecord::fieldRules(), column);
    // The blank "none" entry is added unless the column's rule says it is required. A column with
    // no rule gets one. The extra 28 pixels leave room for the arrow.
    QComboBox *box = m_fields->choice(qPrintable(column), m_states, !(rule && rule->required), parent);
    box->setFixedWidth(charsWidth(box, 2) + 28);
    return box;
}

QWidget *TCommitteeInfoForm::buildCommitteePage()
{
    // Every page starts its own set of keys, so two pages may use the same key. None of them ever
    // uses P, N or F.
    m_mnemonics = Mnemonics(ButtonKeys);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QGridLayout *top = newGrid(layout);
    addRow(top, QStringLiteral("Filer ID #"), line(QStringLiteral("FILERID"), page, 8),
           QStringLiteral("FilerID - include any dashes"));
    addRow(top, QStringLiteral("Type"), m_fields->choice("COMMITTEETYPEID", m_types, false, page));
    addRow(top, QStringLiteral("Name"), line(QStringLiteral("NAME"), page));

    // The physical address uses bare columns such as ADDRESS1, and the mailing address uses
    // MAILADDRESS1 and so on.
    for (const auto &[title, objectName, prefix] :
         {std::tuple{QStringLiteral("Physical Address"), QStringLiteral("PhysicalAddress"), QString()},
          std::tuple{QStringLiteral("Mailing Address"), QStringLiteral("MailingAddress"), QStringLiteral("MAIL")}}) {
        auto *group = new QGroupBox(title, page);
        group->setObjectName(objectName);
        layout->addWidget(group);
        QGridLayout *grid = newGrid(group);
        addRow(grid, QStringLiteral("Address 1"), line(prefix + QStringLiteral("ADDRESS1"), group));
        addRow(grid, QStringLiteral("Address 2"), line(prefix + QStringLiteral("ADDRESS2"), group));
        addCityLine(grid, group, prefix, {QStringLiteral("City"), QStringLiteral("St"), QStringLiteral("Zip")});
    }

    QGridLayout *bottom = newGrid(layout);
    addFields(bottom, {{QStringLiteral("Phone"), line(QStringLiteral("PHONE"), page, 13)},
                       {QStringLiteral("Fax"), line(QStringLiteral("FAXPHONE"), page, 13)}});
    addRow(bottom, QStringLiteral("Email"), line(QStringLiteral("EMAIL"), page));
    layout->addStretch();
    return page;
}

QWidget *TCommitteeInfoForm::buildContinuedPage()
{
    m_mnemonics = Mnemonics(ButtonKeys);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QGridLayout *sponsor = newGrid(layout);
    addRow(sponsor, QStringLiteral("Sponsor"), line(QStringLiteral("SPONSOR"), page));
    addRow(sponsor, QStringLiteral("Address 1"), line(QStringLiteral("SPONSORADDRESS1"), page));
    addCityLine(sponsor, page, QStringLiteral("SPONSOR"),
                {QStringLiteral("City"), QStringLiteral("St"), QStringLiteral("Zip")});
    addRow(sponsor, QStringLiteral("Sponsor Relationship"), line(QStringLiteral("SPONSORRELATIONSHIP"), page));
    layout->addSpacing(14);

    QGridLayout *banks = newGrid(layout);
    // This builds FINANCIALINSTITUTION1 to FINANCIALINSTITUTION3 with matching captions.
    for (int i = 1; i <= 3; ++i)
        addRow(banks, QStringLiteral("Financial Institution %1").arg(i),
               line(QStringLiteral("FINANCIALINSTITUTION%1").arg(i), page));
    layout->addSpacing(14);

    QGridLayout *flags = newGrid(layout);
    // A check box carries its own caption, so it is marked by hand here and placed in column 1
    // under the fields.
    flags->addWidget(m_fields->flag("OUTOFSTATE", m_mnemonics.mark(QStringLiteral("Out of State Committee")),
                                    QStringLiteral("Y"), QStringLiteral("N"), page),
                     0, 1);
    QCheckBox *reallocation = m_fields->flag("REALLOCATIONFLAG", QStringLiteral("Reallocation of participating money"),
                                             QStringLiteral("Y"), QStringLiteral("N"), page);
    reallocation->setVisible(false);
    flags->addWidget(reallocation, 1, 1);
    layout->addStretch();
    return page;
}

QWidget *TCommitteeInfoForm::buildPersonPage(const QString &prefix, bool withOccupation)
{
    m_mnemonics = Mnemonics(ButtonKeys);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QGridLayout *grid = newGrid(layout);
    // The prefix is CH or TR, giving columns such as CHNAME and TRADDRESS1.
    addRow(grid, QStringLiteral("Name"), line(prefix + QStringLiteral("NAME"), page),
           QStringLiteral("(Last, First MI)"));
    addRow(grid, QStringLiteral("Addr 1"), line(prefix + QStringLiteral("ADDRESS1"), page));
    addRow(grid, QStringLiteral("Addr 2"), line(prefix + QStringLiteral("ADDRESS2"), page));
    addCityLine(grid, page, prefix, {QStringLiteral("City"), QStringLiteral("St"), QStringLiteral("Zip")});
    addFields(grid, {{QStringLiteral("Phone"), line(prefix + QStringLiteral("PHONE"), page, 13)},
                     {QStringLiteral("Fax"), line(prefix + QStringLiteral("FAXPHONE"), page, 13)}});
    if (withOccupation) {
        addRow(grid, QStringLiteral("Occup"), line(prefix + QStringLiteral("OCCUPATION"), page));
        addRow(grid, QStringLiteral("Empl"), line(prefix + QStringLiteral("EMPLOYER"), page));
    }
    addRow(grid, QStringLiteral("Email"), line(prefix + QStringLiteral("EMAIL"), page));
    layout->addStretch();
    return page;
}

QWidget *TCommitteeInfoForm::buildCandidatePage()
{
    m_mnemonics = Mnemonics(ButtonKeys);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QGridLayout *grid = newGrid(layout);
    addRow(grid, QStringLiteral("Name"), line(QStringLiteral("CANDNAME"), page), QStringLiteral("(Last, First MI)"));
    addRow(grid, QStringLiteral("Address1"), line(QStringLiteral("CANDADDRESS1"), page));
    addRow(grid, QStringLiteral("Address2"), line(QStringLiteral("CANDADDRESS2"), page));
    addCityLine(grid, page, QStringLiteral("CAND"),
                {QStringLiteral("City"), QStringLiteral("State"), QStringLiteral("Zip")});
    addFields(grid, {{QStringLiteral("Phone"), line(QStringLiteral("CANDPHONE"), page, 13)},
                     {QStringLiteral("Fax"), line(QStringLiteral("CANDFAXPHONE"), page, 13)}});
    addRow(grid, QStringLiteral("Email"), line(QStringLiteral("CANDEMAIL"), page));
    addRow(grid, QStringLiteral("Party"), line(QStringLiteral("CANDPARTY"), page));
    layout->addSpacing(10);

    QGridLayout *details = newGrid(layout);
    // Incumbent is written T or F, and show ticks it for T.
    details->addWidget(m_fields->flag("CANDINCUMBANT", m_mnemonics.mark(QStringLiteral("Incumbant")),
                                      QStringLiteral("T"), QStringLiteral("F"), page),
                       0, 1);
    QComboBox *county = m_fields->choice("CANDCOUNTYID", m_counties, true, page);
    county->setFixedWidth(charsWidth(county, 16) + 28);
    addRow(details, QStringLiteral("County"), county);
    QComboBox *year = m_fields->yearChoice("CANDYEAR", m_years, page);
    // The editable year box gets 34 extra pixels against 28 for the fixed lists.
    year->setFixedWidth(charsWidth(year, 4) + 34);
    addRow(details, QStringLiteral("Year"), year);
    addRow(details, QStringLiteral("Office"), m_fields->choice("CANDOFFICEID", m_offices, true, page));
    layout->addStretch();
    return page;
}

QWidget *TCommitteeInfoForm::buildDesigneePage()
{
    m_mnemonics = Mnemonics(ButtonKeys);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QGridLayout *grid = newGrid(layout);
    addRow(grid, QStringLiteral("Name"), line(QStringLiteral("DESIGNEENAME"), page),
           QStringLiteral("(Last, First MI)"));
    addRow(grid, QStringLiteral("Address1"), line(QStringLiteral("DESIGNEEADDRESS1"), page));
    addRow(grid, QStringLiteral("Address2"), line(QStringLiteral("DESIGNEEADDRESS2"), page));
    addCityLine(grid, page, QStringLiteral("DESIGNEE"),
                {QStringLiteral("City"), QStringLiteral("State"), QStringLiteral("Zip")});
    addFields(grid, {{QStringLiteral("Phone"), line(QStringLiteral("DESIGNEEPHONE"), page, 13)},
                     {QStringLiteral("Fax"), line(QStringLiteral("DESIGNEEFAXPHONE"), page, 13)}});
    addRow(grid, QStringLiteral("Email"), line(QStringLiteral("DESIGNEEEMAIL"), page));
    layout->addStretch();
    return page;
}

void TCommitteeInfoForm::alignCaptions(QWidget *page)
{
    // Every grid of a page starts its fields at the same place, those inside address groups included.
    const auto insetOf = [page](QGridLayout *grid) {
        int inset = 0;
        for (QWidget *w = grid->parentWidget(); w && w != page; w = w->parentWidget())
            inset += w->contentsRect().left() + (w->layout() ? w->layout()->contentsMargins().left() : 0);
        return inset;
    };
    const QList<QGridLayout *> grids = page->findChildren<QGridLayout *>();
    int edge = 0;
    for (QGridLayout *grid : grids) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            // Only widgets in column 0 count, so a grid with an empty first column, such as the
            // flags grid, adds nothing.
            if (QLayoutItem *item = grid->itemAtPosition(row, 0); item && item->widget())
                edge = std::max(edge, insetOf(grid) + item->widget()->sizeHint().width());
        }
    }
    // For example, page captions up to 80 pixels wide and a group grid inset 12 whose captions are
    // 60 wide give an edge of 80. The group's column then gets 68 and the page's 80, so all fields
    // start 80 pixels in.
    for (QGridLayout *grid : grids)
        grid->setColumnMinimumWidth(0, std::max(0, edge - insetOf(grid)));
}

QWidget *TCommitteeInfoForm::field(const QString &column) const
{
    return m_fields->field(column);
}

TCommitteeInfoForm::Page TCommitteeInfoForm::currentPage() const
{
    return Page(m_pages->currentIndex());
}

void TCommitteeInfoForm::showPage(Page page)
{
    m_pages->setCurrentIndex(int(page));
}

bool TCommitteeInfoForm::isPageShown(Page page) const
{
    return m_pages->isTabVisible(int(page));
}

int TCommitteeInfoForm::nextShownPage(int from, int step) const
{
    // step is 1 or -1. Hidden tabs are skipped, and -1 means there is no shown tab in that
    // direction.
    for (int i = from + step; i >= 0 && i < m_pages->count(); i += step) {
        if (m_pages->isTabVisible(i))
            return i;
    }
    return -1;
}

void TCommitteeInfoForm::next()
{
    const int page = nextShownPage(m_pages->currentIndex(), 1);
    // On the last shown page, Next acts as Finish.
    if (page < 0)
        finish();
    else
        m_pages->setCurrentIndex(page);
}

void TCommitteeInfoForm::prev()
{
    const int page = nextShownPage(m_pages->currentIndex(), -1);
    if (page >= 0)
        m_pages->setCurrentIndex(page);
}

void TCommitteeInfoForm::updateCandidatePage()
{
    // Only committee type 1 shows the Candidate tab.
    m_pages->setTabVisible(int(Page::Candidate), m_row.record.committeeTypeId == 1);
    updateButtons();
}

void TCommitteeInfoForm::updateButtons()
{
    // Only Prev is switched, because Next always has something to do.
    if (m_prev)
        m_prev->setEnabled(nextShownPage(m_pages->currentIndex(), -1) >= 0);
}

void TCommitteeInfoForm::focusField(const QString &column)
{
    QWidget *widget = field(column);
    if (!widget)
        return;
    // The page that holds the column is shown first, so the focused field is visible.
    showPage(CommitteeRecord::pageOf(column));
    widget->setFocus(Qt::OtherFocusReason);
}

void TCommitteeInfoForm::finish()
{
    const CommitteeStore::FinishResult result = m_store.finish(m_row);
    switch (result.outcome) {
    case CommitteeStore::FinishResult::Outcome::Invalid:
    case CommitteeStore::FinishResult::Outcome::Failed:
        // A rejected or failed save shows the page and field the store names, if it names one.
        // Otherwise the dialog just stays as it is.
        if (!result.column.isEmpty()) {
            showPage(result.page);
            focusField(result.column);
        }
        break;
    case CommitteeStore::FinishResult::Outcome::SavedStayOpen:
        break;
    case CommitteeStore::FinishResult::Outcome::Close:
        accept();
        break;
    }
}

void TCommitteeInfoForm::reject()
{
    // Cancel and Escape both come here, and the dialog closes only when the store agrees.
    if (m_store.confirmCancel(m_row))
        QDialog::reject();
}
