#pragma once

#include "periods/Periods.h"
#include "reports/TQelReport.h"

#include <QDialog>
#include <QList>

class QDateEdit;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class Tdm;

// "Report Selection": a pre-defined report of a period from the reporting calendar, or a custom report between
// dates the user gives. Run and File Electronically both close it after the custom report's checks pass.
class TReportSelectionForm : public QDialog {
    Q_OBJECT
public:
    enum class Choice { None, Run, FileElectronically };

    // `independentExpenditure`: the committee files complete reports only, so nothing is offered to choose.
    TReportSelectionForm(Tdm &dm, bool independentExpenditure, QWidget *parent = nullptr);

    Choice choice() const { return m_choice; }
    TQelReport::Request request() const;
    // The periods as listed, and the row the list stands on (-1 when empty).
    const QList<Periods::Period> &periods() const { return m_periods; }
    int currentRow() const;
    // The period of the highlighted row, if any.
    const Periods::Period *currentPeriod() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildList();
    void showCustom(bool custom);
    void choose(Choice choice);

    Tdm &m_dm;
    Choice m_choice = Choice::None;
    QList<Periods::Period> m_periods;
    QRadioButton *m_predefined = nullptr;
    QRadioButton *m_custom = nullptr;
    QStackedWidget *m_pages = nullptr;
    QTableWidget *m_list = nullptr;
    QDateEdit *m_cycleStart = nullptr;
    QDateEdit *m_periodBegin = nullptr;
    QDateEdit *m_periodEnd = nullptr;
    QLineEdit *m_reportName = nullptr;
    QLineEdit *m_filingDescription = nullptr;
};
