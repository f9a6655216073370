#pragma once

#include <QString>
#include <functional>
#include <optional>

class CommandHost;
class QWidget;
class Tdm;
class TQelReport;

// What the report commands ask of other parts of the program; an unset hook does the default noted.
struct ReportHooks {
    // Before a report for filing: offers the program's updates; true when the user took them and the report
    // command ends. Unset: none found.
    std::function<bool(CommandHost &host)> updateBeforeReport;
    // The user's filing credentials, kept for one filing only.
    struct Credentials {
        QString userName;
        QString password;
    };
    // Before a pre-defined report is filed: the limit check of the report's cycle. Unset: none.
    std::function<void(CommandHost &host, int cycle)> limitCheckBeforeFiling;
    // Asks for the filing credentials; nothing when the user cancelled.
    std::function<std::optional<Credentials>(CommandHost &host)> askFilingCredentials;
    // Files the prepared report electronically. Unset (or no credentials screen): "Not yet implemented", and no
    // report is made.
    std::function<void(CommandHost &host, TQelReport &report, bool custom, const Credentials &credentials)>
        fileElectronically;
};

// Puts the report commands into the main window's command table: "&Report for Filing", "Review Report..." and
// "&Statement of Organization".
void installReportCommands(CommandHost &host, ReportHooks hooks = {});

// The report for filing, from the update question to the output dialog; filing electronically first goes through
// the review (Review Report), which needs a confirmation to go on while it lists errors.
void runReportForFiling(CommandHost &host, const ReportHooks &hooks);
// "Review Report...": the review before filing of a report chosen on the Report Selection screen, without filing.
void runReviewReport(CommandHost &host);
// The committee's statement of organization (its registration for an independent-expenditure committee).
void runStatementOfOrganization(CommandHost &host);

// The listings of the account windows through the output dialog: an account's register (with the name filter
// of the window, empty for none) under a title, and the account list. False when nothing was put out.
bool printRegisterListing(Tdm &dm, int accountId, const QString &title, const QString &nameFilter, QWidget *parent);
bool printAccountListing(Tdm &dm, QWidget *parent);
