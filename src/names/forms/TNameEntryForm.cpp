/*
 * Builds and runs the Name Entry dialog over a copy of one name row, which the form keeps in
 * m_row. A FieldBinder creates each field and reads and writes m_row.record through two lambdas.
 * The constructor lays out the fixed required group first. It then adds one group per section of
 * the name type, each built through addSection and addRow. Last, it aligns the caption columns
 * across all the groups. OK and Cancel pass the row to the name store: post() decides whether the
 * dialog closes, and confirmClose() decides whether Cancel does.
 */
#include "TNameEntryForm.h"

#include "FieldBinder.h"

#include "core/QelError.h"
#include "names/LookupLists.h"
#include "names/NameStore.h"
#include "names/NameTypes.h"
#include "program/Tdm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Gives the pixel width of `chars` zeros in the widget's font, plus 16; for a 4-character year
// that is the advance of "0000" plus 16.
int charsWidth(const QWidget *widget, int chars)
{
    return widget->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))) + 16;
}
} // namespace

TNameEntryForm::TNameEntryForm(Tdm &dm, const NameRow &row, QWidget *parent) : QDialog(parent), m_dm(dm), m_row(row)
{
    setObjectName(QStringLiteral("NameEntryForm"));
    const int type = m_row.record.nameTypeId;
    setWindowTitle(NameTypes::typeName(type));

    m_fields = new FieldBinder(
        NameRecord::fieldRules(), [this](const QString &column) { return m_row.record.value(column); },
        [this](const QString &column, const QVariant &value) {
            m_row.record.setValue(column, value);
            // Every write through the binder flags the row as modified, and that flag travels with
            // m_row into post() and confirmClose().
            m_row.modified = true;
        },
        this);

    QList<LookupItem> states;
    // A failed lookup is reported, but the screen still opens; the state box is then built from an
    // empty list.
    try {
        states = LookupLists::states(dm.qeldb());
    } catch (const QelError &e) {
        dm.reportException(e.text());
    }

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QGroupBox *required = addSection(QStringLiteral("Reportable Information (Required)"));
    // addSection always gives its group a QGridLayout, so this cast holds.
    auto *grid = static_cast<QGridLayout *>(required->layout());
    // info is null for a type NameTypes does not know; the name hint and all type sections are
    // then left out, and only the required group is shown.
    const NameTypeInfo *info = NameTypes::find(type);
    QLineEdit *name = m_fields->lineEdit("NAME", required);
    name->setMinimumWidth(charsWidth(name, 30));
    addRow(grid, QStringLiteral("Name"), name, info ? info->nameHint : QString());
    addRow(grid, QStringLiteral("Address"), m_fields->lineEdit("ADDRESS1", required));
    addRow(grid, QStringLiteral("Address2"), m_fields->lineEdit("ADDRESS2", required));
    {
        QLineEdit *city = m_fields->lineEdit("CITY", required);
        QComboBox *st = m_fields->choice("STATE", states, false, required);
        st->setFixedWidth(charsWidth(st, 2) + 28);
        QLineEdit *zip = m_fields->lineEdit("ZIP", required);
        zip->setFixedWidth(charsWidth(zip, 10));
        // The city line is built by hand, not through addRow, because it puts three captioned
        // fields on one grid row; it goes below the name and address rows already added.
        const int row = grid->rowCount();
        auto *cityLabel = new QLabel(m_mnemonics.mark(QStringLiteral("City")), required);
        cityLabel->setBuddy(city);
        grid->addWidget(cityLabel, row, 0);
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(city, 1);
        for (const auto &[caption, widget] : {std::pair<QString, QWidget *>{QStringLiteral("St"), st},
                                              std::pair<QString, QWidget *>{QStringLiteral("Zip"), zip}}) {
            auto *label = new QLabel(m_mnemonics.mark(caption), required);
            label->setBuddy(widget);
            line->addSpacing(6);
            line->addWidget(label);
            line->addWidget(widget);
        }
        grid->addLayout(line, row, 1);
    }
    QLineEdit *phone = m_fields->lineEdit("PHONE", required);
    phone->setFixedWidth(charsWidth(phone, 13));
    addRow(grid, QStringLiteral("Phone"), phone, QStringLiteral("(Private)"));

    if (info) {
        for (const NameSection &section : info->sections) {
            QGroupBox *group = addSection(section.title);
            auto *sectionGrid = static_cast<QGridLayout *>(group->layout());
            for (const NameSection::Field &f : section.fields)
                addRow(sectionGrid, f.label, sectionField(f.column, group));
        }
    }

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TNameEntryForm::ok);
    connect(m_cancel, &QPushButton::clicked, this, &TNameEntryForm::reject);
    m_lastChanged = new QLabel(DataModule::lastChangedText(m_row.record.modifiedUser, m_row.record.modifiedDate), this);
    m_lastChanged->setObjectName(QStringLiteral("LastChangedLabel"));
    // The label shows only while a stored row is being edited and lastChangedText produced some
    // text, so a new name never shows it.
    m_lastChanged->setVisible(m_row.state == NameRow::State::Editing && !m_lastChanged->text().isEmpty());
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_lastChanged);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    // This runs after every group exists, because it measures the captions of all the sections.
    alignCaptions();
    name->setFocus(Qt::OtherFocusReason);
}

QGroupBox *TNameEntryForm::addSection(const QString &title)
{
    auto *group = new QGroupBox(title, this);
    auto *grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    grid->setColumnStretch(1, 1);
    static_cast<QBoxLayout *>(layout())->addWidget(group);
    m_sections.append(group);
    return group;
}

void TNameEntryForm::addRow(QGridLayout *grid, const QString &caption, QWidget *field, const QString &note)
{
    // The count() test puts the first caption of an empty grid at row 0, whatever rowCount()
    // reports; later rows go below the last row in use.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    auto *label = new QLabel(m_mnemonics.mark(caption), grid->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    // A field with a maximum width, as setFixedWidth sets one, keeps its size, and a trailing
    // stretch fills the rest of the line. For example, the phone field gets stretch 0 and then its
    // note and a stretch, while the name field gets stretch 1 and then its hint.
    const bool fixed = field->maximumWidth() != QWIDGETSIZE_MAX;
    // A stretchable field without a note goes straight into column 1, with no extra line layout.
    if (note.isEmpty() && !fixed) {
        grid->addWidget(field, row, 1);
        return;
    }
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(field, fixed ? 0 : 1);
    if (!note.isEmpty())
        line->addWidget(new QLabel(note, grid->parentWidget()));
    if (fixed)
        line->addStretch();
    grid->addLayout(line, row, 1);
}

QWidget *TNameEntryForm::sectionField(const char *column, QWidget *parent)
{
    // Only OFFICEID and CANDYEAR get special widgets; every other section column becomes a line
    // edit sized by its rule.
    const QString name = QLatin1String(column);
    if (name == QLatin1String("OFFICEID")) {
        QList<LookupItem> offices;
        try {
            offices = LookupLists::offices(m_dm.qeldb());
        } catch (const QelError &e) {
            m_dm.reportException(e.text());
        }
        return m_fields->choice(column, offices, true, parent);
    }
    if (name == QLatin1String("CANDYEAR")) {
        QLineEdit *year = m_fields->numberEdit(column, 4, parent);
        year->setFixedWidth(charsWidth(year, 4));
        return year;
    }
    QLineEdit *edit = m_fields->lineEdit(column, parent);
    const FieldRule *rule = FieldRule::find(NameRecord::fieldRules(), name);
    // Short codes get a box their size; longer texts take the width of the screen.
    if (rule && rule->maxLength > 0 && rule->maxLength <= 15)
        edit->setFixedWidth(charsWidth(edit, rule->maxLength));
    return edit;
}

void TNameEntryForm::alignCaptions()
{
    // The fields of every group start at the same place.
    int width = 0;
    // The first pass finds the widest caption in column 0 of every grid. For example, captions 60
    // and 85 pixels wide give 85, which the second pass sets as the minimum width of column 0 in
    // each grid.
    for (QGroupBox *group : std::as_const(m_sections)) {
        auto *grid = static_cast<QGridLayout *>(group->layout());
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (QLayoutItem *item = grid->itemAtPosition(row, 0); item && item->widget())
                width = std::max(width, item->widget()->sizeHint().width());
        }
    }
    for (QGroupBox *group : std::as_const(m_sections))
        static_cast<QGridLayout *>(group->layout())->setColumnMinimumWidth(0, width);
}

QWidget *TNameEntryForm::field(const QString &column) const
{
    return m_fields->field(column);
}

void TNameEntryForm::ok()
{
    // The store decides the outcome and the form only reacts to it.
    const NameStore::PostResult result = m_dm.names().post(m_row);
    switch (result.outcome) {
    // Nothing was saved and the dialog stays open.
    case NameStore::PostResult::Outcome::Unchanged:
        break;
    case NameStore::PostResult::Outcome::Invalid:
    case NameStore::PostResult::Outcome::Failed:
        // On Invalid or Failed, focus moves to the column the store names; if no field matches
        // that column, focus stays where it was.
        if (QWidget *widget = field(result.column))
            widget->setFocus(Qt::OtherFocusReason);
        break;
    case NameStore::PostResult::Outcome::Saved:
        // The id is kept before accept() so that addName can read it after exec() returns.
        m_savedNameId = result.nameId;
        accept();
        break;
    }
}

void TNameEntryForm::reject()
{
    // Cancel, Esc and closing the window all come through here, and the dialog closes only when
    // the store agrees.
    if (m_dm.names().confirmClose(m_row))
        QDialog::reject();
}

int TNameEntryForm::addName(Tdm &dm, int nameTypeId, const QString &proposed, QWidget *parent)
{
    // The new row comes from the store, not from the form; -1 is returned on Cancel or when
    // nothing was saved.
    TNameEntryForm form(dm, dm.names().newName(nameTypeId, proposed), parent);
    return form.exec() == QDialog::Accepted ? form.savedNameId() : -1;
}

bool TNameEntryForm::editName(Tdm &dm, int nameId, QWidget *parent)
{
    const std::optional<NameRow> row = dm.names().openName(nameId);
    // A name that cannot be read gives no row, and the screen is never shown.
    if (!row)
        return false;
    TNameEntryForm form(dm, *row, parent);
    return form.exec() == QDialog::Accepted;
}
