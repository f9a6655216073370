/*
 * Lays out the calendar screens' two grids on a TDBLedger. Each function adds row definitions,
 * then cells that tie a model column to a title, width type and alignment, and sets the model only
 * after all cells exist. The period grid gives each period one line. The limit grid gives each
 * limit two lines: the three amounts on the first, and the revision date, statute and
 * participating amounts on the second. Date and money columns are fixed-width with 0 given and a
 * fit text from the ledger, so alike columns share one width.
 */
#include "CalendarGrids.h"

#include "periods/CalendarLimitModel.h"
#include "periods/CalendarPeriodModel.h"
#include "ui/TDBLedger.h"

namespace CalendarGrids {

TDBLedger *periodGrid(CalendarPeriodModel *model, QWidget *parent)
{
    auto *grid = new TDBLedger(parent);
    grid->setObjectName(QStringLiteral("PeriodGrid"));
    TDBLedgerRowDefItem *line = grid->addRow();
    // The period number is fixed at 50. The name cell passes no width type, so it takes addCell's
    // default.
    grid->addCell(line, CalendarPeriodModel::Period, QStringLiteral("Period"), TDBLedgerWidthType::laFixed, 50,
                  Qt::AlignHCenter);
    grid->addCell(line, CalendarPeriodModel::PeriodName, QStringLiteral("Period Name"));
    for (const auto &[column, title] :
         {std::pair{CalendarPeriodModel::BeginDate, "Begin Date"}, std::pair{CalendarPeriodModel::EndDate, "End Date"},
          std::pair{CalendarPeriodModel::BeginFilingDate, "First Filing Dt"},
          std::pair{CalendarPeriodModel::EndFilingDate, "Filing Due Date"}})
        grid->addCell(line, column, QString::fromLatin1(title), TDBLedgerWidthType::laFixed, 0, Qt::AlignHCenter)
            ->setFitText(TDBLedger::dateFitText());
    grid->addCell(line, CalendarPeriodModel::Special, QStringLiteral("Special"), TDBLedgerWidthType::laFixed, 55,
                  Qt::AlignHCenter);
    grid->setModel(model);
    return grid;
}

TDBLedger *limitGrid(CalendarLimitModel *model, QWidget *parent)
{
    auto *grid = new TDBLedger(parent);
    grid->setObjectName(QStringLiteral("LimitGrid"));
    TDBLedgerRowDefItem *first = grid->addRow();
    grid->addCell(first, CalendarLimitModel::Type, QStringLiteral("Type"), TDBLedgerWidthType::laFixed, 50,
                  Qt::AlignHCenter);
    grid->addCell(first, CalendarLimitModel::Description, QStringLiteral("Description"));
    for (const auto &[column, title] :
         {std::pair{CalendarLimitModel::Local, "Local"}, std::pair{CalendarLimitModel::Legislative, "Legislative"},
          std::pair{CalendarLimitModel::Statewide, "Statewide"}})
        grid->addCell(first, column, QString::fromLatin1(title), TDBLedgerWidthType::laFixed, 0, Qt::AlignRight)
            ->setFitText(TDBLedger::moneyFitText());
    // A second row definition puts these cells on a line under each limit, so one limit fills two
    // grid lines.
    TDBLedgerRowDefItem *second = grid->addRow();
    grid->addCell(second, CalendarLimitModel::Revised, QStringLiteral("Revised"), TDBLedgerWidthType::laFixed, 0,
                  Qt::AlignHCenter)
        ->setFitText(TDBLedger::dateFitText());
    grid->addCell(second, CalendarLimitModel::Statutes, QStringLiteral("Applying Statute"));
    for (const auto &[column, title] : {std::pair{CalendarLimitModel::ParticipatingLegislative, "Part. Leg."},
                                        std::pair{CalendarLimitModel::ParticipatingStatewide, "Part. Statewide"}})
        grid->addCell(second, column, QString::fromLatin1(title), TDBLedgerWidthType::laFixed, 0, Qt::AlignRight)
            ->setFitText(TDBLedger::moneyFitText());
    grid->setModel(model);
    return grid;
}

} // namespace CalendarGrids
