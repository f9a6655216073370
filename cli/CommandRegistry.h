#pragma once

#include "Command.h"

#include <memory>
#include <vector>

// The companion's commands and the dispatch of a command line to them.
namespace CommandRegistry {
std::vector<std::unique_ptr<Command>> commands();
// Whether a command line (without the program name) draws pages and so needs a GUI application.
bool needsGuiApplication(const QStringList &arguments);
// Runs `qel ARGS...` (arguments without the program name); returns the exit status.
int run(const QStringList &arguments, CommandContext &context);
} // namespace CommandRegistry
