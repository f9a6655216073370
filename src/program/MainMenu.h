#pragma once

#include "core/MenuEntry.h"

#include <vector>

// The main window's whole command table as data, in menu order. The Transactions menu comes from the
// ledger's command table.
class MainMenu {
public:
    static const std::vector<MenuEntry> &entries();
    // The entry with that object name anywhere in the tree; nullptr when there is none.
    static const MenuEntry *find(const QString &objectName);
};
