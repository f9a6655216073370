#pragma once

#include <QApplication>

// The hourglass for as long as it lives, also when the work throws. Off, it does nothing.
class WaitCursor {
public:
    explicit WaitCursor(bool on = true) : m_on(on)
    {
        if (m_on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_on;
};
