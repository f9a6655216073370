/*
 * Holds constant lookup tables of uppercase text and small numeric records for building made-up
 * people, addresses, employers, counterparties and memos. Most tables are plain arrays of C
 * strings. Four small structs group fields that belong together: a city with its state, zip and
 * area code; an occupation with an employer and weight; a vendor with its memo list, dollar range
 * and media type; and a PAC with its super flag. Nothing here changes at run time, so any number
 * of readers can use the tables in any order. Each array's length comes from its initializer, so
 * adding or removing an entry needs no other edit in this header.
 */
#pragma once

// The words the demonstration committee is made of: names of people and places, streets, occupations and
// employers, the vendors, PACs, banks, parties, firms and unions it deals with, and the memos of its rows.
namespace SampleVocabulary {

// Every table is an inline constant, so all translation units that include this header share one
// definition, and std::size gives its entry count. Entries such as O'BRIEN, VAN DYKE and D'AMICO
// carry apostrophes and spaces, so any text built from these names, such as an email local part,
// contains those characters unless it strips them.
inline const char *const LastNames[] = {
    "SMITH",     "JOHNSON",   "WILLIAMS",   "BROWN",     "JONES",    "GARCIA",   "MILLER",   "DAVIS",      "RODRIGUEZ",
    "MARTINEZ",  "HERNANDEZ", "LOPEZ",      "GONZALEZ",  "WILSON",   "ANDERSON", "THOMAS",   "TAYLOR",     "MOORE",
    "JACKSON",   "MARTIN",    "LEE",        "PEREZ",     "THOMPSON", "WHITE",    "HARRIS",   "SANCHEZ",    "CLARK",
    "RAMIREZ",   "LEWIS",     "ROBINSON",   "WALKER",    "YOUNG",    "ALLEN",    "KING",     "WRIGHT",     "SCOTT",
    "TORRES",    "NGUYEN",    "HILL",       "FLORES",    "GREEN",    "ADAMS",    "NELSON",   "BAKER",      "HALL",
    "RIVERA",    "CAMPBELL",  "MITCHELL",   "CARTER",    "ROBERTS",  "GOMEZ",    "PHILLIPS", "EVANS",      "TURNER",
    "DIAZ",      "PARKER",    "CRUZ",       "EDWARDS",   "COLLINS",  "REYES",    "STEWART",  "MORRIS",     "MORALES",
    "MURPHY",    "COOK",      "ROGERS",     "GUTIERREZ", "ORTIZ",    "MORGAN",   "COOPER",   "PETERSON",   "BAILEY",
    "REED",      "KELLY",     "HOWARD",     "RAMOS",     "KIM",      "COX",      "WARD",     "RICHARDSON", "WATSON",
    "BROOKS",    "CHAVEZ",    "WOOD",       "JAMES",     "BENNETT",  "GRAY",     "MENDOZA",  "RUIZ",       "HUGHES",
    "PRICE",     "ALVAREZ",   "CASTILLO",   "SANDERS",   "PATEL",    "MYERS",    "LONG",     "ROSS",       "FOSTER",
    "JIMENEZ",   "O'BRIEN",   "MCALLISTER", "VAN DYKE",  "DELGADO",  "NAKAMURA", "OKAFOR",   "LINDQVIST",  "HOLLOWAY",
    "BEAUCHAMP", "YAZZIE",    "BEGAY",      "TSOSIE",    "D'AMICO",  "SCHULTZ",  "KOWALSKI", "BRENNAN",    "ESPINOZA",
};

// All entries are plain uppercase letters with no spaces or punctuation. JAMES is spelled the same
// here as in LastNames.
inline const char *const FirstNames[] = {
    "JAMES",   "MARY",     "ROBERT",   "PATRICIA", "JOHN",    "JENNIFER", "MICHAEL", "LINDA",    "DAVID",   "ELIZABETH",
    "WILLIAM", "BARBARA",  "RICHARD",  "SUSAN",    "JOSEPH",  "JESSICA",  "THOMAS",  "SARAH",    "CHARLES", "KAREN",
    "DANIEL",  "NANCY",    "MATTHEW",  "LISA",     "ANTHONY", "BETTY",    "MARK",    "MARGARET", "DONALD",  "SANDRA",
    "STEVEN",  "ASHLEY",   "PAUL",     "KIMBERLY", "ANDREW",  "EMILY",    "JOSHUA",  "DONNA",    "KENNETH", "MICHELLE",
    "KEVIN",   "CAROL",    "BRIAN",    "AMANDA",   "GEORGE",  "MELISSA",  "EDWARD",  "DEBORAH",  "RONALD",  "STEPHANIE",
    "TIMOTHY", "REBECCA",  "JASON",    "LAURA",    "JEFFREY", "HELEN",    "RYAN",    "SHARON",   "JACOB",   "CYNTHIA",
    "GARY",    "KATHLEEN", "NICHOLAS", "AMY",      "ERIC",    "ANGELA",   "JOSE",    "ANNA",     "CARLOS",  "MARIA",
    "LUIS",    "ROSA",     "HECTOR",   "ELENA",    "TREVOR",  "NAOMI",    "WESLEY",  "IRENE",    "DWAYNE",  "GLORIA",
};

// A city paired with a two-letter state code, a five-digit zip, an integer zipSpan and a
// three-digit area code. Nothing in this header checks these numbers against each other.
struct Place {
    const char *city;
    const char *state;
    // In every entry of both place tables, zip plus zipSpan stays below 100000. Any sum of zip and
    // a value up to zipSpan therefore keeps five digits; for example, SEATTLE gives at most 98101
    // + 20 = 98121.
    int zip;
    int zipSpan;
    int areaCode;
};

// All entries use state VD. VERDE and HARROWGATE each appear twice with identical fields, so they
// fill four of the twenty slots. An even pick over the array lands on either of them twice as
// often as on any other city.
inline const Place VandoriaPlaces[] = {
    {"VERDE", "VD", 85001, 40, 602},         {"VERDE", "VD", 85001, 40, 602},
    {"PORT ALDER", "VD", 85201, 12, 480},    {"COPPER HILLS", "VD", 85224, 6, 480},
    {"MESA LINDA", "VD", 85250, 9, 480},     {"KESTREL", "VD", 85301, 8, 623},
    {"GREYWATER", "VD", 85335, 5, 623},      {"JUNIPER FLATS", "VD", 85501, 3, 928},
    {"OAKHAVEN", "VD", 85601, 4, 520},       {"NORTHFOLD", "VD", 86001, 6, 928},
    {"IRONVALE", "VD", 86301, 4, 928},       {"HARROWGATE", "VD", 85701, 30, 520},
    {"FALLOWMERE", "VD", 85901, 3, 928},     {"DUNMERE", "VD", 86401, 5, 928},
    {"CALLOWAY", "VD", 85120, 4, 520},       {"LARCHMONT", "VD", 85140, 3, 480},
    {"SILVER SPRINGS", "VD", 85350, 4, 928}, {"RED ROCK", "VD", 86336, 3, 928},
    {"CANYON CITY", "VD", 85326, 3, 623},    {"HARROWGATE", "VD", 85701, 30, 520},
};

// Nine cities outside VD, with no repeated entry. CA is the only state that appears twice, through
// LOS ANGELES and SAN DIEGO.
inline const Place OtherPlaces[] = {
    {"LOS ANGELES", "CA", 90012, 60, 213}, {"SAN DIEGO", "CA", 92101, 30, 619},
    {"LAS VEGAS", "NV", 89101, 40, 702},   {"DENVER", "CO", 80202, 30, 303},
    {"ALBUQUERQUE", "NM", 87102, 20, 505}, {"SALT LAKE CITY", "UT", 84101, 20, 801},
    {"AUSTIN", "TX", 78701, 30, 512},      {"CHICAGO", "IL", 60601, 50, 312},
    {"SEATTLE", "WA", 98101, 20, 206},
};

// Bare street names with no suffix or direction; those are kept in StreetSuffixes and Directions.
// Several entries, such as ADAMS and JACKSON, share a spelling with LastNames.
inline const char *const Streets[] = {
    "MAIN",        "CENTRAL",     "OAK",          "MAPLE",         "CEDAR",      "PINE",          "ELM",
    "WILLOW",      "ASPEN",       "JUNIPER",      "MESQUITE",      "PALO VERDE", "SAGUARO",       "IRONWOOD",
    "COTTONWOOD",  "SYCAMORE",    "WASHINGTON",   "JEFFERSON",     "LINCOLN",    "MADISON",       "ADAMS",
    "MONROE",      "JACKSON",     "VAN BUREN",    "INDIAN SCHOOL", "CAMELBACK",  "THUNDERBIRD",   "BELL",
    "UNION HILLS", "DESERT VIEW", "CANYON RIDGE", "SUNSET",        "SUNRISE",    "MOUNTAIN VIEW", "RIVER",
    "LAKESHORE",   "PARK",        "HIGHLAND",     "FOOTHILLS",     "COPPER",     "SILVER",        "GRANITE",
    "QUARTZ",      "TURQUOISE",   "SANTA FE",     "RIO VISTA",     "LAS PALMAS", "CORONADO",
};

// Twelve abbreviated suffixes, all uppercase and without trailing periods.
inline const char *const StreetSuffixes[] = {"ST",  "AVE", "RD", "DR",  "LN",  "BLVD",
                                             "WAY", "CT",  "PL", "CIR", "TRL", "PKWY"};
inline const char *const Directions[] = {"N", "S", "E", "W"};

// Several occupations, such as TEACHER, ATTORNEY and PHYSICIAN, appear in more than one entry with
// different employers.
struct Job {
    const char *occupation;
    const char *employer; // nullptr: a company name is made up
    // Across Jobs the weights sum to 95, and RETIRED alone has 22. A pick proportional to weight
    // would therefore choose RETIRED a little under a quarter of the time (22/95).
    int weight;
};

// Every entry here names an employer, so none takes the nullptr path. SELF-EMPLOYED and NOT
// EMPLOYED recur as employers. Some employer strings match names in Vendors, Corporations or Banks
// exactly, such as VANDORIA POWER & LIGHT CO and FIRST VANDORIA BANK.
inline const Job Jobs[] = {
    {"RETIRED", "RETIRED", 22},
    {"NOT EMPLOYED", "NOT EMPLOYED", 3},
    {"HOMEMAKER", "NOT EMPLOYED", 3},
    {"TEACHER", "VERDE UNIFIED SCHOOL DISTRICT", 5},
    {"TEACHER", "HARROWGATE SCHOOL DISTRICT NO. 1", 3},
    {"REGISTERED NURSE", "ST. LUKE'S MEDICAL CENTER", 4},
    {"REGISTERED NURSE", "HARROWGATE REGIONAL HOSPITAL", 2},
    {"ATTORNEY", "HOLLOWAY & REYES PLLC", 2},
    {"ATTORNEY", "MARTINEZ & KIM LLP", 2},
    {"ATTORNEY", "SELF-EMPLOYED", 2},
    {"SOFTWARE ENGINEER", "DESERTSTACK TECHNOLOGIES", 3},
    {"PHYSICIAN", "VANDORIA HEART INSTITUTE", 2},
    {"PHYSICIAN", "THREE RIVERS MEDICAL GROUP", 2},
    {"REALTOR", "CANYON REALTY GROUP", 3},
    {"BUSINESS OWNER", "SELF-EMPLOYED", 5},
    {"ACCOUNTANT", "BRIGHTLINE CPAS", 2},
    {"FIREFIGHTER", "CITY OF VERDE", 2},
    {"POLICE OFFICER", "VERDE POLICE DEPARTMENT", 1},
    {"GENERAL CONTRACTOR", "SELF-EMPLOYED", 2},
    {"ELECTRICAL ENGINEER", "VANDORIA POWER & LIGHT CO", 2},
    {"PROFESSOR", "UNIVERSITY OF VANDORIA", 2},
    {"RANCHER", "SELF-EMPLOYED", 1},
    {"FARMER", "SELF-EMPLOYED", 1},
    {"PHARMACIST", "LARCHMONT PHARMACY LLC", 1},
    {"DENTIST", "SELF-EMPLOYED", 1},
    {"SALES MANAGER", "CALLOWAY MOTORS INC", 1},
    {"BANKER", "FIRST VANDORIA BANK", 1},
    {"CONSULTANT", "SELF-EMPLOYED", 2},
    {"ELECTRICIAN", "OAKHAVEN CONSTRUCTION INC", 1},
    {"INSURANCE AGENT", "SILVER STATE INSURANCE CO", 1},
    {"ARCHITECT", "HARROWGATE ENGINEERING INC", 1},
    {"STUDENT", "NOT EMPLOYED", 1},
    {"PASTOR", "GRACE COMMUNITY CHURCH", 1},
    {"CHEF", "RED ROCK RESORTS LLC", 1},
    {"VETERINARIAN", "DESERT PAWS ANIMAL HOSPITAL", 1},
    {"MINING ENGINEER", "IRONVALE MINING CORP", 1},
    {"PILOT", "KESTREL AEROSPACE CORP", 1},
    {"DEVELOPER", "SUNBELT HOMES INC", 1},
    {"EXECUTIVE", "GREYWATER LOGISTICS LLC", 1},
    {"STATE EMPLOYEE", "STATE OF VANDORIA", 2},
};

// A vendor and what the committee buys from it: memos are separated by '|', amounts in whole dollars;
// media vendors also carry independent, ballot measure and recall advertising.
struct VendorInfo {
    const char *name;
    // Every entry holds two to four memos, with no empty segment and no leading or trailing '|'.
    // Splitting on '|' therefore yields only non-empty memos.
    const char *memos;
    // In every entry low is strictly below high. Examples range from 8 and 420 for CARD PROCESSING
    // SERVICES INC to 2500 and 15000 for KVTV CHANNEL 7.
    int low;
    int high;
    // Null for 26 of the 34 vendors; only eight entries carry a media type.
    const char *mediaType;
};

// Each vendor appears once. VANDORIA POWER & LIGHT CO, HOLLOWAY & REYES PLLC and BRIGHTLINE CPAS
// are also spelled identically as employers in Jobs, and the first is also listed in Corporations.
inline const VendorInfo Vendors[] = {
    {"COPPER STATE SIGNS LLC", "YARD SIGNS|LARGE FORMAT SIGNS|SIGN STAKES AND HARDWARE", 150, 4200, nullptr},
    {"SUNRISE PRINT & MAIL", "PRINTING - DOOR HANGERS|PRINTING - PALM CARDS|MAILER PRINTING AND PREP", 200, 8500,
     "DIRECT MAIL"},
    {"UNITED STATES POSTAL SERVICE", "POSTAGE|STAMPS|BULK MAIL PERMIT FEE|PO BOX RENTAL", 20, 6000, nullptr},
    {"OFFICE DEPOT", "OFFICE SUPPLIES|PRINTER TONER|PAPER AND ENVELOPES", 15, 450, nullptr},
    {"STAPLES", "OFFICE SUPPLIES|CLIPBOARDS AND PENS|BINDERS", 12, 300, nullptr},
    {"KVRD NEWS RADIO 1040", "RADIO ADVERTISING|RADIO AD PRODUCTION", 400, 9000, "RADIO"},
    {"KVTV CHANNEL 7", "TELEVISION ADVERTISING|TV AD PRODUCTION", 2500, 15000, "TELEVISION"},
    {"VALLEY NEWSPAPERS INC", "NEWSPAPER ADVERTISING|NEWSPAPER AD - ENDORSEMENTS", 150, 3200, "NEWSPAPER"},
    {"GRANITE PEAK CONSULTING", "CONSULTING FEE|CAMPAIGN MANAGEMENT|STRATEGY RETAINER", 1000, 6500, nullptr},
    {"BLUEWIRE DIGITAL LLC", "DIGITAL ADS|WEBSITE DESIGN|WEBSITE HOSTING|EMAIL SERVICE", 25, 5500, "DIGITAL"},
    {"SOCIALREACH ADS INC", "SOCIAL MEDIA ADVERTISING|ONLINE VIDEO ADS", 50, 4500, "DIGITAL"},
    {"DESERT ROSE CATERING", "CATERING - FUNDRAISER|FOOD FOR VOLUNTEERS|EVENT CATERING", 100, 3200, nullptr},
    {"VERDE CONVENTION CENTER", "EVENT VENUE RENTAL|BANQUET ROOM DEPOSIT", 400, 5000, nullptr},
    {"MESA LINDA PIZZA CO", "FOOD FOR VOLUNTEERS|CANVASS LUNCH", 30, 320, nullptr},
    {"SPEEDY COPY CENTER", "COPIES|WALK LIST PRINTING|FLYER COPIES", 15, 480, nullptr},
    {"PIONEER TEES & PROMO", "CAMPAIGN T-SHIRTS|BUTTONS AND STICKERS|BUMPER STICKERS", 90, 2600, nullptr},
    {"CANYON PHONE BANK SERVICES", "PHONE BANK SERVICES|AUTOMATED CALLS|TEXT MESSAGE OUTREACH", 300, 5200, nullptr},
    {"VOTERLIST DATA CORP", "VOTER FILE|DATA SERVICES|WALK LIST SOFTWARE", 150, 2400, nullptr},
    {"ALDERWOOD OFFICE PARK LLC", "OFFICE RENT|OFFICE RENT AND DEPOSIT", 750, 2600, nullptr},
    {"VANDORIA POWER & LIGHT CO", "OFFICE UTILITIES|ELECTRIC BILL", 45, 320, nullptr},
    {"TRI-COUNTY TELECOM", "PHONE AND INTERNET|CAMPAIGN CELL PHONE", 55, 260, nullptr},
    {"HOLLOWAY & REYES PLLC", "LEGAL SERVICES|COMPLIANCE REVIEW", 450, 5000, nullptr},
    {"BRIGHTLINE CPAS", "ACCOUNTING SERVICES|REPORT PREPARATION", 200, 2200, nullptr},
    {"QUICKFUEL STATIONS", "GAS FOR CANVASSING|FUEL - CAMPAIGN VEHICLE", 20, 140, nullptr},
    {"SKYHARBOR TRAVEL", "TRAVEL - CANDIDATE FORUM|LODGING - CONFERENCE", 150, 950, nullptr},
    {"CARD PROCESSING SERVICES INC", "CREDIT CARD PROCESSING FEES|ONLINE DONATION FEES", 8, 420, nullptr},
    {"ROADRUNNER BILLBOARDS", "BILLBOARD RENTAL|BILLBOARD DESIGN", 800, 7500, "BILLBOARD"},
    {"HIGH DESERT PHOTOGRAPHY", "CANDIDATE PHOTOS|EVENT PHOTOGRAPHY", 150, 900, nullptr},
    {"VERDE PARADE ASSOCIATION", "PARADE ENTRY FEE|FAIR BOOTH RENTAL", 50, 450, nullptr},
    {"SECRETARY OF STATE OF VANDORIA", "FILING FEE|CERTIFIED COPIES", 10, 250, nullptr},
    {"GOLDEN MESA MAILHOUSE", "MAIL DESIGN AND PRODUCTION|LETTERSHOP SERVICES", 600, 9500, "DIRECT MAIL"},
    {"FIELDWORK STAFFING LLC", "CANVASSER WAGES|PETITION CIRCULATORS", 500, 8000, nullptr},
    {"LONE PINE HARDWARE", "SIGN REPAIR SUPPLIES|HARDWARE", 12, 180, nullptr},
    {"PARTY CITY OF VERDE", "EVENT SUPPLIES|BALLOONS AND DECORATIONS", 20, 260, nullptr},
};

// Six institutions. FIRST VANDORIA BANK is the only one that also appears elsewhere, as an
// employer in Jobs.
inline const char *const Banks[] = {"FIRST VANDORIA BANK",         "CANYON STATE CREDIT UNION",
                                    "VERDE VALLEY BANK",           "PIONEER SAVINGS & LOAN",
                                    "COPPER HILLS COMMUNITY BANK", "HARROWGATE FED CREDIT UNION"};

// The super flag is the only field that sets the last five Pacs entries apart from the first
// twenty. All false entries come first, so the true ones occupy indices 20 to 24.
struct PacInfo {
    const char *name;
    bool super;
};

inline const PacInfo Pacs[] = {
    {"VANDORIA REALTORS PAC", false},
    {"VANDORIA EDUCATORS PAC", false},
    {"HOME BUILDERS ASSOCIATION OF VANDORIA PAC", false},
    {"VANDORIA MEDICAL ASSOCIATION PAC", false},
    {"VANDORIA FARM BUREAU PAC", false},
    {"TRIAL LAWYERS FOR JUSTICE PAC", false},
    {"VANDORIA CHAMBER OF COMMERCE PAC", false},
    {"NURSES UNITED OF VANDORIA PAC", false},
    {"PROFESSIONAL FIREFIGHTERS PAC", false},
    {"SMALL BUSINESS ALLIANCE PAC", false},
    {"CONSERVATION VOTERS OF VANDORIA", false},
    {"VANDORIA TAXPAYERS PAC", false},
    {"VANDORIA HOSPITAL ASSOCIATION PAC", false},
    {"VANDORIA DENTAL PAC", false},
    {"PHARMACY ALLIANCE PAC", false},
    {"VANDORIA AUTO DEALERS PAC", false},
    {"VANDORIA BANKERS PAC", false},
    {"UTILITY WORKERS GOOD GOVERNMENT FUND", false},
    {"VANDORIA MINING ASSOCIATION PAC", false},
    {"WATER USERS FOR VANDORIA", false},
    {"VANDORIA FORWARD", true},
    {"CITIZENS FOR A STRONGER VANDORIA", true},
    {"FUTURE MAJORITY VANDORIA", true},
    {"LIBERTY FIRST ACTION FUND", true},
    {"OPPORTUNITY VANDORIA", true},
};

// Four statewide parties come first, then three counties, each with one DEMOCRATIC and one
// REPUBLICAN entry in that order.
inline const char *const Parties[] = {"VANDORIA DEMOCRATIC PARTY",          "VANDORIA REPUBLICAN PARTY",
                                      "LIBERTARIAN PARTY OF VANDORIA",      "GREEN PARTY OF VANDORIA",
                                      "ALDERWOOD COUNTY DEMOCRATIC PARTY",  "ALDERWOOD COUNTY REPUBLICAN COMMITTEE",
                                      "HARROWGATE COUNTY DEMOCRATIC PARTY", "HARROWGATE COUNTY REPUBLICAN COMMITTEE",
                                      "KESTREL COUNTY DEMOCRATIC PARTY",    "KESTREL COUNTY REPUBLICAN COMMITTEE"};

// MARTINEZ & KIM LLP is also an employer in Jobs. THREE RIVERS MEDICAL GROUP LLP differs from the
// Jobs employer THREE RIVERS MEDICAL GROUP only by its suffix, so an exact string comparison
// treats them as different names.
inline const char *const Partnerships[] = {"DESERT RIDGE PARTNERS",        "MARTINEZ & KIM LLP",
                                           "CANYON VIEW INVESTMENTS LP",   "SILVER SPRINGS DEVELOPMENT PARTNERS",
                                           "RED ROCK ROYALTIES LP",        "THREE RIVERS MEDICAL GROUP LLP",
                                           "NAKAMURA & FOSTER CPAS LLP",   "SADDLEBACK RANCH PARTNERS",
                                           "VERDE DOWNTOWN ASSOCIATES LP", "BEAUCHAMP LINDQVIST ARCHITECTS LLP"};

// Many entries equal a Jobs employer string exactly, such as SUNBELT HOMES INC and IRONVALE MINING
// CORP. DESERTSTACK TECHNOLOGIES INC and CANYON REALTY GROUP LLC differ from their Jobs
// counterparts by a trailing suffix.
inline const char *const Corporations[] = {"VANDORIA POWER & LIGHT CO",
                                           "DESERTSTACK TECHNOLOGIES INC",
                                           "CANYON REALTY GROUP LLC",
                                           "SUNBELT HOMES INC",
                                           "IRONVALE MINING CORP",
                                           "GREYWATER LOGISTICS LLC",
                                           "PIONEER HEALTHCARE INC",
                                           "KESTREL AEROSPACE CORP",
                                           "MESA LINDA DAIRY LLC",
                                           "COPPER HILLS BREWING CO",
                                           "JUNIPER SOLAR LLC",
                                           "OAKHAVEN CONSTRUCTION INC",
                                           "NORTHFOLD WASTE SERVICES INC",
                                           "SILVER STATE INSURANCE CO",
                                           "RED ROCK RESORTS LLC",
                                           "CALLOWAY MOTORS INC",
                                           "LARCHMONT PHARMACY LLC",
                                           "HARROWGATE ENGINEERING INC",
                                           "FALLOWMERE FARMS LLC",
                                           "DUNMERE HOSPITALITY GROUP LLC"};

// Local numbers are part of each name string; no separate field holds them.
inline const char *const LaborOrganizations[] = {"VANDORIA EDUCATION ASSOCIATION",
                                                 "ELECTRICAL WORKERS LOCAL 640",
                                                 "PROFESSIONAL FIREFIGHTERS OF VANDORIA",
                                                 "PLUMBERS & PIPEFITTERS LOCAL 469",
                                                 "VANDORIA NURSES ASSOCIATION",
                                                 "OPERATING ENGINEERS LOCAL 428",
                                                 "CARPENTERS LOCAL 1912",
                                                 "VANDORIA STATE EMPLOYEES ASSOCIATION",
                                                 "CORRECTIONS OFFICERS ASSOCIATION OF VANDORIA",
                                                 "HOTEL & RESTAURANT WORKERS LOCAL 11"};

// Each pattern holds %1 and %2 placeholders in the style of QString::arg, or %2 alone. The
// patterns %2 FOR VANDORIA, %2 FOR CORPORATION COMMISSION and %2 FOR CITY COUNCIL contain no %1,
// so the first value never appears in them.
inline const char *const CommitteeNamePatterns[] = {
    "FRIENDS OF %1 %2",       "%2 FOR VANDORIA",       "COMMITTEE TO ELECT %1 %2",
    "%1 %2 FOR STATE SENATE", "%1 %2 FOR STATE HOUSE", "%2 FOR CORPORATION COMMISSION",
    "%1 %2 FOR MAYOR",        "%2 FOR CITY COUNCIL",   "RE-ELECT %1 %2"};

// Lowercase, unlike every other table here. Each entry is a bare domain with no leading at sign.
inline const char *const EmailDomains[] = {"gmail.com", "yahoo.com", "outlook.com", "aol.com", "cox.net", "icloud.com"};

// The memo pools from here on are free text. None contains a '|', so, unlike VendorInfo::memos,
// they need no splitting.
inline const char *const ContributionMemos[] = {"ONLINE CONTRIBUTION", "AT EVENT", "MAILED CHECK", "RECURRING MONTHLY",
                                                "HOUSE PARTY"};
inline const char *const SmallContributionMemos[] = {"AGGREGATE SMALL CONTRIBUTIONS", "ONLINE SMALL DONORS",
                                                     "PASS THE HAT - TOWN HALL", "CASH AT MEET AND GREET",
                                                     "SMALL DONORS - MAIL APPEAL"};
inline const char *const SmallExpenseMemos[] = {"PETTY CASH - SUPPLIES", "PARKING", "WATER FOR CANVASSERS",
                                                "SMALL EXPENSES - EVENT", "MISC SUPPLIES"};
// The largest memo pool, with eight entries; the other pools hold four or five.
inline const char *const InKindMemos[] = {
    "FOOD AND BEVERAGES FOR FUNDRAISER", "USE OF OFFICE SPACE", "PHOTOGRAPHY SERVICES",    "DONATED PRINTING",
    "EVENT HOSTING - PRIVATE HOME",      "SIGN MATERIALS",      "CATERING FOR VOLUNTEERS", "GRAPHIC DESIGN SERVICES"};
inline const char *const RebateMemos[] = {"REFUND OF OVERPAYMENT", "DEPOSIT RETURNED", "RETURNED MERCHANDISE",
                                          "VENDOR REBATE"};
inline const char *const OtherDisbursementMemos[] = {"CHARITABLE DONATION - FOOD BANK", "SCHOLARSHIP DONATION",
                                                     "TICKETS - COMMUNITY DINNER", "MEMORIAL FLOWERS",
                                                     "SPONSORSHIP - YOUTH LEAGUE"};
inline const char *const OtherReceiptMemos[] = {"SALE OF CAMPAIGN EQUIPMENT", "REIMBURSEMENT OF EXPENSES",
                                                "RETURNED DEPOSIT", "INSURANCE REIMBURSEMENT"};
inline const char *const CreditMemos[] = {"CREDIT FOR DAMAGED SIGNS", "BILLING ADJUSTMENT", "DISCOUNT APPLIED",
                                          "CREDIT FOR CANCELLED ORDER"};
// Six kinds, and every non-null VendorInfo::mediaType is spelled exactly as one of them.
// TELEVISION, RADIO, NEWSPAPER and BILLBOARD each belong to one vendor, while DIRECT MAIL and
// DIGITAL each belong to two.
inline const char *const MediaTypes[] = {"TELEVISION", "RADIO", "DIRECT MAIL", "DIGITAL", "NEWSPAPER", "BILLBOARD"};

} // namespace SampleVocabulary
