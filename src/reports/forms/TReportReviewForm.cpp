/*
 * The Review Report dialog runs the filing review of one report request and lists its findings,
 * either as the last step before filing or on its own. check fills the ReviewFindingsModel from
 * m_review and sets the heading. A double click opens the finding's entry or name for editing and
 * then checks again, and any ledger change queues one more check through checkSoon. Before filing,
 * Go On accepts the dialog, asking first when errors remain. reviewBeforeFiling and showReview
 * build the form, check once, and show it only when that check succeeded.
 */
#include "TReportReviewForm.h"

#include "core/Prompts.h"
#include "core/QelError.h"
#include "core/Screens.h"
#include "filing/FilingReviewRule.h"
#include "program/Tdm.h"
#include "reports/ReviewFindingsModel.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

TReportReviewForm::TReportReviewForm(Tdm &dm, const TQelReport::Request &request,
                                     TQelReport::YearTermSource askYearTerm, Purpose purpose, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_request(request), m_askYearTerm(ReportReview::answeredOnce(askYearTerm)),
      m_model(new ReviewFindingsModel(this))
{
    // The rule is added before the first check, so every review of this form includes it.
    m_review.addRule(FilingReviewRule::changedAfterFiling());
    setObjectName(QStringLiteral("TReportReviewForm"));
    setWindowTitle(QStringLiteral("Review Report"));
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("ReviewList"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(true);
    m_list->verticalHeader()->hide();
    // Lines grow to show the whole problem and fix in the stretched columns.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->horizontalHeader()->setSectionResizeMode(ReviewFindingsModel::Problem, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(ReviewFindingsModel::Fix, QHeaderView::Stretch);
    layout->addWidget(m_list, 1);
    auto *hint = new QLabel(QStringLiteral("Double click on a line to edit its entry or name."), this);
    layout->addWidget(hint);

    auto *buttons = new QDialogButtonBox(this);
    m_checkAgain = buttons->addButton(QStringLiteral("Check &Again"), QDialogButtonBox::ActionRole);
    connect(m_checkAgain, &QPushButton::clicked, this, &TReportReviewForm::check);
    // Go On has the accept role only for its place in the box; its click runs goOn, which may
    // refuse, and the box's accepted signal is not connected.
    if (purpose == Purpose::BeforeFiling) {
        m_goOn = buttons->addButton(QStringLiteral("&Go On to Filing"), QDialogButtonBox::AcceptRole);
        m_goOn->setDefault(true);
        connect(m_goOn, &QPushButton::clicked, this, &TReportReviewForm::goOn);
        buttons->addButton(QDialogButtonBox::Cancel);
    } else {
        buttons->addButton(QDialogButtonBox::Close);
    }
    // Cancel and Close both end the dialog as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { editLine(index.row()); });
    // Ledger changes made while the form is open also lead to a new check.
    connect(&m_dm, &Tdm::ledgerChanged, this, &TReportReviewForm::checkSoon);
    resize(1000, 440);
}

TReportReviewForm::~TReportReviewForm() = default;

bool TReportReviewForm::check()
{
    // Cleared first, so a check already queued by checkSoon does nothing once this one has run.
    m_checkPending = false;
    // A failed review leaves the list and heading as they were and reports false to the caller.
    if (!m_review.review(m_dm, m_request, m_askYearTerm))
        return false;
    m_model->setFindings(m_review.findings());
    // The short columns fit their contents; Problem and Fix stretch over the rest.
    for (const int column :
         {ReviewFindingsModel::Severity, ReviewFindingsModel::Schedule, ReviewFindingsModel::Concerns})
        m_list->resizeColumnToContents(column);
    const int errors = m_review.count(ReviewFinding::Severity::Error);
    const int warnings = m_review.count(ReviewFinding::Severity::Warning);
    m_heading->setText(errors + warnings == 0
                           ? QStringLiteral("Nothing to question was found.")
                           : QStringLiteral("%1 error(s) and %2 warning(s) a reviewer of the filed report would "
                                            "question.")
                                 .arg(errors)
                                 .arg(warnings));
    return true;
}

void TReportReviewForm::checkSoon()
{
    // Several changes of one save come as several signals: check once after them.
    if (m_checkPending)
        return;
    m_checkPending = true;
    // The zero-time timer fires after the signals of the current save are handled; if editLine's
    // own check ran in between, the cleared flag skips this one.
    QTimer::singleShot(0, this, [this] {
        if (m_checkPending)
            check();
    });
}

void TReportReviewForm::editLine(int row)
{
    // Rows outside the list are ignored.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const ReviewFinding finding = m_model->finding(row);
    switch (finding.subject) {
    case ReviewFinding::Subject::Entry:
        // The entry screens find the kind from the stored row.
        m_dm.screens().editTransaction(finding.subjectId, std::nullopt, this);
        break;
    case ReviewFinding::Subject::Name:
        m_dm.screens().editName(finding.subjectId, this);
        break;
    // A finding about the report as a whole has nothing to open, so no check follows.
    case ReviewFinding::Subject::Report:
        return;
    }
    // Checking when the edit screen returns keeps the list current, and it also cancels any check
    // the ledger signal queued.
    check();
}

QString TReportReviewForm::goOnQuestion(int errors)
{
    return QStringLiteral("The review found %1 error(s) in this report. File it anyway?").arg(errors);
}

void TReportReviewForm::goOn()
{
    // The count comes from the last check, so warnings alone never ask; any answer but Yes keeps
    // the form open.
    const int errors = m_review.count(ReviewFinding::Severity::Error);
    if (errors > 0 && m_dm.prompts().ask(Prompts::Kind::Confirmation, goOnQuestion(errors),
                                         Prompts::Yes | Prompts::No) != Prompts::Yes)
        return;
    accept();
}

bool TReportReviewForm::reviewBeforeFiling(Tdm &dm, const TQelReport::Request &request,
                                           const TQelReport::YearTermSource &askYearTerm, QWidget *parent)
{
    TReportReviewForm form(dm, request, askYearTerm, Purpose::BeforeFiling, parent);
    // When the first check fails, the form is never shown and filing does not go on.
    if (!form.check())
        return false;
    return form.exec() == QDialog::Accepted;
}

void TReportReviewForm::showReview(Tdm &dm, const TQelReport::Request &request,
                                   const TQelReport::YearTermSource &askYearTerm, QWidget *parent)
{
    TReportReviewForm form(dm, request, askYearTerm, Purpose::Review, parent);
    // The result is not needed here, since this form has only Close.
    if (form.check())
        form.exec();
}
