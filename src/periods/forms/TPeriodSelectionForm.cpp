/*
 * Lists every reporting period in a grid so the user can pick one. The model is read through the
 * data module, and the grid shows cycle, period, name and both dates. The starting row is looked
 * up from the options' current cycle and period. pick runs the dialog modally and yields the
 * highlighted row's cycle and period only when the dialog was accepted.
 */
#include "TPeriodSelectionForm.h"

#include "core/TOptData.h"
#include "periods/PeriodListModel.h"
#include "program/Tdm.h"
#include "ui/TDBLedger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPeriodSelectionForm::TPeriodSelectionForm(Tdm &dm, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PeriodSelectionForm"));
    setWindowTitle(QStringLiteral("Period Selection"));

    m_model = new PeriodListModel(dm, this);
    // The model is filled before it is attached and before the starting row is chosen, so the grid
    // has rows to stand on.
    m_model->reload();

    m_grid = new TDBLedger(this);
    m_grid->setObjectName(QStringLiteral("PeriodGrid"));
    m_grid->setToolTip(QStringLiteral("Double click on period to select."));
    TDBLedgerRowDefItem *line = m_grid->addRow();
    const auto fixed = TDBLedgerWidthType::laFixed;
    // Fit texts size the fixed columns: four digits wide for the cycle, two for the period, and a
    // sample date for the date columns.
    m_grid->addCell(line, PeriodListModel::Cycle, QStringLiteral("Cycle"), fixed, 0, Qt::AlignHCenter)
        ->setFitText(QStringLiteral("0000"));
    m_grid->addCell(line, PeriodListModel::Period, QStringLiteral("Period"), fixed, 0, Qt::AlignHCenter)
        ->setFitText(QStringLiteral("00"));
    m_grid->addCell(line, PeriodListModel::PeriodName, QStringLiteral("Period Name"));
    m_grid->addCell(line, PeriodListModel::BeginDate, QStringLiteral("Begin Date"), fixed, 0, Qt::AlignHCenter)
        ->setFitText(TDBLedger::dateFitText());
    m_grid->addCell(line, PeriodListModel::EndDate, QStringLiteral("End Date"), fixed, 0, Qt::AlignHCenter)
        ->setFitText(TDBLedger::dateFitText());
    m_grid->setModel(m_model);
    // The hint label repeats the grid's tooltip, so the double-click instruction is visible
    // without hovering.
    auto *hint = new QLabel(m_grid->toolTip(), this);
    hint->setObjectName(QStringLiteral("HintLabel"));
    m_grid->setCurrentRow(m_model->rowOf(dm.options().currentCycle(), dm.options().currentPeriod()));
    // A double-click goes through accept, so it gets the same empty-list check as the Select
    // button.
    connect(m_grid, &TDBLedger::doubleClicked, this, &TPeriodSelectionForm::accept);

    auto *select = new QPushButton(QStringLiteral("Select"), this);
    select->setObjectName(QStringLiteral("SelectBtn"));
    select->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(select, &QPushButton::clicked, this, &TPeriodSelectionForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TPeriodSelectionForm::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    // The dialog is given at least 620 by 420 pixels, or more if the layout asks for it.
    resize(sizeHint().expandedTo(QSize(620, 420)));
    m_grid->setFocus(Qt::OtherFocusReason);
}

Periods::CyclePeriod TPeriodSelectionForm::selected() const
{
    // Reads whichever row is current; accept has already refused to close with no current row.
    return m_model->cyclePeriodAt(m_grid->currentRow());
}

void TPeriodSelectionForm::accept()
{
    // Nothing to pick in an empty list.
    if (m_grid->currentRow() < 0)
        return;
    QDialog::accept();
}

std::optional<Periods::CyclePeriod> TPeriodSelectionForm::pick(Tdm &dm, QWidget *parent)
{
    TPeriodSelectionForm form(dm, parent);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    // Reached only after accept, so the current row is at least 0.
    return form.selected();
}
