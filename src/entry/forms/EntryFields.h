#pragma once

#include "core/Currency.h"
#include "entry/KindEntry.h"

#include <QDate>
#include <QList>
#include <optional>

class QComboBox;
class QLineEdit;

// The field widgets the entry screens share: dates that may be empty, money, and name boxes listing a name
// and its type.
namespace EntryFields {
// "mm/dd/yyyy", four-digit years; empty means no date.
QLineEdit *dateField();
QDate dateOf(const QLineEdit *field);
void setDate(QLineEdit *field, const QDate &date);

// Typed with or without "$" and thousands separators; shown with two decimals.
QLineEdit *moneyField();
Currency moneyOf(const QLineEdit *field);
void setMoney(QLineEdit *field, Currency amount);

// An editable box whose list shows two columns, the name and its name type.
void setupNameBox(QComboBox *box);
void fillNameBox(QComboBox *box, const QList<KindEntry::NameChoice> &names);
// Shows the name with that id; an id not listed leaves the box empty.
void selectName(QComboBox *box, int nameId);
// The listed name that reads as the typed text, compared without regard to case.
std::optional<int> matchingName(const QList<KindEntry::NameChoice> &names, const QString &typed);
} // namespace EntryFields
