#pragma once

#include "core/FieldRule.h"
#include "names/LookupLists.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <span>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

// Binds the entry fields of a screen to a record's columns: each field is made with its column's rule (length,
// mask, upper case as typed), shows the record's value, and hands every edit of the user to the record.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    using Getter = std::function<QVariant(const QString &column)>;
    using Setter = std::function<void(const QString &column, const QVariant &value)>;

    FieldBinder(std::span<const FieldRule> rules, Getter get, Setter set, QObject *parent = nullptr);

    QLineEdit *lineEdit(const char *column, QWidget *parent);
    // A number typed as digits (a year).
    QLineEdit *numberEdit(const char *column, int maxDigits, QWidget *parent);
    // A drop-down list of keys shown by their texts; `withBlank` adds an empty first entry for "none".
    QComboBox *choice(const char *column, const QList<LookupItem> &items, bool withBlank, QWidget *parent);
    // A list of years that also takes a typed year.
    QComboBox *yearChoice(const char *column, const QList<int> &years, QWidget *parent);
    // A check box over a flag column, written `on` or `off`.
    QCheckBox *flag(const char *column, const QString &caption, const QString &on, const QString &off, QWidget *parent);

    // The field of a column (any case), or nullptr.
    QWidget *field(const QString &column) const;
    const QStringList &columns() const { return m_columns; }
    // Shows the record's values in every field; nothing is reported as edited.
    void load();

signals:
    void edited(const QString &column);

private:
    void bind(const char *column, QWidget *widget);
    void store(const QString &column, const QVariant &value);
    void show(const QString &column) const;
    QVariant fieldValue(const QString &column) const;

    std::span<const FieldRule> m_rules;
    Getter m_get;
    Setter m_set;
    QStringList m_columns;
    QHash<QString, QWidget *> m_fields; // by upper-case column
    QHash<QString, QPair<QString, QString>> m_flagTexts;
    bool m_loading = false;
};
