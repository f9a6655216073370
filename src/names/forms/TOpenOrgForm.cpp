/*
 * Shows every committee in a two-column ledger over CommitteeListModel and returns the filer ID
 * picked. The selection is tracked by filer ID: refresh and title clicks read it first, let the
 * model reload or re-sort, then find it again, falling back to row 0. OK and double-click both go
 * through the overridden accept, and pick reads the selection after exec returns.
 */
#include "TOpenOrgForm.h"

#include "core/QelError.h"
#include "names/CommitteeListModel.h"
#include "program/Tdm.h"
#include "ui/TDBLedger.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

TOpenOrgForm::TOpenOrgForm(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("OpenOrgForm"));
    setWindowTitle(QStringLiteral("Committee Select"));

    m_model = new CommitteeListModel(dm, this);
    // Not inside a try, so a read failure leaves the constructor.
    m_model->reload();

    m_grid = new TDBLedger(this);
    m_grid->setObjectName(QStringLiteral("OrgGrid"));
    TDBLedgerRowDefItem *line = m_grid->addRow();
    m_idCell = m_grid->addCell(line, CommitteeListModel::FilerId, QStringLiteral("ID#"), TDBLedgerWidthType::laFixed, 0,
                               Qt::AlignHCenter);
    m_idCell->setFitText(QStringLiteral("000-00000"));
    m_nameCell = m_grid->addCell(line, CommitteeListModel::Name, QStringLiteral("Name"));
    for (TDBLedgerCellDefItem *cell : {m_idCell, m_nameCell}) {
        cell->setAllowClickTitle(true);
        cell->setShowSortIcon(true);
    }
    m_idCell->setSortState(CommitteeListModel::initialSortState(CommitteeListModel::FilerId));
    m_nameCell->setSortState(CommitteeListModel::initialSortState(CommitteeListModel::Name));
    m_grid->setModel(m_model);
    // rowOf is negative when the current filer is not listed, so std::max puts the grid on row 0.
    m_grid->setCurrentRow(std::max(0, m_model->rowOf(dm.currentFilerId())));
    connect(m_grid, &TDBLedger::clickTitle, this, &TOpenOrgForm::titleClicked);
    connect(m_grid, &TDBLedger::doubleClicked, this, &TOpenOrgForm::accept);
    connect(&dm, &Tdm::ledgerChanged, this, &TOpenOrgForm::refresh);
    // A committee another treasurer adds shows here too.
    dm.followOtherWriters();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TOpenOrgForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TOpenOrgForm::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
    resize(sizeHint().expandedTo(QSize(460, 320)));
    m_grid->setFocus(Qt::OtherFocusReason);
}

QString TOpenOrgForm::selectedFilerId() const
{
    return m_model->filerIdAt(m_grid->currentRow());
}

void TOpenOrgForm::refresh()
{
    // Read before the reload because the model's rows, and so the row index, change under it.
    const QString selected = selectedFilerId();
    try {
        m_model->reload();
    } catch (const QelError &e) {
        m_dm.reportException(e.text());
        return;
    }
    m_grid->setCurrentRow(std::max(0, m_model->rowOf(selected)));
}

void TOpenOrgForm::titleClicked(TDBLedgerCellDefItem *cell)
{
    const QString selected = selectedFilerId();
    // Any cell but the ID cell is taken as the Name column.
    const CommitteeListModel::Column column = cell == m_idCell ? CommitteeListModel::FilerId : CommitteeListModel::Name;
    try {
        // The WaitCursor lives inside the try, so it ends before an error is reported.
        WaitCursor wait;
        m_model->sortByTitleState(column, cell->sortState());
    } catch (const QelError &e) {
        m_dm.reportException(e.text());
        return;
    }
    m_grid->setCurrentRow(std::max(0, m_model->rowOf(selected)));
}

void TOpenOrgForm::accept()
{
    // Nothing to pick in an empty list.
    if (m_grid->currentRow() < 0)
        return;
    QDialog::accept();
}

std::optional<QString> TOpenOrgForm::pick(Tdm &dm, QWidget *parent)
{
    TOpenOrgForm form(dm, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // The form is still alive after exec, so its selected row can be read here.
    return form.selectedFilerId();
}
