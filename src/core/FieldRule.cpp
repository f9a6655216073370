/*
 * Looks up a column's entry rule in a table by name without regard to case, applies its upper-case
 * setting and words the message for a missing required value.
 */
#include "FieldRule.h"

const FieldRule *FieldRule::find(std::span<const FieldRule> rules, const QString &column)
{
    for (const FieldRule &rule : rules)
        if (column.compare(QLatin1String(rule.column), Qt::CaseInsensitive) == 0)
            return &rule;
    return nullptr;
}

QString FieldRule::applyCase(std::span<const FieldRule> rules, const QString &column, const QString &text)
{
    const FieldRule *rule = find(rules, column);
    // A column with no rule, or whose rule does not ask for upper case, keeps its text as typed.
    return rule && rule->upper ? text.toUpper() : text;
}

QString FieldRule::missingValueText() const
{
    return QStringLiteral("Field '%1' must have a value").arg(QLatin1String(label));
}
