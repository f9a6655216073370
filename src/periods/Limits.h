#pragma once

#include "core/Currency.h"
#include "core/RecordTable.h"

#include <QDate>
#include <QString>

class DataModule;

// Contribution limits of the current committee: which limit applies to a contributor, a contributor's
// running total over the committee's cycle window, the checks the entry screens run while a contribution
// is typed, and clearing the committee's trigger levels.
class Limits {
public:
    // One LIMITS row.
    struct Limit {
        int cycle = 0;
        int contributionType = 0;
        QString description;
        QDate revisedDate;
        Currency local;
        Currency statewide;
        QString statutes;
        Currency legislative;
        Currency participatingLegislative;
        Currency participatingStatewide;
        friend bool operator==(const Limit &, const Limit &) = default;
    };
    // LIMITS, keyed by (CYCLE, CONTRIBUTIONTYPE).
    static const RecordTable<Limit> &table();

    // Classes of contributor, each with its own name filter, contribution account and LIMITS row.
    enum class ContributorClass { Individual, Pac, SuperPac };
    enum class OfficeCategory { Local, Statewide, Legislative };
    // The three over-limit messages of the entry screen.
    enum class OverLimitSubject { Individual, Pac, Committee };

    struct CheckResult {
        bool withinLimit = true;
        Currency excess;
        friend bool operator==(const CheckResult &, const CheckResult &) = default;
    };

    // What the limits need to know about the current committee.
    struct CommitteeFacts {
        bool exists = false;
        int committeeTypeId = 0;
        int candOfficeId = 0; // 0 when empty
        bool participating = false;
        OfficeCategory category = OfficeCategory::Local;
    };

    // The dates over which contributions count: start inclusive, end exclusive.
    struct Window {
        QDate start;
        QDate end;
    };

    explicit Limits(DataModule &dm) : m_dm(dm) {}

    // LIMITS.CONTRIBUTIONTYPE of a class: 1, 2 or 3.
    static int contributionType(ContributorClass cls);
    // The class's condition on the contributor's NAMELIST row, one SQL line.
    static QString nameCondition(ContributorClass cls);
    // The class's contribution account: 210 or 220.
    static int contributionAccount(ContributorClass cls);
    // The account line that picks money received from (returned = false) or given back to the contributor.
    static QString accountCondition(ContributorClass cls, bool returned);
    // Statewide for offices 2000-2999, legislative for 3000-3999, local for any other value.
    static OfficeCategory officeCategory(int candOfficeId);
    // The LIMITS column read for an office category, the participating columns for a participating committee.
    static QString limitColumn(OfficeCategory category, bool participating);
    // The entry screen's message: its text, the name, " by " and the excess as "$0.00".
    static QString overLimitMessage(OverLimitSubject subject, const QString &name, Currency excess);
    // The question of the "Clear Triggers" command.
    static QString clearTriggersQuestion();

    CommitteeFacts committeeFacts() const;
    // From Committee cycle start of the cycle through its Committee cycle end; a cycle without periods gives
    // the day-zero bounds that select nothing.
    Window window(int cycle) const;

    // The limit for a cycle and contribution type; 0 when LIMITS has no such row.
    Currency limit(int cycle, int contributionType, OfficeCategory category, bool participating) const;

    // The contributor's total in the current cycle's window plus `additional`, against the class's limit.
    CheckResult contributorCheck(ContributorClass cls, int nameId, Currency additional) const;
    CheckResult individualContributorCheck(int nameId, Currency additional) const
    {
        return contributorCheck(ContributorClass::Individual, nameId, additional);
    }
    CheckResult pacContributorCheck(int nameId, Currency additional) const
    {
        return contributorCheck(ContributorClass::Pac, nameId, additional);
    }
    CheckResult superPacContributorCheck(int nameId, Currency additional) const
    {
        return contributorCheck(ContributorClass::SuperPac, nameId, additional);
    }
    // A contribution from a committee: the Super PAC check when the name's USER4 is exactly "SPAC", the PAC
    // check otherwise.
    CheckResult committeeContributorCheck(int nameId, Currency additional) const;

    // Whether the entry screens check contributions: never with DisableOverlimitWarning on, otherwise for a
    // candidate committee (type 1) only.
    bool overLimitWarningApplies() const;

    // Clears TRIGGERLEVELPRIMARY and TRIGGERLEVELGENERAL of the current committee.
    void clearTriggers();
    // The "Clear Triggers" command: asks clearTriggersQuestion() and clears on Yes; returns whether it cleared.
    bool confirmAndClearTriggers();

    // Received (returned = false) or given-back sum of one contributor of a class over a window.
    Currency contributorSum(ContributorClass cls, int nameId, const Window &window, bool returned) const;

    // The SQL of that sum.
    QString contributorSumSql(ContributorClass cls, int nameId, const Window &window, bool returned) const;

    // The outcome of a total against a limit: an exactly reached limit passes.
    static CheckResult compare(Currency total, Currency limit);

private:
    DataModule &m_dm;
};
