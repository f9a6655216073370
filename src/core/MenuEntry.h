#pragma once

#include <QString>
#include <vector>

// One entry of the main window's menu bar: an item, a submenu (it has items) or a separator.
struct MenuEntry {
    QString objectName;
    QString caption; // "&" marks the access key; empty for a separator
    int tag = 0;     // 0 always available, 1 needs an open committee, 2 disabled while a committee is open
    bool hidden = false;
    QString shortcut; // portable key text, e.g. "Alt+F4"
    std::vector<MenuEntry> items;

    bool isSeparator() const { return caption.isEmpty(); }
    bool isMenu() const { return !items.empty(); }
};
