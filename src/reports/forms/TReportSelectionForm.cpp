/*
 * Builds the Report Selection dialog in one of two shapes: a notice alone for committees that file
 * only complete reports, or a choice between a pre-defined period picked from a sorted table and a
 * custom date range on a second page. Toggling the custom radio button flips the stacked pages and
 * copies the highlighted period's dates into the custom fields. Run, File Electronically and a
 * double click all go through choose(), which records the choice, checks a custom request and
 * accepts. Callers then read choice() and request(). In the notice-only shape every period widget
 * stays null, so each accessor tests m_list or m_custom first.
 */
#include "TReportSelectionForm.h"

#include "core/Clock.h"
#include "core/Prompts.h"
#include "program/Tdm.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Used both by the date editors and by every date cell of the period table, so the two show dates
// alike.
const QString DateFormat = QStringLiteral("MM/dd/yyyy");

// Returns a date editor parented to `parent`, showing `date` in DateFormat with a calendar popup;
// the object name identifies the field.
QDateEdit *dateField(const QString &objectName, const QDate &date, QWidget *parent)
{
    auto *field = new QDateEdit(date, parent);
    field->setObjectName(objectName);
    field->setDisplayFormat(DateFormat);
    field->setCalendarPopup(true);
    return field;
}

} // namespace

TReportSelectionForm::TReportSelectionForm(Tdm &dm, bool independentExpenditure, QWidget *parent)
    : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("ReportSelectionForm"));
    setWindowTitle(QStringLiteral("Report Selection"));
    auto *layout = new QVBoxLayout(this);

    // In this branch none of the period widgets are created and their members stay null. The Run
    // and File buttons below still appear, and choose() accepts them at once because there is
    // neither a custom button nor a list to check.
    if (independentExpenditure) {
        auto *text = new QLabel(QStringLiteral("Corporation organizations only file complete reports.  No report "
                                               "select is availble for this type of commitee"),
                                this);
        text->setObjectName(QStringLiteral("CorporationLabel"));
        text->setWordWrap(true);
        layout->addWidget(text);
    } else {
        auto *text = new QLabel(QStringLiteral("Select Period for report from list or select beginning and ending "
                                               "dates for custom report."),
                                this);
        text->setWordWrap(true);
        layout->addWidget(text);
        m_predefined = new QRadioButton(QStringLiteral("&Pre-Defined Report"), this);
        m_predefined->setObjectName(QStringLiteral("PreDefinedRB"));
        // Pre-defined starts checked, so page 0 of m_pages, the period list, is what shows first.
        m_predefined->setChecked(true);
        m_custom = new QRadioButton(QStringLiteral("C&ustom Report"), this);
        m_custom->setObjectName(QStringLiteral("CustomRB"));
        auto *kinds = new QHBoxLayout;
        kinds->addWidget(m_predefined);
        kinds->addWidget(m_custom);
        kinds->addStretch();
        layout->addLayout(kinds);

        // Page order matters: showCustom() switches by index, 0 for this list page and 1 for the
        // custom page added below.
        m_pages = new QStackedWidget(this);
        auto *listPage = new QWidget(m_pages);
        auto *listLayout = new QVBoxLayout(listPage);
        listLayout->setContentsMargins(0, 0, 0, 0);
        m_list = new QTableWidget(listPage);
        m_list->setObjectName(QStringLiteral("PeriodList"));
        listLayout->addWidget(m_list);
        listLayout->addWidget(new QLabel(QStringLiteral("Double click on period to select."), listPage));
        m_pages->addWidget(listPage);

        auto *customPage = new QWidget(m_pages);
        auto *customLayout = new QVBoxLayout(customPage);
        customLayout->setContentsMargins(0, 0, 0, 0);
        auto *note = new QLabel(
            QStringLiteral("First day of cycle indicates the date that values should start accumulating.  See help."),
            customPage);
        note->setWordWrap(true);
        customLayout->addWidget(note);
        // All three dates start at today's clock date until showCustom() copies them from a
        // period.
        const QDate today = dm.clock().today();
        m_cycleStart = dateField(QStringLiteral("CycleStartEdit"), today, customPage);
        m_periodBegin = dateField(QStringLiteral("PeriodBeginEdit"), today, customPage);
        m_periodEnd = dateField(QStringLiteral("PeriodEndEdit"), today, customPage);
        m_reportName = new QLineEdit(QStringLiteral("Custom Report"), customPage);
        m_reportName->setObjectName(QStringLiteral("ReportNameEdit"));
        m_filingDescription = new QLineEdit(customPage);
        m_filingDescription->setObjectName(QStringLiteral("FilingDescriptionEdit"));
        auto *fields = new QFormLayout;
        fields->addRow(QStringLiteral("First Day of &Cycle"), m_cycleStart);
        fields->addRow(QStringLiteral("&First Day of Period"), m_periodBegin);
        fields->addRow(QStringLiteral("&Last Day of Period"), m_periodEnd);
        fields->addRow(QStringLiteral("Report &Name"), m_reportName);
        fields->addRow(QStringLiteral("&Filing Period Description or Dates (if any)"), m_filingDescription);
        customLayout->addLayout(fields);
        customLayout->addStretch();
        m_pages->addWidget(customPage);
        layout->addWidget(m_pages, 1);

        // buildList() fills the table and selects the likely row; a later switch to Custom copies
        // that row's dates.
        buildList();
        connect(m_custom, &QRadioButton::toggled, this, &TReportSelectionForm::showCustom);
        // A double click on any cell runs the report for the current row, through the same checks
        // as the Run button.
        connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { choose(Choice::Run); });
    }

    auto *run = new QPushButton(QStringLiteral("&Run"), this);
    run->setObjectName(QStringLiteral("RunBtn"));
    // Run is the default button, so pressing Enter in a field goes through choose(Choice::Run).
    run->setDefault(true);
    auto *file = new QPushButton(QStringLiteral("&File Electronically"), this);
    file->setObjectName(QStringLiteral("FileBtn"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(run, &QPushButton::clicked, this, [this] { choose(Choice::Run); });
    connect(file, &QPushButton::clicked, this, [this] { choose(Choice::FileElectronically); });
    // Cancel rejects without touching m_choice, which stays None unless a button that calls
    // choose() was pressed earlier.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(file);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The notice needs only a small window; the full form gets room for the six-column table.
    resize(independentExpenditure ? 420 : 720, independentExpenditure ? 140 : 420);
    // This one stands in the middle of the screen rather than over the main window.
    if (const QScreen *where = screen())
        move(where->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TReportSelectionForm::buildList()
{
    // Takes every period and orders it by first filing date, then by period begin date;
    // stable_sort keeps the store's order for periods equal on both.
    m_periods = m_dm.periods().allPeriods();
    std::stable_sort(m_periods.begin(), m_periods.end(), [](const Periods::Period &a, const Periods::Period &b) {
        return a.beginFilingDate != b.beginFilingDate ? a.beginFilingDate < b.beginFilingDate
                                                      : a.beginDate < b.beginDate;
    });
    m_list->setColumnCount(6);
    m_list->setHorizontalHeaderLabels({QStringLiteral("First Filing Dt"), QStringLiteral("Filing Through"),
                                       QStringLiteral("Cycle"), QStringLiteral("Period Name"),
                                       QStringLiteral("Begin Date"), QStringLiteral("End Through")});
    m_list->setRowCount(int(m_periods.size()));
    for (int row = 0; row < m_periods.size(); ++row) {
        const Periods::Period &period = m_periods.at(row);
        // The second column comes from lastFilingDay(); the others are the period's own fields.
        const QStringList cells{period.beginFilingDate.toString(DateFormat),
                                period.lastFilingDay().toString(DateFormat),
                                QString::number(period.cycle),
                                period.name,
                                period.beginDate.toString(DateFormat),
                                period.endDate.toString(DateFormat)};
        for (int column = 0; column < cells.size(); ++column)
            m_list->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    // Read-only, whole-row and single selection, so the current row names at most one period.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->resizeColumnsToContents();
    // Column 3, the period name, takes whatever width is left over.
    m_list->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

    // The list stands on the period before the one holding today: the report most likely due now.
    int row = int(m_periods.size()) - 1;
    // The default is the last row, or -1 when there are no periods, and then nothing is selected.
    // A match at index 0 has no earlier row, so the default stays. The loop does not stop at a
    // match, so the last matching row wins. Example: today in the period at row 5 selects row 4.
    const Periods::CyclePeriod today = m_dm.periods().periodOfDate(m_dm.clock().today());
    for (int index = 0; index < m_periods.size(); ++index) {
        if (m_periods.at(index).cycle == today.cycle && m_periods.at(index).periodId == today.period && index > 0)
            row = index - 1;
    }
    if (row >= 0)
        m_list->selectRow(row);
}

void TReportSelectionForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window,
    // and leave the size alone. The notice-only form has no list and returns here.
    if (!m_list || event->spontaneous())
        return;
    // At the end of its list a table lines its last row up with the list's bottom, which leaves the top row half
    // under the header unless whole rows fill the list: the screen opens as much shorter as that takes.
    const int rowHeight = m_list->verticalHeader()->defaultSectionSize();
    // The leftover is the viewport height modulo the row height, and the rowHeight check keeps the
    // modulo from dividing by zero. Example: a 310-pixel viewport with 30-pixel rows leaves 10, so
    // the dialog shrinks by 10 pixels.
    const int spare = rowHeight > 0 ? m_list->viewport()->height() % rowHeight : 0;
    if (spare > 0)
        resize(width(), height() - spare);
    // After the resize the preselected row is scrolled back into view.
    m_list->scrollTo(m_list->currentIndex());
}

int TReportSelectionForm::currentRow() const
{
    // Gives -1 both when no row is current and when the form was built without a list.
    return m_list ? m_list->currentRow() : -1;
}

const Periods::Period *TReportSelectionForm::currentPeriod() const
{
    const int row = currentRow();
    // The row is range-checked against m_periods, so null means there is no usable period.
    return row >= 0 && row < m_periods.size() ? &m_periods.at(row) : nullptr;
}

void TReportSelectionForm::showCustom(bool custom)
{
    // The page switches on every toggle, but only a switch to Custom copies dates; going back to
    // the list leaves the custom fields as they were edited.
    m_pages->setCurrentIndex(custom ? 1 : 0);
    if (!custom)
        return;
    // Copies the highlighted period: its cycle's first day when cycleBegin() gives a valid date,
    // its begin date, and the day before endDate. Example: an endDate of 07/01/2024 shows
    // 06/30/2024 as the last day. With no current period the fields keep their values.
    if (const Periods::Period *period = currentPeriod()) {
        const QDate cycleBegin = m_dm.periods().cycleBegin(period->cycle);
        if (cycleBegin.isValid())
            m_cycleStart->setDate(cycleBegin);
        m_periodBegin->setDate(period->beginDate);
        m_periodEnd->setDate(period->endDate.addDays(-1));
    }
}

TQelReport::Request TReportSelectionForm::request() const
{
    TQelReport::Request request;
    // Without the radio buttons, in the notice-only form, a default Request is returned.
    if (!m_custom)
        return request;
    request.custom = m_custom->isChecked();
    // A custom request carries the five field values; a pre-defined one carries only cycle and
    // periodId, and neither when no row is current.
    if (request.custom) {
        request.cycleStart = m_cycleStart->date();
        request.periodBegin = m_periodBegin->date();
        request.periodEnd = m_periodEnd->date();
        request.reportName = m_reportName->text();
        request.filingDescription = m_filingDescription->text();
    } else if (const Periods::Period *period = currentPeriod()) {
        request.cycle = period->cycle;
        request.periodId = period->periodId;
    }
    return request;
}

void TReportSelectionForm::choose(Choice choice)
{
    // Set before the checks, so m_choice holds the last button pressed even when a failed check
    // keeps the dialog open.
    m_choice = choice;
    if (m_custom && m_custom->isChecked()) {
        const QString problem = TQelReport::customReportProblem(request());
        // On a failed custom check the error is shown and the dialog stays open. Focus goes to the
        // filing description when it is blank after trimming, otherwise to the first day of the
        // period.
        if (!problem.isEmpty()) {
            m_dm.prompts().message(Prompts::Kind::Error, problem);
            QWidget *field = m_filingDescription->text().trimmed().isEmpty()
                                 ? static_cast<QWidget *>(m_filingDescription)
                                 : m_periodBegin;
            field->setFocus();
            return;
        }
    } else if (m_list && !currentPeriod()) {
        return; // no period to report on
    }
    accept();
}
