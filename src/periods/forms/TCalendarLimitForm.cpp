/*
 * Edits one contribution limit in a modal dialog. The five amount editors come from one table that
 * ties each to its column name, object name, label and Limit member. Reading values, naming a bad
 * amount and finding a field by column therefore all walk the same order. OK first parses the
 * amounts and stops on the first that is not a number. Otherwise saveLimit checks and stores the
 * values, a refusal focuses the field its column names, and the dialog closes only once the limit
 * is saved.
 */
#include "TCalendarLimitForm.h"

#include "CalendarFields.h"

#include "core/Prompts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One amount editor: the column name used in problems and bad-amount reports, the editor's object
// name, its label with mnemonic, and the Limit member it reads and writes.
struct AmountField {
    const char *column;
    const char *objectName;
    const char *label;
    Currency ReportingCalendar::Limit::*member;
};

// The order here is the order of m_amounts, so index i in either refers to the same amount.
const AmountField AmountFields[] = {
    {"LOCALLIMIT", "LocalEdit", "&Local", &ReportingCalendar::Limit::local},
    {"STATEWIDELIMIT", "StatewideEdit", "&Statewide", &ReportingCalendar::Limit::statewide},
    {"LEGLIMIT", "LegislativeEdit", "Le&gislative", &ReportingCalendar::Limit::legislative},
    {"TARNLEGLIMIT", "ParticipatingLegislativeEdit", "Participating legislati&ve",
     &ReportingCalendar::Limit::participatingLegislative},
    {"TARNSTATEWIDELIMIT", "ParticipatingStatewideEdit", "Participating state&wide",
     &ReportingCalendar::Limit::participatingStatewide},
};
} // namespace

TCalendarLimitForm::TCalendarLimitForm(ReportingCalendar &calendar, Prompts &prompts,
                                       const ReportingCalendar::Limit &limit, int originalType, QWidget *parent)
    : QDialog(parent), m_calendar(calendar), m_prompts(prompts), m_originalCycle(limit.cycle),
      m_originalType(originalType)
{
    setObjectName(QStringLiteral("CalendarLimitForm"));
    setWindowTitle(QStringLiteral("Contribution Limit"));

    // Cycle runs 0 to 9999 and type 0 to 99; the spin boxes clamp anything outside.
    m_cycle = CalendarFields::numberEdit(QStringLiteral("CycleEdit"), limit.cycle, 0, 9999, this);
    m_type = CalendarFields::numberEdit(QStringLiteral("TypeEdit"), limit.contributionType, 0, 99, this);
    m_description = new QLineEdit(limit.description, this);
    m_description->setObjectName(QStringLiteral("DescriptionEdit"));
    m_description->setMaxLength(90);
    m_revised = CalendarFields::dateEdit(QStringLiteral("RevisedEdit"), limit.revisedDate, this);
    m_statutes = new QLineEdit(limit.statutes, this);
    m_statutes->setObjectName(QStringLiteral("StatutesEdit"));
    m_statutes->setMaxLength(60);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Cycle"), m_cycle);
    form->addRow(QStringLiteral("Contribution &Type"), m_type);
    form->addRow(QStringLiteral("&Description"), m_description);
    form->addRow(QStringLiteral("&Revised Date"), m_revised);
    for (const AmountField &field : AmountFields) {
        // Each amount is shown as Currency plain text and read back through Currency::parse.
        auto *edit = new QLineEdit((limit.*field.member).plainText(), this);
        edit->setObjectName(QLatin1String(field.objectName));
        edit->setAlignment(Qt::AlignRight);
        form->addRow(QLatin1String(field.label), edit);
        m_amounts.append(edit);
    }
    form->addRow(QStringLiteral("Applying Stat&ute"), m_statutes);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TCalendarLimitForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TCalendarLimitForm::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(520, sizeHint().height());
    m_description->setFocus(Qt::OtherFocusReason);
}

ReportingCalendar::Limit TCalendarLimitForm::limit(QString *badColumn) const
{
    ReportingCalendar::Limit l;
    l.cycle = m_cycle->value();
    l.contributionType = m_type->value();
    l.description = m_description->text();
    l.revisedDate = m_revised->date();
    l.statutes = m_statutes->text();
    for (qsizetype i = 0; i < m_amounts.size(); ++i) {
        // Every amount is parsed, but only the first failure is named, since badColumn is set only
        // while empty. For example, Local "abc" and Statewide "x" name LOCALLIMIT, and both are
        // stored as a default Currency. With no badColumn, failures just become default amounts.
        const std::optional<Currency> amount = Currency::parse(m_amounts.at(i)->text());
        if (!amount && badColumn && badColumn->isEmpty())
            *badColumn = QLatin1String(AmountFields[i].column);
        l.*AmountFields[i].member = amount.value_or(Currency());
    }
    return l;
}

QWidget *TCalendarLimitForm::fieldOf(const QString &column) const
{
    if (column == QLatin1String("CYCLE"))
        return m_cycle;
    if (column == QLatin1String("CONTRIBUTIONTYPE"))
        return m_type;
    if (column == QLatin1String("REVISEDDATE"))
        return m_revised;
    if (column == QLatin1String("STATUTES"))
        return m_statutes;
    for (qsizetype i = 0; i < m_amounts.size(); ++i) {
        if (column == QLatin1String(AmountFields[i].column))
            return m_amounts.at(i);
    }
    // Any column not listed, DESCRIPTION among them, lands on the description editor.
    return m_description;
}

void TCalendarLimitForm::accept()
{
    QString badColumn;
    const ReportingCalendar::Limit values = limit(&badColumn);
    if (!badColumn.isEmpty()) {
        // badColumn only ever holds an amount column, and fieldOf maps those to the m_amounts line
        // edits.
        auto *edit = static_cast<QLineEdit *>(fieldOf(badColumn));
        m_prompts.message(Prompts::Kind::Warning, QStringLiteral("\"%1\" is not an amount.").arg(edit->text()));
        edit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Values reach saveLimit only when every amount parsed. Refused and Cancelled both keep the
    // dialog open; only Refused moves the focus.
    const ReportingCalendar::Result result = m_calendar.saveLimit(values, m_originalCycle, m_originalType);
    if (result.outcome == ReportingCalendar::Outcome::Refused)
        fieldOf(result.problem.column)->setFocus(Qt::OtherFocusReason);
    if (result.saved())
        QDialog::accept();
}
