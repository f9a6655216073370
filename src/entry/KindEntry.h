#pragma once

#include "core/Currency.h"
#include "ledger/TransactionKinds.h"
#include "ledger/TransactionRecord.h"

#include <QDate>
#include <QList>
#include <QString>

class Tdm;

// The work of the multi-kind entry screen for one kind: the row being entered or edited, the checks of Save
// in their order with their messages, posting (with the in-kind expenditure), the fresh row for the next entry
// and the question on closing. The screen shows the record's fields and routes its buttons here.
class KindEntry {
public:
    // The field a failed check puts the focus on.
    enum class Field { None, Name, Amount, Date, Candidate, Memo };

    // One entry of a name list: NAMEID, NAME and the name type's caption.
    struct NameChoice {
        int nameId = 0;
        QString name;
        QString typeName;
    };

    KindEntry(Tdm &dm, const KindInfo &kind);

    const KindInfo &kind() const { return m_kind; }
    bool newMode() const { return m_newMode; }
    // The kind's only name type, or -1 when it allows several or any.
    int singleNameType() const;

    // New mode: an empty row. Nothing is marked as changed.
    void openNew();
    // Edit mode: the current committee's row with that TRANSID; false (after a message) when it cannot be read.
    bool openEdit(int transId);

    const TransactionRow &row() const { return m_row; }
    const TransactionRecord &record() const { return m_row.record; }
    // The screen's way to change the row: the change is unsaved and sets the data-changed flag.
    TransactionRecord &edit();
    bool hasUnsavedChanges() const { return m_row.modified; }
    bool dataChanged() const { return m_dataChanged; }
    QDate lastDate() const { return m_lastDate; }
    Currency openingAmount() const { return m_openingAmount; }

    // Save: the checks, then the post. `shownName` is the text of the name box (for the limit message);
    // `expendImmediately` is the "Expended Immediately" box (new mode only). False when a check failed: the
    // message was shown and focusField() says where to go.
    bool save(const QString &shownName, bool expendImmediately);
    Field focusField() const { return m_focus; }
    // The fresh row of new mode: the last saved date, amount 0 (and benefit "B" for independent expenditures).
    void prepareNext();
    // Cancel or close: true when the window may close (no change, or the user agreed to lose it).
    bool confirmClose();
    // Drops the unsaved row.
    void discard();

    // The current committee's names the name box lists (restricted to the kind's types), ordered by name.
    QList<NameChoice> nameChoices() const;
    // The current committee's names of type 7 for the candidate box.
    QList<NameChoice> candidateChoices() const;
    // The current committee's names of any type, for the general screen.
    QList<NameChoice> allNameChoices() const;

    static QString quitQuestion();
    // The refusal of a date before the statute change date, for every screen that checks it.
    static QString statuteViolationMessage();

private:
    bool fail(const QString &text, Field field);
    bool checkName();
    bool checkAmount(Currency adding);
    bool checkDate();
    bool checkLimits(const QString &shownName, Currency adding);
    QList<NameChoice> choices(const QString &typeCondition) const;
    void newRow();

    Tdm &m_dm;
    const KindInfo &m_kind;
    TransactionRow m_row;
    bool m_newMode = true;
    bool m_dataChanged = false;
    QDate m_lastDate;
    Currency m_openingAmount;
    Field m_focus = Field::None;
};
