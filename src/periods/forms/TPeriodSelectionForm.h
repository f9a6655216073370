#pragma once

#include "periods/Periods.h"

#include <QDialog>
#include <optional>

class PeriodListModel;
class TDBLedger;
class Tdm;

// "Period Selection": every reporting period; double-click or "Select" picks the highlighted one.
class TPeriodSelectionForm : public QDialog {
    Q_OBJECT
public:
    // Reads the periods and stands on the current cycle and period, or on the last row when that period no
    // longer exists. Throws QelError when they cannot be read.
    explicit TPeriodSelectionForm(Tdm &dm, QWidget *parent = nullptr);

    TDBLedger *grid() const { return m_grid; }
    PeriodListModel *model() const { return m_model; }
    Periods::CyclePeriod selected() const;

    // Shows the screen: the picked cycle and period, or nothing on Cancel.
    static std::optional<Periods::CyclePeriod> pick(Tdm &dm, QWidget *parent = nullptr);

public slots:
    void accept() override;

private:
    PeriodListModel *m_model = nullptr;
    TDBLedger *m_grid = nullptr;
};
