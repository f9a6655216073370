#pragma once

#include "Fixtures.h"

#include "entry/forms/TSettlementForm.h"
#include "ledger/Accounts.h"
#include "ui/TDBLedger.h"

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

// What the tests of the settlement screens (bills, debts, loans, refunds, in-kind expenditures) share.
namespace SettleForms {

inline const QString DateFormat = QStringLiteral("MM/dd/yyyy");

// Writes a row straight into TRANSACT of a committee; `master` 0 links the row to itself. Bills and taken-over
// debts start unpaid ("F"), as the entry screens leave them.
inline int addRow(const QSqlDatabase &db, const QString &filerId, int nameId, AccountPair pair, const QDate &date,
                  qint64 cents, int master = 0, const QString &memo = QString())
{
    const bool unpaid =
        pair.destination == Account::OperatingExpenses || pair.destination == Account::DebtCounterAccount;
    return Fixtures::insertTransaction(db, filerId, nameId, pair.source, pair.destination, date, cents, master, memo,
                                       unpaid ? QStringLiteral("F") : QString());
}

inline void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// An invalid date empties the field.
inline void typeDate(QLineEdit *field, const QDate &date)
{
    typeInto(field, date.isValid() ? date.toString(QStringLiteral("MMddyyyy")) : QString());
    if (!date.isValid())
        QTest::keyClick(field, Qt::Key_Delete);
}

// Every line's cell titles joined by "|", lines separated by "/".
inline QString gridTitles(TDBLedger *grid)
{
    QStringList lines;
    for (int l = 0; l < grid->rowDefCount(); ++l) {
        QStringList titles;
        TDBLedgerRowDefItem *line = grid->rowDef(l);
        for (int i = 0; i < line->cellDefCount(); ++i)
            titles << line->cellDef(i)->title();
        lines << titles.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('/'));
}

// The buttons from top to bottom.
inline QStringList buttonOrder(TSettlementForm &form)
{
    form.layout()->activate();
    QList<QPushButton *> buttons = {form.mainButton(), form.nextButton(), form.closeButton()};
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton *a, QPushButton *b) { return a->geometry().y() < b->geometry().y(); });
    QStringList texts;
    for (QPushButton *button : buttons)
        texts << button->text();
    return texts;
}

} // namespace SettleForms
