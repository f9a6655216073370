#include "ui/DialogPlacer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace {
const char *const PlacedProperty = "qelPlaced";
// The title bar's icon and its minimise, maximise and close buttons, as window managers draw them.
constexpr int TitleBarDecoration = 130;
} // namespace

DialogPlacer::DialogPlacer(QObject *parent) : QObject(parent) {}

int DialogPlacer::captionWidth(const QWidget *window)
{
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(window->windowTitle()) + TitleBarDecoration;
}

void DialogPlacer::place(QDialog *dialog)
{
    // A window without a title bar has no caption to show.
    if (dialog->windowFlags() & Qt::FramelessWindowHint)
        return;
    const int needed = captionWidth(dialog);
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        // A message box sizes itself from its layout when shown; a spacer as wide as the caption widens it.
        if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
            grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                          1, grid->columnCount());
        // Qt has centred it on its owner already.
        return;
    }
    if (dialog->width() < needed) {
        dialog->setMaximumWidth(std::max(dialog->maximumWidth(), needed));
        dialog->setMinimumWidth(needed);
        dialog->resize(needed, dialog->height());
    }
    // A place given before now was reckoned with the size the dialog had before its layout ran, so it is
    // centred again at the size it shows with. A screen meant for the middle of the screen moves itself there
    // in its own showEvent, which comes after this.
    if (QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr) {
        QRect place(QPoint(0, 0), dialog->frameGeometry().size().expandedTo(dialog->size()));
        place.moveCenter(owner->frameGeometry().center());
        if (const QScreen *screen = owner->screen()) {
            const QRect area = screen->availableGeometry();
            place.moveRight(std::min(place.right(), area.right()));
            place.moveBottom(std::min(place.bottom(), area.bottom()));
            place.moveLeft(std::max(place.left(), area.left()));
            place.moveTop(std::max(place.top(), area.top()));
        }
        dialog->move(place.topLeft());
    }
}

bool DialogPlacer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow() && !dialog->property(PlacedProperty).toBool()) {
            dialog->setProperty(PlacedProperty, true);
            place(dialog);
        }
    }
    return QObject::eventFilter(watched, event);
}
