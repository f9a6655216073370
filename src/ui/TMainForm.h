#pragma once

#include <QMainWindow>
#include <memory>

class QMdiArea;
class Tdm;
class DesktopPrompts;

// The main window: a multi-document frame around the data module.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Runs the data start-up and the rest of the creation; false when the program must end.
    bool create();
    Tdm &dm() { return *m_dm; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<DesktopPrompts> m_prompts;
    std::unique_ptr<Tdm> m_dm;
    QMdiArea *m_mdiArea = nullptr;
    bool m_started = false;
};
