#pragma once

#include "entry/KindEntry.h"
#include "ledger/TransactionKinds.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Tdm;

// The multi-kind entry screen: one window per kind, configured from the kind catalogue, entering new
// transactions of that kind or editing one. The checks and the posting are KindEntry's.
class TMTypeTransactionForm : public QDialog {
    Q_OBJECT
public:
    TMTypeTransactionForm(Tdm &dm, const KindInfo &kind, QWidget *parent = nullptr);
    ~TMTypeTransactionForm() override;

    // Loads the row of the request (a new one, or the TRANSID to edit); false when the row cannot be read.
    bool load(const OpenRequest &request);

    KindEntry &entry() { return m_entry; }
    QComboBox *nameBox() const { return m_name; }
    QComboBox *candidateBox() const { return m_candidate; }
    QLineEdit *dateField() const { return m_date; }
    QLineEdit *amountField() const { return m_amount; }
    QLineEdit *memoField() const { return m_memo; }
    QCheckBox *expendedBox() const { return m_expended; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *instructionLabel() const { return m_instruction; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *dateLabel() const { return m_dateLabel; }
    // Who changed the edited row last, and when; hidden for a new row.
    QLabel *lastChangedLabel() const { return m_lastChanged; }
    // The group boxes by title, for the screen's configuration.
    QGroupBox *group(const QString &title) const;

    void okClick();
    void nextClick();
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void configure();
    void alignLabels();
    void showRow();
    void focusFirst();
    void focusField(KindEntry::Field field);
    // Asks before a row dated in a filed period (or stored in one) is saved; true when the save may go on.
    bool confirmFiledPeriod();
    void fillNames();
    void fillCandidates();
    void closeWindow();
    void nameLeft(QComboBox *box, bool candidate);
    QString shownName() const;

    Tdm &m_dm;
    const KindInfo &m_kind;
    KindEntry m_entry;
    bool m_showing = false;
    bool m_offering = false;
    bool m_closing = false;
    QList<KindEntry::NameChoice> m_nameList;
    QList<KindEntry::NameChoice> m_candidateList;

    QLabel *m_instruction = nullptr;
    QLabel *m_lastChanged = nullptr;
    QFormLayout *m_infoForm = nullptr;
    QLabel *m_nameLabel = nullptr;
    QComboBox *m_name = nullptr;
    QLabel *m_dateLabel = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_checkNo = nullptr;
    QLineEdit *m_memo = nullptr;
    QGroupBox *m_additional = nullptr;
    QLineEdit *m_receipt = nullptr;
    QLineEdit *m_batch = nullptr;
    QGroupBox *m_eventGroup = nullptr;
    QLineEdit *m_event = nullptr;
    QLineEdit *m_eventDate = nullptr;
    QGroupBox *m_ieGroup = nullptr;
    QRadioButton *m_ieBenefitted = nullptr;
    QRadioButton *m_ieOpposed = nullptr;
    QComboBox *m_candidate = nullptr;
    QGroupBox *m_bmGroup = nullptr;
    QRadioButton *m_bmBenefitted = nullptr;
    QRadioButton *m_bmOpposed = nullptr;
    QLineEdit *m_entity = nullptr;
    QGroupBox *m_ikGroup = nullptr;
    QCheckBox *m_expended = nullptr;
    QGroupBox *m_advGroup = nullptr;
    QLineEdit *m_startDate = nullptr;
    QLineEdit *m_endDate = nullptr;
    QLineEdit *m_mediaType = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_next = nullptr;
};
