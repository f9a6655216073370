#pragma once

#include "ReportRecord.h"

// The rows a listing page draws, pulled one by one: first, then row (exactly once per row, so running totals
// can follow) and next until atEnd.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual void first() = 0;
    virtual bool atEnd() = 0;
    virtual const ReportRecord &row() = 0;
    virtual void next() = 0;
};
