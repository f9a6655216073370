#pragma once

#include "core/Currency.h"

#include <QString>
#include <QtGlobal>

class Tdm;

// Demonstration data for one committee: the committee itself when it is missing (a candidate committee for
// a legislative office), names of every type, and transactions of every kind dated over the reporting
// periods of the cycles 2018 to 2024, linked and settled as the entry screens would leave them (SampleNames,
// SampleTransactions). Everything is written through the stores in the transaction store's one bulk
// transaction; the same seed gives the same data.
class SampleData {
public:
    struct Summary {
        bool committeeCreated = false;
        int namesAdded = 0;
        int transactionsAdded = 0;
    };

    explicit SampleData(Tdm &dm) : m_dm(dm) {}

    // Makes `filerId` ("ddd-dddd") the current committee, creates it when missing, tops its names up and adds
    // `transactions` rows. Throws QelError on a bad argument or a database failure, Interrupted when the system asks
    // the program to end (checked before every row); nothing is kept then.
    Summary run(const QString &filerId, int transactions, quint32 seed);

private:
    // What one donor may give the committee in a cycle.
    Currency donorLimit();

    Tdm &m_dm;
};
