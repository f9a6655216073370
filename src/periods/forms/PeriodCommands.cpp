/*
 * Ties the period and limit commands to their handlers and shows the start-up notice. Each handler
 * captures the host by reference, so the host must outlive its command table. The handlers open
 * modal screens and refresh the host's period panel only when the current period may have changed.
 */
#include "PeriodCommands.h"

#include "TCalendarNoticeForm.h"
#include "TCampaignLimitsForm.h"
#include "TCheckupForm.h"
#include "TPeriodSelectionForm.h"
#include "TReportingCalendarForm.h"

#include "core/CommandId.h"
#include "core/TOptData.h"
#include "periods/Limits.h"
#include "periods/ReportingCalendar.h"
#include "program/CommandHost.h"
#include "program/Tdm.h"

#include <QCoreApplication>

namespace {

void setCurrentPeriod(CommandHost &form)
{
    const auto picked = TPeriodSelectionForm::pick(form.dm(), form.window());
    if (!picked)
        return;
    // The screen's closing is drawn before the status bar reads the period.
    QCoreApplication::processEvents();
    // The cycle is stored before the period, and the panel is refreshed only after both are set.
    form.dm().options().setCurrentCycle(picked->cycle);
    form.dm().options().setCurrentPeriod(picked->period);
    form.refreshPeriodPanel();
}

void showReportingCalendar(CommandHost &form)
{
    TReportingCalendarForm screen(form.dm(), form.window());
    screen.exec();
    // Refreshes only when the calendar screen reports it moved the current period, not after every
    // visit.
    if (screen.currentPeriodMoved())
        form.refreshPeriodPanel();
}

} // namespace

void offerReportingCalendarAtStartup(CommandHost &form)
{
    TOptData &options = form.dm().options();
    // The option is checked before outdatedNotice is built, so a turned-off notice costs no
    // calendar lookup.
    if (!options.showCalendarNotice())
        return;
    const QString text = ReportingCalendar(form.dm()).outdatedNotice();
    if (text.isEmpty())
        return;
    TCalendarNoticeForm notice(text, form.window());
    notice.exec();
    // The choice is also written to the settings file at once, so it holds on the next start.
    if (notice.dontShowAgain()) {
        options.setShowCalendarNotice(false);
        options.writeShowCalendarNotice(form.dm().settingsFilePath());
    }
    // Both choices are honoured in one visit: the box can be ticked and the calendar opened
    // together.
    if (notice.calendarChosen())
        showReportingCalendar(form);
}

void installPeriodCommands(CommandHost &form)
{
    form.setCommandHandler(CommandId::SetCurrentPeriod, [&form] { setCurrentPeriod(form); });
    form.setCommandHandler(CommandId::TriggerAndLimitCheck,
                           [&form] { TCheckupForm::runLimitCheck(form.dm(), LimitScan::Mode::Manual, form.window()); });
    form.setCommandHandler(CommandId::CampaignLimits, [&form] {
        TCampaignLimitsForm screen(form.dm(), form.window());
        screen.exec();
    });
    form.setCommandHandler(CommandId::ReportingCalendar, [&form] { showReportingCalendar(form); });
    form.setCommandHandler(CommandId::ClearTriggers, [&form] { Limits(form.dm()).confirmAndClearTriggers(); });
}
