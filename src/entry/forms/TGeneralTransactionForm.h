#pragma once

#include "entry/GeneralEntry.h"
#include "entry/KindEntry.h"

#include <QDialog>
#include <QList>
#include <QPoint>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class Tdm;

// Edits a transaction whose account pair has no kind: every field as it stands, accounts shown but fixed, no
// checks.
class TGeneralTransactionForm : public QDialog {
    Q_OBJECT
public:
    explicit TGeneralTransactionForm(Tdm &dm, QWidget *parent = nullptr);

    // Shows the row modally at that position; refreshes the ledger views when closed with OK.
    static bool edit(Tdm &dm, int transId, const QPoint &position, QWidget *parent = nullptr);

    bool load(int transId);
    const TransactionRecord &record() const { return m_record; }
    QComboBox *nameBox() const { return m_name; }
    QLineEdit *amountField() const { return m_amount; }
    QLineEdit *memoField() const { return m_memo; }
    QComboBox *fromAccount() const { return m_from; }
    QComboBox *toAccount() const { return m_to; }
    // Who changed the row last, and when.
    QLabel *lastChangedLabel() const { return m_lastChanged; }

    void okClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillNames();
    void collect();

    Tdm &m_dm;
    GeneralEntry m_entry;
    TransactionRecord m_record;
    TransactionRecord m_loaded; // as stored when the screen opened
    QList<KindEntry::NameChoice> m_names;
    bool m_offering = false;
    QComboBox *m_name = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_amount = nullptr;
    QComboBox *m_from = nullptr;
    QComboBox *m_to = nullptr;
    QLineEdit *m_memo = nullptr;
    QLineEdit *m_refNo = nullptr;
    QRadioButton *m_benefitted = nullptr;
    QRadioButton *m_opposed = nullptr;
    QLineEdit *m_receipt = nullptr;
    QLineEdit *m_event = nullptr;
    QLabel *m_lastChanged = nullptr;
};
