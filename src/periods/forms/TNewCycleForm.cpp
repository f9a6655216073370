/*
 * Lets the user review a proposed cycle before it is stored. The constructor loads the proposal's
 * periods and limits into two models shown in grids built by CalendarGrids. accept hands the
 * dialog's copy of the proposal to the calendar and closes only if that save succeeds.
 */
#include "TNewCycleForm.h"

#include "CalendarGrids.h"

#include "periods/CalendarLimitModel.h"
#include "periods/CalendarPeriodModel.h"
#include "ui/TDBLedger.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TNewCycleForm::TNewCycleForm(ReportingCalendar &calendar, const ReportingCalendar::Cycle &proposal, QWidget *parent)
    : QDialog(parent), m_calendar(calendar), m_proposal(proposal)
{
    setObjectName(QStringLiteral("NewCycleForm"));
    setWindowTitle(QStringLiteral("New Cycle %1").arg(proposal.cycle));

    // Both models are parented to the dialog, so they live exactly as long as it does.
    m_periods = new CalendarPeriodModel(this);
    m_periods->setPeriods(proposal.periods);
    m_limits = new CalendarLimitModel(this);
    m_limits->setLimits(proposal.limits);
    m_periodGrid = CalendarGrids::periodGrid(m_periods, this);
    m_limitGrid = CalendarGrids::limitGrid(m_limits, this);

    auto *intro = new QLabel(QStringLiteral("The periods and limits proposed for cycle %1, moved on from the last "
                                            "cycle. Check every date against the published calendar before storing "
                                            "them; they can be changed afterwards.")
                                 .arg(proposal.cycle),
                             this);
    intro->setWordWrap(true);

    auto *store = new QPushButton(QStringLiteral("&Store"), this);
    store->setObjectName(QStringLiteral("StoreBtn"));
    store->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(store, &QPushButton::clicked, this, &TNewCycleForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TNewCycleForm::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(store);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(new QLabel(QStringLiteral("Periods"), this));
    layout->addWidget(m_periodGrid, 3);
    layout->addWidget(new QLabel(QStringLiteral("Limits"), this));
    layout->addWidget(m_limitGrid, 2);
    layout->addLayout(buttons);
    resize(820, 600);
}

void TNewCycleForm::accept()
{
    // When storeCycle reports no save, the dialog stays open, leaving the user to try Store again
    // or Cancel.
    if (m_calendar.storeCycle(m_proposal).saved())
        QDialog::accept();
}
