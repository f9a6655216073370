#pragma once

#include "Command.h"

#include <memory>
#include <vector>

// The companion's commands and the dispatch of a command line to them.
namespace CommandRegistry {
std::vector<std::unique_ptr<Command>> commands();
// Whether the named command draws pages and so needs a GUI application.
bool needsGuiApplication(const QString &name);
// Runs `qel ARGS...` (arguments without the program name); returns the exit status.
int run(const QStringList &arguments, CommandContext &context);
} // namespace CommandRegistry
