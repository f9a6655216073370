/*
 * Lists the chart of accounts with balances in one of three outputs: a PDF report, a one-line JSON
 * document, or a fixed-width text table. The model is loaded once and feeds whichever output the
 * options choose. If --pdf is given it wins over --json, and text is the default.
 */
#include "AccountsCommand.h"

#include "PdfOutput.h"

#include "ledger/AccountsListModel.h"
#include "reports/ReportPrinter.h"
#include "reports/TQelReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

bool AccountsCommand::needsGuiApplication(const QStringList &arguments) const
{
    // Only PDF output prints, so only then is a GUI application needed.
    return PdfOutput::requested(arguments);
}

AccountsCommand::AccountsCommand() : DatabaseCommand(SharedOptions::CommitteeAndJson)
{
    addOption(PdfOutput::option());
}

int AccountsCommand::runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context)
{
    AccountsListModel model(dm);
    // Loaded before any branch so all three outputs show the same rows.
    model.reload();

    // Checked before --json, so giving both writes only the PDF.
    if (parser.isSet(QStringLiteral("pdf"))) {
        TQelReport report(dm);
        report.setListingParameters();
        ReportPrinter printer(report);
        printer.setAccountRows(&model);
        return PdfOutput::save(printer, printer.namedReport(QStringLiteral("AccountsReport")),
                               parser.value(QStringLiteral("pdf")), context);
    }

    if (parser.isSet(QStringLiteral("json"))) {
        QJsonArray rows;
        for (const AccountsListModel::Row &row : model.rows()) {
            // An account without a balance gets an empty string rather than a missing key.
            rows.append(QJsonObject{{QStringLiteral("id"), row.accountId},
                                    {QStringLiteral("number"), AccountsListModel::accountNumberText(row.accountId)},
                                    {QStringLiteral("name"), row.name},
                                    {QStringLiteral("type"), row.type},
                                    {QStringLiteral("balance"), row.balance ? row.balance->plainText() : QString()}});
        }
        // Compact output puts the whole document on one line, ended by the newline.
        context.out << QJsonDocument(QJsonObject{{QStringLiteral("rows"), rows}}).toJson(QJsonDocument::Compact)
                    << '\n';
        return ExitOk;
    }
    // Column widths 4, 40, 20 and 15, with the balance right-aligned under its header.
    context.out << QStringLiteral("%1  %2  %3 %4\n")
                       .arg(QStringLiteral("#").leftJustified(4), QStringLiteral("Account").leftJustified(40),
                            QStringLiteral("Type").leftJustified(20), QStringLiteral("Balance").rightJustified(15));
    for (const AccountsListModel::Row &row : model.rows()) {
        // Names and types are cut to their width so columns stay aligned; a balance wider than 15
        // characters is not cut and pushes the line out.
        context.out << QStringLiteral("%1  %2  %3 %4\n")
                           .arg(AccountsListModel::accountNumberText(row.accountId).leftJustified(4),
                                row.name.left(40).leftJustified(40), row.type.left(20).leftJustified(20),
                                (row.balance ? row.balance->format() : QString()).rightJustified(15));
    }
    return ExitOk;
}
