#pragma once

#include "BackupCounts.h"

#include <QDate>

// What a backup file or the database holds, as a restore shows it before replacing anything: the rows of each
// table and the date of the newest transaction (invalid when there is none).
struct BackupContents {
    BackupCounts counts;
    QDate newestTransaction;
};
