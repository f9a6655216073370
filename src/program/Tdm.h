#pragma once

#include "core/DataModule.h"

#include <memory>

class NameStore;
class Periods;
class TransactionStore;

// The data module of the program: the run's shared services plus one store per subsystem, for the whole run.
class Tdm : public DataModule {
    Q_OBJECT
public:
    explicit Tdm(Prompts &prompts, const Clock &clock = Clock::system(), QObject *parent = nullptr);
    Tdm(Prompts &prompts, Screens &screens, const Clock &clock = Clock::system(), QObject *parent = nullptr);
    ~Tdm() override;

    // The data start-up: the connection, then the revision steps and the office codes.
    bool start() override;
    Periods &periods() { return *m_periods; }
    TransactionStore &transactions() { return *m_transactions; }
    NameStore &names() { return *m_names; }

protected:
    TOptData::LoadContext settingsContext() override;
    void makeDeliveredDatabase(const ConnectionParams &params) override;

private:
    std::unique_ptr<Periods> m_periods;
    std::unique_ptr<TransactionStore> m_transactions;
    std::unique_ptr<NameStore> m_names;
};
