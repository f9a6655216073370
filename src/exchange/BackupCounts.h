#pragma once

// How many rows of each table a backup wrote or a restore stored.
struct BackupCounts {
    int committees = 0;
    int names = 0;
    int transactions = 0;
    int filings = 0; // the filing history

    int total() const { return committees + names + transactions + filings; }
};
