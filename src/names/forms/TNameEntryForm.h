#pragma once

#include "names/NameRecord.h"
#include "names/forms/Mnemonics.h"

#include <QDialog>

class FieldBinder;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class Tdm;

// The "Name Entry" screen: one name of the current committee, new or stored, with the reportable information
// and the sections its type needs. The name store decides what "OK" and "Cancel" do.
class TNameEntryForm : public QDialog {
    Q_OBJECT
public:
    TNameEntryForm(Tdm &dm, const NameRow &row, QWidget *parent = nullptr);

    // Name Entry for a new name of a type with the proposed text: the saved NAMEID, or -1.
    static int addName(Tdm &dm, int nameTypeId, const QString &proposed, QWidget *parent = nullptr);
    // Name Entry for a stored name: true when it was saved. The screen does not open when the name cannot be
    // read (the reason is shown).
    static bool editName(Tdm &dm, int nameId, QWidget *parent = nullptr);

    const NameRow &row() const { return m_row; }
    // The NAMEID saved, -1 before.
    int savedNameId() const { return m_savedNameId; }
    QWidget *field(const QString &column) const;
    // The group boxes shown, top to bottom.
    QList<QGroupBox *> sections() const { return m_sections; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Who changed the stored name last, and when; hidden for a new name.
    QLabel *lastChangedLabel() const { return m_lastChanged; }

public slots:
    void ok();
    void reject() override;

private:
    QGroupBox *addSection(const QString &title);
    void addRow(QGridLayout *grid, const QString &caption, QWidget *field, const QString &note = QString());
    QWidget *sectionField(const char *column, QWidget *parent);
    void alignCaptions();

    Tdm &m_dm;
    NameRow m_row;
    FieldBinder *m_fields = nullptr;
    Mnemonics m_mnemonics;
    QList<QGroupBox *> m_sections;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_lastChanged = nullptr;
    int m_savedNameId = -1;
};
