/*
 * Brings a database file forward from an older revision by running a fixed list of revision steps,
 * and rewrites the county's office codes when they differ from the table here. The period and
 * limit tables hold the rows that the steps insert. periodInserts and limitInserts turn one step's
 * rows into INSERT statements, and revisionSteps assembles the ordered step list from them and
 * from literal SQL. run walks that list and runs each step, together with the recording of its
 * threshold, in one transaction that first locks the GLOBALCONTROL row; it tries again when
 * another program's commit conflicts. seedOfficeCodes reads the rows first and writes only on a
 * difference.
 */
#include "SchemaRevisions.h"

#include "core/DataModule.h"
#include "core/Database.h"
#include "core/QelError.h"
#include "core/Sql.h"
#include "core/TextUtils.h"

#include <QElapsedTimer>
#include <QStringList>
#include <vector>

namespace {

// A reporting period as a revision step inserts it; dates as the statements write them, "mm/dd/yyyy".
struct PeriodRow {
    // Threshold of the revision step whose statements insert this row; periodInserts selects rows
    // by it, and it is not written as a column.
    int step;
    int cycle;
    int periodId;
    const char *name;
    const char *begin;
    const char *end;
    const char *beginFiling;
    const char *endFiling;
    // Written as the one-character text of the last PERIODS column, e.g. 'N'.
    char special;
};

// Steps 36, 37 and 41 renumber rows of earlier steps; they are written out here as the rows they insert.
const PeriodRow PeriodRows[] = {
    {27, 2018, 1, "2016 4th Quarter Report", "11/09/2016", "12/31/2016", "01/01/2017", "01/16/2017", 'N'},
    {27, 2018, 2, "2017 1st Quarter Report", "01/01/2017", "03/31/2017", "04/01/2017", "04/16/2017", 'N'},
    {27, 2018, 3, "2017 2nd Quarter Report", "04/01/2017", "06/30/2017", "07/01/2017", "07/16/2017", 'N'},
    {27, 2018, 4, "2017 3rd Quarter Report", "07/01/2017", "09/30/2017", "10/01/2017", "10/16/2017", 'N'},
    {27, 2018, 5, "2017 4th Quarter Report", "10/01/2017", "12/31/2017", "01/01/2018", "01/16/2018", 'N'},
    {28, 2018, 6, "2017 Pre-Election Report", "10/01/2017", "10/11/2017", "10/22/2017", "10/29/2017", 'Y'},
    {29, 2018, 6, "2017 Pre-Election Report", "10/01/2017", "10/21/2017", "10/22/2017", "10/29/2017", 'Y'},
    {31, 2018, 5, "2017 4th Q Rpt (PACs)", "10/01/2017", "12/31/2017", "01/01/2018", "01/16/2018", 'N'},
    {31, 2018, 7, "2017 4th Q Rpt (Candidates)", "01/01/2017", "12/31/2017", "01/01/2018", "01/16/2018", 'Y'},
    {32, 2018, 8, "2018 1st Quarter Report", "01/01/2018", "03/31/2018", "04/01/2018", "04/16/2018", 'N'},
    {32, 2018, 9, "2018 2nd Quarter Report", "04/01/2018", "06/30/2018", "07/01/2018", "07/16/2018", 'N'},
    {32, 2018, 10, "2018 Pre-Primary Report", "07/01/2018", "08/11/2018", "08/12/2018", "08/19/2018", 'N'},
    {32, 2018, 11, "2018 3rd Quarter Report", "08/12/2018", "09/30/2018", "10/01/2018", "10/16/2018", 'N'},
    {32, 2018, 12, "2018 Pre-General Report", "10/01/2018", "10/20/2018", "10/21/2018", "10/28/2018", 'N'},
    {32, 2018, 13, "2018 4th Quarter Report", "10/21/2018", "12/31/2018", "01/01/2019", "01/16/2019", 'N'},
    {34, 2019, 1, "2019 1st Quarter Report", "01/01/2019", "03/31/2019", "04/01/2019", "04/16/2019", 'N'},
    {34, 2019, 2, "2019 2nd Quarter Report", "04/01/2019", "06/30/2019", "07/01/2019", "07/16/2019", 'N'},
    {34, 2019, 3, "2019 3rd Quarter Report", "07/01/2019", "09/30/2019", "10/01/2019", "10/16/2019", 'N'},
    {34, 2019, 4, "2019 4th Q Rpt (PACs)", "10/01/2019", "12/31/2019", "01/01/2020", "01/16/2020", 'N'},
    {34, 2019, 5, "2019 4th Q Rpt (CANDIDATES)", "01/01/2017", "12/31/2019", "01/01/2020", "01/16/2020", 'N'},
    {35, 2019, 6, "2019 Pre-General Report", "10/01/2019", "10/19/2019", "10/20/2019", "10/27/2019", 'Y'},
    {36, 2019, 1, "2019 1st Quarter Report", "01/01/2019", "03/31/2019", "04/01/2019", "04/16/2019", 'N'},
    {36, 2019, 2, "2019 2nd Quarter Report", "04/01/2019", "06/30/2019", "07/01/2019", "07/16/2019", 'N'},
    {36, 2019, 3, "2019 3rd Quarter Report", "07/01/2019", "09/30/2019", "10/01/2019", "10/16/2019", 'N'},
    {36, 2019, 4, "2019 4th Quarter Report", "10/01/2019", "12/31/2019", "01/01/2020", "01/16/2020", 'N'},
    {36, 2020, 1, "2020 1st Quarter Report", "01/01/2020", "03/31/2020", "04/01/2020", "04/16/2020", 'N'},
    {36, 2020, 2, "2020 2nd Quarter Report", "04/01/2020", "06/30/2020", "07/01/2020", "07/16/2020", 'N'},
    {36, 2020, 3, "2020 Pre-Primary Report", "07/01/2020", "07/18/2020", "07/19/2020", "07/28/2020", 'N'},
    {36, 2020, 4, "2020 3rd Quarter Report", "07/19/2020", "09/30/2020", "10/01/2020", "10/16/2020", 'N'},
    {36, 2020, 5, "2020 Pre-General Report", "10/01/2020", "10/17/2020", "10/18/2020", "10/27/2020", 'N'},
    {36, 2020, 6, "2020 4th Quarter Report", "10/18/2020", "12/31/2020", "01/01/2021", "01/16/2021", 'N'},
    {37, 2020, 1, "2019 1st Quarter Report", "01/01/2019", "03/31/2019", "04/01/2019", "04/16/2019", 'N'},
    {37, 2020, 2, "2019 2nd Quarter Report", "04/01/2019", "06/30/2019", "07/01/2019", "07/16/2019", 'N'},
    {37, 2020, 3, "2019 3rd Quarter Report", "07/01/2019", "09/30/2019", "10/01/2019", "10/16/2019", 'N'},
    {37, 2020, 4, "2019 4th Quarter Report", "10/01/2019", "12/31/2019", "01/01/2020", "01/16/2020", 'N'},
    {37, 2020, 5, "2020 1st Quarter Report", "01/01/2020", "03/31/2020", "04/01/2020", "04/16/2020", 'N'},
    {37, 2020, 6, "2020 2nd Quarter Report", "04/01/2020", "06/30/2020", "07/01/2020", "07/16/2020", 'N'},
    {37, 2020, 7, "2020 Pre-Primary Report", "07/01/2020", "07/18/2020", "07/19/2020", "07/28/2020", 'N'},
    {37, 2020, 8, "2020 3rd Quarter Report", "07/19/2020", "09/30/2020", "10/01/2020", "10/16/2020", 'N'},
    {37, 2020, 9, "2020 Pre-General Report", "10/01/2020", "10/17/2020", "10/18/2020", "10/27/2020", 'N'},
    {37, 2020, 10, "2020 4th Quarter Report", "10/18/2020", "12/31/2020", "01/01/2021", "01/16/2021", 'N'},
    {38, 2020, 11, "2019 Pre-General Report", "10/01/2019", "10/19/2019", "10/20/2019", "10/27/2019", 'N'},
    {39, 2021, 1, "2021 1st Quarter Report", "01/01/2021", "03/31/2021", "04/01/2021", "04/16/2021", 'N'},
    {39, 2021, 2, "2021 2nd Quarter Report", "04/01/2021", "06/30/2021", "07/01/2021", "07/16/2021", 'N'},
    {39, 2021, 3, "2021 3rd Quarter Report", "07/01/2021", "09/30/2021", "10/01/2021", "10/16/2021", 'N'},
    {41, 2022, 1, "2021 1st Quarter Report", "01/01/2021", "03/31/2021", "04/01/2021", "04/16/2021", 'N'},
    {41, 2022, 2, "2021 2nd Quarter Report", "04/01/2021", "06/30/2021", "07/01/2021", "07/16/2021", 'N'},
    {41, 2022, 3, "2021 3rd Quarter Report", "07/01/2021", "09/30/2021", "10/01/2021", "10/16/2021", 'N'},
    {41, 2022, 4, "2021 4th Quarter Report", "10/01/2021", "12/31/2021", "01/01/2022", "01/18/2022", 'N'},
    {41, 2022, 5, "2022 1st Quarter Report", "01/01/2022", "03/31/2022", "04/01/2022", "04/16/2022", 'N'},
    {41, 2022, 6, "2022 2nd Quarter Report", "04/01/2022", "06/30/2022", "07/01/2022", "07/16/2022", 'N'},
    {41, 2022, 8, "2022 Pre-Primary Report", "07/01/2022", "07/16/2022", "07/17/2022", "07/26/2022", 'N'},
    {41, 2022, 9, "2022 3rd Quarter Report", "07/17/2022", "09/30/2022", "10/01/2022", "10/18/2022", 'N'},
    {41, 2022, 10, "2022 Pre-General Report", "10/01/2022", "10/22/2022", "10/23/2022", "11/01/2022", 'N'},
    {41, 2022, 11, "2022 4th Quarter Report", "10/23/2022", "12/31/2022", "01/01/2023", "01/18/2023", 'N'},
    {42, 2022, 12, "2021 Pre-Election Report", "10/01/2021", "10/16/2021", "10/17/2021", "10/26/2021", 'N'},
    {43, 2022, 13, "2021 4th Q Rpt (CANDIDATES)", "01/01/2019", "12/31/2021", "01/01/2022", "01/16/2022", 'N'},
    {44, 2024, 1, "2023 1st Quarter Report", "01/01/2023", "03/31/2023", "04/01/2021", "04/17/2021", 'N'},
    {44, 2024, 2, "2023 2nd Quarter Report", "04/01/2023", "06/30/2023", "07/01/2021", "07/17/2021", 'N'},
    {44, 2024, 3, "2023 3rd Quarter Report", "07/01/2023", "09/30/2023", "10/01/2021", "10/16/2021", 'N'},
    {44, 2024, 4, "2023 4th Quarter Report (PACs)", "10/01/2023", "12/31/2023", "01/01/2022", "01/16/2022", 'N'},
    {47, 2024, 1, "2023 1st Quarter Report", "01/01/2023", "03/31/2023", "04/01/2023", "04/17/2023", 'N'},
    {47, 2024, 2, "2023 2nd Quarter Report", "04/01/2023", "06/30/2023", "07/01/2023", "07/17/2023", 'N'},
    {47, 2024, 3, "2023 3rd Quarter Report", "07/01/2023", "09/30/2023", "10/01/2023", "10/16/2023", 'N'},
    {47, 2024, 4, "2023 4th Quarter Report (PACs)", "10/01/2023", "12/31/2023", "01/01/2024", "01/17/2024", 'N'},
    {47, 2024, 5, "2023 4th Quarter Cumul (Cand)", "01/01/2021", "12/31/2023", "01/01/2024", "01/17/2024", 'N'},
    {47, 2024, 6, "2024 1st Quarter Report", "01/01/2024", "03/31/2024", "04/01/2024", "04/16/2024", 'N'},
    {47, 2024, 7, "2024 2nd Quarter Report", "04/01/2024", "06/30/2024", "07/01/2024", "07/16/2024", 'N'},
    {47, 2024, 8, "2024 Pre-Primary Report", "07/01/2024", "07/20/2024", "07/21/2024", "07/28/2024", 'N'},
    {47, 2024, 9, "2024 3rd Quarter Report", "07/21/2024", "09/30/2024", "10/01/2024", "10/16/2024", 'N'},
    {47, 2024, 10, "2024 Pre-General Report", "10/01/2024", "10/19/2024", "10/20/2024", "10/27/2024", 'N'},
    {47, 2024, 11, "2024 4th Quarter Report", "10/20/2024", "12/31/2024", "01/01/2025", "01/16/2025", 'N'},
};

// A contribution limit as a revision step inserts it; amounts in whole dollars.
struct LimitRow {
    // Threshold of the step that inserts the row; limitInserts selects by it, and it is not one of
    // the ten LIMITS columns.
    int step;
    int cycle;
    int contributionType;
    const char *description;
    const char *revised;
    int local;
    int statewide;
    const char *statutes;
    int legislative;
    int participatingLegislative;
    int participatingStatewide;
};

// Within a step, row order is the order of the INSERTs. Step 26 writes four rows for cycle 2018
// (types 1, 2, 3 and 5); steps 36, 40 and 48 each write types 1 and 2 for their cycle.
const LimitRow LimitRows[] = {
    {26, 2018, 1, "Individual contribution to a candidate", "01/01/2017", 6350, 5100,
     "V.R.S. 16-905(A)(1)&(A)(2)&(B)(1)", 5000, 0, 0},
    {26, 2018, 2, "Partnership contribution to a candidate", "01/01/2017", 6350, 5100,
     "V.R.S. 16-905(A)(3)&(A)(4)&(B)(2)", 5000, 0, 0},
    {26, 2018, 3, "Candidate Committee", "01/01/2017", 12500, 10000, "V.R.S. 16-905(G)&(A)(5)&(B)(3)", 10000, 0, 0},
    {26, 2018, 5, "Nominee's total from political party and all political organizations combined", "01/01/2017", 10000,
     80000, "V.R.S. 16-905(D)", 8000, 0, 0},
    {36, 2020, 1, "Individual contribution to a candidate", "01/01/2020", 6450, 5100,
     "V.R.S. 16-905(A)(1)&(A)(2)&(B)(1)", 5000, 0, 0},
    {36, 2020, 2, "Partnership contribution to a candidate", "01/01/2020", 6450, 5100,
     "V.R.S. 16-905(A)(3)&(A)(4)&(B)(2)", 5000, 0, 0},
    {40, 2022, 1, "Individual contribution to a candidate", "01/01/2020", 6550, 5300,
     "V.R.S. 16-905(A)(1)&(A)(2)&(B)(1)", 5300, 0, 0},
    {40, 2022, 2, "Partnership contribution to a candidate", "01/01/2020", 6550, 5300,
     "V.R.S. 16-905(A)(3)&(A)(4)&(B)(2)", 5300, 0, 0},
    {48, 2024, 1, "Individual contribution to a candidate", "01/01/2022", 6650, 5400,
     "V.R.S. 16-905(A)(1)&(A)(2)&(B)(1)", 5400, 0, 0},
    {48, 2024, 2, "Partnership contribution to a candidate", "01/01/2022", 6650, 5400,
     "V.R.S. 16-905(A)(3)&(A)(4)&(B)(2)", 5400, 0, 0},
};

// The county's own offices, written again at every start.
struct OfficeRow {
    int officeId;
    const char *name;
    int term;
};

// Kept in ascending OFFICEID order, because seedOfficeCodes compares these rows in order with the
// table read back ORDER BY OFFICEID. An entry out of order makes the lists differ, so the rows
// would be rewritten at every start. The 85 entries run from 5000 to 5708, and the rewrite deletes
// every OFFICEID from 5000 up that is not listed here.
const OfficeRow OfficeRows[] = {
    {5000, "Board of Supervisors, District 1", 2},
    {5001, "Board of Supervisors, District 2", 2},
    {5002, "Board of Supervisors, District 3", 2},
    {5003, "Board of Supervisors, District 4", 2},
    {5004, "Board of Supervisors, District 5", 2},
    {5101, "Justice of the Peace, Precinct 1", 2},
    {5102, "Justice of the Peace, Precinct 2", 2},
    {5103, "Justice of the Peace, Precinct 3", 2},
    {5104, "Justice of the Peace, Precinct 4", 2},
    {5105, "Justice of the Peace, Precinct 5", 2},
    {5106, "Justice of the Peace, Precinct 6", 2},
    {5107, "Justice of the Peace, Precinct 7", 2},
    {5108, "Justice of the Peace, Precinct 8", 2},
    {5109, "Justice of the Peace, Precinct 9", 2},
    {5110, "Justice of the Peace, Precinct 10", 2},
    {5201, "Constable, Justice Precinct 1", 2},
    {5202, "Constable, Justice Precinct 2", 2},
    {5203, "Constable, Justice Precinct 3", 2},
    {5204, "Constable, Justice Precinct 4", 2},
    {5205, "Constable, Justice Precinct 5", 2},
    {5206, "Constable, Justice Precinct 6", 2},
    {5207, "Constable, Justice Precinct 7", 2},
    {5208, "Constable, Justice Precinct 8", 2},
    {5209, "Constable, Justice Precinct 9", 2},
    {5210, "Constable, Justice Precinct 10", 2},
    {5301, "College Governing Board, District 1", 2},
    {5302, "College Governing Board, District 2", 2},
    {5303, "College Governing Board, District 3", 2},
    {5304, "College Governing Board, District 4", 2},
    {5305, "College Governing Board, District 5", 2},
    {5401, "Governing Board Member, Kestrel Unified", 2},
    {5402, "Governing Board Member, Amberly Elementary", 2},
    {5403, "Governing Board Member, Birch Hollow Elem", 2},
    {5404, "Governing Board Member, Cedar Bluff Unified", 2},
    {5405, "Governing Board Member, Copperton Elementary", 2},
    {5406, "Governing Board Member, Dry Fork Elementary", 2},
    {5407, "Governing Board Member, Elk Meadow Unified", 2},
    {5408, "Governing Board Member, Fenwick Union High", 2},
    {5409, "Governing Board Member, Glenrock Elementary", 2},
    {5410, "Governing Board Member, Hollis Valley Unified", 2},
    {5411, "Governing Board Member, Kestrel Union High", 2},
    {5412, "Governing Board Member, Linden Elementary", 2},
    {5413, "Governing Board Member, Millbrook Unified", 2},
    {5414, "Governing Board Member, Pinecrest Elementary", 2},
    {5415, "Governing Board Member, Red Mesa Unified", 2},
    {5416, "Governing Board Member, Sandy Wash Elementary", 2},
    {5417, "Governing Board Member, Central Kestrel JTED", 2},
    {5418, "Governing Board Member, East Kestrel JTED", 2},
    {5419, "Governing Board Member, North Valley JTED", 2},
    {5420, "Governing Board Member, West Rim JTED", 2},
    {5421, "Governing Board Member, Tri-County JTED", 2},
    {5501, "Board Member, Amberly Fire District", 2},
    {5502, "Board Member, Birch Hollow Fire District", 2},
    {5503, "Board Member, Cedar Bluff Fire District", 2},
    {5504, "Board Member, Copperton Fire District", 2},
    {5505, "Board Member, Dry Fork Fire District", 2},
    {5506, "Board Member, Elk Meadow Fire District", 2},
    {5507, "Board Member, Fenwick Fire District", 2},
    {5508, "Board Member, Glenrock Fire District", 2},
    {5509, "Board Member, Hollis Valley Fire District", 2},
    {5510, "Board Member, Juniper Flats Fire District", 2},
    {5511, "Board Member, Linden Fire District", 2},
    {5512, "Board Member, Millbrook Fire District", 2},
    {5513, "Board Member, Northfork Fire District", 2},
    {5514, "Board Member, Pinecrest Fire District", 2},
    {5515, "Board Member, Red Mesa Fire District", 2},
    {5516, "Board Member, Sandy Wash Fire District", 2},
    {5517, "Board Member, Stone Creek Fire District", 2},
    {5518, "Board Member, Tamarack Fire District", 2},
    {5519, "Board Member, Willow Bend Fire District", 2},
    {5601, "Board of Directors, Kestrel Valley Hospital", 2},
    {5602, "Board of Directors, North Kestrel Health", 2},
    {5603, "Board of Directors, Amberly Water District", 2},
    {5604, "Board of Directors, Cedar Bluff Irrigation", 2},
    {5605, "Board of Directors, Dry Fork Water District", 2},
    {5606, "Board of Directors, Millbrook Water District", 2},
    {5607, "Board of Directors, Red Mesa Water District", 2},
    {5701, "Sheriff", 4},
    {5702, "Justice of the Peace", 4},
    {5703, "County Treasurer", 4},
    {5704, "County Superintendent of Schools", 4},
    {5705, "County Recorder", 4},
    {5706, "County Attorney", 4},
    {5707, "County Assessor", 4},
    {5708, "Clerk of the Superior Court", 4},
};

QString dateText(const char *date)
{
    // Wraps the text in single quotes without escaping; the dates in the tables contain no quote.
    return QLatin1Char('\'') + QLatin1String(date) + QLatin1Char('\'');
}

QString periodInsert(const PeriodRow &row)
{
    // The eight arguments fill %1 to %8 in order, and the step field is not written. Traced for
    // the first step-27 row, this gives INSERT INTO PERIODS VALUES (2018, 1, the name as
    // TextUtils::quote renders it, the four dates each in quotes, 'N').
    return QStringLiteral("INSERT INTO PERIODS VALUES (%1, %2, %3, %4, %5, %6, %7, '%8')")
        .arg(QString::number(row.cycle), QString::number(row.periodId), TextUtils::quote(QString::fromUtf8(row.name)),
             dateText(row.begin), dateText(row.end), dateText(row.beginFiling), dateText(row.endFiling),
             QString(QLatin1Char(row.special)));
}

QString limitInsert(const LimitRow &row)
{
    // The multi-argument arg takes at most nine strings, so it fills %1 to %9 and leaves %10,
    // which the trailing arg then fills with participatingStatewide. The columns go in this order:
    // cycle, type, description, revised date, local, statewide, statutes, legislative and the two
    // participating amounts.
    return QStringLiteral("INSERT INTO LIMITS VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
        .arg(QString::number(row.cycle), QString::number(row.contributionType),
             TextUtils::quote(QString::fromUtf8(row.description)), dateText(row.revised), QString::number(row.local),
             QString::number(row.statewide), TextUtils::quote(QString::fromUtf8(row.statutes)),
             QString::number(row.legislative), QString::number(row.participatingLegislative))
        .arg(row.participatingStatewide);
}

QStringList periodInserts(int step)
{
    QStringList statements;
    // Scans the whole table and keeps the rows of `step` in table order; the list is empty when no
    // row carries that step.
    for (const PeriodRow &row : PeriodRows) {
        if (row.step == step)
            statements.append(periodInsert(row));
    }
    return statements;
}

QStringList limitInserts(int step)
{
    QStringList statements;
    // Same scan as periodInserts: the rows of `step` in table order, or an empty list.
    for (const LimitRow &row : LimitRows) {
        if (row.step == step)
            statements.append(limitInsert(row));
    }
    return statements;
}

// A trigger per committee table that posts the ledger event; the engine delivers it when the change commits.
QStringList ledgerEventTriggers()
{
    QStringList statements;
    // %1 appears twice and both take the table name, giving e.g. CREATE TRIGGER TRANSACT_CHANGED
    // FOR TRANSACT. All three triggers post the same event name, DataModule::LedgerEvent.
    for (const char *table : {"TRANSACT", "NAMELIST", "ORGS"})
        statements.append(QStringLiteral("CREATE TRIGGER %1_CHANGED FOR %1 ACTIVE AFTER INSERT OR UPDATE OR DELETE "
                                         "AS BEGIN POST_EVENT '%2'; END")
                              .arg(QLatin1String(table), QLatin1String(DataModule::LedgerEvent)));
    return statements;
}

// One revision step: its statements run in one transaction together with the recording of its threshold, so
// that a step is either wholly done and recorded or not at all (an interrupted run resumes where it stopped).
struct Step {
    // The revision the file holds once the step is done. run skips the step when the file already
    // holds this revision or more, and records it in the step's own transaction.
    int threshold;
    // Run in list order. A DELETE placed before the INSERTs for the same cycle makes the step
    // replace that cycle's rows rather than add to them.
    QStringList statements;
};

// The steps are in ascending threshold order, which run needs: it skips a step once the file holds
// its threshold, so a lower threshold listed after a higher one would never run. Revisions 30, 45
// and 46 have no step, and the final recording of upTo in run moves the file past them.
std::vector<Step> revisionSteps()
{
    // Turns a literal into a QString read as Latin-1.
    auto s = [](const char *text) { return QString::fromLatin1(text); };
    std::vector<Step> steps;
    steps.push_back({23,
                     {s("INSERT INTO ACCOUNTS VALUES(810, 'Contributions to Candidate Committee', 5)"),
                      s("INSERT INTO ACCOUNTS VALUES(811, 'Contributions to PAC', 5)"),
                      s("INSERT INTO ACCOUNTS VALUES(812, 'Contributions to Party', 5)")}});
    steps.push_back(
        {24,
         {s("UPDATE PERIODS SET PERIODID=2, ENDFILINGDATE = '04/16/2017' WHERE CYCLE=2018 and PERIODID=1"),
          s("UPDATE PERIODS SET CYCLE=2018, PERIODID=1, ENDDATE = '12/31/2017', ENDFILINGDATE = '01/16/2017' "
            "WHERE CYCLE=2016 and PERIODID=9")}});
    steps.push_back({25, {s("UPDATE PERIODS SET ENDDATE = '12/31/2016' WHERE CYCLE=2018 and PERIODID=1")}});
    // Replaces every 2018 limit with the four step-26 rows.
    steps.push_back({26, {QStringList{s("DELETE FROM LIMITS WHERE CYCLE IN (2018)")} + limitInserts(26)}});
    // Replaces every 2018 period with periods 1 to 5.
    steps.push_back({27, {QStringList{s("DELETE FROM PERIODS WHERE CYCLE IN (2018)")} + periodInserts(27)}});
    // Adds 2018 period 6 beside step 27's rows, without a delete.
    steps.push_back({28, {periodInserts(28)}});
    // Deletes step 28's period 6 and inserts it again with a later end date.
    steps.push_back(
        {29, {QStringList{s("DELETE FROM PERIODS WHERE CYCLE = 2018 AND PERIODID = 6")} + periodInserts(29)}});
    // Period 5 becomes the PAC report, and the new period 7 is the candidates' report.
    steps.push_back(
        {31, {QStringList{s("DELETE FROM PERIODS WHERE CYCLE = 2018 AND PERIODID = 5")} + periodInserts(31)}});
    steps.push_back({32, {periodInserts(32)}});
    // Moves the end filing dates of four of the 2018 periods that step 32 inserted.
    steps.push_back({33,
                     {s("UPDATE PERIODS SET ENDFILINGDATE = '04/17/2018' WHERE CYCLE=2018 AND PERIODID=8"),
                      s("UPDATE PERIODS SET ENDFILINGDATE = '07/17/2018' WHERE CYCLE=2018 AND PERIODID=9"),
                      s("UPDATE PERIODS SET ENDFILINGDATE = '08/21/2018' WHERE CYCLE=2018 AND PERIODID=10"),
                      s("UPDATE PERIODS SET ENDFILINGDATE = '10/30/2018' WHERE CYCLE=2018 AND PERIODID=12")}});
    steps.push_back({34, {periodInserts(34)}});
    steps.push_back({35, {periodInserts(35)}});
    // Both tables change in one transaction: the 2020 limits, and the 2019 and 2020 periods. The
    // period delete also drops the 2019 rows of steps 34 and 35.
    steps.push_back({36,
                     {QStringList{s("DELETE FROM LIMITS WHERE CYCLE IN (2020)")} + limitInserts(36) +
                      QStringList{s("DELETE FROM PERIODS WHERE CYCLE in (2019,2020)")} + periodInserts(36)}});
    // Deletes the same two cycles again, so no period row of step 36 outlasts this step. The 2019
    // reports come back under cycle 2020 as periods 1 to 4, the 2020 reports follow as 5 to 10,
    // and no cycle 2019 rows remain.
    steps.push_back({37, {QStringList{s("DELETE FROM PERIODS WHERE CYCLE in (2019,2020)")} + periodInserts(37)}});
    // The 2019 pre-general report, removed by step 36's delete, comes back as cycle 2020 period
    // 11.
    steps.push_back({38, {periodInserts(38)}});
    steps.push_back({39, {periodInserts(39)}});
    // Replaces the 2022 limits with the two step-40 rows.
    steps.push_back({40, {QStringList{s("DELETE FROM LIMITS WHERE CYCLE IN (2022)")} + limitInserts(40)}});
    // Replaces the 2021 and 2022 periods with cycle 2022 periods 1 to 6 and 8 to 11 (there is no
    // period 7). It then deletes the 2022 limits and writes the rows marked step 40 again.
    steps.push_back({41,
                     {QStringList{s("DELETE FROM PERIODS WHERE CYCLE in (2021,2022)")} + periodInserts(41) +
                      QStringList{s("DELETE FROM LIMITS WHERE CYCLE IN (2022)")} + limitInserts(40)}});
    // Adds the 2021 pre-election report as cycle 2022 period 12.
    steps.push_back({42, {periodInserts(42)}});
    // Renames 2022 periods 4, 9 and 10 and moves their end filing dates, then adds period 13.
    steps.push_back({43,
                     {QStringList{s("UPDATE PERIODS SET PERIODNAME = '2021 4th Q Rpt (PACs)', ENDFILINGDATE = "
                                    "'01/16/2022' WHERE CYCLE = 2022 and PERIODID = 4"),
                                  s("UPDATE PERIODS SET PERIODNAME = '2022 3rd Quarter Report', ENDFILINGDATE = "
                                    "'10/16/2022' WHERE CYCLE = 2022 and PERIODID = 9"),
                                  s("UPDATE PERIODS SET PERIODNAME = '2022 Pre-General Report', ENDFILINGDATE = "
                                    "'10/30/2022' WHERE CYCLE = 2022 and PERIODID = 10")} +
                      periodInserts(43)}});
    // Step 47 deletes cycle 2024 again, so none of these rows remain once step 47 has run.
    steps.push_back({44, {QStringList{s("DELETE FROM PERIODS WHERE CYCLE in (2024)")} + periodInserts(44)}});
    // Replaces all 2024 periods with periods 1 to 11.
    steps.push_back({47, {QStringList{s("DELETE FROM PERIODS WHERE CYCLE in (2024)")} + periodInserts(47)}});
    // Replaces the 2024 limits with the two step-48 rows.
    steps.push_back({48, {QStringList{s("DELETE FROM LIMITS WHERE CYCLE IN (2024)")} + limitInserts(48)}});
    // Every accepted filing: what was filed (the summary values, a fingerprint of each schedule row, the PDF), its
    // receipt, when and by whom, and the earlier filing of the same period it amends. No index: a program killed
    // while the engine commits a new table leaves that table's place unable to take an index ("cannot create index"
    // on every later try), while the table alone is made again. The filing history issues FILINGID itself.
    steps.push_back({49,
                     {s("CREATE TABLE FILINGHISTORY (FILINGID INTEGER NOT NULL, FILERID CHAR(20) NOT NULL, "
                        "CYCLE INTEGER NOT NULL, PERIODID INTEGER NOT NULL, CUSTOMREPORT CHAR(1) NOT NULL, "
                        "REPORTNAME VARCHAR(80), CYCLESTARTDATE TIMESTAMP, BEGINDATE TIMESTAMP NOT NULL, "
                        "ENDDATE TIMESTAMP NOT NULL, RECEIPT VARCHAR(80) NOT NULL, FILED_DATE TIMESTAMP NOT NULL, "
                        "FILED_USER VARCHAR(31), AMENDS INTEGER, SUMMARY BLOB SUB_TYPE 0, ROWPRINTS BLOB SUB_TYPE 0, "
                        "PDF BLOB SUB_TYPE 0)")}});
    // A committed change to transactions, names or committees tells every program following the database
    // (DataModule::followOtherWriters), so that their open windows read it.
    steps.push_back({50, ledgerEventTriggers()});
    return steps;
}

// The engine's words for a row another transaction holds or changed since this one began.
bool isConflict(const QString &engineText)
{
    // Matches by substring, ignoring case. Any other engine text counts as a failure that run does
    // not retry.
    return engineText.contains(QLatin1String("deadlock"), Qt::CaseInsensitive) ||
           engineText.contains(QLatin1String("update conflicts"), Qt::CaseInsensitive) ||
           engineText.contains(QLatin1String("lock conflict"), Qt::CaseInsensitive);
}

QString revisionStatement(int revision)
{
    // E.g. 50 gives UPDATE GLOBALCONTROL SET DATABASEREVISION = 50. The update has no WHERE
    // clause, so it sets the column in every GLOBALCONTROL row.
    return QStringLiteral("UPDATE GLOBALCONTROL SET DATABASEREVISION = ") + QString::number(revision);
}

} // namespace

namespace SchemaRevisions {

void run(const QSqlDatabase &db, int storedRevision, const std::function<void(const QString &)> &writeLog, int upTo)
{
    // Nothing to do, and no transaction is begun, when the file is already at or past upTo.
    if (storedRevision >= upTo)
        return;
    // A QSqlDatabase copy is a handle on the same connection; the non-const copy is needed for
    // transaction, commit and rollback.
    QSqlDatabase connection = db;
    // True while a transaction begun here is neither committed nor rolled back. rollback checks
    // it, so it never rolls back a transaction it did not begin, and a second call does nothing.
    bool open = false;
    auto begin = [&] {
        if (!connection.transaction())
            throw QelError(Database::engineText(connection.lastError()));
        open = true;
    };
    // When commit fails, `open` stays true, so the rollback that follows still ends the
    // transaction.
    auto commit = [&] {
        if (!connection.commit())
            throw QelError(Database::engineText(connection.lastError()));
        open = false;
    };
    // The rollback's own result is not checked: it runs while a QelError is already on its way
    // out.
    auto rollback = [&] {
        if (open)
            connection.rollback();
        open = false;
    };
    // Runs `work` in a transaction that first takes the control row, so that of several programs starting at
    // once on an older file one runs each step and the others wait for it; `work` is given the revision as
    // the file holds it then. A program that waited meets the other's update as a conflict and looks again.
    auto underControlRow = [&](const std::function<void(int current)> &work) {
        // Each conflict means another program committed a step meanwhile, and that program may go on to take the
        // row for its next step before this one looks again; so a waiting program tries as long as the others
        // make progress, up to a few minutes in all.
        QElapsedTimer waiting;
        // Started once per call, not once per conflict, so the limit below counts all the waiting
        // for one step.
        waiting.start();
        for (;;) {
            // Each try starts a new transaction, so it sees what the other program committed. If
            // begin itself throws, no transaction is open and the error leaves the loop at once.
            begin();
            try {
                // An update of the row takes its lock (a SELECT ... WITH LOCK is not fetched by the driver).
                Sql::exec(connection, QStringLiteral("UPDATE GLOBALCONTROL SET DATABASEREVISION = DATABASEREVISION"));
                // Read after the lock is taken, so no other program can record a step until this
                // transaction ends.
                const int current =
                    Sql::scalar(connection, QStringLiteral("SELECT DATABASEREVISION FROM GLOBALCONTROL")).toInt();
                // Any QelError from the step's statements lands in the catch below and rolls back
                // the whole step, threshold included.
                work(current);
                commit();
                return;
            } catch (const QelError &error) {
                rollback();
                // A conflict within 300000 ms (five minutes) of the call's start leads to another
                // try; any other error, or a later conflict, goes up to run's handler. Example: A
                // and B both open a file at revision 22. A locks the row and runs step 23 while
                // B's update waits. When A commits, B's update fails as a conflict, and B begins
                // again, reads 23 and skips the step.
                if (!isConflict(error.text()) || waiting.elapsed() > 300000)
                    throw;
            }
        }
    };
    try {
        for (const Step &step : revisionSteps()) {
            // Example: with a stored revision of 40 and upTo 50, steps 41, 42, 43, 44, 47, 48, 49
            // and 50 run in that order. storedRevision is the value read before the run; for each
            // step, the decision rests on `current`, read under the lock.
            if (step.threshold <= storedRevision || step.threshold > upTo)
                continue;
            underControlRow([&](int current) {
                if (current >= step.threshold)
                    return; // another program ran it meanwhile
                for (const QString &statement : step.statements)
                    Sql::exec(connection, statement);
                // Recorded in the same transaction as the statements, so a killed run leaves both
                // or neither.
                Sql::exec(connection, revisionStatement(step.threshold));
            });
        }
        // Records upTo even when no step carries that threshold: with a stored revision of 44 and
        // upTo 46 no step runs, and this sets the file to 46.
        underControlRow([&](int current) {
            if (current < upTo)
                Sql::exec(connection, revisionStatement(upTo));
        });
    } catch (const QelError &error) {
        // Only QelError is logged here; other exceptions pass without the log line.
        writeLog(QStringLiteral("Exception during update database. ") + error.text());
        // Does nothing when underControlRow has already rolled back, since `open` is then false.
        rollback();
        throw;
    }
}

bool seedOfficeCodes(const QSqlDatabase &db)
{
    QStringList wanted;
    // The DELETE comes first, so the rewrite also drops rows from 5000 up that the table here no
    // longer lists.
    QStringList statements{QStringLiteral("DELETE FROM OFFCODE WHERE OFFICEID >= 5000")};
    for (const OfficeRow &office : OfficeRows) {
        const QString name = QString::fromUtf8(office.name);
        // Each wanted line is the eight columns as they read back, joined by '|', e.g.
        // 2010|5000|Board of Supervisors, District 1|2|0|0|0|11. The INSERT below writes the same
        // values, with the name quoted.
        wanted.append(QStringLiteral("2010|%1|%2|%3|0|0|0|11").arg(office.officeId).arg(name).arg(office.term));
        statements.append(
            QStringLiteral("INSERT INTO OFFCODE VALUES (2010, %1, %2, %3, 0, 0, 0, 11)")
                .arg(QString::number(office.officeId), TextUtils::quote(name), QString::number(office.term)));
    }
    // Most starts find the rows as they should be: reading them takes no lock, so a start never waits for
    // another program that has the table open.
    try {
        // A failing read returns false without writing, so a start never writes rows it could not
        // check.
        QSqlQuery query = Sql::select(db, QStringLiteral("SELECT OFFICEYEAR, OFFICEID, OFFICENAME, OFFICETERM, "
                                                         "OFFICELEVEL, OFFICEDISTRICT, OFFICESORT, COUNTYID FROM "
                                                         "OFFCODE WHERE OFFICEID >= 5000 ORDER BY OFFICEID"));
        QStringList current;
        while (query.next()) {
            QStringList columns;
            // The eight columns in the order the wanted lines are built; each value is compared as
            // its text.
            for (int i = 0; i < 8; ++i)
                columns.append(query.value(i).toString());
            current.append(columns.join(QLatin1Char('|')));
        }
        // Exact list equality: a missing, extra, reordered or changed row leads to the write.
        if (current == wanted)
            return true;
    } catch (const QelError &) {
        return false;
    }
    // Deletes all the rows from 5000 up and inserts the 85 again; the result is whatever
    // execNoWait returns.
    return Database::execNoWait(db, statements);
}

} // namespace SchemaRevisions
