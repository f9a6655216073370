/*
 * The strings here are Qt object names, and the menu items carry them. The constants' names say
 * what a command does, while the strings keep older spellings that do not follow those names. The
 * string is what tests and the saved window state match on, so changing one breaks those lookups
 * while the code still compiles. Constants ending in Menu name submenus rather than commands. A
 * constexpr QLatin1String holds only a pointer and a length, so comparing against it costs no
 * conversion.
 */
#pragma once

#include <QLatin1String>

// The main window's commands: the object names of their menu items (which tests and the saved window state
// also use). The menu table, every installer and every caller name a command through these constants, so a
// misspelt command fails to compile. The transaction entry kinds name theirs in the ledger's command table.
namespace CommandId {
inline constexpr QLatin1String FileMenu("File1");
// Committee commands keep object names that say "Organization". Rename the constant freely, but
// not the string.
inline constexpr QLatin1String NewCommittee("NewOrganizationMenu");
inline constexpr QLatin1String OpenCommittee("OpenOrganizationMenu");
inline constexpr QLatin1String DeleteCommittee("DeleteOrganization1");
inline constexpr QLatin1String CommitteeProperties("OrganizationInfoMenu");
inline constexpr QLatin1String CommitteeActionsMenu("CommitteeActivitiesMenuItem");
inline constexpr QLatin1String ExportMenu("Export2");
inline constexpr QLatin1String ExportNames("Export1");
inline constexpr QLatin1String ExportContributors("ContributorswithTotals1");
inline constexpr QLatin1String ExportFiltered("ExportFiltered1");
inline constexpr QLatin1String ExportFiveDollarContributions("Export5Contributions1");
inline constexpr QLatin1String ImportMenu("Import2");
inline constexpr QLatin1String ImportNames("Import1");
inline constexpr QLatin1String ImportFiveDollarContributions("Import5Contributions1");
inline constexpr QLatin1String CorrectFilerId("ChangeFilerid1");
inline constexpr QLatin1String ClearAllTransactions("ClearAllTransactions1");
inline constexpr QLatin1String ClearAllNamesAndTransactions("ClearAllNamesTransactions1");
inline constexpr QLatin1String TerminateCommittee("TerminateCommittee1");
inline constexpr QLatin1String ClearTriggers("ClearTriggers1");
inline constexpr QLatin1String ConvertExploratory("ConvertExploratoryMenuItem");
inline constexpr QLatin1String TriggerAndLimitCheck("TriggerandLimitCheck1");
inline constexpr QLatin1String SetCurrentPeriod("OpenClosedPeriod1");
inline constexpr QLatin1String Preferences("Preferences1");
inline constexpr QLatin1String DatabaseMenu("DatabaseMenuItem");
inline constexpr QLatin1String Backup("Backup1");
inline constexpr QLatin1String Restore("RestoreData1");
inline constexpr QLatin1String Exit("Exit1");
inline constexpr QLatin1String ListsMenu("Lists1");
inline constexpr QLatin1String Accounts("Accounts1");
inline constexpr QLatin1String Names("Names1");
inline constexpr QLatin1String CampaignLimits("DisplayLimits1");
inline constexpr QLatin1String ReportingCalendar("ReportingCalendar1");
inline constexpr QLatin1String TransactionsMenu("Transactions1");
inline constexpr QLatin1String ReportsMenu("Reports1");
// Report strings do not track their constants: ReportForFiling is "ReviewPeriodReport" and
// ReviewReport is "ReviewReportBeforeFiling". Always refer to these through the constant, never by
// guessing the string.
inline constexpr QLatin1String StatementOfOrganization("StatementofOrganization1");
inline constexpr QLatin1String NamesReport("Names3");
inline constexpr QLatin1String NamesFind("Name1");
inline constexpr QLatin1String ReportForFiling("ReviewPeriodReport");
inline constexpr QLatin1String ReviewReport("ReviewReportBeforeFiling");
inline constexpr QLatin1String FilingHistory("FilingHistory1");
inline constexpr QLatin1String WindowMenu("Window1");
inline constexpr QLatin1String Cascade("Cascade1");
inline constexpr QLatin1String Tile("Tile1");
inline constexpr QLatin1String ArrangeIcons("ArrangeIcons1");
inline constexpr QLatin1String CloseAll("CloseAll1");
inline constexpr QLatin1String OnlineMenu("Online1");
inline constexpr QLatin1String WebSite("BrenmoorWebSiteLink");
inline constexpr QLatin1String CheckForUpdate("CheckforUpdate1");
inline constexpr QLatin1String HelpMenu("Help1");
inline constexpr QLatin1String HelpContents("HelpContentsItem");
inline constexpr QLatin1String HelpSearch("HelpSearchItem");
inline constexpr QLatin1String HelpHowToUse("HelpHowToUseItem");
inline constexpr QLatin1String OnlineHandbook("OnlineHandbook1");
inline constexpr QLatin1String HelpAbout("HelpAboutItem");
} // namespace CommandId
