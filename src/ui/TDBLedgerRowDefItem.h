#pragma once

#include "ui/TDBLedgerCellDefItem.h"

#include <QColor>
#include <memory>
#include <vector>

class TDBLedger;

// One line of every record band of a ledger grid: its cells in order and their background.
class TDBLedgerRowDefItem {
public:
    static QColor defaultColor() { return QColor(208, 248, 208); }

    TDBLedgerRowDefItem() = default;
    // Copies the cells and the colour; the copy belongs to no grid.
    TDBLedgerRowDefItem(const TDBLedgerRowDefItem &other);
    TDBLedgerRowDefItem &operator=(const TDBLedgerRowDefItem &other);
    ~TDBLedgerRowDefItem();

    int cellDefCount() const { return int(m_cellDefs.size()); }
    TDBLedgerCellDefItem *cellDef(int index) const;
    // Appends a cell with the default settings.
    TDBLedgerCellDefItem *addCellDef();
    void removeCellDef(int index);
    void clearCellDefs();

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    TDBLedger *grid() const { return m_grid; }
    // Position among the grid's row definitions, -1 outside a grid.
    int index() const;
    QString displayName() const;

private:
    friend class TDBLedger;
    friend class TDBLedgerCellDefItem;
    void changed(bool layout = true);

    std::vector<std::unique_ptr<TDBLedgerCellDefItem>> m_cellDefs;
    QColor m_color = defaultColor();
    TDBLedger *m_grid = nullptr;
};
