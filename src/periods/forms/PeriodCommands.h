#pragma once

class CommandHost;

// Puts the period and limit commands into the main window's command table: "&Set current period ...",
// "Trigger and Limit Check", "&Campaign Limits", "Reporting Ca&lendar" and the hidden "Clear Triggers".
void installPeriodCommands(CommandHost &form);

// The start-up notice when no reporting period holds today's date, unless turned off; it offers the Reporting
// Calendar.
void offerReportingCalendarAtStartup(CommandHost &form);
