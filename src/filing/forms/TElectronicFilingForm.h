#pragma once

#include "filing/ElectronicFiling.h"

#include <QDialog>
#include <optional>

class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class TQelReport;
class Tdm;

// Electronic Filing: the start page, then the filing procedure's status list and progress until "Done". While the
// procedure runs the window cannot be closed (Esc and the close box do nothing); a filing that was not accepted
// leaves the bar empty, reading "Not filed".
class TElectronicFilingForm : public QDialog {
    Q_OBJECT
public:
    TElectronicFilingForm(Tdm &dm, TQelReport &report, ElectronicFiling::Request request, QWidget *parent = nullptr);

    // The procedure's outcome once it ran.
    std::optional<ElectronicFiling::Outcome> outcome() const { return m_outcome; }
    bool isRunning() const { return m_running; }

public slots:
    void reject() override;

private:
    void sendFiling();
    void addStatus(const QString &line);

    Tdm &m_dm;
    TQelReport &m_report;
    ElectronicFiling::Request m_request;
    QStackedWidget *m_pages = nullptr;
    QListWidget *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_done = nullptr;
    std::optional<ElectronicFiling::Outcome> m_outcome;
    bool m_running = false;
};
