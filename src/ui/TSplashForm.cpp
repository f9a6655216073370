#include "TSplashForm.h"

#include "core/MainWindowState.h"
#include "core/TOptData.h"
#include "core/TextUtils.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

const QString TSplashForm::PictureFileName = QStringLiteral("zosplash_full.bmp");

namespace {
QLabel *textLabel(QWidget *parent, const char *objectName, const QString &text, int top, int pointSize, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setGeometry(24, top, TSplashForm::FormWidth - 48, QFontMetrics(font).height() + 4);
    return label;
}
} // namespace

TSplashForm::TSplashForm(const TOptData &options, const QString &programFolder, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_options(options)
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(MainWindowState::Title);
    setFixedSize(FormWidth, FormHeight);
    setFocusPolicy(Qt::StrongFocus);

    const QString picturePath = QDir(programFolder).filePath(PictureFileName);
    if (QFileInfo::exists(picturePath))
        m_picture.load(picturePath);

    m_loading = textLabel(this, "LoadingLabel", QStringLiteral("Loading ... Please Wait"), 150, 10, false);
    textLabel(this, "VersionLabel", QStringLiteral("Version ") + TextUtils::releaseText(), 178, 9, false);
    textLabel(this, "EditionLabel", m_options.jurisdictionName(), 196, 9, true);
    textLabel(this, "MakerLabel", QStringLiteral("Developed by Brenmoor"), 214, 9, false);
    m_proxy = textLabel(this, "ProxyLabel",
                        m_options.proxyInUse() ? QStringLiteral("Using proxy") : QStringLiteral("Not using Proxy"), 236,
                        8, false);
    m_proxy->setFixedWidth(200);
    m_proxy->hide();

    // White text on the built-in background; a picture of the program's own brings its own colours, so the
    // labels then stand on a light band (painted below).
    const QColor text = hasPicture() ? QColor(20, 30, 50) : QColor(Qt::white);
    for (QLabel *label : findChildren<QLabel *>()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_ok->setGeometry(FormWidth - 24 - 80, FormHeight - 20 - 28, 80, 28);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    setAboutMode(false);
}

void TSplashForm::setAboutMode(bool about)
{
    m_about = about;
    m_loading->setVisible(!about);
    m_ok->setVisible(about);
    setWindowTitle(about ? QStringLiteral("About") : MainWindowState::Title);
}

void TSplashForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasPicture()) {
        painter.drawPixmap(rect(), m_picture);
        painter.fillRect(QRect(0, 144, width(), height() - 144), QColor(255, 255, 255, 200));
    } else {
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0.0, QColor(24, 58, 110));
        sky.setColorAt(1.0, QColor(10, 24, 52));
        painter.fillRect(rect(), sky);

        // A band of the state's colours under the title.
        QLinearGradient band(0, 0, width(), 0);
        band.setColorAt(0.0, QColor(196, 40, 52));
        band.setColorAt(0.5, QColor(236, 236, 236));
        band.setColorAt(1.0, QColor(52, 100, 196));
        painter.fillRect(QRect(24, 104, width() - 48, 4), band);

        QFont title = font();
        title.setPointSize(24);
        title.setBold(true);
        painter.setFont(title);
        painter.setPen(QColor(0, 0, 0, 110));
        painter.drawText(QRect(26, 34, width() - 48, 48), Qt::AlignLeft | Qt::AlignVCenter, MainWindowState::Title);
        painter.setPen(Qt::white);
        painter.drawText(QRect(24, 32, width() - 48, 48), Qt::AlignLeft | Qt::AlignVCenter, MainWindowState::Title);

        QFont subtitle = font();
        subtitle.setPointSize(10);
        painter.setFont(subtitle);
        painter.setPen(QColor(190, 205, 230));
        painter.drawText(QRect(24, 78, width() - 48, 20), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Campaign finance bookkeeping and reporting"));
    }
    painter.setPen(QColor(0, 0, 0, 160));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TSplashForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_P && (event->modifiers() & Qt::AltModifier)) {
        m_proxy->show();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSplashForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen();
    setFocus();
}

void TSplashForm::centreOnScreen()
{
    const QScreen *where = screen();
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}
