#pragma once

#include "entry/MasterSettlement.h"
#include "entry/SettlementSetup.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBLedger;
class TStatusForm;
class Tdm;

// The screens that settle one listed row at a time: a titled list of the masters (or contributors) with their
// sums, the date, amount (where the screen takes one) and text fields, the main button, "Next" (the default:
// Enter anywhere presses it) and "&Close". The list is read when the screen is created; the checks and postings
// are MasterSettlement's.
class TSettlementForm : public QDialog {
    Q_OBJECT
public:
    TSettlementForm(Tdm &dm, SettlementSetup setup, QWidget *parent = nullptr);
    ~TSettlementForm() override;

    MasterSettlement &settlement() { return m_settlement; }
    const SettlementSetup &setup() const { return m_settlement.setup(); }
    // Whether the list could be read (a failure has been reported).
    bool loaded() const { return m_loaded; }
    bool isEmpty() const { return m_settlement.isEmpty(); }

    QLabel *titleLabel() const { return m_title; }
    TDBLedger *grid() const { return m_grid; }
    // The group around the fields; nullptr on the screens without one.
    QGroupBox *entryGroup() const { return m_group; }
    QLabel *dateLabel() const { return m_dateLabel; }
    QLineEdit *dateField() const { return m_date; }
    // nullptr on the screens that take no amount.
    QLineEdit *amountField() const { return m_amount; }
    // "Check#" or "&Memo".
    QLabel *textLabel() const { return m_textLabel; }
    QLineEdit *textField() const { return m_text; }
    QPushButton *mainButton() const { return m_main; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *closeButton() const { return m_close; }
    // The "Please wait ..." box of Next's re-read; nullptr until first shown.
    TStatusForm *statusForm() const { return m_status; }

    void mainClick();
    void nextClick();

private:
    void build();
    QWidget *buildFields();
    void load();
    void rowSelected(int row);
    MasterSettlement::Entry entered() const;
    void showEntry(const MasterSettlement::Entry &entry);
    void focusField(MasterSettlement::Field field);
    void reloadShowingStatus(const std::function<void()> &reload);

    Tdm &m_dm;
    MasterSettlement m_settlement;
    bool m_loaded = false;

    QLabel *m_title = nullptr;
    TDBLedger *m_grid = nullptr;
    QGroupBox *m_group = nullptr;
    QLabel *m_dateLabel = nullptr;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_amount = nullptr;
    QLabel *m_textLabel = nullptr;
    QLineEdit *m_text = nullptr;
    QPushButton *m_main = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_close = nullptr;
    TStatusForm *m_status = nullptr;
};
