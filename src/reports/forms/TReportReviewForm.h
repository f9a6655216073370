#pragma once

#include "reports/ReportReview.h"
#include "reports/TQelReport.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class ReviewFindingsModel;
class Tdm;

// "Review Report": what a reviewer of the filed report would question, one line per finding with its severity,
// schedule, the entry or name it concerns, the problem and the fix. A double click on a line opens the entry or
// the name for editing; the list checks the books again after every change. Before filing it offers to go on,
// which needs a confirmation while errors remain.
class TReportReviewForm : public QDialog {
    Q_OBJECT
public:
    enum class Purpose { Review, BeforeFiling };

    // Call check() before showing it.
    TReportReviewForm(Tdm &dm, const TQelReport::Request &request, TQelReport::YearTermSource askYearTerm,
                      Purpose purpose, QWidget *parent = nullptr);
    ~TReportReviewForm() override;

    // Reviews the report again; false when it could not be prepared (the Year and Term screen was cancelled).
    bool check();

    // The review step before filing: true when the user goes on to filing.
    static bool reviewBeforeFiling(Tdm &dm, const TQelReport::Request &request,
                                   const TQelReport::YearTermSource &askYearTerm, QWidget *parent);
    // The "Review Report..." command's window.
    static void showReview(Tdm &dm, const TQelReport::Request &request, const TQelReport::YearTermSource &askYearTerm,
                           QWidget *parent);

    static QString goOnQuestion(int errors);

    const ReportReview &review() const { return m_review; }
    QTableView *list() const { return m_list; }
    QLabel *heading() const { return m_heading; }
    QPushButton *goOnButton() const { return m_goOn; }
    QPushButton *checkAgainButton() const { return m_checkAgain; }
    // Opens the entry or name of a line for editing, then checks again.
    void editLine(int row);

private:
    void goOn();
    void checkSoon();

    Tdm &m_dm;
    TQelReport::Request m_request;
    TQelReport::YearTermSource m_askYearTerm;
    ReportReview m_review;
    ReviewFindingsModel *m_model = nullptr;
    QLabel *m_heading = nullptr;
    QTableView *m_list = nullptr;
    QPushButton *m_goOn = nullptr;
    QPushButton *m_checkAgain = nullptr;
    bool m_checkPending = false;
};
