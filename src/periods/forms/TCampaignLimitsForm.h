#pragma once

#include <QDialog>

class LimitListModel;
class TDBLedger;
class Tdm;

// "Campaign Limits": every limit of every cycle, two lines each, read-only.
class TCampaignLimitsForm : public QDialog {
    Q_OBJECT
public:
    // Throws QelError when the limits cannot be read.
    explicit TCampaignLimitsForm(Tdm &dm, QWidget *parent = nullptr);

    TDBLedger *grid() const { return m_grid; }
    LimitListModel *model() const { return m_model; }

private:
    LimitListModel *m_model = nullptr;
    TDBLedger *m_grid = nullptr;
};
