/*
 * Edits the reporting calendar one cycle at a time. reload reads all cycles from ReportingCalendar
 * into m_cycles, refills the cycle combo box newest first, and shows one cycle. cycleChosen then
 * copies that cycle's periods and limits into the models behind the two grids. Each add, edit and
 * delete action works on a grid's current row and opens a sub-dialog or a confirmation. After a
 * saved change it calls reload, so the lists always come back from the calendar rather than being
 * patched in place. New cycles and imports also try to move the current period to today's,
 * recording a move in m_currentPeriodMoved.
 */
#include "TReportingCalendarForm.h"

#include "CalendarGrids.h"
#include "TCalendarLimitForm.h"
#include "TCalendarPeriodForm.h"
#include "TNewCycleForm.h"

#include "core/Prompts.h"
#include "core/TOptData.h"
#include "periods/CalendarLimitModel.h"
#include "periods/CalendarPeriodModel.h"
#include "program/Tdm.h"
#include "ui/TDBLedger.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shared by the import and export file dialogs.
const QString FileFilter = QStringLiteral("Reporting Calendar (*.txt);;All Files (*)");
} // namespace

TReportingCalendarForm::TReportingCalendarForm(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm), m_calendar(dm)
{
    setObjectName(QStringLiteral("ReportingCalendarForm"));
    setWindowTitle(QStringLiteral("Reporting Calendar"));

    m_cycleList = new QComboBox(this);
    m_cycleList->setObjectName(QStringLiteral("CycleList"));
    m_periods = new CalendarPeriodModel(this);
    m_limits = new CalendarLimitModel(this);
    m_periodGrid = CalendarGrids::periodGrid(m_periods, this);
    m_limitGrid = CalendarGrids::limitGrid(m_limits, this);
    // A double-click runs the same slots as the Edit buttons, so it gets their row checks.
    connect(m_periodGrid, &TDBLedger::doubleClicked, this, &TReportingCalendarForm::editPeriod);
    connect(m_limitGrid, &TDBLedger::doubleClicked, this, &TReportingCalendarForm::editLimit);

    auto *top = new QHBoxLayout;
    auto *cycleLabel = new QLabel(QStringLiteral("C&ycle"), this);
    cycleLabel->setBuddy(m_cycleList);
    top->addWidget(cycleLabel);
    top->addWidget(m_cycleList);
    top->addStretch(1);
    top->addWidget(
        button(QStringLiteral("NewCycleBtn"), QStringLiteral("&New Cycle ..."), &TReportingCalendarForm::newCycle));
    top->addWidget(
        button(QStringLiteral("ImportBtn"), QStringLiteral("&Import ..."), &TReportingCalendarForm::importCalendar));
    top->addWidget(
        button(QStringLiteral("ExportBtn"), QStringLiteral("E&xport ..."), &TReportingCalendarForm::exportCalendar));

    auto *periodButtons = new QHBoxLayout;
    periodButtons->addWidget(
        button(QStringLiteral("AddPeriodBtn"), QStringLiteral("&Add Period"), &TReportingCalendarForm::addPeriod));
    periodButtons->addWidget(
        button(QStringLiteral("EditPeriodBtn"), QStringLiteral("&Edit Period"), &TReportingCalendarForm::editPeriod));
    periodButtons->addWidget(button(QStringLiteral("DeletePeriodBtn"), QStringLiteral("&Delete Period"),
                                    &TReportingCalendarForm::deletePeriod));
    periodButtons->addStretch(1);
    auto *periodBox = new QGroupBox(QStringLiteral("Periods"), this);
    auto *periodLayout = new QVBoxLayout(periodBox);
    periodLayout->addWidget(m_periodGrid, 1);
    periodLayout->addLayout(periodButtons);

    auto *limitButtons = new QHBoxLayout;
    limitButtons->addWidget(
        button(QStringLiteral("AddLimitBtn"), QStringLiteral("Add &Limit"), &TReportingCalendarForm::addLimit));
    limitButtons->addWidget(
        button(QStringLiteral("EditLimitBtn"), QStringLiteral("Edi&t Limit"), &TReportingCalendarForm::editLimit));
    limitButtons->addWidget(button(QStringLiteral("DeleteLimitBtn"), QStringLiteral("Delete Li&mit"),
                                   &TReportingCalendarForm::deleteLimit));
    limitButtons->addStretch(1);
    auto *limitBox = new QGroupBox(QStringLiteral("Limits"), this);
    auto *limitLayout = new QVBoxLayout(limitBox);
    limitLayout->addWidget(m_limitGrid, 1);
    limitLayout->addLayout(limitButtons);

    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseBtn"));
    connect(close, &QPushButton::clicked, this, &TReportingCalendarForm::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(periodBox, 3);
    layout->addWidget(limitBox, 2);
    layout->addLayout(bottom);
    resize(900, 640);

    // Connected only after the widgets exist, because the first reload below already changes the
    // combo box's index.
    connect(m_cycleList, &QComboBox::currentIndexChanged, this, &TReportingCalendarForm::cycleChosen);
    // The current cycle first, or the newest.
    reload(m_dm.options().currentCycle());
}

QPushButton *TReportingCalendarForm::button(const QString &objectName, const QString &text,
                                            void (TReportingCalendarForm::*slot)())
{
    auto *result = new QPushButton(text, this);
    result->setObjectName(objectName);
    // Turning autoDefault off keeps a focused action button from becoming the dialog's default, so
    // Enter does not start an add, edit, delete or file action.
    result->setAutoDefault(false);
    connect(result, &QPushButton::clicked, this, slot);
    return result;
}

int TReportingCalendarForm::shownCycle() const
{
    // Each combo entry carries its cycle number as data; with an empty list the data is invalid
    // and toInt yields 0.
    return m_cycleList->currentData().toInt();
}

void TReportingCalendarForm::showCycle(int cycle)
{
    const int index = m_cycleList->findData(cycle);
    // An unknown cycle falls back to the first entry, which is the newest cycle. cycleChosen is
    // called directly because the index may not change or signals may be blocked by reload.
    m_cycleList->setCurrentIndex(index >= 0 ? index : 0);
    cycleChosen();
}

void TReportingCalendarForm::reload(int cycle)
{
    m_cycles = m_calendar.cycles();
    // The blocker keeps clear and addItem from calling cycleChosen on a half-filled list; it is
    // released when reload returns.
    const QSignalBlocker block(m_cycleList);
    m_cycleList->clear();
    // Newest first: the cycle people work on is at the top.
    for (auto it = m_cycles.crbegin(); it != m_cycles.crend(); ++it)
        m_cycleList->addItem(QString::number(it->cycle), it->cycle);
    showCycle(cycle);
}

void TReportingCalendarForm::cycleChosen()
{
    const int cycle = shownCycle();
    // If no cycle matches, this default Cycle stays in place and both grids come up empty.
    ReportingCalendar::Cycle shown;
    // There is no break, so if a cycle number appeared twice the last match would be shown.
    for (const ReportingCalendar::Cycle &c : std::as_const(m_cycles)) {
        if (c.cycle == cycle)
            shown = c;
    }
    m_periods->setPeriods(shown.periods);
    m_limits->setLimits(shown.limits);
    // The first row becomes current, or none when the list is empty, so the edit and delete guards
    // see -1.
    m_periodGrid->setCurrentRow(shown.periods.isEmpty() ? -1 : 0);
    m_limitGrid->setCurrentRow(shown.limits.isEmpty() ? -1 : 0);
}

void TReportingCalendarForm::addPeriod()
{
    Periods::Period fresh;
    fresh.cycle = shownCycle();
    const QList<Periods::Period> &periods = m_periods->periods();
    // A new period follows the last one of the cycle.
    int next = 1;
    // The next id is one past the highest present, not the count. Ids 1, 2 and 4 give 5, and an
    // empty cycle gives 1.
    for (const Periods::Period &p : periods)
        next = std::max(next, p.periodId + 1);
    fresh.periodId = next;
    // Dates are proposed only when a period exists to follow. For a last period ending 31 March:
    // begin 1 April, end 30 June (1 July minus a day), filing 1 July to 16 July.
    if (!periods.isEmpty()) {
        fresh.beginDate = periods.last().endDate.addDays(1);
        fresh.endDate = fresh.beginDate.addMonths(3).addDays(-1);
        fresh.beginFilingDate = fresh.endDate.addDays(1);
        fresh.endFilingDate = fresh.beginFilingDate.addDays(15);
    }
    // No existing key is passed, where editPeriod passes the period's cycle and id.
    TCalendarPeriodForm form(m_calendar, fresh, std::nullopt, this);
    if (form.exec() == QDialog::Accepted)
        reload(form.period().cycle);
}

void TReportingCalendarForm::editPeriod()
{
    const int row = m_periodGrid->currentRow();
    // Guards against no current row and against a row past the end of the model's list.
    if (row < 0 || row >= m_periods->periods().size())
        return;
    // A copy is taken because reload replaces the model's list while the sub-dialog's result is
    // used.
    const Periods::Period period = m_periods->periods().at(row);
    TCalendarPeriodForm form(m_calendar, period, Periods::CyclePeriod{period.cycle, period.periodId}, this);
    if (form.exec() == QDialog::Accepted)
        reload(form.period().cycle);
}

void TReportingCalendarForm::deletePeriod()
{
    const int row = m_periodGrid->currentRow();
    if (row < 0 || row >= m_periods->periods().size())
        return;
    const Periods::Period period = m_periods->periods().at(row);
    if (m_dm.prompts().ask(Prompts::Kind::Confirmation,
                           QStringLiteral("Delete period %1 \"%2\" of cycle %3?")
                               .arg(period.periodId)
                               .arg(period.name)
                               .arg(period.cycle),
                           Prompts::Yes | Prompts::No) != Prompts::Yes)
        return;
    // The list is reloaded only when the calendar reports the deletion saved.
    if (m_calendar.deletePeriod(period.cycle, period.periodId).saved())
        reload(period.cycle);
}

void TReportingCalendarForm::addLimit()
{
    ReportingCalendar::Limit fresh;
    fresh.cycle = shownCycle();
    int next = 1;
    for (const ReportingCalendar::Limit &l : m_limits->limits())
        next = std::max(next, l.contributionType + 1);
    fresh.contributionType = next;
    // Passes 0 where editLimit passes the limit's existing contribution type.
    TCalendarLimitForm form(m_calendar, m_dm.prompts(), fresh, 0, this);
    if (form.exec() == QDialog::Accepted)
        reload(form.limit().cycle);
}

void TReportingCalendarForm::editLimit()
{
    const int row = m_limitGrid->currentRow();
    if (row < 0 || row >= m_limits->limits().size())
        return;
    const ReportingCalendar::Limit limit = m_limits->limits().at(row);
    TCalendarLimitForm form(m_calendar, m_dm.prompts(), limit, limit.contributionType, this);
    if (form.exec() == QDialog::Accepted)
        reload(form.limit().cycle);
}

void TReportingCalendarForm::deleteLimit()
{
    const int row = m_limitGrid->currentRow();
    if (row < 0 || row >= m_limits->limits().size())
        return;
    const ReportingCalendar::Limit limit = m_limits->limits().at(row);
    if (m_dm.prompts().ask(Prompts::Kind::Confirmation,
                           QStringLiteral("Delete the limit for contribution type %1 of cycle %2?")
                               .arg(limit.contributionType)
                               .arg(limit.cycle),
                           Prompts::Yes | Prompts::No) != Prompts::Yes)
        return;
    if (m_calendar.deleteLimit(limit.cycle, limit.contributionType).saved())
        reload(limit.cycle);
}

void TReportingCalendarForm::newCycle()
{
    const int cycle = m_calendar.nextCycle();
    const std::optional<ReportingCalendar::Cycle> proposal = m_calendar.proposeCycle(cycle);
    // When the calendar offers no proposal, nothing is shown.
    if (!proposal)
        return;
    TNewCycleForm review(m_calendar, *proposal, this);
    if (review.exec() != QDialog::Accepted)
        return;
    // Runs only after the review dialog stored the cycle, so a cancelled proposal never moves the
    // current period.
    afterNewCycles();
    reload(cycle);
}

void TReportingCalendarForm::importCalendar()
{
    const QString path =
        m_dm.prompts().openFileName(QStringLiteral("Import Reporting Calendar"), QString(), FileFilter);
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    if (!m_calendar.importFile(path).saved())
        return;
    afterNewCycles();
    // Keeps the shown cycle if it still exists after the import; otherwise showCycle falls back to
    // the newest.
    reload(shownCycle());
    m_dm.prompts().message(Prompts::Kind::Information, QStringLiteral("The reporting calendar was imported."));
}

void TReportingCalendarForm::exportCalendar()
{
    const QString path = m_dm.prompts().saveFileName(QStringLiteral("Export Reporting Calendar"),
                                                     QStringLiteral("calendar.txt"), FileFilter);
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    m_calendar.exportFile(path);
    m_dm.prompts().message(Prompts::Kind::Information,
                           QStringLiteral("The reporting calendar was exported to %1.").arg(path));
}

void TReportingCalendarForm::afterNewCycles()
{
    // The flag is only ever set, so once a move happens it stays true for the rest of this
    // dialog's life.
    if (m_calendar.moveToTodaysPeriod())
        m_currentPeriodMoved = true;
}
