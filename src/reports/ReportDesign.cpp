/*
 * Builds the fixed page layouts of the printed reports as lists of PageItems: frames, lines,
 * literal texts, named parameters, and fields bound to data by name. Fields use the "dvOrg.",
 * "dvReportData." or "dvSchedules." prefixes, or bare row column names inside bands. Positions and
 * sizes are inches from the top left of the 8.5 by 11 Letter page. Cover and form pages put
 * everything in items. The listing layouts also set bodyTop and bodyBottom, plus heading, row and
 * footer bands whose items are placed from x 0 relative to the band's left. Helpers in the
 * anonymous namespace build the shared pieces: title block, filer-ID box, boxed fields, value
 * boxes and footer line.
 */
#include "ReportDesign.h"

namespace ReportDesign {

namespace {
using Item = PageItem;
// Every alignment here is top-aligned except the two Middle ones, which are used for framed cells
// and value boxes so the text sits vertically centred in its box.
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment Centre = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignTop;
constexpr Qt::Alignment CentreMiddle = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment RightMiddle = Qt::AlignRight | Qt::AlignVCenter;

// The body of the listing pages spans the page less 0.4 inch on each side.
constexpr double BodyLeft = 0.4;
// 0.4 + 7.7 + 0.4 = 8.5, the Letter width. The listing layouts end their body at 10.5, just above
// the footer line at 10.6.
constexpr double BodyWidth = 7.7;
constexpr double FooterTop = 10.6;

// Only the size in points and the bold flag are chosen; any other ReportFont members keep their
// defaults.
ReportFont arial(double points, bool bold = false)
{
    return ReportFont{points, bold};
}

QRectF at(double x, double y, double w, double h)
{
    return QRectF(x, y, w, h);
}

QString text(const char *literal)
{
    return QString::fromUtf8(literal);
}

// The filer-ID box: "ID#" at its top left and the committee's filer ID right-aligned below.
void addFilerIdBox(QList<Item> &items, double x, double y)
{
    // The frame is 2.01 wide and 0.5 tall. The ID field is inset 0.05 and spans 1.91, so its
    // right-aligned text ends at 1.96, 0.05 inside the frame's right edge.
    items << Item::frame(at(x, y, 2.01, 0.5));
    items << Item::literal(at(x + 0.05, y + 0.03, 1.0, 0.18), text("ID#"), arial(10));
    items << Item::field(at(x + 0.05, y + 0.2, 1.91, 0.27), text("dvOrg.FILERID"), arial(14, true), Right);
}

// What the left of the footer holds: the program version alone, or (on the listings) the version followed by the
// validity notice.
enum class FooterLeft { Version, VersionAndNotice };

// The footer line: the program version at the left, the validity notice centred, date, time and page at the
// right. The listings' longer left text would run into the notice: it keeps the line to itself as far as the
// stamp, and the notice goes centred under it.
void addFooterLine(QList<Item> &items, FooterLeft left = FooterLeft::Version)
{
    // With Version, the version (0.4 to 2.3) and the notice (2.35 to 6.15) sit side by side, each
    // wrapping within 0.3 inch. Otherwise the version gets a single 0.12-inch line from 0.4 to
    // 5.6, stopping short of the stamp at 5.7. The notice is then centred across the full body
    // width, 0.13 lower.
    if (left == FooterLeft::Version) {
        items << Item::parameter(at(0.4, FooterTop, 1.9, 0.3), text("QelVer"), arial(6, true)).wrapped();
        items
            << Item::parameter(at(2.35, FooterTop, 3.8, 0.3), text("ValidityNotice"), arial(8, true), Centre).wrapped();
    } else {
        items << Item::parameter(at(0.4, FooterTop, 5.2, 0.12), text("QelVer"), arial(6, true));
        items << Item::parameter(at(0.4, FooterTop + 0.13, BodyWidth, 0.16), text("ValidityNotice"), arial(8, true),
                                 Centre);
    }
    // The stamp carries no text of its own; its PageStamp source marks where the date, time and
    // page go. It is right-aligned to end at 8.1 (5.7 + 2.4), the body's right edge.
    Item stamp = Item::literal(at(5.7, FooterTop, 2.4, 0.2), QString(), arial(6, true), Right);
    stamp.source = Item::Source::PageStamp;
    items << stamp;
}

// A caption in small capitals at the top left of a framed box, the field below it.
void addBoxedField(QList<Item> &items, double x, double y, double w, const QString &caption, const QString &field,
                   double h = 0.35)
{
    // Both texts are inset 0.04 on each side. The caption takes 0.12 from 0.02 down; the field
    // runs from 0.14 to 0.01 above the frame's bottom (0.14 + h − 0.15). The field name is always
    // looked up on dvOrg.
    items << Item::frame(at(x, y, w, h));
    items << Item::literal(at(x + 0.04, y + 0.02, w - 0.08, 0.12), caption, arial(6));
    items << Item::field(at(x + 0.04, y + 0.14, w - 0.08, h - 0.15), QStringLiteral("dvOrg.") + field, arial(10));
}

// One box in several parts side by side: (caption, field, width) each.
struct Part {
    const char *caption;
    const char *field;
    double width;
};
// Places the parts left to right from BodyLeft, each 0.35 tall, and returns the y just below the
// row, so chained calls stack rows without gaps. Every call here passes widths that add up to
// BodyWidth, e.g. 2.0 + 2.0 + 3.7 = 7.7.
double addBoxRow(QList<Item> &items, double y, std::initializer_list<Part> parts)
{
    double x = BodyLeft;
    for (const Part &part : parts) {
        addBoxedField(items, x, y, part.width, text(part.caption), text(part.field));
        x += part.width;
    }
    return y + 0.35;
}

// A bold 8-point line in a 0.18-inch slot. The returned y puts the next row directly under it.
double addHeading(QList<Item> &items, double y, const char *heading)
{
    items << Item::literal(at(BodyLeft, y + 0.02, BodyWidth, 0.16), text(heading), arial(8, true));
    return y + 0.18;
}

// The three empty squares of the statement and the registration.
void addCheckSquares(QList<Item> &items, double y)
{
    // Each square is a 0.14-inch frame dropped 0.03, so it sits level with its 10-point label,
    // which starts 0.22 to its right.
    const struct {
        double x;
        const char *label;
    } squares[] = {{0.5, "Initial Registration"}, {3.0, "Out of State"}, {5.5, "Amended Statement"}};
    for (const auto &square : squares) {
        items << Item::frame(at(square.x, y + 0.03, 0.14, 0.14));
        items << Item::literal(at(square.x + 0.22, y, 2.2, 0.2), text(square.label), arial(10));
    }
}

// The title block of the cover pages: three centred lines over 0.4 to 6.0, the framed box at the top right and
// the filer-ID box below it.
void addCoverTitle(QList<Item> &items, const char *second, double secondPoints, const char *third)
{
    // The three lines end at 6.0 (0.4 + 5.6), leaving 0.1 before the frame at 6.1. The filer-ID
    // box starts 0.1 below the frame's bottom: the frame ends at 2.1 (0.5 + 1.6) and the box is at
    // 2.2.
    items << Item::parameter(at(0.4, 0.3, 5.6, 0.4), text("JurisdictionName"), arial(20, true), Centre);
    items << Item::literal(at(0.4, 0.7, 5.6, 0.38), text(second), arial(secondPoints), Centre);
    items << Item::literal(at(0.4, 1.08, 5.6, 0.3), text(third), arial(14), Centre);
    items << Item::frame(at(6.1, 0.5, 2.0, 1.6));
    addFilerIdBox(items, 6.1, 2.2);
}

// Centred caption and value pairs of the cover pages.
void addCentredCaption(QList<Item> &items, double y, const char *caption, Item value)
{
    items << Item::literal(at(0.725, y, 7.0, 0.22), text(caption), arial(12, true), Centre);
    // The caller's item supplies only its source and name. rect, font and alignment are
    // overwritten here, which is why the callers build it with empty ones.
    value.rect = at(0.725, y + 0.22, 7.0, 0.32);
    value.font = arial(16, true);
    value.alignment = Centre;
    items << value;
}

// The summary value boxes of one line: This Period at 6.1 and To Date at 7.1, a field or an empty box each.
void addValueBoxes(QList<Item> &items, double y, double h, const QString &a, const QString &b)
{
    // An empty name leaves a plain frame, used for lines whose This Period or To Date value is not
    // shown. Otherwise the box is a framed, right-aligned dvReportData field.
    const QString names[] = {a, b};
    for (int column = 0; column < 2; ++column) {
        // Column 0 starts at 6.1 and column 1 at 7.1, each 1.0 wide, so the To Date box ends at
        // 8.1.
        const QRectF box = at(6.1 + column, y, 1.0, h);
        if (names[column].isEmpty())
            items << Item::frame(box);
        else
            items
                << Item::field(box, QStringLiteral("dvReportData.") + names[column], arial(9), RightMiddle).withFrame();
    }
}

void addColumnHeads(QList<Item> &items, double y)
{
    // Same x and width as the value boxes, so each head is centred over its column of boxes.
    items << Item::literal(at(6.1, y, 1.0, 0.2), text("This Period"), arial(8, true), Centre);
    items << Item::literal(at(7.1, y, 1.0, 0.2), text("To Date"), arial(8, true), Centre);
}

// The top of a schedule page, with the two lines under the committee's name.
PageLayout schedulePage(const QString &line2, const QString &line3)
{
    // The schedule name's framed box, from 7.1 to 8.1, sits at the top right. The filer-ID box
    // goes under it at 6.1, 0.72, level with the committee name.
    PageLayout layout;
    layout.items << Item::field(at(0.3, 0.3, 5.5, 0.35), text("dvSchedules.Description"), arial(16, true), Centre);
    layout.items << Item::literal(at(5.9, 0.33, 1.1, 0.3), text("SCHEDULE"), arial(12, true), Right);
    layout.items << Item::field(at(7.1, 0.22, 1.0, 0.42), text("dvSchedules.Name"), arial(16, true), CentreMiddle)
                        .withFrame(2.5);
    layout.items << Item::field(at(0.4, 0.72, 5.5, 0.18), text("dvOrg.NAME"), arial(10));
    for (const auto &[y, name] : {std::pair{0.9, line2}, std::pair{1.08, line3}}) {
        // A name starting with "dv", such as "dvReportData.ReportName", becomes a data field.
        // Anything else, such as "ReportTitle", becomes a report parameter.
        Item item = name.startsWith(QLatin1String("dv")) ? Item::field(at(0.4, y, 5.5, 0.18), name, arial(10))
                                                         : Item::parameter(at(0.4, y, 5.5, 0.18), name, arial(10));
        layout.items << item;
    }
    addFilerIdBox(layout.items, 6.1, 0.72);
    addFooterLine(layout.items);
    // The body starts at 1.28, just under the third heading line (1.08 + 0.18 = 1.26), and stops
    // at 10.5, above the footer at 10.6.
    layout.bodyTop = 1.28;
    layout.bodyBottom = 10.5;
    return layout;
}

// One cell of a schedule band. The same list can serve for both the heading and the row, as the
// three- and five-column sets do.
struct Column {
    const char *heading; // a literal, or "@" for the schedule's ColumnADesc
    const char *field;   // row field; empty for none
    double width;
};

// A schedule's heading, row and footer bands from its columns; the footer shows "Total" under the column
// totalColumn - 1 and SumTotal under totalColumn.
void setScheduleBands(PageLayout &layout, const QList<Column> &heading, const QList<Column> &row, int totalColumn)
{
    // Heading cells are 0.3 tall, rows 0.2 and the footer 0.22. x restarts at 0 for each band
    // because band items are placed relative to the band's left.
    layout.heading.left = BodyLeft;
    layout.heading.height = 0.3;
    layout.heading.stretchFrames = true;
    double x = 0;
    for (const Column &column : heading) {
        Item item =
            QLatin1String(column.heading) == QLatin1String("@")
                ? Item::field(at(x, 0, column.width, 0.3), text("dvSchedules.ColumnADesc"), arial(9, true),
                              CentreMiddle)
                : Item::literal(at(x, 0, column.width, 0.3), text(column.heading), arial(9, true), CentreMiddle);
        // Heading cells are framed and marked wrapped, so long captions such as ColumnADesc stay
        // inside their cell.
        layout.heading.items << item.withFrame().wrapped();
        x += column.width;
    }
    layout.row.left = BodyLeft;
    layout.row.height = 0.2;
    layout.row.stretchFrames = true;
    layout.footer.left = BodyLeft;
    layout.footer.height = 0.22;
    x = 0;
    for (int i = 0; i < row.size(); ++i) {
        const Column &column = row.at(i);
        const QRectF cell = at(x, 0, column.width, 0.2);
        // Only the first column, the description, is marked growing. TRANSDATE is centred and
        // every other row value is right-aligned.
        if (i == 0)
            layout.row.items << Item::field(cell, text(column.field), arial(9)).withFrame().growing();
        else
            layout.row.items << Item::field(cell, text(column.field), arial(9),
                                            QLatin1String(column.field) == QLatin1String("TRANSDATE") ? Centre : Right)
                                    .withFrame();
        const QRectF footerCell = at(x, 0, column.width, 0.22);
        // Only the footer cells at totalColumn − 1 and totalColumn get items; the others stay
        // empty. With the five columns and totalColumn 4, "Total" goes under Pay/Credit and
        // SumTotal under Balance.
        if (i == totalColumn - 1)
            layout.footer.items << Item::literal(footerCell, text("Total"), arial(9, true), CentreMiddle).withFrame();
        else if (i == totalColumn)
            layout.footer.items
                << Item::parameter(footerCell, text("SumTotal"), arial(9, true), RightMiddle).withFrame();
        x += column.width;
    }
}
} // namespace

PageLayout summaryPage1()
{
    PageLayout layout;
    layout.name = text("SummaryPage1");
    QList<Item> &items = layout.items;
    addCoverTitle(items, "POLITICAL COMMITTEE", 20, "ZEVAVODI DEVIZUZ REPORT");
    // The name and the multi-line address sit under the three title lines, left of the framed box
    // that starts at 6.1.
    items << Item::field(at(0.4, 1.49, 5.6, 0.22), text("dvOrg.NAME"), arial(12, true));
    items << Item::field(at(0.4, 1.72, 5.6, 0.52), text("dvOrg.AddressML"), arial(10));
    items << Item::literal(at(0.4, 2.3, 1.3, 0.2), text("Candidate Name:"), arial(10, true));
    items << Item::field(at(1.75, 2.3, 4.25, 0.2), text("dvOrg.CANDNAME"), arial(10));
    items << Item::literal(at(0.4, 2.5, 1.3, 0.2), text("Office Sought:"), arial(10, true));
    items << Item::field(at(1.75, 2.5, 4.25, 0.2), text("dvOrg.CandOfficeName"), arial(10));
    // The three pairs step down 0.6: 0.22 for the caption, 0.32 for the value, then a 0.06 gap.
    // The value items are built without rect or font because addCentredCaption sets them.
    addCentredCaption(items, 2.85, "Report Name", Item::field({}, text("dvReportData.ReportName"), {}));
    addCentredCaption(items, 3.45, "Reporting Period", Item::field({}, text("dvReportData.ReportingPeriod"), {}));
    addCentredCaption(items, 4.05, "Filing Period", Item::field({}, text("dvReportData.FilingPeriod"), {}));

    items << Item::literal(at(0.4, 4.8, 3.0, 0.25), text("SUMMARY"), arial(12, true));
    addColumnHeads(items, 4.88);
    const struct {
        const char *label;
        const char *a;
        const char *b;
    } lines[] = {{"5a. Surplus from previous Campaign", "", "SummaryData1B"},
                 {"5b. Equity at Beginning of this Reporting Period", "SummaryData2A", ""},
                 {"5c. Total Receipts", "SummaryData3A", "SummaryData3B"},
                 {"5d. Subtotal", "SummaryData4A", "SummaryData4B"},
                 {"6a. Total Debts and Obligations from Previous Committee", "", "SummaryData5B"},
                 {"6b. Total Disbursements", "SummaryData6A", "SummaryData6B"},
                 // Line 7's To Date value is computed but not printed.
                 {"7. Equity at Close of Report Period", "SummaryData7A", ""}};
    // Seven lines from 5.1 step 0.32, so the last ends at 5.1 + 6 × 0.32 + 0.3 = 7.32, above the
    // rule at 7.6. An empty a or b gives an unfilled box in that column.
    double y = 5.1;
    for (const auto &line : lines) {
        items << Item::literal(at(0.4, y, 5.6, 0.3), text(line.label), arial(10), Qt::AlignLeft | Qt::AlignVCenter);
        addValueBoxes(items, y, 0.3, text(line.a), text(line.b));
        y += 0.32;
    }

    // Rules are given by their two end points, not a rect. 0.4 to 8.1 spans the body width.
    items << Item::line(0.4, 7.6, 8.1, 7.6);
    items << Item::literal(at(0.4, 7.7, 7.7, 0.45),
                           text("I certify, under penalty of perjury, that I have examined the contents of this "
                                "campaign finance report and to the best of my knowledge and belief it is true and "
                                "complete."),
                           arial(10))
                 .wrapped();
    // Each signature rule has its caption 0.03 below it. The treasurer's name line is shorter (to
    // 5.0) than the signature line (to 7.0).
    items << Item::line(0.4, 8.75, 5.0, 8.75);
    items << Item::literal(at(0.4, 8.78, 5.0, 0.18), text("Print Name of Treasurer (or Candidate)"), arial(8));
    items << Item::line(0.4, 9.55, 7.0, 9.55);
    items << Item::literal(
        at(0.4, 9.58, 7.7, 0.18),
        text("Signature of Treasurer or Candidate (if candidate campaign committee and treasurer unavailable)"),
        arial(8));
    addFooterLine(items);
    return layout;
}

PageLayout summaryPage2()
{
    PageLayout layout;
    layout.name = text("SummaryPage2");
    QList<Item> &items = layout.items;
    items << Item::literal(at(0.4, 0.35, 5.6, 0.3), text("DETAILED SUMMARY PAGE"), arial(14, true), Centre);
    addFilerIdBox(items, 6.1, 0.3);
    items << Item::field(at(0.4, 0.85, 5.6, 0.2), text("dvOrg.NAME"), arial(10));
    items << Item::field(at(0.4, 1.05, 5.6, 0.2), text("dvReportData.ReportName"), arial(10));
    items << Item::field(at(0.4, 1.25, 5.6, 0.2), text("dvReportData.ReportingPeriod"), arial(10));
    items << Item::line(0.4, 1.5, 8.1, 1.5);

    const auto section = [&items](double y, const char *title, QChar letter, int count) {
        items << Item::literal(at(0.4, y, 3.0, 0.22), text(title), arial(10, true));
        addColumnHeads(items, y + 0.02);
        y += 0.25;
        for (int line = 1; line <= count; ++line) {
            const QString stem = QStringLiteral("SummaryP2_%1%2").arg(letter).arg(line);
            items << Item::field(at(0.4, y, 5.65, 0.25), QStringLiteral("dvReportData.") + stem + QLatin1Char('T'),
                                 arial(9), Qt::AlignLeft | Qt::AlignVCenter);
            addValueBoxes(items, y, 0.25, stem + QLatin1Char('A'), stem + QLatin1Char('B'));
            y += 0.25;
        }
        return y;
    };
    // Receipts run from 1.6 to 1.6 + 0.25 + 11 × 0.25 = 4.6. Disbursements start 0.2 lower, at
    // 4.8, and end at 4.8 + 0.25 + 14 × 0.25 = 8.55, above the footer at 10.6.
    const double end = section(1.6, "RECEIPTS", QLatin1Char('R'), 11);
    section(end + 0.2, "DISBURSEMENTS", QLatin1Char('D'), 14);
    addFooterLine(items);
    return layout;
}

PageLayout scheduleReport(int numColumns)
{
    // Neither name starts with "dv", so the two lines under the committee name are report
    // parameters here.
    PageLayout layout = schedulePage(text("ReportTitle"), text("FilingPeriod"));
    layout.name = text("ScheduleReport");
    // In each set the description column gets whatever the 1.0-inch columns leave of 7.7: 5.7 + 2,
    // 4.7 + 3 and 3.7 + 4.
    const QList<Column> three = {{"@", "AddressML", 5.7}, {"Date", "TRANSDATE", 1.0}, {"Amount", "AMOUNT", 1.0}};
    const QList<Column> four = {{"@", "AddressML", 4.7},
                                {"Date", "TRANSDATE", 1.0},
                                {"Amount", "AMOUNT", 1.0},
                                {"New Balance", "BALANCE", 1.0}};
    const QList<Column> five = {{"@", "AddressML", 3.7},
                                {"Prior Bal", "PriorBalance", 1.0},
                                {"This Period", "ThisPeriod", 1.0},
                                {"Pay/Credit", "Payments", 1.0},
                                {"Balance", "Balance", 1.0}};
    // Any other column count: the three-column heading over the four-column rows, as the design has it.
    if (numColumns == 3)
        setScheduleBands(layout, three, three, 2);
    else if (numColumns == 5)
        setScheduleBands(layout, five, five, 4);
    else
        setScheduleBands(layout, numColumns == 4 ? four : three, four, 2);
    return layout;
}

PageLayout scheduleF3Report()
{
    // Bands and body limits come from the five-column schedule. Only the top items are replaced,
    // by a copy whose second and third lines are report data fields. Because the items are swapped
    // wholesale, the footer line and filer-ID box come from the second schedulePage call.
    PageLayout layout = scheduleReport(5);
    const PageLayout top = schedulePage(text("dvReportData.ReportName"), text("dvReportData.FilingPeriod"));
    layout.items = top.items;
    // Set after the copy, replacing the ScheduleReport name that scheduleReport gave the layout.
    layout.name = text("ScheduleF3Report");
    return layout;
}

PageLayout indExpReport()
{
    PageLayout layout;
    layout.name = text("IndExpReport");
    QList<Item> &items = layout.items;
    addCoverTitle(items, "CORPORATION OR LABOR ORGANIZATION", 14, "ZEVAVODI DEVIZUZ REPORT");
    items << Item::field(at(0.4, 1.49, 5.6, 0.22), text("dvOrg.NAME"), arial(12, true));
    items << Item::field(at(0.4, 1.72, 5.6, 0.52), text("dvOrg.AddressML"), arial(10));
    // Unlike summaryPage1, these values are parameters, not dvReportData fields. The third caption
    // reads Filing Date while its parameter is FilingPeriod.
    addCentredCaption(items, 2.85, "Report Name", Item::parameter({}, text("ReportTitle"), {}));
    addCentredCaption(items, 3.45, "Reporting Period", Item::parameter({}, text("ReportingPeriod"), {}));
    addCentredCaption(items, 4.05, "Filing Date", Item::parameter({}, text("FilingPeriod"), {}));
    addFooterLine(items);
    return layout;
}

PageLayout statementOfOrganization()
{
    PageLayout layout;
    layout.name = text("StatementOfOrganization");
    QList<Item> &items = layout.items;
    items << Item::parameter(at(0.4, 0.3, 5.6, 0.4), text("JurisdictionName"), arial(20, true), Centre);
    items << Item::literal(at(0.4, 0.72, 5.6, 0.24), text("POLITICAL COMMITTEE"), arial(12, true), Centre);
    items << Item::literal(at(0.4, 0.96, 5.6, 0.24), text("STATEMENT OF ORGANIZATION"), arial(12, true), Centre);
    addFilerIdBox(items, 6.1, 0.3);
    addCheckSquares(items, 1.3);

    // Each addBoxRow adds 0.35 and each addHeading 0.18, so y always marks the bottom of
    // everything placed so far. Rows start at 1.58, below the squares' labels at 1.3 to 1.5.
    double y = 1.58;
    y = addBoxRow(items, y,
                  {{"NAME OF POLITICAL COMMITTEE (For ballot measure committee, name shall include official petition "
                    "serial number)",
                    "NAME", BodyWidth}});
    y = addBoxRow(items, y, {{"ADDRESS", "Address", BodyWidth}});
    y = addBoxRow(items, y, {{"MAILING ADDRESS", "MailAddress", BodyWidth}});
    y = addBoxRow(
        items, y,
        {{"COMMITTEE TELEPHONE", "PHONE", 2.0}, {"COMMITTEE FAX", "FAXPHONE", 2.0}, {"COMMITTEE EMAIL", "EMAIL", 3.7}});
    y = addBoxRow(items, y, {{"COMMITTEE TYPE", "COMMITTEETYPEDESCRIPTION", BodyWidth}});
    y = addBoxRow(items, y, {{"NAME OF SPONSORING ORGANIZATION", "SPONSOR", BodyWidth}});
    y = addBoxRow(items, y, {{"RELATIONSHIP TO POLITICAL COMMITTEE", "SPONSORRELATIONSHIP", BodyWidth}});
    y = addHeading(items, y, "COMMITTEE CHAIRMAN INFO");
    y = addBoxRow(items, y, {{"NAME", "CHNAME", 3.7}, {"PHONE", "CHPHONE", 2.0}, {"FAX", "CHFAXPHONE", 2.0}});
    y = addBoxRow(items, y, {{"ADDRESS", "ChAddress", BodyWidth}});
    y = addBoxRow(items, y, {{"OCCUPATION", "CHOCCUPATION", 3.85}, {"EMPLOYER", "CHEMPLOYER", 3.85}});
    y = addHeading(items, y, "TREASURER INFO");
    y = addBoxRow(items, y, {{"NAME", "TRNAME", 3.7}, {"PHONE", "TRPHONE", 2.0}, {"FAX", "TRFAXPHONE", 2.0}});
    y = addBoxRow(items, y, {{"ADDRESS", "TrAddress", BodyWidth}});
    y = addBoxRow(items, y, {{"OCCUPATION", "TROCCUPATION", 3.85}, {"EMPLOYER", "TREMPLOYER", 3.85}});

    items << Item::literal(at(BodyLeft, y + 0.04, BodyWidth, 0.2),
                           text("BEFORE A POLITICAL COMMITTEE ACCEPTS A CONTRIBUTION OR MAKES AN EXPENDITURE IT SHALL "
                                "DESIGNATE AT LEAST ONE ACCOUNT AT A QUALIFIED FINANCIAL INSTITUTION, V.R.S. "
                                "16-902(C).   LIST THE NAMES OF ALL FINANCIAL INSTITUTIONS WITH WHICH THE COMMITTEE "
                                "MAINTAINS ACCOUNTS OR SAFETY DEPOSIT BOXES."),
                           arial(6))
                 .wrapped();
    // The notice is placed 0.04 below y and is 0.2 tall, yet y advances only 0.26. The bank boxes
    // therefore start just 0.02 under the notice.
    y += 0.26;
    for (int i = 0; i < 3; ++i) {
        // Three equal thirds of the body width, about 2.567 inch each, hold FINANCIALINSTITUTION1
        // to 3.
        const QRectF box = at(BodyLeft + i * BodyWidth / 3, y, BodyWidth / 3, 0.26);
        items << Item::field(box, QStringLiteral("dvOrg.FINANCIALINSTITUTION%1").arg(i + 1), arial(10),
                             Qt::AlignLeft | Qt::AlignVCenter)
                     .withFrame();
    }
    y += 0.3;
    y = addHeading(items, y, "CANDIDATE INFO");
    y = addBoxRow(items, y, {{"NAME", "CANDNAME", 3.85}, {"OFFICE SOUGHT", "CandOfficeName", 3.85}});
    y = addBoxRow(items, y, {{"COUNTY", "COUNTYNAME", 3.0}, {"PARTY", "CANDPARTY", 3.0}, {"YEAR", "CANDYEAR", 1.7}});
    y = addBoxRow(items, y, {{"ADDRESS", "CandAddress", BodyWidth}});

    const QString dateLine = text("DATE: Date: ______________________");
    // Each signature line is a 6-point pair: the date text in 2.6 inch at the left, and a caption
    // followed by this 40-underscore rule from 3.2.
    const QString underscores(40, QLatin1Char('_'));
    y += 0.08;
    items << Item::dottedLine(BodyLeft, y, BodyLeft + BodyWidth, y);
    items << Item::literal(at(BodyLeft, y + 0.03, BodyWidth, 0.4),
                           text("DESIGNATING INDIVIDUAL OR CANDIDATE'S STATEMENT:  I authorize the above named "
                                "political committee as my political committee to receive contributions and make "
                                "expenditures on my behalf. And we, the undersigned, have read all applicable laws "
                                "relating to campaign finance and reporting."),
                           arial(8))
                 .wrapped();
    // Advances past the 0.4-inch wrapped statement, less 0.04, to its date and signature line. The
    // next dotted rule goes 0.22 below that line.
    y += 0.36;
    items << Item::literal(at(BodyLeft, y, 2.6, 0.16), dateLine, arial(6));
    items << Item::literal(at(3.2, y, 4.9, 0.16), text("D/I's or Candidate's Signature : ") + underscores, arial(6));
    y += 0.22;
    items << Item::dottedLine(BodyLeft, y, BodyLeft + BodyWidth, y);
    items << Item::literal(at(BodyLeft, y + 0.03, BodyWidth, 0.45),
                           text("CHAIRMAN'S AND TREASURER'S STATEMENT:  We, the undersigned, have examined the "
                                "information contained in this statement of organization and, to the best of our "
                                "knowledge and belief, it is true, correct and complete. And we, the undersigned, have "
                                "read all applicable laws relating to campaign finance and reporting."),
                           arial(8))
                 .wrapped();
    y += 0.52;
    // The chairman and the treasurer each get a line, 0.22 apart. The dotted rule after the loop
    // closes the statement.
    for (const char *who : {"Chairman's Signature : ", "Treasurer's Signature : "}) {
        items << Item::literal(at(BodyLeft, y, 2.6, 0.16), dateLine, arial(6));
        items << Item::literal(at(3.2, y, 4.9, 0.16), text(who) + underscores, arial(6));
        y += 0.22;
    }
    items << Item::dottedLine(BodyLeft, y, BodyLeft + BodyWidth, y);
    addFooterLine(items);
    return layout;
}

PageLayout indExpRegistration()
{
    PageLayout layout;
    layout.name = text("IndExpRegistration");
    QList<Item> &items = layout.items;
    items << Item::parameter(at(0.4, 0.3, 5.6, 0.4), text("JurisdictionName"), arial(20, true), Centre);
    items << Item::literal(at(0.4, 0.72, 5.6, 0.24),
                           text("Corporation, Limited Liability Company or Labor Organization"), arial(12, true),
                           Centre);
    items << Item::literal(at(0.4, 0.96, 5.6, 0.24), text("REGISTRATION"), arial(12, true), Centre);
    addFilerIdBox(items, 6.1, 0.3);
    addCheckSquares(items, 1.3);
    double y = 1.58;
    y = addBoxRow(items, y,
                  {{"NAME OF POLITICAL COMMITTEE (For ballot measure committee, name shall include official petition "
                    "serial number)",
                    "NAME", BodyWidth}});
    y = addBoxRow(items, y, {{"ADDRESS", "Address", BodyWidth}});
    y = addBoxRow(items, y, {{"MAILING ADDRESS", "MailAddress", BodyWidth}});
    y = addBoxRow(
        items, y,
        {{"COMMITTEE TELEPHONE", "PHONE", 2.0}, {"COMMITTEE FAX", "FAXPHONE", 2.0}, {"COMMITTEE EMAIL", "EMAIL", 3.7}});
    y = addBoxRow(items, y, {{"COMMITTEE TYPE", "COMMITTEETYPEDESCRIPTION", BodyWidth}});
    // The heading starts 0.1 lower than the rows above would put it, leaving a gap after COMMITTEE
    // TYPE.
    y = addHeading(items, y + 0.1, "AUTHORIZING PERSON INFORMATION");
    y = addBoxRow(items, y, {{"NAME", "CHNAME", 4.7}, {"PHONE", "CHPHONE", 3.0}});
    y = addBoxRow(items, y, {{"EMAIL ADDRESS", "CHEMAIL", BodyWidth}});
    // The returned y is dropped because nothing is placed below this row before the footer.
    addBoxRow(items, y, {{"TITLE", "CHOCCUPATION", BodyWidth}});
    addFooterLine(items);
    return layout;
}

PageLayout registerReport()
{
    PageLayout layout;
    layout.name = text("RegisterReport");
    layout.items << Item::parameter(at(BodyLeft, 0.3, BodyWidth, 0.3), text("ReportTitle"), arial(14), Centre);
    addFooterLine(layout.items, FooterLeft::VersionAndNotice);
    layout.bodyTop = 0.75;
    layout.bodyBottom = 10.5;

    // Each entry takes two text lines, the second 0.15 below the first. Row fields sit 0.02 lower
    // than the heading captions they stand under.
    const double line2 = 0.15;
    PageBand &heading = layout.heading;
    heading.left = BodyLeft;
    heading.height = 0.38;
    const ReportFont small = arial(8);
    // The rule at 0.32 closes the 0.38-inch heading band under its two caption lines. The widths
    // match the row fields below, so each caption sits over its value.
    heading.items << Item::literal(at(0, 0, 1.0, 0.15), text("Date"), small)
                  << Item::literal(at(1.05, 0, 3.6, 0.15), text("Name"), small)
                  << Item::literal(at(4.75, 0, 0.95, 0.15), text("Credit"), small, Right)
                  << Item::literal(at(5.75, 0, 0.95, 0.15), text("Debit"), small, Right)
                  << Item::literal(at(6.75, 0, 0.95, 0.15), text("Balance"), small, Right)
                  << Item::literal(at(0, line2, 1.0, 0.15), text("RefNo"), small)
                  << Item::literal(at(1.05, line2, 2.2, 0.15), text("Account Name"), small)
                  << Item::literal(at(3.3, line2, 4.4, 0.15), text("Memo"), small)
                  << Item::line(0, 0.32, BodyWidth, 0.32);

    PageBand &row = layout.row;
    row.left = BodyLeft;
    row.height = 0.34;
    // The row band is 0.34 tall, enough for two 0.15 lines plus the 0.02 offsets.
    row.items << Item::field(at(0, 0.02, 1.0, 0.15), text("TRANSDATE"), small)
              << Item::field(at(1.05, 0.02, 3.6, 0.15), text("Name"), small)
              << Item::field(at(4.75, 0.02, 0.95, 0.15), text("CreditAmount"), small, Right)
              << Item::field(at(5.75, 0.02, 0.95, 0.15), text("DebitAmount"), small, Right)
              << Item::field(at(6.75, 0.02, 0.95, 0.15), text("Balance"), small, Right)
              << Item::field(at(0, line2 + 0.02, 1.0, 0.15), text("REFNO"), small)
              << Item::field(at(1.05, line2 + 0.02, 2.2, 0.15), text("AccountName"), small)
              << Item::field(at(3.3, line2 + 0.02, 4.4, 0.15), text("TransMemo"), small).growing();
    return layout;
}

PageLayout accountsReport()
{
    PageLayout layout;
    layout.name = text("AccountsReport");
    // This title is a bold literal, while RegisterReport's title comes from the ReportTitle
    // parameter.
    layout.items << Item::literal(at(BodyLeft, 0.3, BodyWidth, 0.3), text("Account List Report"), arial(14, true));
    addFooterLine(layout.items, FooterLeft::VersionAndNotice);
    layout.bodyTop = 0.8;
    layout.bodyBottom = 10.5;
    PageBand &row = layout.row;
    row.left = BodyLeft;
    row.height = 0.22;
    // Rows are 0.22 apart with 0.2-tall fields. The balance ends at 6.5 + 1.2 = 7.7 from the
    // band's left, matching BodyWidth.
    row.items << Item::field(at(0, 0, 0.6, 0.2), text("AccountId"), arial(10))
              << Item::field(at(0.7, 0, 3.6, 0.2), text("AccountName"), arial(10))
              << Item::field(at(4.4, 0, 2.0, 0.2), text("AccountType"), arial(10))
              << Item::field(at(6.5, 0, 1.2, 0.2), text("Balance"), arial(10), Right);
    return layout;
}

} // namespace ReportDesign
