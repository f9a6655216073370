/*
 * Builds the "Report Setup" dialog, with one button per output, and records which one was pressed;
 * ReportOutput::exec reads choice() once the dialog is accepted.
 */
#include "TReportOutputDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TReportOutputDialog::TReportOutputDialog(const QString &reportName, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportOutputDialog"));
    setWindowTitle(QStringLiteral("Report Setup"));
    // An empty report name gives a generic sentence instead of " is ready." with no subject.
    auto *text = new QLabel(reportName.isEmpty() ? QStringLiteral("The report is ready.")
                                                 : QStringLiteral("%1 is ready.").arg(reportName),
                            this);
    text->setObjectName(QStringLiteral("ReportLabel"));
    auto *hint = new QLabel(QStringLiteral("Show it on screen, print it or save it as a PDF file."), this);

    auto *preview = new QPushButton(QStringLiteral("Pre&view"), this);
    preview->setObjectName(QStringLiteral("PreviewBtn"));
    // Preview is the default button, so Enter previews.
    preview->setDefault(true);
    auto *print = new QPushButton(QStringLiteral("&Print..."), this);
    print->setObjectName(QStringLiteral("PrintBtn"));
    auto *pdf = new QPushButton(QStringLiteral("&Save as PDF..."), this);
    pdf->setObjectName(QStringLiteral("PdfBtn"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    // Each output button stores its choice and accepts; Cancel rejects and leaves the choice at
    // None.
    connect(preview, &QPushButton::clicked, this, [this] { choose(ReportOutput::Choice::Preview); });
    connect(print, &QPushButton::clicked, this, [this] { choose(ReportOutput::Choice::Print); });
    connect(pdf, &QPushButton::clicked, this, [this] { choose(ReportOutput::Choice::Pdf); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    // The buttons and layouts all end up owned by the dialog through their parents, so none is
    // deleted here.
    for (QPushButton *button : {preview, print, pdf, cancel})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(hint);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

void TReportOutputDialog::choose(ReportOutput::Choice choice)
{
    m_choice = choice;
    accept();
}
