/*
 * Builds the Filter/Sort dialog for the filtered contributor export, gathers its fields into an
 * ExportCriteria and hands them to NameExports. Text fields are looked up later by object name
 * through m_texts, so criteria() depends on the names addText gave them. The four optional dates
 * show only while their box is ticked. The three sort boxes form a chain in which each is enabled
 * only once the one before it names a field. Export can be pressed again and again, and only Close
 * ends the dialog.
 */
#include "TFilterSortForm.h"

#include "exchange/NameExports.h"
#include "program/Tdm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFilterSortForm::TFilterSortForm(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FilterSortForm"));
    setWindowTitle(QStringLiteral("Filter/Sort"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Restrict list of Individual Contributors to those matching these "
                                                "criteria."),
                                 this));
    auto *instructions =
        new QLabel(QStringLiteral("Enter values in the fields you are interested in.  You may use % for a wildcard "
                                  "filter.  For example:  in CITY enter PHO% to filter to all contributors with PHO "
                                  "starting the city name.\n\nThe resulting file is a list of contributors with their "
                                  "summed contributions, subject to the criteria you specify here."),
                   this);
    instructions->setWordWrap(true);
    layout->addWidget(instructions);

    auto *filters = new QGroupBox(QStringLiteral("Contributor Filter"), this);
    auto *filterForm = new QFormLayout(filters);
    // The label doubles as the object name that criteria() and the focus after a refused criterion
    // look up. These contributor fields are upper-cased as they are typed.
    for (const char *name : {"City", "Affiliation", "Zip", "Occupation", "Employer", "State"})
        addText(filterForm, QLatin1String(name), QLatin1String(name), true);
    layout->addWidget(filters);

    auto *range = new QGroupBox(QStringLiteral("Contribution Range"), this);
    auto *rangeForm = new QFormLayout(range);
    // Range fields are not upper-cased; their text goes into the criteria as typed.
    for (const char *name : {"Minimum", "Maximum", "Event"})
        addText(rangeForm, QLatin1String(name), QLatin1String(name), false);
    layout->addWidget(range);

    const QString groups[] = {QStringLiteral("Contribution Date Range Filter"),
                              QStringLiteral("Transaction Entered Date Filter")};
    for (int g = 0; g < 2; ++g) {
        auto *box = new QGroupBox(groups[g], this);
        auto *row = new QHBoxLayout(box);
        for (int i = 0; i < 2; ++i) {
            // n runs 0 to 3: contribution start, contribution end, entered start, entered end.
            // This is the same order criteria() reads them in.
            const int n = g * 2 + i;
            m_dateCheck[n] = new QCheckBox(i == 0 ? QStringLiteral("Start Date") : QStringLiteral("End Date"), box);
            // Each date starts at today by the data module's clock and stays hidden until its
            // check box is ticked.
            m_date[n] = new QDateEdit(m_dm.clock().now().date(), box);
            m_date[n]->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
            m_date[n]->setVisible(false);
            connect(m_dateCheck[n], &QCheckBox::toggled, m_date[n], &QWidget::setVisible);
            row->addWidget(m_dateCheck[n]);
            row->addWidget(m_date[n]);
        }
        layout->addWidget(box);
    }

    auto *sorts = new QGroupBox(QStringLiteral("Sort Fields"), this);
    auto *sortForm = new QFormLayout(sorts);
    for (int i = 0; i < 3; ++i) {
        m_sort[i] = new QComboBox(sorts);
        m_sort[i]->setObjectName(QStringLiteral("SortField%1").arg(i + 1));
        // Index 0 is the placeholder, so a chosen field always has an index above 0.
        m_sort[i]->addItem(QStringLiteral("<select field%1>").arg(i + 1));
        m_sort[i]->addItems(NameExports::SortFields);
        m_sort[i]->setEnabled(i == 0);
        sortForm->addRow(QStringLiteral("Field %1").arg(i + 1), m_sort[i]);
        // i is captured by value, so each box reports its own position to sortChanged.
        connect(m_sort[i], &QComboBox::currentIndexChanged, this, [this, i] { sortChanged(i); });
    }
    layout->addWidget(sorts);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *exportButton = buttons->addButton(QStringLiteral("Export"), QDialogButtonBox::ActionRole);
    exportButton->setObjectName(QStringLiteral("ExportButton"));
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(exportButton, &QPushButton::clicked, this, [this] { exportNow(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The wrapped instructions take more lines the narrower the screen; it never gets shorter than they need at
    // its narrowest, so the fields keep their height.
    setMinimumHeight(layout->totalHeightForWidth(layout->totalMinimumSize().width()));
}

QLineEdit *TFilterSortForm::addText(QFormLayout *layout, const QString &label, const QString &objectName, bool upper)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    if (upper)
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
            const int cursor = edit->cursorPosition();
            edit->setText(text.toUpper());
            edit->setCursorPosition(cursor);
        });
    layout->addRow(label, edit);
    m_texts << edit;
    return edit;
}

QLineEdit *TFilterSortForm::field(const QString &objectName) const
{
    // Names are compared case-insensitively, and nullptr comes back when none match. criteria()
    // needs every name it asks for to exist.
    for (QLineEdit *edit : m_texts)
        if (edit->objectName().compare(objectName, Qt::CaseInsensitive) == 0)
            return edit;
    return nullptr;
}

// Field 2 only while Field 1 names a field, Field 3 only while Field 2 does; a change of a field resets the next.
void TFilterSortForm::sortChanged(int index)
{
    // The blocker keeps each reset from calling sortChanged again. For example, choosing a field
    // in Field 1 resets Fields 2 and 3 to the placeholder, enables Field 2 and disables Field 3.
    for (int next = index + 1; next < 3; ++next) {
        const QSignalBlocker block(m_sort[next]);
        m_sort[next]->setCurrentIndex(0);
        m_sort[next]->setEnabled(next == index + 1 && m_sort[index]->currentIndex() > 0);
    }
}

ExportCriteria TFilterSortForm::criteria() const
{
    ExportCriteria c;
    c.city = field("City")->text();
    c.affiliation = field("Affiliation")->text();
    c.zip = field("Zip")->text();
    c.occupation = field("Occupation")->text();
    c.employer = field("Employer")->text();
    c.state = field("State")->text();
    c.minimum = field("Minimum")->text();
    c.maximum = field("Maximum")->text();
    c.event = field("Event")->text();
    // An unticked date leaves its member at the ExportCriteria default.
    QDate *const dates[] = {&c.dateFrom, &c.dateTo, &c.enteredFrom, &c.enteredTo};
    for (int i = 0; i < 4; ++i)
        if (m_dateCheck[i]->isChecked())
            *dates[i] = m_date[i]->date();
    // Only enabled boxes past the placeholder count, so sort fields come in Field 1, 2, 3 order
    // with none skipped.
    for (QComboBox *sort : m_sort)
        if (sort->isEnabled() && sort->currentIndex() > 0)
            c.sortFields << sort->currentText();
    return c;
}

bool TFilterSortForm::exportNow()
{
    const ExportCriteria c = criteria();
    QString at;
    // checkCriteria puts the refused field's name in at. exportFiltered is still called on a
    // refusal, so the message comes from the same place as on a real export.
    if (!NameExports::checkCriteria(c, &at).isEmpty()) {
        NameExports(m_dm).exportFiltered(c); // shows the message
        // at is matched case-insensitively; if no text field has that name, focus stays where it
        // was.
        if (QLineEdit *edit = field(at))
            edit->setFocus();
        return false;
    }
    return NameExports(m_dm).exportFiltered(c);
}
