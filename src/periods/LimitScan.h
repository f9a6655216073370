#pragma once

#include "Limits.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

class DataModule;

// The trigger and limit check of the Checkup Results screen and `qel check-limits`: the opening line,
// whether the scan runs in the mode at hand, the scan of every contributor class with its progress and
// message lines, and whether the screen then closes by itself. It runs step by step, so a window can
// show each line and status as it comes and keep its events flowing; run() does every step at once.
class LimitScan {
public:
    // Manual: the "Trigger and Limit Check" command. CloseWhenClean: the checks at exit and before filing.
    enum class Mode { Manual, CloseWhenClean };
    // How a message line is shown: black, red, blue.
    enum class LineKind { Normal, Violation, Clean };

    struct Line {
        LineKind kind = LineKind::Normal;
        QString text;
        QColor color() const;
        friend bool operator==(const Line &, const Line &) = default;
    };

    // A contributor over the limit, as its violation line names it.
    struct Violation {
        Limits::ContributorClass contributorClass = Limits::ContributorClass::Individual;
        int nameId = 0;
        QString name;
        Currency excess;
    };

    static const QString OpeningText;
    static const QString DisclaimerText;

    // `cycle` 0: the current cycle when the scan begins.
    explicit LimitScan(DataModule &dm, Mode mode = Mode::Manual, int cycle = 0);

    // Called for every message line as it is added, and for every change of the status line ("" clears it).
    void setLineHandler(std::function<void(const Line &)> handler) { m_onLine = std::move(handler); }
    void setStatusHandler(std::function<void(const QString &)> handler) { m_onStatus = std::move(handler); }

    // One unit of work: the opening line first, then one class heading or one contributor at a time, then
    // the closing lines. Returns false once everything is done (and true while more remains).
    bool step();
    // Every remaining step; returns violationFound().
    bool run();

    bool isFinished() const { return m_phase == Phase::Done; }
    // Whether this run scans: only for a candidate committee (type 1), and in close-when-clean mode only
    // while DisableLimitViolationsCheck is off.
    static bool scanRuns(Mode mode, int committeeTypeId, bool disableLimitViolationsCheck);
    bool scanRuns() const { return m_scanRuns; }
    // After the run: close-when-clean closes by itself unless a violation was found; otherwise the user closes.
    static bool closesItself(Mode mode, bool violationFound) { return mode == Mode::CloseWhenClean && !violationFound; }
    bool closesItself() const { return isFinished() && closesItself(m_mode, m_violationFound); }

    Mode mode() const { return m_mode; }
    bool violationFound() const { return m_violationFound; }
    const QList<Line> &lines() const { return m_lines; }
    const QList<Violation> &violations() const { return m_violations; }
    QString status() const { return m_status; }
    // The cycle the scan works in: the one it was made for, else the current cycle when it began.
    int cycle() const { return m_cycle; }

    // The texts of a class: its heading, its status line for the i-th of n names, its violation line.
    static QString headingText(Limits::ContributorClass cls);
    static QString statusText(Limits::ContributorClass cls, int index, int count, const QString &name);
    static QString violationText(Limits::ContributorClass cls, const QString &name, Currency excess);

private:
    enum class Phase { Opening, ClassStart, Names, Closing, Done };

    struct Contributor {
        int nameId = 0;
        QString name;
        Currency total; // received less returned in the window
    };

    void begin();
    void startClass();
    void checkContributor();
    void nextClass();
    void finish();
    void addLine(LineKind kind, const QString &text);
    void setStatus(const QString &text);
    QString contributorsSql() const;
    void loadContributors();

    DataModule &m_dm;
    Limits m_limits;
    Mode m_mode;
    Phase m_phase = Phase::Opening;
    bool m_scanRuns = false;
    bool m_violationFound = false;
    int m_cycle = 0;
    int m_requestedCycle = 0;
    Limits::Window m_window;
    Limits::CommitteeFacts m_facts;
    int m_class = 0;
    bool m_loaded = false;
    QList<Contributor> m_byClass[3];
    QList<Contributor> m_contributors;
    int m_index = 0;
    Currency m_limit;
    QList<Line> m_lines;
    QList<Violation> m_violations;
    QString m_status;
    std::function<void(const Line &)> m_onLine;
    std::function<void(const QString &)> m_onStatus;
};
