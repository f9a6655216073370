#include "TReadMeForm.h"

#include "core/IniFile.h"
#include "core/RtfText.h"
#include "core/TOptData.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

const QString TReadMeForm::NoticeFileName = QStringLiteral("Notice.rtf");

TReadMeForm::TReadMeForm(TOptData &options, const QString &settingsPath, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_options(options), m_settingsPath(settingsPath)
{
    setObjectName(QStringLiteral("ReadMeForm"));
    setWindowTitle(QStringLiteral("ReadMeForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("NoticeText"));
    m_text->setReadOnly(true);
    m_text->setAcceptRichText(false);
    m_text->document()->setDocumentMargin(10);
    m_dontShowAgain = new QCheckBox(QStringLiteral("Don't Show Again"), this);
    m_dontShowAgain->setObjectName(QStringLiteral("DontShowAgainCB"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &TReadMeForm::closeClick);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_dontShowAgain);
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(bottom);

    resize(560, 420);
}

void TReadMeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // In the middle of the screen rather than over the main window.
    if (const QScreen *where = screen(); where && !event->spontaneous())
        move(where->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TReadMeForm::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = file.readAll();
    if (content.trimmed().startsWith("{\\rtf"))
        m_text->setPlainText(RtfText::plainText(content));
    else
        m_text->setPlainText(QString::fromUtf8(content));
}

QString TReadMeForm::text() const
{
    return m_text->toPlainText();
}

void TReadMeForm::closeClick()
{
    m_options.setShowNotice(!m_dontShowAgain->isChecked());
    {
        IniFile ini(m_settingsPath);
        ini.writeBool(QStringLiteral("General"), QStringLiteral("ShowNotice"), m_options.showNotice());
        ini.updateFile();
    }
    close();
}
