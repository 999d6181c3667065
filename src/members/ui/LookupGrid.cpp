/*
 * A captioned grid for picking a row by keyboard. setRows sets columns and rows and clears the
 * typed text. Re-sorting asks the caller's sorter for the whole row set again and refills the grid
 * instead of sorting inside the table. Key presses on the table pass through eventFilter, which
 * handles Enter, Escape, F3 to F6 and type-ahead; other keys go on to the table. chosen carries
 * the row's index in the grid as currently sorted.
 */
#include "members/ui/LookupGrid.h"

#include "members/MemberLookupLists.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace drav::ui {

LookupGrid::LookupGrid(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("LookupGrid"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    m_caption = new QLabel;
    m_caption->setObjectName(QStringLiteral("LookupCaption"));
    m_caption->setStyleSheet(QStringLiteral("background: #000080; color: white; padding: 2px;"));
    layout->addWidget(m_caption);
    m_table = new QTableWidget;
    // Whole rows, one at a time, with no cell editing: the grid is only for picking.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // A heading click sorts by that column ascending.
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_table->installEventFilter(this);
    layout->addWidget(m_table);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { sortBy(column, false); });
    // A double-click on any cell chooses its row.
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit chosen(row); });
    showTyped();
}

void LookupGrid::setRows(const QStringList& captions, const QList<QStringList>& rows)
{
    // Column count comes from the captions; surplus row values are dropped and missing ones become
    // empty cells through value(c).
    m_table->setColumnCount(int(captions.size()));
    m_table->setHorizontalHeaderLabels(captions);
    m_typed.clear();
    fill(rows);
    // An empty grid gets -1, which leaves no current cell.
    m_table->setCurrentCell(rows.isEmpty() ? -1 : 0, 0);
    showTyped();
}

void LookupGrid::fill(const QList<QStringList>& rows)
{
    m_table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < m_table->columnCount(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
    // Only the first column is sized to its contents; the last stretches to the grid's width.
    m_table->resizeColumnToContents(0);
}

void LookupGrid::sortBy(int column, bool descending)
{
    // Without a sorter, heading clicks and F3/F4 do nothing.
    if (!m_sorter)
        return;
    // The typed text is kept across a sort.
    fill(m_sorter(column, descending));
    // The grid keeps the sorted column current.
    m_table->setCurrentCell(m_table->rowCount() > 0 ? 0 : -1, column);
}

int LookupGrid::currentRow() const
{
    return m_table->currentRow();
}

int LookupGrid::currentColumn() const
{
    // No current cell (-1) reads as column 0, so type-ahead and sorting still have a column.
    return qMax(0, m_table->currentColumn());
}

QString LookupGrid::value(int row, int column) const
{
    const QTableWidgetItem* item = m_table->item(row, column);
    return item ? item->text() : QString();
}

int LookupGrid::rowCount() const
{
    return m_table->rowCount();
}

void LookupGrid::goTo(int row)
{
    // Rows outside the grid are ignored, e.g. F6 on an empty grid asks for row -1 and nothing
    // moves.
    if (row >= 0 && row < m_table->rowCount())
        m_table->setCurrentCell(row, currentColumn());
}

void LookupGrid::showTyped()
{
    m_caption->setText(m_typed.isEmpty() ? QStringLiteral(" ") : m_typed);
}

bool LookupGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_table || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter with no current row is still consumed, without choosing.
        if (currentRow() >= 0)
            emit chosen(currentRow());
        return true;
    case Qt::Key_Escape:
        emit closed();
        return true;
    case Qt::Key_F5:
        goTo(0);
        return true;
    case Qt::Key_F6:
        goTo(m_table->rowCount() - 1);
        return true;
    case Qt::Key_F3:
    case Qt::Key_F4:
        // F3 sorts ascending, F4 descending, by the current column.
        sortBy(currentColumn(), key->key() == Qt::Key_F4);
        return true;
    default:
        break;
    }
    // Ctrl and Alt combinations go to the table untouched and never extend the typed text.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return QFrame::eventFilter(watched, event);
    // typeAheadText gives the new typed text, or nothing when the key does not extend it, in which
    // case the key passes on.
    if (const auto typed = typeAheadText(m_typed, key->key(), key->text())) {
        m_typed = *typed;
        showTyped();
        QStringList values;
        const int column = currentColumn();
        // Values are read from the current column in display order, so the match follows the
        // current sort.
        for (int r = 0; r < m_table->rowCount(); ++r)
            values << value(r, column);
        // Any row typeAheadRow gives outside the grid leaves the current row where it was.
        goTo(typeAheadRow(values, m_typed));
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace drav::ui
