#pragma once

#include "reports/ReviewRule.h"

// The rule of the review before filing that needs the filing history: entries of the report's period added, removed
// or changed after its latest accepted filing (ReviewRules::ChangedAfterFiling). The desktop review and `qel review`
// add it to the standard rules.
namespace FilingReviewRule {
ReviewRule changedAfterFiling();
} // namespace FilingReviewRule
