#pragma once

#include "FakeClock.h"
#include "ScriptedPrompts.h"
#include "TestDataFolder.h"
#include "TestScreens.h"

#include "program/Tdm.h"

#include <QDateTime>
#include <memory>

// A started data module on a fresh database in a temporary data folder, with scripted prompts and screens and a
// clock that stands still (05/01/2018 09:00 unless given). The subsystems' fixtures build their committees on it.
struct DataModuleFixture {
    TestDataFolder folder;
    ScriptedPrompts prompts;
    TestScreens screens;
    FakeClock clock;
    std::unique_ptr<Tdm> dm;

    explicit DataModuleFixture(const QDateTime &now = QDateTime(QDate(2018, 5, 1), QTime(9, 0))) : clock(now)
    {
        folder.createDatabase();
        dm = std::make_unique<Tdm>(prompts, screens, clock);
        if (!dm->start())
            qFatal("the data module did not start");
    }
};
