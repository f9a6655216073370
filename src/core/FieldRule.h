#pragma once

#include "EditMask.h"

#include <QString>
#include <span>

// How an entry screen treats one column: its label in messages, how many characters it takes, whether
// typing is turned to upper case, whether the record needs a value before it is saved, and its mask.
struct FieldRule {
    const char *column;
    const char *label;
    int maxLength = 0; // 0: not a text typed by the user
    bool upper = false;
    bool required = false;
    const EditMask *mask = nullptr;

    // The rule of a column (any case) in a table, or nullptr.
    static const FieldRule *find(std::span<const FieldRule> rules, const QString &column);
    // The text as the field keeps it: upper case when the rule says so.
    static QString applyCase(std::span<const FieldRule> rules, const QString &column, const QString &text);
    // "Field 'City' must have a value": the reason a save is refused for a missing required value.
    QString missingValueText() const;
};
