#pragma once

#include "DatabaseCommand.h"

// `qel sample --committee F --transactions N [--seed S] [--json]`: demonstration data for a committee (made
// when missing), for trying the program out and for benchmarks.
class SampleCommand : public DatabaseCommand {
public:
    SampleCommand();
    QString name() const override { return QStringLiteral("sample"); }
    QString description() const override { return QStringLiteral("Fills a committee with demonstration data."); }

protected:
    bool checkOptions(const QCommandLineParser &parser, CommandContext &context) override;
    // The committee is made when it is missing.
    bool selectsCommittee() const override { return false; }
    int runWithDatabase(const QCommandLineParser &parser, Tdm &dm, CommandContext &context) override;

private:
    QString m_filerId;
    int m_transactions = 0;
    quint32 m_seed = 1;
};
