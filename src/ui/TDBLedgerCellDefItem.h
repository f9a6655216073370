#pragma once

#include <QRect>
#include <QString>

class TDBLedgerRowDefItem;

enum class TDBLedgerWidthType { laFixed, laVariable };

// One cell of a ledger grid line: which model column it shows, its title and how it takes its width. The grid
// fills in the run-time part (rectangle, computed width, resolved column) and keeps the title's sort state.
class TDBLedgerCellDefItem {
public:
    TDBLedgerCellDefItem() = default;
    // Copies the definition; the copy belongs to no line and starts unsorted.
    TDBLedgerCellDefItem(const TDBLedgerCellDefItem &other);
    TDBLedgerCellDefItem &operator=(const TDBLedgerCellDefItem &other);

    // Matched without regard to case against the model's header text or its field-name header role.
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &fieldName);
    // A model column named directly; it wins over the field name when set (-1: none).
    int modelColumn() const { return m_modelColumn; }
    void setModelColumn(int column);
    QString dispName() const { return m_dispName; }
    void setDispName(const QString &dispName);
    TDBLedgerWidthType widthType() const { return m_widthType; }
    void setWidthType(TDBLedgerWidthType widthType);
    // Pixels for a fixed cell; weight and minimum for a variable one.
    int width() const { return m_width; }
    void setWidth(int width);
    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool allowClickTitle() const { return m_allowClickTitle; }
    void setAllowClickTitle(bool allow);
    bool showSortIcon() const { return m_showSortIcon; }
    void setShowSortIcon(bool show);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    // A cell with a fit text (money, dates) is never narrower than that text, its title and the widest value
    // among the records shown, whatever its width says; the other cells take what is left.
    QString fitText() const { return m_fitText; }
    void setFitText(const QString &text);

    // The title shown in the header: DispName, else the column's header text, else the field name.
    QString title() const;

    // Inside the band: left, top, computed width and line pitch; empty while hidden.
    QRect rect() const { return m_rect; }
    int computedWidth() const { return m_rect.width(); }
    // The model column shown, -1 when the field does not exist.
    int resolvedColumn() const { return m_resolvedColumn; }
    bool isPressed() const { return m_pressed; }
    // 0 none, 1 up arrow, 2 down arrow; what order a state means is up to the window.
    int sortState() const { return m_sortState; }
    void setSortState(int state);

    TDBLedgerRowDefItem *rowDef() const { return m_rowDef; }
    int index() const;

private:
    friend class TDBLedger;
    friend class TDBLedgerRowDefItem;
    void changed();

    QString m_fieldName;
    int m_modelColumn = -1;
    QString m_dispName;
    TDBLedgerWidthType m_widthType = TDBLedgerWidthType::laVariable;
    int m_width = 100;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_allowClickTitle = false;
    bool m_showSortIcon = false;
    bool m_visible = true;
    QString m_fitText;

    TDBLedgerRowDefItem *m_rowDef = nullptr;
    QRect m_rect;
    int m_resolvedColumn = -1;
    QString m_fieldLabel;
    bool m_pressed = false;
    int m_sortState = 0;
};
