#pragma once

#include "periods/LimitScan.h"

#include <QDialog>
#include <QTimer>
#include <memory>

class QLabel;
class QListWidget;
class QPagedPaintDevice;
class QPushButton;
class Tdm;

// "Checkup Results": runs the trigger and limit check a second after it appears, lists its coloured lines
// as they come with the contributor being scanned under them, and either closes by itself (close-when-clean
// mode without violations) or waits for "Close". It has no close box and cannot be closed while it scans.
class TCheckupForm : public QDialog {
    Q_OBJECT
public:
    // `cycle` 0: the current cycle.
    TCheckupForm(Tdm &dm, LimitScan::Mode mode, QWidget *parent = nullptr, int cycle = 0);
    ~TCheckupForm() override;

    // Run the limit check: shows the screen modally; returns whether a violation was found.
    static bool runLimitCheck(Tdm &dm, LimitScan::Mode mode, QWidget *parent = nullptr, int cycle = 0);

    static constexpr int StartDelayMs = 1000;

    bool finished() const { return m_finished; }
    bool violationFound() const { return m_scan->violationFound(); }
    QListWidget *messages() const { return m_messages; }
    QLabel *statusLine() const { return m_status; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *printButton() const { return m_print; }
    // The message lines as the printed log shows them.
    void printLog(QPagedPaintDevice &device) const;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void runStep();
    void finish();
    void printCommand();

    Tdm &m_dm;
    std::unique_ptr<LimitScan> m_scan;
    QListWidget *m_messages = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_print = nullptr;
    QTimer m_startTimer;
    QTimer m_stepTimer;
    bool m_started = false;
    bool m_finished = false;
};
