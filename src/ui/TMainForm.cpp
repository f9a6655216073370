#include "TMainForm.h"

#include "DesktopPrompts.h"

#include "core/TOptData.h"
#include "core/Tdm.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPrinterInfo>
#include <QStatusBar>

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent), m_prompts(std::make_unique<DesktopPrompts>(this)), m_dm(std::make_unique<Tdm>(*m_prompts))
{
    setWindowTitle(QStringLiteral("Zevavodi Devizuz"));
    m_mdiArea = new QMdiArea(this);
    setCentralWidget(m_mdiArea);
    resize(1000, 700);
}

TMainForm::~TMainForm() = default;

bool TMainForm::create()
{
    if (!m_dm->start())
        return false;
    m_dm->setPrinterCatalog([] { return QPrinterInfo::availablePrinterNames(); });
    m_dm->loadSettings();
    statusBar()->setVisible(m_dm->options().showStatusBar());
    m_started = true;
    return true;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (m_started)
        m_dm->saveSettings();
    event->accept();
}
