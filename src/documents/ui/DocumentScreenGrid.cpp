// The document screen's item grid: its lines, the totals under their columns, the row height and the
// trace button of the current row.
#include "documents/ItemLines.h"
#include "documents/ui/DocumentScreen.h"
#include "documents/ui/DocumentScreenParts.h"
#include "foundation/DbError.h"
#include "foundation/Prompter.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace drav::ui {

using namespace docscreen;

// Lines are read in the grid order m_gridOrder, and then the totals are read. If only the totals
// fail, the lines still show with default totals. If the lines fail, the grid is emptied.
void DocumentScreen::loadLines()
{
    const ItemLines items(m_context.session, m_context.settings, m_context.prompter);
    QList<ItemLine> lines;
    DocumentTotals totals;
    try {
        lines = items.lines(m_kind, m_number, m_gridOrder);
        totals = items.totals(m_kind, m_number);
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
    m_grid->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const ItemLine& l = lines.at(row);
        // The eight columns are code, description, quantity, price, gross, discount, net and price
        // description. Columns 2 to 6 hold the formatted amounts and are right-aligned.
        const QString cells[8] = { l.itemCode, l.itemDesc, amount(l.qty), amount(l.price),
            amount(l.grossAmount), amount(l.discount), amount(l.netAmount), l.priceDesc };
        for (int c = 0; c < 8; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c >= 2 && c <= 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, c, item);
        }
        // The row id kept on column 0 is what removeItem hands to the core.
        m_grid->item(row, 0)->setData(Qt::UserRole, l.rowId);
    }
    // Selecting the first row gives the trace button a current row to sit on.
    if (!lines.isEmpty())
        m_grid->selectRow(0);
    placeTraceButton();
    showTotals(totals.lines());
}

void DocumentScreen::buildTotals(QVBoxLayout* column)
{
    // The totals stand under their columns and follow them when a column is resized; "Count:" stays at
    // the left, and its clicks change the row height as the two buttons do.
    m_totalsStrip = new QWidget;
    m_totalsStrip->setObjectName(QStringLiteral("TotalsStrip"));
    m_totalsStrip->installEventFilter(this);
    // The order of these names must follow the total indexes, from CountTotal through LessTotal,
    // because the same index picks the label in placeTotals.
    const char* names[TotalCount] = { "TotalCount", "TotalQty", "TotalGross", "TotalNet", "TotalLess" };
    for (int i = 0; i < TotalCount; ++i) {
        m_totalLabels[i] = new QLabel(m_totalsStrip);
        m_totalLabels[i]->setObjectName(QString::fromLatin1(names[i]));
        m_totalLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_totalLabels[CountTotal]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_totalLabels[CountTotal]->setToolTip(
        QStringLiteral("Left-Click to Increase Row Height... Right-Click to Decrease Row Height..."));
    m_totalLabels[CountTotal]->installEventFilter(this);
    // The strip is two text lines tall. The first line holds the totals, and the second holds the
    // less total and the row height buttons.
    const int line = QFontMetrics(font()).height() + 4;
    m_totalsStrip->setFixedHeight(2 * line);
    column->addWidget(m_totalsStrip);

    // The row height controls stand on the second line, at the left under "Count:".
    m_increaseRows = new QPushButton(QStringLiteral("< Increase Row Height >"), m_totalsStrip);
    m_increaseRows->setObjectName(QStringLiteral("IncreaseRowHeight"));
    m_decreaseRows = new QPushButton(QStringLiteral("< Decrease Row Height >"), m_totalsStrip);
    m_decreaseRows->setObjectName(QStringLiteral("DecreaseRowHeight"));
    for (QPushButton* b : { m_increaseRows, m_decreaseRows }) {
        // The buttons take no focus, so clicking them leaves the keyboard in the field being
        // edited.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setFlat(true);
    }
    connect(m_increaseRows, &QPushButton::clicked, this, [this] { setRowHeightSteps(m_rowSteps + 1); });
    connect(m_decreaseRows, &QPushButton::clicked, this, [this] { setRowHeightSteps(m_rowSteps - 1); });
}

void DocumentScreen::showTotals(const QStringList& lines)
{
    // A missing entry in lines gives an empty label rather than an out-of-range read.
    for (int i = 0; i < TotalCount; ++i)
        m_totalLabels[i]->setText(lines.value(i));
    placeTotals();
}

void DocumentScreen::placeTotals()
{
    if (!m_totalsStrip)
        return;
    // Each total is right-aligned to the end of its column: quantity at column 2, gross at column
    // 4, and net and less at column 6. For example, if column 6 ends at x 700 in the strip and the
    // net text measures 52 px, the label spans x 640 to 700. "Count:" sits at the grid's left
    // edge.
    const int line = m_totalsStrip->height() / 2;
    QHeaderView* header = m_grid->horizontalHeader();
    // The right end of a column, in the strip's coordinates.
    const auto columnEnd = [&](int column) {
        const int end = header->sectionViewportPosition(column) + header->sectionSize(column);
        // Mapping through global coordinates turns the viewport position into strip coordinates,
        // so horizontal scrolling and the strip's own offset are both taken into account.
        return m_totalsStrip->mapFromGlobal(m_grid->viewport()->mapToGlobal(QPoint(end, 0))).x();
    };
    const int ends[TotalCount] = { 0, columnEnd(2), columnEnd(4), columnEnd(6), columnEnd(6) };
    for (int i = 0; i < TotalCount; ++i) {
        QLabel* label = m_totalLabels[i];
        const int width = label->fontMetrics().horizontalAdvance(label->text()) + 8;
        const int x = i == CountTotal ? m_totalsStrip->mapFromGlobal(m_grid->mapToGlobal(QPoint(0, 0))).x()
                                      : ends[i] - width;
        label->setGeometry(x, i == LessTotal ? line : 0, width, line);
    }
    // The two buttons follow each other on the second line, starting under "Count:", with 6 px
    // between them.
    int x = m_totalLabels[CountTotal]->x();
    for (QPushButton* b : { m_increaseRows, m_decreaseRows }) {
        const int width = b->fontMetrics().horizontalAdvance(b->text()) + 12;
        b->setGeometry(x, line, width, line);
        x += width + 6;
    }
}

void DocumentScreen::setRowHeightSteps(int steps)
{
    // A quarter inch at a time, from a quarter inch up to one inch.
    m_rowSteps = qBound(1, steps, 4);
    const int quarterInch = qMax(1, logicalDpiY() / 4);
    QHeaderView* rows = m_grid->verticalHeader();
    // The minimum section size is lowered first, so a one-step row of a quarter inch is not held
    // up by the header's minimum.
    rows->setMinimumSectionSize(qMin(rows->minimumSectionSize(), quarterInch));
    rows->setDefaultSectionSize(m_rowSteps * quarterInch);
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->setRowHeight(row, m_rowSteps * quarterInch);
    placeTraceButton();
}

int DocumentScreen::rowHeight() const
{
    // The default section size follows the last step set, so it reports the row height in use.
    return m_grid->verticalHeader()->defaultSectionSize();
}

void DocumentScreen::placeTraceButton()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_grid->rowCount()) {
        m_traceButton->hide();
        return;
    }
    // The button sits inside the right end of the current row's description cell. It is hidden
    // when no row is current or when that cell is scrolled out of the viewport.
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, 1));
    if (!cell.isValid() || !m_grid->viewport()->rect().intersects(cell)) {
        m_traceButton->hide();
        return;
    }
    // The button is square, at most 28 px, and centred vertically. For example, a 40 px cell gives
    // a 28 px button placed 6 px below the cell's top.
    const int side = qMin(cell.height(), 28);
    m_traceButton->setGeometry(cell.right() - side + 1, cell.top() + (cell.height() - side) / 2, side, side);
    m_traceButton->show();
    m_traceButton->raise();
}

void DocumentScreen::traceCurrentRow()
{
    const int row = m_grid->currentRow();
    // The traced code is the text of column 0. Nothing happens when the program gave no trace
    // hook.
    if (row < 0 || !m_grid->item(row, 0) || !m_context.traceItem)
        return;
    m_context.traceItem(m_grid->item(row, 0)->text());
}

} // namespace drav::ui
