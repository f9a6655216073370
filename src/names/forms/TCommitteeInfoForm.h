#pragma once

#include "names/CommitteeRecord.h"
#include "names/CommitteeStore.h"
#include "names/LookupLists.h"
#include "names/forms/Mnemonics.h"

#include <QDialog>

class FieldBinder;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class Tdm;

// The "Committee Properties" screen: six pages over one committee record, new or stored. The committee store
// decides what "&Finish" and "Cancel" do; the screen shows its fields, its pages and the field the store names.
class TCommitteeInfoForm : public QDialog {
    Q_OBJECT
public:
    using Page = CommitteeRecord::Page;

    TCommitteeInfoForm(Tdm &dm, const CommitteeRow &row, QWidget *parent = nullptr);
    ~TCommitteeInfoForm() override;

    const CommitteeRow &row() const { return m_row; }
    QTabWidget *pages() const { return m_pages; }
    Page currentPage() const;
    void showPage(Page page);
    bool isPageShown(Page page) const;
    // The field of a column, or nullptr.
    QWidget *field(const QString &column) const;
    QPushButton *prevButton() const { return m_prev; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *finishButton() const { return m_finish; }
    // Who changed the stored committee last, and when; hidden for a new one.
    QLabel *lastChangedLabel() const { return m_lastChanged; }

public slots:
    void next();
    void prev();
    void finish();
    void reject() override;

private:
    QWidget *buildCommitteePage();
    QWidget *buildContinuedPage();
    QWidget *buildPersonPage(const QString &prefix, bool withOccupation);
    QWidget *buildCandidatePage();
    QWidget *buildDesigneePage();

    QGridLayout *newGrid(QBoxLayout *into);
    QGridLayout *newGrid(QWidget *owner);
    static void setupGrid(QGridLayout *grid);
    QLabel *addLabel(QGridLayout *grid, int row, int column, const QString &caption, QWidget *buddy);
    // A line of the grid: the caption, the field and, after it, an optional note.
    void addRow(QGridLayout *grid, const QString &caption, QWidget *field, const QString &note = QString());
    // A line of several captioned fields, the first under the caption column.
    void addFields(QGridLayout *grid, const QList<QPair<QString, QWidget *>> &fields);
    void addCityLine(QGridLayout *grid, QWidget *parent, const QString &prefix, const QStringList &captions);
    QWidget *line(const QString &column, QWidget *parent, int chars = 0);
    QWidget *state(const QString &column, QWidget *parent);
    void alignCaptions(QWidget *page);
    int nextShownPage(int from, int step) const;
    void updateCandidatePage();
    void updateButtons();
    void focusField(const QString &column);

    CommitteeStore m_store;
    CommitteeRow m_row;
    FieldBinder *m_fields = nullptr;
    Mnemonics m_mnemonics;
    QList<LookupItem> m_types;
    QList<LookupItem> m_states;
    QList<LookupItem> m_counties;
    QList<LookupItem> m_offices;
    QList<int> m_years;
    QTabWidget *m_pages = nullptr;
    QPushButton *m_prev = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_finish = nullptr;
    QLabel *m_lastChanged = nullptr;
};
