/*
 * Shows a two-page dialog: a start page whose Send button starts the filing, then a progress page
 * with a status list, a bar and a hidden Done button. sendFiling switches pages and runs
 * ElectronicFiling within the same call, feeding its status lines into the list and its percent
 * values into the bar. The run blocks the event loop, so addStatus pumps events after each line.
 * The outcome is kept for the caller, and Done accepts the dialog whatever that outcome was.
 */
#include "TElectronicFilingForm.h"

#include "program/Tdm.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {
QLabel *picture(QWidget *owner)
{
    // A new label for each page, because one widget can sit in only one layout.
    auto *label = new QLabel;
    // Styles often carry this icon only in small sizes; it is drawn at 48 pixels whatever size it comes in.
    const QPixmap icon = owner->style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48);
    label->setPixmap(icon.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}
} // namespace

TElectronicFilingForm::TElectronicFilingForm(Tdm &dm, TQelReport &report, ElectronicFiling::Request request,
                                             QWidget *parent)
    : QDialog(parent), m_dm(dm), m_report(report), m_request(std::move(request))
{
    setWindowTitle(QStringLiteral("Electronic Filing"));
    // Page order matters: the start page is added first (index 0) and the progress page second
    // (index 1), which is the index sendFiling switches to.
    m_pages = new QStackedWidget;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    auto *start = new QWidget;
    auto *startLayout = new QGridLayout(start);
    startLayout->addWidget(picture(this), 0, 0, 2, 1);
    auto *text = new QLabel(QStringLiteral("We're ready to file electronically.  Press continue to start filing "
                                           "process.  Ensure that you have internect access."));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    startLayout->addWidget(text, 0, 1);
    startLayout->setColumnStretch(1, 1);
    startLayout->setRowStretch(0, 1);
    auto *send = new QPushButton(QStringLiteral("Send Filing >>"));
    send->setObjectName(QStringLiteral("btnSend"));
    send->setDefault(true);
    startLayout->addWidget(send, 1, 1, Qt::AlignRight);
    m_pages->addWidget(start);

    auto *progress = new QWidget;
    auto *progressLayout = new QGridLayout(progress);
    progressLayout->addWidget(picture(this), 0, 0, 3, 1);
    m_status = new QListWidget;
    m_status->setObjectName(QStringLiteral("lstStatus"));
    m_status->setSelectionMode(QAbstractItemView::NoSelection);
    m_status->setWordWrap(true);
    progressLayout->addWidget(m_status, 0, 1);
    progressLayout->setColumnStretch(1, 1);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("pbProgress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    progressLayout->addWidget(m_progress, 1, 1);
    m_done = new QPushButton(QStringLiteral("Done"));
    m_done->setObjectName(QStringLiteral("btnDone"));
    // Shown only once sendFiling returns.
    m_done->hide();
    progressLayout->addWidget(m_done, 2, 1, Qt::AlignRight);
    m_pages->addWidget(progress);

    connect(send, &QPushButton::clicked, this, &TElectronicFilingForm::sendFiling);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    resize(520, 320);
}

void TElectronicFilingForm::addStatus(const QString &line)
{
    m_status->addItem(line);
    m_status->scrollToBottom();
    // The filing runs inside sendFiling, so without this the list would not repaint until the run
    // ends. Events handled here can include Esc or the close box, which reject ignores while
    // m_running is set.
    QApplication::processEvents();
}

void TElectronicFilingForm::sendFiling()
{
    // Set before any events are pumped, so a close request that arrives during the run is already
    // ignored.
    m_running = true;
    m_pages->setCurrentIndex(1);
    // Paints the progress page before the run blocks the event loop.
    QApplication::processEvents();
    ElectronicFiling filing(m_dm, m_report, m_request);
    filing.setStatusHandler([this](const QString &line) { addStatus(line); });
    filing.setProgressHandler([this](int percent) { m_progress->setValue(percent); });
    m_outcome = filing.run();
    m_running = false;
    if (*m_outcome != ElectronicFiling::Outcome::Accepted) {
        m_progress->setValue(0);
        m_progress->setFormat(QStringLiteral("Not filed"));
    }
    m_done->show();
    // Enter now presses Done, which accepts the dialog even after a failed filing; the caller
    // tells the cases apart through outcome().
    m_done->setDefault(true);
}

void TElectronicFilingForm::reject()
{
    // Esc and the close box (which rejects) wait for the end of the run: the upload goes on either way.
    if (!m_running)
        QDialog::reject();
}
