/*
 * Table models behind the cashier's grids, and a delegate that draws chosen cells as push buttons.
 * Each model holds a plain list that its setter replaces whole inside a model reset, so attached
 * views rebuild and must set their cursor again. The models are flat: a valid parent has no rows
 * or columns. The delegate watches its view's viewport to arm a button on mouse press, and emits
 * clicked() on the matching release. At each step it asks its shows() function whether the cell is
 * a button at that moment.
 */
#include "payments/ui/CashierModels.h"

#include "foundation/Formats.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace drav::ui {

using namespace Qt::StringLiterals;

// A reset, not row inserts: the whole journal is swapped, so views lose their current index and
// selection.
void LedgerModel::setLines(const QList<JournalLine>& lines)
{
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

void LedgerModel::setPaymentButtonShown(bool shown)
{
    // An unchanged state emits nothing, so repeated calls cause no repaints.
    if (m_button == shown)
        return;
    m_button = shown;
    // The heading text depends on m_button, so views are told to fetch the payment column's header
    // again.
    emit headerDataChanged(Qt::Horizontal, Payment, Payment);
    // Only the first row's payment cell is announced as changed. On an empty ledger nothing is
    // sent, since index(0, Payment) would not exist.
    if (!m_lines.isEmpty())
        emit dataChanged(index(0, Payment), index(0, Payment));
}

int LedgerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int LedgerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LedgerModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end of the list give an empty value instead of indexing out of range.
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const JournalLine& l = m_lines[index.row()];
    // The three amount columns, Credit through PromptDiscount, align right; the others align left.
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Credit && index.column() <= PromptDiscount
            ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Day:
        return ledgerDayText(l);
    case DueDate:
        return formatDate(l.dueDate, patterns::numericDate);
    case Credit:
        return formatAmount(l.credits);
    case Payment:
        return formatAmount(l.payment);
    case PromptDiscount:
        return formatAmount(l.promptDisc);
    case Paid:
        return l.paid ? u"Yes"_s : u"No"_s;
    default:
        return {};
    }
}

QVariant LedgerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Day:
        return u"Month - Day"_s;
    case DueDate:
        return u"Due Date"_s;
    case Credit:
        return u"Credit "_s;
    case Payment:
        // The heading names the F5 key only while the payment button shows.
        return m_button ? u"Payment = F5 "_s : u"Payment"_s;
    case PromptDiscount:
        return u"Prompt  Discount "_s;
    case Paid:
        return u"Paid "_s;
    default:
        return {};
    }
}

void MemberListModel::setMembers(QList<NamedCode> members)
{
    beginResetModel();
    m_members = std::move(members);
    endResetModel();
}

int MemberListModel::findPrefix(const QString& text) const
{
    // Empty text matches nothing; otherwise every name would match, since every name begins with
    // "".
    if (text.isEmpty())
        return -1;
    // The scan goes in list order, so the earlier of two matching rows wins: "al" finds "ALBA"
    // before "ALLEN" when listed so. The code comparison is exact and case-sensitive.
    for (int i = 0; i < m_members.size(); ++i)
        if (m_members[i].name.startsWith(text, Qt::CaseInsensitive) || m_members[i].code == text)
            return i;
    return -1;
}

int MemberListModel::findCode(const QString& code) const
{
    // Exact matches only; among duplicate codes the first row is returned.
    for (int i = 0; i < m_members.size(); ++i)
        if (m_members[i].code == code)
            return i;
    return -1;
}

int MemberListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_members.size());
}

int MemberListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant MemberListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_members.size() || role != Qt::DisplayRole)
        return {};
    const NamedCode& m = m_members[index.row()];
    return index.column() == 0 ? m.name : m.code;
}

QVariant MemberListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == 0 ? u" Name of Members"_s : u"Code"_s;
}

void ReceiptListModel::setRows(QList<ReceiptListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int ReceiptListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReceiptListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ReceiptListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return {};
    // Column 1 holds the fixed text "<Edit>" on every row, not data from the row.
    return index.column() == 0 ? m_rows[index.row()].orno : u"<Edit>"_s;
}

QVariant ReceiptListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // While rows exist, the headings name the click and the F6 or F7 key. An empty list reads "No
    // Record" over "Found..." across the two columns.
    if (role == Qt::DisplayRole && !m_rows.isEmpty())
        return section == 0 ? u"To View, Click\nButton or F6"_s : u"To Edit, Click\nButton or F7"_s;
    return section == 0 ? u"No Record"_s : u"Found..."_s;
}

// ---- Buttons in the grids ---------------------------------------------------------------------------------

CellButtonDelegate::CellButtonDelegate(QAbstractItemView* view, Shows shows)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_shows(std::move(shows))
{
    // The filter sees viewport presses before the view handles them and moves its cursor, so a
    // press is judged against the cell as it was.
    view->viewport()->installEventFilter(this);
}

void CellButtonDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Cells for which shows() is false are painted as ordinary items.
    if (!m_shows(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionButton button;
    // One pixel comes off each side, so neighbouring buttons don't touch.
    button.rect = option.rect.adjusted(1, 1, -1, -1);
    button.text = index.data(Qt::DisplayRole).toString();
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    // The armed cell draws sunken while the mouse is held on it.
    if (m_armed == index)
        button.state |= QStyle::State_Sunken;
    // Uses the widget's style when the option names a widget, and the application style otherwise.
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

bool CellButtonDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // Seen before the grid moves its cursor: whether the cell pressed shows its button now.
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
        // Only a left press on a cell already showing its button arms it; any other press disarms.
        m_armed = mouse->button() == Qt::LeftButton && index.isValid() && m_shows(index)
            ? QPersistentModelIndex(index)
            : QPersistentModelIndex();
    }
    // The press is never swallowed: the view still moves its cursor as usual.
    return QStyledItemDelegate::eventFilter(watched, event);
}

bool CellButtonDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click needs all of these: a left release on the armed cell, inside its rect, with the
        // cell still showing a button. Pressing on row 2 and releasing on row 3 gives no click.
        const bool pressed = m_armed.isValid() && m_armed == index && mouse->button() == Qt::LeftButton
            && option.rect.contains(mouse->position().toPoint()) && m_shows(index);
        // Every release disarms, so a later release can't fire from an old press.
        m_armed = QPersistentModelIndex();
        if (pressed) {
            emit clicked(index);
            // A handled click stops here; other events go on to the base delegate.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace drav::ui
