/*
 * Owns a line's cells through unique_ptr and points each cell's m_rowDef back at this line, so
 * that cell changes arrive here. Each change is passed to the grid's definitionsChanged with a
 * layout flag. The flag is false only for colour. Removal and clearing first call the grid's
 * forgetCell for each cell that goes, so the grid drops any pointer it holds to it.
 */
#include "ui/TDBLedgerRowDefItem.h"

#include "ui/TDBLedger.h"

// Each cell is cloned and re-parented to the new line. The grid pointer stays null.
TDBLedgerRowDefItem::TDBLedgerRowDefItem(const TDBLedgerRowDefItem &other) : m_color(other.m_color)
{
    for (const auto &cell : other.m_cellDefs) {
        m_cellDefs.push_back(std::make_unique<TDBLedgerCellDefItem>(*cell));
        m_cellDefs.back()->m_rowDef = this;
    }
}

TDBLedgerRowDefItem &TDBLedgerRowDefItem::operator=(const TDBLedgerRowDefItem &other)
{
    if (this == &other)
        return *this;
    // The old cells are destroyed before the copies are made. This line keeps its own grid
    // pointer, and changed() reports the new contents to that grid.
    m_cellDefs.clear();
    for (const auto &cell : other.m_cellDefs) {
        m_cellDefs.push_back(std::make_unique<TDBLedgerCellDefItem>(*cell));
        m_cellDefs.back()->m_rowDef = this;
    }
    m_color = other.m_color;
    changed();
    return *this;
}

TDBLedgerRowDefItem::~TDBLedgerRowDefItem() = default;

TDBLedgerCellDefItem *TDBLedgerRowDefItem::cellDef(int index) const
{
    if (index < 0 || index >= cellDefCount())
        return nullptr;
    // Out-of-range indexes, including negative ones, give null instead of reaching the vector.
    return m_cellDefs[size_t(index)].get();
}

TDBLedgerCellDefItem *TDBLedgerRowDefItem::addCellDef()
{
    m_cellDefs.push_back(std::make_unique<TDBLedgerCellDefItem>());
    m_cellDefs.back()->m_rowDef = this;
    changed();
    return m_cellDefs.back().get();
}

void TDBLedgerRowDefItem::removeCellDef(int index)
{
    if (index < 0 || index >= cellDefCount())
        return;
    // The grid may be holding the cell as pressed: let it forget the cell before it goes.
    if (m_grid)
        m_grid->forgetCell(m_cellDefs[size_t(index)].get());
    m_cellDefs.erase(m_cellDefs.begin() + index);
    changed();
}

void TDBLedgerRowDefItem::clearCellDefs()
{
    if (m_cellDefs.empty())
        return;
    // Each cell is forgotten while it is still alive, before clear() destroys them all.
    if (m_grid) {
        for (const auto &cell : m_cellDefs)
            m_grid->forgetCell(cell.get());
    }
    m_cellDefs.clear();
    changed();
}

void TDBLedgerRowDefItem::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    // A background colour needs only a repaint, not a new layout.
    changed(false);
}

int TDBLedgerRowDefItem::index() const
{
    if (!m_grid)
        return -1;
    for (int i = 0; i < m_grid->rowDefCount(); ++i) {
        if (m_grid->rowDef(i) == this)
            return i;
    }
    return -1;
}

QString TDBLedgerRowDefItem::displayName() const
{
    // Outside a grid, index() is -1, which gives "Row -1".
    return QStringLiteral("Row ") + QString::number(index());
}

void TDBLedgerRowDefItem::changed(bool layout)
{
    if (m_grid)
        m_grid->definitionsChanged(layout);
}
