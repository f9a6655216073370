#pragma once

#include <QObject>

class QDialog;
class QWidget;
class ShutdownSignals;
class TMainForm;

// Ends the desktop program when the system asks (a logout, kill, Ctrl+C; see ShutdownSignals) without waiting for a
// person: the open dialogs are dismissed, an entry screen's unsaved typing is discarded with a log line naming the
// screen, a dialog that comes up while closing is dismissed at once, and the main window closes without questions
// (it still writes the settings and placements); then the program's event loop ends with status 0.
class SystemShutdown : public QObject {
    Q_OBJECT
public:
    // A request that came before this exists (during start-up) is acted on once the event loop runs.
    SystemShutdown(TMainForm &form, ShutdownSignals &shutdownSignals);

    // Begins closing for the signal; later calls do nothing.
    void begin(int signalNumber);
    bool closing() const { return m_signal != 0; }
    // The program's own event loop starts next. Closing waits for it: the start-up checks run their own loops
    // before it (a window closed under them would leave the program with no window and no loop to end).
    void mainLoopStarting() { m_mainLoopStarted = true; }

    // Whether a window holds typing that was never saved: an edited, writable line or text field.
    static bool hasUnsavedTyping(const QWidget *window);

signals:
    // The main window has closed; the program's event loop ends next.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dismissDialogs();
    void dismiss(QDialog *dialog);
    void closeWhenUnwound();

    TMainForm &m_form;
    int m_signal = 0;
    bool m_mainLoopStarted = false;
};
