/*
 * Creates each entry widget for one column and shapes it from the column's FieldRule. The widget
 * is registered under its upper-case column name and filled at once through the getter. Every user
 * edit is read back into a storable value by fieldValue and passed to the setter, followed by the
 * edited signal. load refills all fields in the order they were bound, with storing switched off.
 * The rules are held as a std::span, which does not own them, so they must outlive the binder.
 */
#include "FieldBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QValidator>

namespace {

// Turns what is typed into upper case as it is typed.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The text is upper-cased in place and always accepted, so this validator never rejects input.
    // Any maximum length set on the edit still applies.
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// Keys read from the database may come blank-padded.
QVariant cleanKey(const QVariant &key)
{
    // For example, a key read as "TX  " becomes "TX", which lets it match a stored "TX". Keys that
    // are not strings pass through unchanged.
    return key.typeId() == QMetaType::QString ? QVariant(key.toString().trimmed()) : key;
}

bool sameKey(const QVariant &a, const QVariant &b)
{
    // An invalid or null key on either side never matches. This keeps the blank "none" entry from
    // being picked by a match. The keys are compared as trimmed text, so an int 5 matches the
    // string "5 ".
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull())
        return false;
    return a.toString().trimmed() == b.toString().trimmed();
}

} // namespace

FieldBinder::FieldBinder(std::span<const FieldRule> rules, Getter get, Setter set, QObject *parent)
    : QObject(parent), m_rules(rules), m_get(std::move(get)), m_set(std::move(set))
{
}

void FieldBinder::bind(const char *column, QWidget *widget)
{
    // The column becomes the widget's object name. It is appended to m_columns, which fixes the
    // order load uses, and the map is keyed in upper case so that field() finds it in any case. If
    // a column is bound twice, the map keeps the later widget while m_columns lists the column
    // twice.
    const QString name = QLatin1String(column);
    widget->setObjectName(name);
    m_columns.append(name);
    m_fields.insert(name.toUpper(), widget);
    show(name);
}

QWidget *FieldBinder::field(const QString &column) const
{
    return m_fields.value(column.toUpper());
}

void FieldBinder::store(const QString &column, const QVariant &value)
{
    // This is a second guard next to the signal blocker in show. No value is written back, and
    // edited is not emitted, while load is refilling the fields.
    if (m_loading)
        return;
    m_set(column, value);
    emit edited(column);
}

QLineEdit *FieldBinder::lineEdit(const char *column, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    const FieldRule *rule = FieldRule::find(m_rules, QLatin1String(column));
    // A mask overrides the rest of the rule, so a masked field gets neither the maximum length nor
    // the upper-case validator.
    if (rule && rule->mask) {
        edit->setInputMask(rule->mask->inputMask);
    } else {
        if (rule && rule->maxLength > 0)
            edit->setMaxLength(rule->maxLength);
        if (rule && rule->upper)
            edit->setValidator(new UpperCaseValidator(edit));
    }
    const QString name = QLatin1String(column);
    // textEdited fires only on user edits and not on setText, so filling the field never reaches
    // the setter.
    connect(edit, &QLineEdit::textEdited, this, [this, name] { store(name, fieldValue(name)); });
    bind(column, edit);
    return edit;
}

QLineEdit *FieldBinder::numberEdit(const char *column, int maxDigits, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(maxDigits);
    // For example, with maxDigits 4 the edit takes "", "7" or "2024". It refuses "20a4" and any
    // fifth digit.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maxDigits)), edit));
    const QString name = QLatin1String(column);
    connect(edit, &QLineEdit::textEdited, this, [this, name] { store(name, fieldValue(name)); });
    bind(column, edit);
    return edit;
}

QComboBox *FieldBinder::choice(const char *column, const QList<LookupItem> &items, bool withBlank, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    // The blank entry carries an invalid QVariant. Choosing it stores an invalid value, and show
    // falls back to it when no key matches.
    if (withBlank)
        box->addItem(QString(), QVariant());
    for (const LookupItem &item : items)
        box->addItem(item.text, cleanKey(item.key));
    box->setMaxVisibleItems(16);
    const QString name = QLatin1String(column);
    // currentIndexChanged also fires on setCurrentIndex from code. That is why show blocks signals
    // and load sets m_loading.
    connect(box, &QComboBox::currentIndexChanged, this, [this, name] { store(name, fieldValue(name)); });
    bind(column, box);
    return box;
}

QComboBox *FieldBinder::yearChoice(const char *column, const QList<int> &years, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    // NoInsert keeps typed years out of the list. editTextChanged reports both typing and picking,
    // and the value stored is the trimmed text, not a number.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const int year : years)
        box->addItem(QString::number(year));
    box->lineEdit()->setMaxLength(4);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), box));
    const QString name = QLatin1String(column);
    connect(box, &QComboBox::editTextChanged, this, [this, name] { store(name, fieldValue(name)); });
    bind(column, box);
    return box;
}

QCheckBox *FieldBinder::flag(const char *column, const QString &caption, const QString &on, const QString &off,
                             QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    const QString name = QLatin1String(column);
    // The on/off pair is kept under the upper-case column, where fieldValue looks it up.
    m_flagTexts.insert(name.toUpper(), {on, off});
    connect(box, &QCheckBox::toggled, this, [this, name] { store(name, fieldValue(name)); });
    bind(column, box);
    return box;
}

QVariant FieldBinder::fieldValue(const QString &column) const
{
    QWidget *widget = field(column);
    // The casts are tried in turn: check box, then combo box, then line edit. A check box stores
    // its on or off text; a column bound without a pair gives an empty string.
    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        const auto texts = m_flagTexts.value(column.toUpper());
        return box->isChecked() ? texts.first : texts.second;
    }
    if (auto *box = qobject_cast<QComboBox *>(widget)) {
        // An editable combo stores its trimmed text. A fixed list stores the key of its current
        // entry, or an invalid value when nothing is selected.
        if (box->isEditable())
            return box->currentText().trimmed();
        return box->currentIndex() < 0 ? QVariant() : box->currentData();
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        const FieldRule *rule = FieldRule::find(m_rules, column);
        // A masked edit stores what the mask's storedValue makes of the displayed text, not the
        // text itself.
        if (rule && rule->mask)
            return rule->mask->storedValue(edit->text());
        return edit->text();
    }
    return QVariant();
}

void FieldBinder::show(const QString &column) const
{
    QWidget *widget = field(column);
    const QVariant value = m_get(column);
    // Signals are blocked while the value is set, so showing a value is never reported as an edit.
    const QSignalBlocker blocker(widget);
    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        const QString text = value.toString();
        // A box is ticked for "T" or "Y" whatever on/off texts its flag was given. Any other text,
        // the empty one included, leaves it clear.
        box->setChecked(text == QLatin1String("T") || text == QLatin1String("Y"));
    } else if (auto *box = qobject_cast<QComboBox *>(widget)) {
        if (box->isEditable()) {
            box->setEditText(value.isValid() ? value.toString() : QString());
        } else {
            // The first entry whose key matches wins. If none matches and there is no blank entry,
            // the index stays -1 and the combo shows no selection.
            int index = -1;
            for (int i = 0; i < box->count() && index < 0; ++i) {
                if (sameKey(box->itemData(i), value))
                    index = i;
            }
            // "None" is the blank entry when there is one.
            if (index < 0 && box->count() > 0 && !box->itemData(0).isValid())
                index = 0;
            box->setCurrentIndex(index);
        }
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        edit->setText(value.isValid() ? value.toString() : QString());
        // The cursor goes to the start, so a long value shows its beginning.
        edit->setCursorPosition(0);
    }
}

void FieldBinder::load()
{
    m_loading = true;
    for (const QString &column : std::as_const(m_columns))
        show(column);
    m_loading = false;
}
