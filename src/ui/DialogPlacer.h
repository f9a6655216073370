#pragma once

#include <QObject>

class QDialog;
class QWidget;

// Places every dialog of the program as it first shows: wide enough for its whole caption, centred at its
// laid-out size on the window that owns it and kept inside the screen's available area.
class DialogPlacer : public QObject {
    Q_OBJECT
public:
    explicit DialogPlacer(QObject *parent = nullptr);

    // The least width of a window whose title bar shows the caption whole: the text in the title font and
    // room for the window's icon and buttons.
    static int captionWidth(const QWidget *window);
    static void place(QDialog *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
