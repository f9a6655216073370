/*
 * Shows the current committee's accepted filings in a ledger grid over FilingHistoryModel, a
 * read-only pane with the selected filing's detail lines, and a button that writes the selected
 * filing's PDF to the scratch folder and opens it. The model is loaded once, in the constructor.
 * The grid's current-row signal drives showDetails, which also decides whether the button is
 * enabled.
 */
#include "TFilingHistoryForm.h"

#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/TextUtils.h"
#include "filing/FilingHistoryModel.h"
#include "program/Tdm.h"
#include "ui/TDBLedger.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

TFilingHistoryForm::TFilingHistoryForm(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FilingHistoryForm"));
    setWindowTitle(QStringLiteral("Filing History"));
    m_model = new FilingHistoryModel(dm, this);
    // Loaded before the grid is bound to it. Anything thrown here leaves the constructor, and the
    // Filing History command catches QelError around that constructor.
    m_model->reload();

    m_committee = new QLabel(QStringLiteral("Accepted filings of committee %1").arg(dm.currentFilerId()));
    m_grid = new TDBLedger(this);
    m_grid->setObjectName(QStringLiteral("FilingGrid"));
    // One ledger row definition; each cell binds a model column to its caption, and Report is the
    // only cell given no fixed width.
    TDBLedgerRowDefItem *line = m_grid->addRow();
    m_grid->addCell(line, FilingHistoryModel::Receipt, QStringLiteral("Receipt"), TDBLedgerWidthType::laFixed, 80);
    m_grid->addCell(line, FilingHistoryModel::Filed, QStringLiteral("Filed"), TDBLedgerWidthType::laFixed, 115);
    m_grid->addCell(line, FilingHistoryModel::FiledBy, QStringLiteral("By"), TDBLedgerWidthType::laFixed, 60);
    m_grid->addCell(line, FilingHistoryModel::Report, QStringLiteral("Report"));
    m_grid->addCell(line, FilingHistoryModel::Period, QStringLiteral("Period"), TDBLedgerWidthType::laFixed, 160);
    m_grid->addCell(line, FilingHistoryModel::Amends, QStringLiteral("Amends"), TDBLedgerWidthType::laFixed, 80);
    m_grid->addCell(line, FilingHistoryModel::SinceFiling, QStringLiteral("Since filing"), TDBLedgerWidthType::laFixed,
                    150);
    m_grid->setModel(m_model);

    m_details = new QPlainTextEdit;
    m_details->setObjectName(QStringLiteral("FilingDetails"));
    m_details->setReadOnly(true);
    m_details->setMinimumHeight(140);

    m_openPdf = new QPushButton(QStringLiteral("&Open Filed PDF"));
    auto *close = new QPushButton(QStringLiteral("&Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_openPdf);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_committee);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_details, 1);
    layout->addLayout(buttons);
    resize(860, 460);

    connect(m_grid, &TDBLedger::currentRowChanged, this, &TFilingHistoryForm::showDetails);
    connect(m_openPdf, &QPushButton::clicked, this, &TFilingHistoryForm::openPdfClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The explicit showDetails call below sets the pane and the button whether or not
    // setCurrentRow emits a row change, and it covers an empty list by passing row -1.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentRow(0);
    showDetails(m_model->rowCount() > 0 ? 0 : -1);
}

TFilingHistoryForm::~TFilingHistoryForm()
{
    // The grid reports its row once more while the children go; this window is no longer there to show it.
    disconnect(m_grid, nullptr, this, nullptr);
}

void TFilingHistoryForm::showDetails(int row)
{
    // Enabled only for a row that exists in the model.
    m_openPdf->setEnabled(row >= 0 && row < m_model->rowCount());
    if (row < 0 || row >= m_model->rowCount()) {
        m_details->setPlainText(QStringLiteral("No report of this committee has been filed electronically."));
        return;
    }
    m_details->setPlainText(m_model->details(row).join(QLatin1Char('\n')));
}

QString TFilingHistoryForm::writeSelectedPdf()
{
    // The grid may have no current row (-1), and this method is public, so the range is checked
    // here as well.
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_model->rowCount())
        return QString();
    const FilingHistory::Filing &filing = m_model->filing(row);
    const QString folder = m_dm.scratchFolderPath();
    // Creates the folder and any parent folders it needs; a folder that already exists is left as
    // it is.
    QDir().mkpath(folder);
    QString receipt = filing.receipt;
    // Every character other than letters, digits, underscore and hyphen becomes an underscore. For
    // example, filer id "C12" with receipt "R 7/3" gives the file name "C12_filed_R_7_3.PDF".
    receipt.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    const QString path = QDir(folder).filePath(QStringLiteral("%1_filed_%2.PDF").arg(filing.filerId, receipt));
    FilingHistory(m_dm).writePdf(filing.id, path);
    return path;
}

void TFilingHistoryForm::openPdfClick()
{
    // A QelError from writing or opening the PDF is shown as an error message, and the window
    // stays open.
    try {
        const QString path = writeSelectedPdf();
        if (!path.isEmpty())
            TextUtils::openAddress(m_dm.prompts(), path);
    } catch (const QelError &e) {
        m_dm.prompts().message(Prompts::Kind::Error, e.text());
    }
}
