/*
 * Runs the names import from a modal dialog. The file name comes from the edit or from Browse.
 * startImport makes a NamesImport on the stack, sends its log lines to the list and its status and
 * progress to the label and bar, and runs it to the end within the call. While it runs, m_import
 * points at that object, so Cancel can reach it and reject() refuses to close the dialog.
 */
#include "TImportDelimitedForm.h"

#include "core/Prompts.h"
#include "exchange/NamesImport.h"
#include "program/Tdm.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TImportDelimitedForm::TImportDelimitedForm(Tdm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("ImportDelimitedForm"));
    setWindowTitle(QStringLiteral("Import Tab Delimited Names File"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("File to Import (see help file for specifications)"), this));
    auto *fileRow = new QHBoxLayout;
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("FileName"));
    auto *browseButton = new QPushButton(QStringLiteral("&Browse"), this);
    browseButton->setObjectName(QStringLiteral("BrowseButton"));
    fileRow->addWidget(m_fileName);
    fileRow->addWidget(browseButton);
    layout->addLayout(fileRow);

    auto *buttons = new QHBoxLayout;
    m_importButton = new QPushButton(QStringLiteral("Import"), this);
    m_importButton->setObjectName(QStringLiteral("ImportButton"));
    m_importButton->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    buttons->addWidget(m_importButton);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    m_status = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_log = new QListWidget(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addWidget(m_log);

    // Room for the log's warning lines without scrolling sideways.
    resize(640, 480);

    connect(browseButton, &QPushButton::clicked, this, &TImportDelimitedForm::browse);
    connect(m_importButton, &QPushButton::clicked, this, &TImportDelimitedForm::startImport);
    // Clicks can only arrive mid-run because the progress handler processes events. m_import is
    // null at any other time.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_import)
            m_import->cancel();
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

TImportDelimitedForm::~TImportDelimitedForm() = default;

void TImportDelimitedForm::browse()
{
    const QString name =
        m_dm.prompts().openFileName(QStringLiteral("Restore data file"), QString(), QStringLiteral("All Files (*)"));
    // An empty name means the file choice was dismissed, so the typed name is kept.
    if (!name.isEmpty())
        m_fileName->setText(name);
}

void TImportDelimitedForm::setRunning(bool running)
{
    // During a run Import and Close are disabled and Cancel is enabled; after it the states are
    // reversed.
    m_importButton->setEnabled(!running);
    m_close->setEnabled(!running);
    m_cancel->setEnabled(running);
}

void TImportDelimitedForm::startImport()
{
    NamesImport names(m_dm);
    m_log->clear();
    names.setLogHandler([this](const QString &line) { m_log->addItem(line); });
    names.setProgressHandler([this](const QString &status, int percent) {
        m_status->setText(status);
        m_progress->setValue(percent);
        // Lets Cancel be pressed between records.
        QCoreApplication::processEvents();
    });
    // m_import points at the local object and is cleared as soon as importFile returns.
    m_import = &names;
    setRunning(true);
    // The returned result is not used here; the status, progress and log already reached the
    // screen through the handlers.
    names.importFile(m_fileName->text());
    m_import = nullptr;
    setRunning(false);
}

void TImportDelimitedForm::reject()
{
    // Escape and Close both arrive here. While a run is under way the request is dropped, so the
    // dialog cannot close under the NamesImport it is running.
    if (!m_import)
        QDialog::reject();
}
