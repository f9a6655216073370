/*
 * Builds the Names List window and keeps its tab bar, grid and count label in step with
 * NamesListModel. Every read of names goes through reload, which refreshes the model, puts the
 * grid on the row the model returns and shows the model's count. Tab changes, name-title clicks
 * and the data manager's ledgerChanged signal all end in a reload that tries to keep the selected
 * name id. Add, Edit and Delete come from the Edit menu, the buttons, a grid double-click and
 * plain Enter or Delete, and each acts through the data manager's names store or the name entry
 * form.
 */
#include "TNamesListForm.h"

#include "TNameEntryForm.h"

#include "core/QelError.h"
#include "names/NameStore.h"
#include "names/NameTypes.h"
#include "names/NamesListModel.h"
#include "program/Tdm.h"
#include "ui/TDBLedger.h"
#include "ui/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

TNamesListForm::TNamesListForm(Tdm &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("NamesListForm"));
    setWindowTitle(QStringLiteral("Names List"));

    m_model = new NamesListModel(dm, this);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("NamesMenu"));
    m_menuBar->setNativeMenuBar(false);
    QMenu *edit = m_menuBar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    // Adds one Edit menu action with an object name; a null slot leaves it unconnected, which is
    // how the hidden Print Names List entry is made.
    const auto addAction = [this, edit](const char *objectName, const QString &caption,
                                        void (TNamesListForm::*slot)()) {
        QAction *action = edit->addAction(caption);
        action->setObjectName(QLatin1String(objectName));
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    addAction("New1", QStringLiteral("&New"), &TNamesListForm::addName);
    addAction("Properties1", QStringLiteral("&Properties"), &TNamesListForm::editName);
    addAction("Delete1", QStringLiteral("&Delete"), &TNamesListForm::deleteName);
    addAction("PrintNamesList1", QStringLiteral("&Print Names List"), nullptr)->setVisible(false);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TypeTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    // Tabs are added in the order NamesListModel::tabs() returns them, so a tab's index can be
    // cast straight to NamesListModel::Tab in the currentChanged handler below.
    for (const NamesListModel::TabInfo &tab : NamesListModel::tabs())
        m_tabs->addTab(tab.caption);

    m_grid = new TDBLedger(this);
    m_grid->setObjectName(QStringLiteral("NamesGrid"));
    // The same line height, and so the same font, as the other lists.
    m_grid->setRowHeight(17);
    TDBLedgerRowDefItem *line = m_grid->addRow();
    // Only the Name cell takes title clicks and shows a sort icon; titleClicked ignores any other
    // cell.
    m_nameCell = m_grid->addCell(line, NamesListModel::Name, QStringLiteral("Name"));
    m_nameCell->setAllowClickTitle(true);
    m_nameCell->setShowSortIcon(true);
    m_nameCell->setSortState(2);
    m_nameCell->setWidth(220);
    m_grid->addCell(line, NamesListModel::Type, QStringLiteral("Type"), TDBLedgerWidthType::laVariable, 120);
    m_grid->setModel(m_model);

    m_edit = new QPushButton(QStringLiteral("&Edit"), this);
    m_edit->setObjectName(QStringLiteral("EditBtn"));
    // Alt+E opens the Edit menu; Enter is this button's key.
    m_edit->setShortcut(QKeySequence());
    m_edit->setDefault(true);
    auto *remove = new QPushButton(QStringLiteral("&Delete"), this);
    remove->setObjectName(QStringLiteral("DeleteBtn"));
    auto *add = new QPushButton(QStringLiteral("&Add"), this);
    add->setObjectName(QStringLiteral("AddBtn"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CloseBtn"));
    auto *countCaption = new QLabel(QStringLiteral("Names"), this);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("CountLabel"));
    // Room for six digits keeps the buttons beside the label from shifting as the count grows.
    m_count->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")));

    connect(m_edit, &QPushButton::clicked, this, &TNamesListForm::editName);
    connect(remove, &QPushButton::clicked, this, &TNamesListForm::deleteName);
    connect(add, &QPushButton::clicked, this, &TNamesListForm::addName);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_grid, &TDBLedger::doubleClicked, this, &TNamesListForm::editName);
    connect(m_grid, &TDBLedger::clickTitle, this, &TNamesListForm::titleClicked);
    // Switching tabs reloads with the current name id, so a name that also appears under the new
    // tab stays selected.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_model->setTab(NamesListModel::Tab(index));
        reload(selectedNameId());
    });
    // The slot is refresh, not reload, so a read failure during a change from elsewhere is
    // reported rather than thrown out of the signal.
    connect(&dm, &Tdm::ledgerChanged, this, &TNamesListForm::refresh);
    // Another treasurer's work shows here too.
    dm.followOtherWriters();

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_edit);
    buttons->addWidget(remove);
    buttons->addWidget(add);
    buttons->addSpacing(12);
    buttons->addWidget(countCaption);
    buttons->addSpacing(6);
    buttons->addWidget(m_count);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_menuBar);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_grid, 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    // An id of -1 asks for no particular name; this first read is outside any try, so a failure
    // propagates out of the constructor.
    reload(-1);
    // The window is at least DesignedWidth by DesignedHeight even when the layout asks for less.
    resize(sizeHint().expandedTo(QSize(DesignedWidth, DesignedHeight)));
    m_grid->setFocus(Qt::OtherFocusReason);
}

int TNamesListForm::selectedNameId() const
{
    return m_model->nameIdAt(m_grid->currentRow());
}

void TNamesListForm::selectName(int nameId)
{
    // A name not among the current tab's rows gives a negative row, and the selection then stays
    // where it was.
    const int row = m_model->rowOf(nameId);
    if (row >= 0)
        m_grid->setCurrentRow(row);
}

void TNamesListForm::reload(int selectNameId)
{
    // The inner block ends the WaitCursor before the grid and count label are touched.
    int row = -1;
    {
        WaitCursor wait;
        row = m_model->refresh(selectNameId);
    }
    m_grid->setCurrentRow(row);
    m_count->setText(QString::number(m_model->count()));
}

void TNamesListForm::refresh()
{
    // Only QelError is caught; its text goes to the data manager's reportException instead of
    // leaving the slot.
    try {
        reload(selectedNameId());
    } catch (const QelError &e) {
        m_dm.reportException(e.text());
    }
}

void TNamesListForm::titleClicked(TDBLedgerCellDefItem *cell)
{
    if (cell != m_nameCell)
        return;
    // The cell's sort state is handed to the model as it stands when clickTitle is emitted, then
    // the list is read again in that order.
    m_model->setNameSortState(cell->sortState());
    refresh();
}

void TNamesListForm::addName()
{
    // The name is added with an empty QString and AnyType; a negative id from addName leaves the
    // selection alone.
    const int nameId = m_dm.names().addName(QString(), {NameTypes::AnyType});
    if (nameId >= 0)
        selectName(nameId);
}

void TNamesListForm::editName()
{
    const int nameId = selectedNameId();
    if (nameId < 0)
        return;
    TNameEntryForm::editName(m_dm, nameId, this);
}

void TNamesListForm::deleteName()
{
    const int nameId = selectedNameId();
    if (nameId < 0)
        return;
    m_dm.names().deleteName(nameId);
}

void TNamesListForm::keyPressEvent(QKeyEvent *event)
{
    // KeypadModifier is masked out so the keypad Enter counts as plain; Shift+Delete or Ctrl+Enter
    // is not plain and falls through to QWidget.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        editName();
        return;
    }
    if (plain && event->key() == Qt::Key_Delete) {
        deleteName();
        return;
    }
    QWidget::keyPressEvent(event);
}
