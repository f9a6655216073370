/*
 * Shows every limit of every cycle read-only in a two-line ledger: description and amounts on the
 * first line, cycle and statute on the second. The model is filled once, in the constructor,
 * before the grid is built and bound to it. The screen therefore shows the limits as they stood
 * when it opened.
 */
#include "TCampaignLimitsForm.h"

#include "periods/LimitListModel.h"
#include "program/Tdm.h"
#include "ui/TDBLedger.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TCampaignLimitsForm::TCampaignLimitsForm(Tdm &dm, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CampaignLimitsForm"));
    setWindowTitle(QStringLiteral("Campaign Limits"));

    m_model = new LimitListModel(dm, this);
    m_model->reload();

    m_grid = new TDBLedger(this);
    m_grid->setObjectName(QStringLiteral("LimitsGrid"));
    TDBLedgerRowDefItem *first = m_grid->addRow();
    m_grid->addCell(first, LimitListModel::Description, QStringLiteral("Description"));
    for (const auto &[column, title] :
         {std::pair{LimitListModel::Local, "Local"}, std::pair{LimitListModel::Legislative, "Legislative"},
          std::pair{LimitListModel::Statewide, "Statewide"}})
        m_grid->addCell(first, column, QString::fromLatin1(title), TDBLedgerWidthType::laFixed, 0, Qt::AlignRight)
            ->setFitText(TDBLedger::moneyFitText());
    TDBLedgerRowDefItem *second = m_grid->addRow();
    m_grid
        ->addCell(second, LimitListModel::Cycle, QStringLiteral("Cycle"), TDBLedgerWidthType::laFixed, 0,
                  Qt::AlignHCenter)
        ->setFitText(QStringLiteral("0000"));
    m_grid->addCell(second, LimitListModel::Statutes, QStringLiteral("Applying Statute"));
    m_grid->setModel(m_model);

    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setDefault(true);
    // The only button accepts. The screen stores nothing, whichever way it closes.
    connect(ok, &QPushButton::clicked, this, &TCampaignLimitsForm::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    // At least 760 by 460, larger when the layout asks for more.
    resize(sizeHint().expandedTo(QSize(760, 460)));
    m_grid->setFocus(Qt::OtherFocusReason);
}
