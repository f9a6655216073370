#pragma once

#include "Command.h"

// `qel sample --committee F --transactions N [--seed S] [--json]`: demonstration data for a committee (made
// when missing), for trying the program out and for benchmarks.
class SampleCommand : public Command {
public:
    QString name() const override { return QStringLiteral("sample"); }
    QString description() const override { return QStringLiteral("Fills a committee with demonstration data."); }
    int run(const QStringList &arguments, CommandContext &context) override;
};
