#pragma once

#include "reports/TQelReport.h"

#include <QDialog>
#include <optional>

class QSpinBox;

// "Year and Term": the candidate's election year and the office term, for one report only (nothing is stored).
class TYearTermForm : public QDialog {
    Q_OBJECT
public:
    explicit TYearTermForm(QWidget *parent = nullptr);

    TQelReport::YearTerm value() const;
    // Shows the screen; nothing when the user cancelled.
    static std::optional<TQelReport::YearTerm> ask(QWidget *parent);

private:
    QSpinBox *m_year = nullptr;
    QSpinBox *m_term = nullptr;
};
