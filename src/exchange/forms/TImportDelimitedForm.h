#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class NamesImport;
class Tdm;

// The "Import Tab Delimited Names File" screen: the file, the run's status line and progress, its log, and
// Cancel between records.
class TImportDelimitedForm : public QDialog {
    Q_OBJECT
public:
    explicit TImportDelimitedForm(Tdm &dm, QWidget *parent = nullptr);
    ~TImportDelimitedForm() override;

    QLineEdit *fileNameEdit() const { return m_fileName; }
    QListWidget *logList() const { return m_log; }
    QLabel *statusLabel() const { return m_status; }
    QPushButton *cancelButton() const { return m_cancel; }

    void browse();
    void startImport();

protected:
    void reject() override;

private:
    void setRunning(bool running);

    Tdm &m_dm;
    NamesImport *m_import = nullptr; // while a run goes on
    QLineEdit *m_fileName = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QListWidget *m_log = nullptr;
};
