#pragma once

#include "core/Currency.h"

#include <QRandomGenerator>

class ClientTransaction;
class SampleNames;
class Tdm;

// The demonstration committee's transactions: rows of every kind dated over the reporting periods of the cycles
// 2018 to 2024, linked and settled as the entry screens would leave them, each written through the transaction
// store's bulk job (whose transaction is open), with names drawn from the committee's names.
class SampleTransactions {
public:
    // `donorLimit`: what one donor may give in a cycle; zero leaves the donors unlimited.
    SampleTransactions(Tdm &dm, ClientTransaction &transaction, SampleNames &names, QRandomGenerator &rng,
                       Currency donorLimit);

    // Adds `transactions` rows to the current committee. Throws QelError when they could not all be written,
    // Interrupted when the system asks the program to end (checked before every row).
    void write(int transactions);

private:
    Tdm &m_dm;
    ClientTransaction &m_transaction;
    SampleNames &m_names;
    QRandomGenerator &m_rng;
    Currency m_donorLimit;
};
