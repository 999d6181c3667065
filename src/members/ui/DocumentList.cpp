/*
 * Shows one record kind's documents in a single-selection table, filled from RecordSearch by
 * load() or by a heading click, which reloads in that column's order. Moving the current row emits
 * documentShown with the row's number, except while load() or selectNumber() hold m_quiet, so
 * moves made by the code itself are not reported back. A double-click or Enter emits finished. The
 * double-click takes the row of its first press, which mousePressEvent records, because the rows
 * may have moved between the two presses.
 */
#include "members/ui/DocumentList.h"

#include "foundation/DbError.h"
#include "foundation/Formats.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace drav::ui {

// The rows of a kind's documents as the list shows them. A whole year of T.R.A.s runs to hundreds of
// thousands of rows, so the model keeps the rows as read and formats a cell only when it is drawn.
class DocumentListModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void reset(QStringList headings, QList<DocumentListRow> rows)
    {
        // Resetting drops every index the view holds; the recorded presses, being persistent
        // indexes, become invalid here too.
        beginResetModel();
        m_headings = std::move(headings);
        m_rows = std::move(rows);
        endResetModel();
    }
    const QList<DocumentListRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // Only the root has rows, so views never treat a row as a parent.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only display text is given, and the row bound guards against an index left over from
        // before a reset.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
            return {};
        const DocumentListRow& row = m_rows[index.row()];
        switch (index.column()) {
        case 0:
            return row.number;
        case 1:
            return formatDate(row.date, patterns::numericDate);
        default:
            return row.name;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Past the last heading, value() gives an empty caption rather than failing.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_headings.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QStringList m_headings;
    QList<DocumentListRow> m_rows;
};

DocumentList::DocumentList(const DatabasePaths& paths, QWidget* parent)
    : QTableView(parent)
    , m_paths(paths)
    , m_model(new DocumentListModel(this))
{
    setObjectName(QStringLiteral("AllGrid"));
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // Every line has the same height, which spares measuring hundreds of thousands of them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    // Widths are in pixels; the name column takes the rest through the stretched last section.
    setColumnWidth(0, 90);
    setColumnWidth(1, 100);
    // The order comes from the database for the clicked column, not from sorting in the view.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { load(m_kind, RecordSearch::documentListOrderForColumn(column)); });
    connect(
        selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
            if (!m_quiet && current.isValid())
                emit documentShown(number(current.row()));
        });
}

void DocumentList::load(RecordKind kind, DocumentListOrder order)
{
    m_kind = kind;
    m_order = order;
    // The reset below moves the current row; quiet keeps that from emitting documentShown.
    m_quiet = true;
    const RecordSearch search(m_paths);
    QList<DocumentListRow> rows;
    try {
        rows = search.documentList(kind, order);
    } catch (const DbError& error) {
        // After a failure the rows stay empty, and the reset still runs, so no rows of an earlier
        // kind remain under the new headings.
        emit failed(error.message());
    }
    m_model->reset(RecordSearch::documentListCaptions(kind), rows);
    m_quiet = false;
}

int DocumentList::rowCount() const
{
    return m_model->rowCount();
}

QString DocumentList::number(int row) const
{
    // A row outside the list gives an empty number, so callers need no check of their own.
    return row >= 0 && row < m_model->rows().size() ? m_model->rows()[row].number : QString();
}

QDate DocumentList::date(int row) const
{
    return row >= 0 && row < m_model->rows().size() ? m_model->rows()[row].date : QDate();
}

QString DocumentList::heading(int column) const
{
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int DocumentList::rowOf(const QString& wanted) const
{
    const QList<DocumentListRow>& rows = m_model->rows();
    // A linear scan that returns the first row with that number, or -1 when none has it.
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].number == wanted)
            return r;
    return -1;
}

bool DocumentList::selectNumber(const QString& wanted)
{
    const int row = rowOf(wanted);
    if (row < 0)
        return false;
    // Choosing a row by its number is not reported as the user showing a document.
    m_quiet = true;
    setCurrentIndex(m_model->index(row, 0));
    scrollTo(m_model->index(row, 0));
    m_quiet = false;
    return true;
}

void DocumentList::mousePressEvent(QMouseEvent* event)
{
    // The two latest presses are kept, so the double-click can go back to the first of them.
    m_earlierPress = m_lastPress;
    m_earlierPressTime = m_lastPressTime;
    m_lastPress = indexAt(event->position().toPoint());
    m_lastPressTime = event->timestamp();
    QTableView::mousePressEvent(event);
}

void DocumentList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    // The pointer stands still during a double-click, but the rows may move under it (the window or the
    // list moved after the first click showed its document): the row of the first click is the one meant.
    // The second press comes just before this event; the first one within the double-click time before it.
    constexpr quint64 SameMoment = 5; // milliseconds
    // The subtraction is tested only after the >= check, so the unsigned difference cannot wrap.
    // For example, with the second press at 1000, the event at 1003 and the first press at 800, a
    // 400 ms double-click time means both presses are seen and the row of the press at 800 is
    // used.
    const bool secondPressSeen = m_lastPress.isValid() && event->timestamp() >= m_lastPressTime
        && event->timestamp() - m_lastPressTime <= SameMoment;
    const bool firstPressSeen = secondPressSeen && m_earlierPress.isValid()
        && m_lastPressTime - m_earlierPressTime <= quint64(QApplication::doubleClickInterval());
    const QModelIndex meant = !secondPressSeen ? indexAt(event->position().toPoint())
        : firstPressSeen                       ? QModelIndex(m_earlierPress)
                                               : QModelIndex(m_lastPress);
    // Cleared so that a later double-click cannot reuse these presses.
    m_earlierPress = QPersistentModelIndex();
    m_lastPress = QPersistentModelIndex();
    if (!meant.isValid()) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    if (currentIndex().row() != meant.row())
        setCurrentIndex(meant);
    event->accept();
    emit finished();
}

void DocumentList::keyPressEvent(QKeyEvent* event)
{
    // Enter is taken here and not passed on; other keys keep the table's usual handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit finished();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace drav::ui
