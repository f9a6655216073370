#pragma once

#include "ReportRecord.h"

#include <QSqlDatabase>
#include <QString>

// The report module's copy of a committee: its ORGS row with the committee type's description
// (COMMITTEETYPEDESCRIPTION), the candidate's county (COUNTYNAME), office (OFFICENAME) and office term
// (OFFICETERM), plus the address texts the pages print.
namespace ReportCommittee {
// Reads the committee; an empty record when there is none.
ReportRecord read(const QSqlDatabase &db, const QString &filerId);
// (Re)computes Address3, MailAddress3, ChAddress3, TrAddress3, CandAddress3, Address, MailAddress, ChAddress,
// TrAddress, CandAddress, CandOfficeName and AddressML from the stored columns.
void computeTexts(ReportRecord &committee);
} // namespace ReportCommittee
