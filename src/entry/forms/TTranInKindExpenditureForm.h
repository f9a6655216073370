#pragma once

#include "entry/forms/TSettlementForm.h"

// "In-Kind Expenditure": the in-kind contributions not expended yet, each expended in full (100 to 510, linked to
// the contribution).
class TTranInKindExpenditureForm : public TSettlementForm {
    Q_OBJECT
public:
    explicit TTranInKindExpenditureForm(Tdm &dm, QWidget *parent = nullptr);
};
