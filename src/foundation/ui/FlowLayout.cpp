/*
 * Places a layout's widgets in rows by their size hints, right-aligned, starting a new row when
 * the next item would pass the width. arrange() does the work for both setGeometry(), which places
 * the items, and heightForWidth(), which only measures, so the reported height matches the
 * placement. The layout owns its items and deletes them when it is destroyed.
 */
#include "foundation/ui/FlowLayout.h"

#include <QWidget>

namespace drav::ui {

FlowLayout::FlowLayout(QWidget* parent, int spacing)
    : QLayout(parent)
    , m_spacing(spacing)
{
    // No margins of its own, so a row of buttons lines up with the controls around it.
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt() gives nullptr past the end, which ends the loop once every item is deleted.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    // No direction: items keep their size hints and never stretch.
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // The widest single item: everything else can move to a further row.
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Everything in one row.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_spacing : 0) + item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Rows are filled left to right, then each row is moved to the right edge.
    QList<QList<QLayoutItem*>> rows(1);
    QList<int> rowWidths { 0 };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const int w = item->sizeHint().width();
        int& used = rowWidths.last();
        // An item opens a new row only if the current row already holds one, so an item wider than
        // the area still gets a row of its own.
        if (!rows.last().isEmpty() && used + m_spacing + w > area.width()) {
            rows.append(QList<QLayoutItem*>());
            rowWidths.append(0);
        }
        rowWidths.last() += (rows.last().isEmpty() ? 0 : m_spacing) + w;
        rows.last().append(item);
    }
    int y = area.y();
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].isEmpty())
            continue;
        int rowHeight = 0;
        for (const QLayoutItem* item : rows[r])
            rowHeight = qMax(rowHeight, item->sizeHint().height());
        // Example: width 200, spacing 6, items 80, 90 and 60. Row one holds 80 and 90 (176 wide)
        // and starts at x 24; adding 60 would make 242, over 200, so 60 starts row two at x 140.
        int x = area.x() + qMax(0, area.width() - rowWidths[r]);
        for (QLayoutItem* item : rows[r]) {
            const QSize hint = item->sizeHint();
            // An item wider than the area is cut to the area's width.
            const int w = qMin(hint.width(), area.width());
            if (place)
                item->setGeometry(QRect(x, y, w, rowHeight));
            x += w + m_spacing;
        }
        y += rowHeight + m_spacing;
    }
    const QMargins m = contentsMargins();
    // The spacing added after the last row is taken back; with no visible item the height is only
    // the margins.
    const int used = y > area.y() ? y - m_spacing - area.y() : 0;
    return used + m.top() + m.bottom();
}

} // namespace drav::ui
