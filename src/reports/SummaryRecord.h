#pragma once

#include "core/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

class ClientTransaction;

// The values of the two summary pages: page-1 lines 1 to 7, receipt lines R1 to R11 and disbursement lines
// D1 to D14, each with a This Period (A) and a To Date (B) amount, and the debt carry-over of line 5.
class SummaryRecord {
public:
    struct Line {
        QString label; // empty on page 1
        Currency a;
        Currency b;
    };

    static constexpr int PageOneLines = 7;
    static constexpr int ReceiptLines = 11;
    static constexpr int DisbursementLines = 14;

    SummaryRecord();

    // Fills every line from the committee's transactions as the transaction (a report run's snapshot) sees them:
    // cycle start, period begin and period end, all inclusive calendar dates. Throws QelError.
    void compute(ClientTransaction &transaction, const QString &filerId, const QDate &cycleStart,
                 const QDate &periodBegin, const QDate &periodEnd);

    // Lines are numbered from 1, as printed.
    const Line &pageOne(int line) const { return m_pageOne.at(line - 1); }
    const Line &receipt(int line) const { return m_receipts.at(line - 1); }
    const Line &disbursement(int line) const { return m_disbursements.at(line - 1); }
    Currency debtCarryOver() const { return m_debtCarryOver; }

private:
    QList<Line> m_pageOne;
    QList<Line> m_receipts;
    QList<Line> m_disbursements;
    Currency m_debtCarryOver;
};
