/*
 * Shows the data module's options in a fixed-size dialog with five tabs of check boxes, a printer
 * list and a filing URL field, and writes all of them back only when OK is pressed, so Cancel
 * leaves the options as they were. The installed printers are read once, when the dialog is built,
 * and kept. The combo box and accept() therefore map indexes against the same list. The dialog
 * centres itself on its screen each time it is shown.
 */
#include "TOptionForm.h"

#include "core/DataModule.h"
#include "core/TOptData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

// Always the combo box's first item, at index 0; choosing it saves an empty printer name rather
// than this text.
const QString TOptionForm::DefaultPrinterEntry = QStringLiteral("<Default Printer>");

TOptionForm::TOptionForm(DataModule &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_printers(dm.installedPrinters())
{
    setObjectName(QStringLiteral("OptionForm"));
    setWindowTitle(QStringLiteral("Preferences"));
    const TOptData &options = dm.options();

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));

    auto *general = new QWidget(m_pages);
    m_statusInfo = checkBox(general, "StatusInfo", QStringLiteral("Show St&atus Bar"), options.showStatusBar());
    m_showBalancesInLedger =
        checkBox(general, "ShowBalancesInLedger", QStringLiteral("Show Balances in Transaction Lists"),
                 options.showBalancesInLedger());
    m_showBalancesInAccounts =
        checkBox(general, "ShowBalancesInAccounts", QStringLiteral("Show Balances in Account Lists"),
                 options.showBalancesInAccounts());
    m_sounds = checkBox(general, "SoundsCB", QStringLiteral("Confirmation Sounds"), options.sounds());
    m_pages->addTab(general, QStringLiteral("&General"));

    auto *printers = new QWidget(m_pages);
    auto *printerLabel = new QLabel(QStringLiteral("Default Prin&ter"), printers);
    m_printer = new QComboBox(printers);
    m_printer->setObjectName(QStringLiteral("PrinterComboBox"));
    m_printer->addItem(DefaultPrinterEntry);
    m_printer->addItems(m_printers);
    // The combo holds the default entry and then the printers, so a printer's combo index is its
    // list index plus one. With printers {"A", "B"} and a saved "B", indexOf gives 1 and the combo
    // shows index 2. A saved name that is no longer installed gives -1 and falls back to index 0.
    const qsizetype selected = m_printers.indexOf(options.printer());
    m_printer->setCurrentIndex(options.printer().isEmpty() || selected < 0 ? 0 : int(selected) + 1);
    // With no printers installed only the default entry exists; accept() then leaves the saved
    // printer untouched.
    m_printer->setEnabled(!m_printers.isEmpty());
    printerLabel->setBuddy(m_printer);
    auto *printersLayout = new QVBoxLayout(printers);
    printersLayout->addWidget(printerLabel);
    printersLayout->addWidget(m_printer);
    printersLayout->addStretch();
    m_pages->addTab(printers, QStringLiteral("&Printers"));

    auto *startup = new QWidget(m_pages);
    m_showSplash = checkBox(startup, "ShowSplash", QStringLiteral("&Show Splash Screen"), options.showSplash());
    m_restoreWindows = checkBox(startup, "RestoreWindows", QStringLiteral("&Restore size and position of windows"),
                                options.restoreWindows());
    m_pages->addTab(startup, QStringLiteral("&Startup"));

    auto *warnings = new QWidget(m_pages);
    m_disableLimitWarning =
        checkBox(warnings, "DisableLimitWarning", QStringLiteral("Disable warning if transaction will go over limit"),
                 options.disableOverlimitWarning());
    m_disablePeriodCheck =
        checkBox(warnings, "cbDisablePeriodCheck", QStringLiteral("Disable period check on transaction entry"),
                 options.disablePeriodCheck());
    m_disableLimitViolationsCheck = checkBox(warnings, "DisableLimitViolationsCheckbox",
                                             QStringLiteral("Disable campaign limit violations check on exit"),
                                             options.disableLimitViolationsCheck());
    m_pages->addTab(warnings, QStringLiteral("&Warnings"));

    auto *internet = new QWidget(m_pages);
    auto *urlLabel = new QLabel(QStringLiteral("Electronic Filing URL"), internet);
    m_filingUrl = new QLineEdit(options.filingUrl(), internet);
    m_filingUrl->setObjectName(QStringLiteral("FilingURLEdit"));
    urlLabel->setBuddy(m_filingUrl);
    auto *internetLayout = new QVBoxLayout(internet);
    internetLayout->addWidget(urlLabel);
    internetLayout->addWidget(m_filingUrl);
    internetLayout->addStretch();
    m_pages->addTab(internet, QStringLiteral("Internet"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TOptionForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TOptionForm::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(buttons);
    m_pages->setCurrentIndex(0);
    // The fixed size is also the size that showEvent() centres.
    setFixedSize(440, 260);
}

// The first box added to a page creates its layout with a trailing stretch. Later boxes go in
// before that stretch, so boxes appear in the order of the calls. Pages that build their own
// layout do not call this.
QCheckBox *TOptionForm::checkBox(QWidget *page, const char *objectName, const QString &caption, bool checked)
{
    auto *box = new QCheckBox(caption, page);
    box->setObjectName(QLatin1String(objectName));
    box->setChecked(checked);
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    if (!layout) {
        layout = new QVBoxLayout(page);
        layout->setSpacing(10);
        layout->addStretch();
    }
    // Boxes stack from the top; the stretch stays last.
    layout->insertWidget(layout->count() - 1, box);
    return box;
}

void TOptionForm::accept()
{
    TOptData &options = m_dm.options();
    options.setShowStatusBar(m_statusInfo->isChecked());
    options.setShowBalancesInLedger(m_showBalancesInLedger->isChecked());
    options.setShowBalancesInAccounts(m_showBalancesInAccounts->isChecked());
    options.setShowSplash(m_showSplash->isChecked());
    options.setRestoreWindows(m_restoreWindows->isChecked());
    options.setDisablePeriodCheck(m_disablePeriodCheck->isChecked());
    options.setDisableLimitViolationsCheck(m_disableLimitViolationsCheck->isChecked());
    options.setDisableOverlimitWarning(m_disableLimitWarning->isChecked());
    options.setSounds(m_sounds->isChecked());
    options.setFilingUrl(m_filingUrl->text());
    // Skipping the write when the list is empty keeps a saved printer even though the disabled
    // combo cannot show it.
    if (!m_printers.isEmpty()) {
        const int index = m_printer->currentIndex();
        // Index 2 reads m_printers.at(1); index 0, the default entry, saves an empty name.
        options.setPrinter(index <= 0 ? QString() : m_printers.at(index - 1));
    }
    // Called only after every option is written, so the dialog reports Accepted with the options
    // already changed.
    QDialog::accept();
}

void TOptionForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // With no screen the dialog stays where Qt placed it. On a 1920x1040 available area,
    // QRect::center gives (959, 519), and subtracting half of 440x260 moves the dialog to (739,
    // 389).
    if (const QScreen *where = screen())
        move(where->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}
