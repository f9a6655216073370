#pragma once

#include "ReviewFinding.h"
#include "ReviewRow.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class ReportRun;

// One check of the review before filing: an id and the check, which adds what it finds.
struct ReviewRule {
    // What every rule looks at: the prepared report run (its dates, cycle, snapshot), the rows it prints on its
    // schedules in their order, and the day of the review.
    struct Input {
        ReportRun &run;
        const QList<ReviewRow> &rows;
        QDate today;
    };
    using Check = std::function<void(const Input &input, QList<ReviewFinding> &findings)>;

    QString id;
    Check check;
};
