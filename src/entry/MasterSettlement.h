#pragma once

#include "core/Currency.h"
#include "core/Prompts.h"
#include "entry/MasterListModel.h"
#include "entry/SettlementSetup.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class Tdm;

// The work of a screen that settles one listed row at a time (bill and debt payments, vendor credits, loan
// repayments and interest, committee-loan repayments, in-kind expenditures, refunds to a contributor): the list,
// the checks of the main button and of Next in their order with their messages, the posting (linked to the
// master where there is one), and Next's re-read of the list. The screen shows the list and the fields and routes
// its buttons here.
class MasterSettlement {
public:
    // The field a refusal puts the focus on.
    enum class Field { None, Date, Amount };
    enum class NextOutcome {
        Refused,  // a check failed: the message was shown, focusField() says where to go
        Continue, // posted and re-read: show nextEntry() on selectedRow() (-1: the list is empty) and focus the date
        Closing,  // posted and the list is empty: the closing message was shown
    };
    // What the user entered: the date (invalid when empty), the amount and the text field (the check number
    // on the pay screens, the memo elsewhere).
    struct Entry {
        QDate date;
        Currency amount;
        QString text;
    };
    // Runs the re-read of Next; a screen wraps it in its hourglass and status box.
    using ReloadScope = std::function<void(const std::function<void()> &reload)>;

    MasterSettlement(Tdm &dm, SettlementSetup setup);

    const SettlementSetup &setup() const { return m_setup; }
    MasterListModel &list() { return m_list; }
    const MasterListModel &list() const { return m_list; }
    // Reads the list; false (after the error was reported) when it cannot be read.
    bool load();
    bool isEmpty() const { return m_list.rowCount() == 0; }

    // What the fields show when the screen opens: today's date on the refund and in-kind screens, else no date;
    // amount 0; no text.
    Entry openingEntry() const;
    // The amount field's value when a row becomes selected: its Balance on the pay screens, nothing elsewhere
    // (the field keeps what was typed).
    std::optional<Currency> amountForRow(int row) const;

    // The main button: the checks, then the posting against the row `row`. False when refused.
    bool settle(int row, const Entry &entry);
    Field focusField() const { return m_focus; }

    // Next: remembers the date, runs Next's checks and the posting, and on success re-reads the list, keeping the
    // selected row where it is still listed (else the same position).
    NextOutcome next(int row, const Entry &entry, const ReloadScope &scope = {});
    // After Next went on: the row to select and what the fields show.
    int selectedRow() const { return m_selected; }
    Entry nextEntry() const;

private:
    enum class Button { Main, Next };
    bool post(int row, const Entry &entry, Button button);
    bool refuse(const QString &text, Field field, Prompts::Kind kind = Prompts::Kind::Information);
    bool payMaster(const MasterListModel::Row &master, const Entry &entry);
    bool addLinked(const MasterListModel::Row &master, const Entry &entry, int masterId, bool amountRequired);
    bool settleChecked(const MasterListModel::Row &master, const Entry &entry, Button button);

    Tdm &m_dm;
    SettlementSetup m_setup;
    MasterListModel m_list;
    Field m_focus = Field::None;
    QDate m_lastDate;
    QString m_lastText;
    int m_selected = -1;
};
