/*
 * Creates and reads the line edits and name combo boxes that the entry screens share. Dates travel
 * as MM/dd/yyyy text behind an input mask. Money travels as text limited by a validator and parsed
 * by Currency. The name box is a two-column tree-view combo whose first column carries each name's
 * id in UserRole. fillNameBox and selectName block the box's signals, so refilling or preselecting
 * fires no change signals.
 */
#include "entry/forms/EntryFields.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTreeView>

namespace EntryFields {

namespace {
const QString DateFormat = QStringLiteral("MM/dd/yyyy");
}

QLineEdit *dateField()
{
    auto *field = new QLineEdit;
    // An empty or partly filled field does not match the date format, so dateOf returns an invalid
    // QDate for it.
    field->setInputMask(QStringLiteral("99/99/9999;_"));
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    return field;
}

QDate dateOf(const QLineEdit *field)
{
    return QDate::fromString(field->text(), DateFormat);
}

void setDate(QLineEdit *field, const QDate &date)
{
    field->setText(date.isValid() ? date.toString(DateFormat) : QString());
}

QLineEdit *moneyField()
{
    auto *field = new QLineEdit;
    field->setAlignment(Qt::AlignRight);
    // The pattern allows parentheses, a minus sign, a dollar sign, commas and up to four decimals.
    // Text the pattern accepts but Currency::parse rejects reads as 0 in moneyOf.
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(R"(\(?-?\$?[0-9,]{0,15}(\.[0-9]{0,4})?\)?)")), field));
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("$000,000,000.00")) + 16);
    return field;
}

Currency moneyOf(const QLineEdit *field)
{
    return Currency::parse(field->text().trimmed()).value_or(Currency());
}

void setMoney(QLineEdit *field, Currency amount)
{
    // The field shows the formatted amount without its dollar sign.
    field->setText(amount.format().remove(QLatin1Char('$')));
}

void setupNameBox(QComboBox *box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(16);
    auto *view = new QTreeView(box);
    view->setRootIsDecorated(false);
    view->setHeaderHidden(true);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    // The two columns hold the name and its type name, which fillNameBox fills.
    box->setModel(new QStandardItemModel(0, 2, box));
    box->setView(view);
}

void fillNameBox(QComboBox *box, const QList<KindEntry::NameChoice> &names)
{
    auto *model = static_cast<QStandardItemModel *>(box->model());
    const QSignalBlocker blocker(box);
    model->removeRows(0, model->rowCount());
    for (const auto &choice : names) {
        auto *name = new QStandardItem(choice.name);
        name->setData(choice.nameId, Qt::UserRole);
        model->appendRow({name, new QStandardItem(choice.typeName)});
    }
    if (auto *view = qobject_cast<QTreeView *>(box->view())) {
        view->resizeColumnToContents(0);
        view->resizeColumnToContents(1);
        // The popup is widened to both columns plus a margin.
        box->view()->setMinimumWidth(view->columnWidth(0) + view->columnWidth(1) + 24);
    }
    // After a refill, no entry is selected and the edit text is empty.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

void selectName(QComboBox *box, int nameId)
{
    const QSignalBlocker blocker(box);
    // A nameId of 0 or less clears the box, and so does an id that is not in the list.
    const int index = nameId > 0 ? box->findData(nameId, Qt::UserRole) : -1;
    box->setCurrentIndex(index);
    if (index < 0)
        box->setEditText(QString());
}

std::optional<int> matchingName(const QList<KindEntry::NameChoice> &names, const QString &typed)
{
    const QString text = typed.trimmed();
    for (const auto &choice : names) {
        // The match is on trimmed text and ignores case. When names are duplicated, the first
        // match wins.
        if (choice.name.compare(text, Qt::CaseInsensitive) == 0)
            return choice.nameId;
    }
    return std::nullopt;
}

} // namespace EntryFields
