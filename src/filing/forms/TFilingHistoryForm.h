#pragma once

#include <QDialog>

class FilingHistoryModel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDBLedger;
class Tdm;

// "Filing History": the committee's accepted filings, whether each period changed since it was filed, the summary
// lines that now differ, and the filed PDF to open.
class TFilingHistoryForm : public QDialog {
    Q_OBJECT
public:
    explicit TFilingHistoryForm(Tdm &dm, QWidget *parent = nullptr);
    ~TFilingHistoryForm() override;

    FilingHistoryModel &model() { return *m_model; }
    TDBLedger *grid() const { return m_grid; }
    QPlainTextEdit *detailsView() const { return m_details; }
    QPushButton *openPdfButton() const { return m_openPdf; }

    // Writes the selected filing's PDF to the scratch folder and returns its path; empty when none is selected.
    QString writeSelectedPdf();
    void openPdfClick();

private:
    void showDetails(int row);

    Tdm &m_dm;
    FilingHistoryModel *m_model = nullptr;
    TDBLedger *m_grid = nullptr;
    QLabel *m_committee = nullptr;
    QPlainTextEdit *m_details = nullptr;
    QPushButton *m_openPdf = nullptr;
};
