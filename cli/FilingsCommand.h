#pragma once

#include "DatabaseCommand.h"

// `qel filings [--committee F] [--json]`: the committee's accepted filings, the latest first, each with the summary
// lines and entries changed since (for the filing that stands for its period); `qel filings --pdf RECEIPT FILE`
// writes the PDF filed with that receipt back out.
class FilingsCommand : public DatabaseCommand {
public:
    FilingsCommand();
    QString name() const override { return QStringLiteral("filings"); }
    QString description() const override
    {
        return QStringLiteral("Lists the accepted filings and writes a filed PDF back out.");
    }

protected:
    bool checkOptions(const QCommandLineParser &parser, CommandContext &context) override;
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) override;
    // A receipt names its filing: --pdf needs no committee unless --committee is given.
    bool selectsCommittee() const override { return !m_pdfOfAnyCommittee; }

private:
    bool m_pdfOfAnyCommittee = false;
};
