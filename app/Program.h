#pragma once

#include "core/MenuEntry.h"

#include <functional>
#include <vector>

class CommandHost;
class TMainForm;
class Tdm;

// The composition root's wiring, shared by the desktop program and the tests that drive its window.
namespace Program {
// The whole menu of the main window.
std::vector<MenuEntry> menu();
// Installs every subsystem's commands and child windows into the window, and the program's work that the window
// runs at start-up and exit. The host it makes lives as long as the window.
void install(TMainForm &form, Tdm &dm);
// The desktop program: runs it to its end and returns the exit status. `started` runs once the main window is up
// (programs that tests drive use it).
int run(int argc, char **argv, const std::function<void(TMainForm &)> &started = {});
} // namespace Program
