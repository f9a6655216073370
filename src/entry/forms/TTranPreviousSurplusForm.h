#pragma once

#include "entry/PreviousSurplusEntry.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class Tdm;

// "Enter Surplus From Previous Campaign": the amount and date of one new 620 to cash row. "OK" is the default
// button (Enter anywhere presses it); "Cancel" or closing the window drops the row.
class TTranPreviousSurplusForm : public QDialog {
    Q_OBJECT
public:
    explicit TTranPreviousSurplusForm(Tdm &dm, QWidget *parent = nullptr);
    ~TTranPreviousSurplusForm() override;

    PreviousSurplusEntry &entry() { return m_entry; }
    QLineEdit *amountField() const { return m_amount; }
    QLineEdit *dateField() const { return m_date; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    void okClick();

private:
    void build();

    Tdm &m_dm;
    PreviousSurplusEntry m_entry;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_date = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
