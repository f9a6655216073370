#pragma once

#include <QList>

// One account pair of a schedule: rows moving money from SourceAccount to TargetAccount (0 = any account).
struct TReportSetupTransItem {
    int sourceAccount = 0;
    int targetAccount = 0;
};

using TReportSetupTrans = QList<TReportSetupTransItem>;
