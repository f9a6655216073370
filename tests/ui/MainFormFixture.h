#pragma once

#include "FakeClock.h"
#include "Fixtures.h"
#include "ScriptedPrompts.h"
#include "TestDataFolder.h"
#include "TestScreens.h"

#include "DesktopHost.h"
#include "DesktopScreens.h"
#include "Program.h"

#include "core/IniFile.h"
#include "program/Tdm.h"
#include "ui/TMainForm.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

// A main window that counts the calls of the work other parts of the program plug in.
class ProbeMainForm : public TMainForm {
public:
    using TMainForm::TMainForm;
    int filerIdRepairs = 0;
    int updateChecks = 0;
    int limitChecks = 0;
    int backups = 0;
    int restores = 0;
    int calendarOffers = 0;
    int firstStartOffers = 0;

    // The on-exit limit check as the program runs it.
    void runRealExitLimitCheck() { TMainForm::onExitLimitCheck(); }
    // The start-up notice of an outdated calendar as the program shows it.
    void runRealCalendarOffer() { TMainForm::offerReportingCalendar(); }
    // The start-up update check as the program runs it.
    void runRealUpdateCheck() { TMainForm::checkForUpdates(); }

protected:
    void repairFilerId() override { ++filerIdRepairs; }
    void checkForUpdates() override { ++updateChecks; }
    void offerReportingCalendar() override { ++calendarOffers; }
    void offerFirstStart() override { ++firstStartOffers; }
    void onExitLimitCheck() override { ++limitChecks; }
    void interactiveBackup() override { ++backups; }
    void restoreData() override { ++restores; }
};

// A fresh data folder and database, a program folder of its own, scripted prompts and a fixed clock.
struct MainFormFixture {
    static constexpr const char *FilerId = "123-4567";
    static constexpr const char *CommitteeName = "FRIENDS OF PAT";

    TestDataFolder folder;
    QTemporaryDir programFolder;
    ScriptedPrompts prompts;
    DesktopScreens screens;
    FakeClock clock{QDateTime(QDate(2018, 5, 1), QTime(9, 0))};
    // The windows' data modules, one made with each window; they outlive the windows.
    std::vector<std::unique_ptr<Tdm>> dms;

    explicit MainFormFixture(bool withDatabase = true)
    {
        if (withDatabase)
            folder.createDatabase();
    }

    // Works on the database through a data module of its own, gone before the window starts.
    void withData(const std::function<void(Tdm &)> &work)
    {
        ScriptedPrompts quiet;
        Tdm dm(quiet, clock);
        if (!dm.start())
            qFatal("the data module did not start");
        work(dm);
    }

    void insertCommittee(const QString &filerId = QLatin1String(FilerId),
                         const QString &name = QLatin1String(CommitteeName))
    {
        withData([&](Tdm &dm) { Fixtures::insertCommittee(dm.qeldb(), filerId, 1, name); });
    }

    void setting(const QString &section, const QString &key, const QString &value)
    {
        IniFile ini(folder.settingsPath());
        ini.writeString(section, key, value);
        ini.updateFile();
    }
    QString setting(const QString &section, const QString &key) const
    {
        return IniFile(folder.settingsPath()).readString(section, key);
    }
    bool hasSetting(const QString &section, const QString &key) const
    {
        return IniFile(folder.settingsPath()).valueExists(section, key);
    }

    void writeProgramFile(const QString &name, const QByteArray &content)
    {
        QFile file(programFolder.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write a program file");
        file.write(content);
    }

    // The data module of the last window made.
    Tdm &dm() { return *dms.back(); }

    // A window on this folder with the program's commands installed, not yet created. One window at a time.
    // The probe counts the calls of the start-up and exit work; a plain TMainForm runs the program's own.
    template <class Form = ProbeMainForm> std::unique_ptr<Form> makeForm()
    {
        Tdm &dm = *dms.emplace_back(std::make_unique<Tdm>(prompts, screens, clock));
        auto form = std::make_unique<Form>(dm, prompts, clock, Program::menu());
        screens.attach(dm, form.get());
        Program::install(*form, dm);
        form->setProgramFolder(programFolder.path());
        return form;
    }

    // A created window; the start-up checks have run (the program runs them once its window shows).
    std::unique_ptr<ProbeMainForm> startForm()
    {
        auto form = makeForm();
        if (!form->create())
            qFatal("the main window did not start");
        QCoreApplication::processEvents();
        form->runStartupChecks();
        return form;
    }

    QString todaysLog() const
    {
        QFile file(folder.path() + QStringLiteral("log/qel") + clock.today().toString(QStringLiteral("yyyyMMdd")) +
                   QStringLiteral(".LOG"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};
