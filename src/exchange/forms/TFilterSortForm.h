#pragma once

#include "exchange/ExportCriteria.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class Tdm;

// The "Filter/Sort" screen: the criteria and sort fields of the Filtered export; "Export" writes a file and the
// screen stays open for more.
class TFilterSortForm : public QDialog {
    Q_OBJECT
public:
    explicit TFilterSortForm(Tdm &dm, QWidget *parent = nullptr);

    ExportCriteria criteria() const;
    QComboBox *sortField(int index) const { return m_sort[index]; }
    QLineEdit *field(const QString &objectName) const;

    // Writes the export; on a refused criterion the message is shown and focus goes to its field.
    bool exportNow();

private:
    QLineEdit *addText(class QFormLayout *layout, const QString &label, const QString &objectName, bool upper);
    void sortChanged(int index);

    Tdm &m_dm;
    QList<QLineEdit *> m_texts;
    QCheckBox *m_dateCheck[4] = {};
    QDateEdit *m_date[4] = {};
    QComboBox *m_sort[3] = {};
};
