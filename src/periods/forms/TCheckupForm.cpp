/*
 * Shows a LimitScan's results in a modal dialog. The constructor routes the scan's line and status
 * handlers into the message list and the status label. The first showEvent starts a one-shot
 * delay. runStep then calls the scan's step once per event-loop turn, through a repeating
 * zero-interval timer, until the scan reports no more work. finish either accepts at once or
 * enables Close, and until then reject and closeEvent keep the dialog open. printLog rebuilds the
 * scan's stored lines as HTML for a printer.
 */
#include "TCheckupForm.h"

#include "core/QelError.h"
#include "program/Tdm.h"
#include "reports/PrinterChoice.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

// Only a title bar is requested through the customize hint, so the frame offers no close button
// while the scan runs.
TCheckupForm::TCheckupForm(Tdm &dm, LimitScan::Mode mode, QWidget *parent, int cycle)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dm(dm),
      m_scan(std::make_unique<LimitScan>(dm, mode, cycle))
{
    setObjectName(QStringLiteral("CheckupForm"));
    setWindowTitle(QStringLiteral("Checkup Results"));

    auto *group = new QGroupBox(QStringLiteral("Messages"), this);
    m_messages = new QListWidget(group);
    m_messages->setObjectName(QStringLiteral("MessageList"));
    m_messages->setSelectionMode(QAbstractItemView::NoSelection);
    m_messages->setWordWrap(true);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_messages);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLine"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);

    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("CloseBtn"));
    m_close->setDefault(true);
    // Close stays disabled until finish, and reject and closeEvent test exactly this state to
    // decide whether the dialog may close.
    m_close->setEnabled(false);
    m_print = new QPushButton(QStringLiteral("Print Log"), this);
    m_print->setObjectName(QStringLiteral("PrintLogBtn"));
    connect(m_close, &QPushButton::clicked, this, &TCheckupForm::accept);
    connect(m_print, &QPushButton::clicked, this, &TCheckupForm::printCommand);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    resize(640, 420);

    // Each line the scan produces is appended with its own colour, and the list scrolls so the
    // newest line stays in view.
    m_scan->setLineHandler([this](const LimitScan::Line &line) {
        auto *item = new QListWidgetItem(line.text, m_messages);
        item->setForeground(line.color());
        m_messages->scrollToBottom();
    });
    m_scan->setStatusHandler([this](const QString &text) { m_status->setText(text); });

    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(StartDelayMs);
    connect(&m_startTimer, &QTimer::timeout, this, &TCheckupForm::runStep);
    // One contributor per turn of the event loop, so the lines and the status line show as they change.
    m_stepTimer.setInterval(0);
    connect(&m_stepTimer, &QTimer::timeout, this, &TCheckupForm::runStep);
}

TCheckupForm::~TCheckupForm() = default;

bool TCheckupForm::runLimitCheck(Tdm &dm, LimitScan::Mode mode, QWidget *parent, int cycle)
{
    TCheckupForm form(dm, mode, parent, cycle);
    form.exec();
    // violationFound is read from the scan after exec returns, so it covers the whole run,
    // including a run ended early by an error.
    return form.violationFound();
}

void TCheckupForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_started keeps the start delay to the first showing; a later hide and show does not start a
    // second scan.
    if (!m_started) {
        m_started = true;
        m_startTimer.start();
    }
}

void TCheckupForm::runStep()
{
    bool more = false;
    try {
        more = m_scan->step();
    } catch (const QelError &e) {
        m_dm.reportException(e.text());
    }
    if (more) {
        m_stepTimer.start();
        return;
    }
    // The step timer repeats on its own, so it must be stopped here or runStep would keep firing
    // after finish.
    m_stepTimer.stop();
    finish();
}

void TCheckupForm::finish()
{
    m_finished = true;
    // When the scan closes itself, the dialog is accepted without ever enabling Close.
    if (m_scan->closesItself()) {
        accept();
        return;
    }
    m_close->setEnabled(true);
    m_close->setFocus(Qt::OtherFocusReason);
}

void TCheckupForm::reject()
{
    // Escape closes the screen only once "Close" would.
    if (m_close->isEnabled())
        QDialog::reject();
}

void TCheckupForm::closeEvent(QCloseEvent *event)
{
    // Window close requests are ignored while the scan runs, and either flag lets them through
    // afterwards.
    if (m_close->isEnabled() || m_finished)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TCheckupForm::printLog(QPagedPaintDevice &device) const
{
    QString html = QStringLiteral("<h3>%1</h3>").arg(windowTitle().toHtmlEscaped());
    for (const LimitScan::Line &line : m_scan->lines())
        html +=
            QStringLiteral("<p style=\"color:%1\">%2</p>")
                .arg(line.color().name(), line.text.isEmpty() ? QStringLiteral("&nbsp;") : line.text.toHtmlEscaped());
    QTextDocument document;
    document.setHtml(html);
    document.print(&device);
}

void TCheckupForm::printCommand()
{
    QPrinter printer;
    // The log is printed only when the printer set-up returns true.
    if (PrinterChoice::setUp(m_dm, printer, this))
        printLog(printer);
}
