#pragma once

#include "ReportOutput.h"

#include <QDialog>

// "Report Setup": how the report is put out, on screen, on a printer or into a PDF file.
class TReportOutputDialog : public QDialog {
    Q_OBJECT
public:
    explicit TReportOutputDialog(const QString &reportName, QWidget *parent = nullptr);

    ReportOutput::Choice choice() const { return m_choice; }

private:
    void choose(ReportOutput::Choice choice);

    ReportOutput::Choice m_choice = ReportOutput::Choice::None;
};
