#pragma once

#include "ReviewRule.h"

#include <QList>

// The rules of the review before filing. Each one is an entry of the list standard() returns; a rule that needs a
// part of the program above the reports (the filing history) is added by whoever runs the review, with
// ReportReview::addRule.
namespace ReviewRules {
// Individuals on the itemized contribution schedules without the address, city, state, ZIP,
// occupation or employer the schedule prints.
inline const QString ContributorDetails = QStringLiteral("contributor-details");
// Any other name a schedule prints without an address or a ZIP.
inline const QString NameAddress = QStringLiteral("name-address");
// A home-state address whose ZIP is neither 5 nor 9 digits (the 9 may have a dash after the fifth, as the pages
// print them).
inline const QString ZipFormat = QStringLiteral("zip-format");
// Contribution limits exceeded in the report's own cycle (the limit scan of that cycle).
inline const QString LimitViolation = QStringLiteral("limit-violation");
// The cash balance below zero at the end of a day of the period.
inline const QString NegativeCash = QStringLiteral("negative-cash");
// A bill dated before the period that is still owed at its end.
inline const QString OldUnpaidBill = QStringLiteral("old-unpaid-bill");
// Filing after the period's last filing day.
inline const QString FiledLate = QStringLiteral("filed-late");
// Entries changed after an accepted filing of the same period: needs the filing history, which lives above the
// reports, so it is not among standard(); FilingReviewRule::changedAfterFiling() is added with ReportReview::addRule.
inline const QString ChangedAfterFiling = QStringLiteral("changed-after-filing");

// The state code of the program's home state, Vandoria.
inline const QString HomeState = QStringLiteral("VD");

// The rules above that the reports can check by themselves, in the order their findings are listed.
QList<ReviewRule> standard();

// One rule of standard() by id; an empty rule when there is none.
ReviewRule rule(const QString &id);
} // namespace ReviewRules
