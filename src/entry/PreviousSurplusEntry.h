#pragma once

#include "core/Currency.h"
#include "ledger/TransactionRecord.h"

#include <QDate>

class Tdm;

// The work of the previous-surplus screen: one new row of the equity the committee had when it started using
// the program (620 to cash), its checks on OK and the post. Every use adds another row; an existing surplus is
// changed through a register.
class PreviousSurplusEntry {
public:
    // The field a refusal puts the focus on.
    enum class Field { None, Amount, Date };

    explicit PreviousSurplusEntry(Tdm &dm);

    // A fresh row: the current committee, 620 to 100, amount 0, dated on the statute change day.
    void openNew();
    const TransactionRow &row() const { return m_row; }
    void setAmount(Currency amount);
    // An invalid date means none was entered.
    void setDate(const QDate &date);

    // OK: the checks, then the post. False when refused (the message was shown, focusField() says where to go)
    // or when the post failed; the row keeps what was entered.
    bool ok();
    Field focusField() const { return m_focus; }
    // The TRANSID of the posted row; 0 until a post succeeded.
    int postedId() const { return m_postedId; }

    static QDate defaultDate() { return QDate(2016, 11, 9); }

private:
    bool refuse(const QString &text, Field field);

    Tdm &m_dm;
    TransactionRow m_row;
    Field m_focus = Field::None;
    int m_postedId = 0;
};
