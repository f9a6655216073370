/*
 * Holds one cell's settings and reports every real change to the line definition that owns it.
 * Each setter returns early when the normalised value equals the stored one, so repeated sets
 * report nothing. Otherwise it stores the value and calls changed(), which goes through the owning
 * line to the grid. Copying takes only the settings fields. The owner, rectangle, resolved column,
 * header label, pressed flag and sort state keep their default initialisers in a new copy, and
 * keep their current values in an assigned one.
 */
#include "ui/TDBLedgerCellDefItem.h"

#include "ui/TDBLedgerRowDefItem.h"

#include <algorithm>

// The run-time fields are not listed here, so they take their member initialisers: no owner, empty
// rectangle, column -1 and sort state 0.
TDBLedgerCellDefItem::TDBLedgerCellDefItem(const TDBLedgerCellDefItem &other)
    : m_fieldName(other.m_fieldName), m_modelColumn(other.m_modelColumn), m_dispName(other.m_dispName),
      m_widthType(other.m_widthType), m_width(other.m_width), m_alignment(other.m_alignment),
      m_allowClickTitle(other.m_allowClickTitle), m_showSortIcon(other.m_showSortIcon), m_visible(other.m_visible),
      m_fitText(other.m_fitText)
{
}

// Assignment overwrites only the settings. This cell keeps its owner, rectangle and sort state,
// and changed() tells that owner.
TDBLedgerCellDefItem &TDBLedgerCellDefItem::operator=(const TDBLedgerCellDefItem &other)
{
    if (this == &other)
        return *this;
    m_fieldName = other.m_fieldName;
    m_modelColumn = other.m_modelColumn;
    m_dispName = other.m_dispName;
    m_widthType = other.m_widthType;
    m_width = other.m_width;
    m_alignment = other.m_alignment;
    m_allowClickTitle = other.m_allowClickTitle;
    m_showSortIcon = other.m_showSortIcon;
    m_visible = other.m_visible;
    m_fitText = other.m_fitText;
    changed();
    return *this;
}

void TDBLedgerCellDefItem::setFieldName(const QString &fieldName)
{
    if (m_fieldName == fieldName)
        return;
    m_fieldName = fieldName;
    changed();
}

void TDBLedgerCellDefItem::setFitText(const QString &text)
{
    if (m_fitText == text)
        return;
    m_fitText = text;
    changed();
}

void TDBLedgerCellDefItem::setModelColumn(int column)
{
    // Any negative column means "none". For example, -5 is stored as -1, so a later
    // setModelColumn(-1) reports no change.
    column = std::max(column, -1);
    if (m_modelColumn == column)
        return;
    m_modelColumn = column;
    changed();
}

void TDBLedgerCellDefItem::setDispName(const QString &dispName)
{
    if (m_dispName == dispName)
        return;
    m_dispName = dispName;
    changed();
}

void TDBLedgerCellDefItem::setWidthType(TDBLedgerWidthType widthType)
{
    if (m_widthType == widthType)
        return;
    m_widthType = widthType;
    changed();
}

void TDBLedgerCellDefItem::setWidth(int width)
{
    // Negative widths are stored as 0.
    width = std::max(width, 0);
    if (m_width == width)
        return;
    m_width = width;
    changed();
}

void TDBLedgerCellDefItem::setAlignment(Qt::Alignment alignment)
{
    // Only the horizontal placement counts; the text is always centred vertically.
    if (alignment & Qt::AlignHCenter)
        alignment = Qt::AlignHCenter;
    else if (alignment & Qt::AlignRight)
        alignment = Qt::AlignRight;
    else
        alignment = Qt::AlignLeft;
    // The check runs after the flags are reduced. AlignRight | AlignVCenter becomes AlignRight, so
    // it counts as no change when right is already set. AlignJustify has neither the centre nor
    // the right flag, so it becomes AlignLeft.
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    changed();
}

void TDBLedgerCellDefItem::setAllowClickTitle(bool allow)
{
    if (m_allowClickTitle == allow)
        return;
    m_allowClickTitle = allow;
    changed();
}

void TDBLedgerCellDefItem::setShowSortIcon(bool show)
{
    if (m_showSortIcon == show)
        return;
    m_showSortIcon = show;
    changed();
}

void TDBLedgerCellDefItem::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    changed();
}

QString TDBLedgerCellDefItem::title() const
{
    if (!m_dispName.isEmpty())
        return m_dispName;
    // The model's header label is used only while the field resolves to a column. After resolution
    // fails (-1), a label left from earlier is ignored and the field name shows instead.
    if (m_resolvedColumn >= 0 && !m_fieldLabel.isEmpty())
        return m_fieldLabel;
    return m_fieldName;
}

void TDBLedgerCellDefItem::setSortState(int state)
{
    if (m_sortState == state)
        return;
    m_sortState = state;
    // A sort arrow changes only the painting, so the owner is told with layout false. An unowned
    // cell keeps the state without reporting it.
    if (m_rowDef)
        m_rowDef->changed(false);
}

// Looks this cell up by pointer among its owner's cells. It returns -1 when there is no owner.
int TDBLedgerCellDefItem::index() const
{
    if (!m_rowDef)
        return -1;
    for (int i = 0; i < m_rowDef->cellDefCount(); ++i) {
        if (m_rowDef->cellDef(i) == this)
            return i;
    }
    return -1;
}

void TDBLedgerCellDefItem::changed()
{
    // Without an owner the change is only stored; nothing is repainted or laid out.
    if (m_rowDef)
        m_rowDef->changed();
}
