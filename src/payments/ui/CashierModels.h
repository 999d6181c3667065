#pragma once

#include "cashier/AccountJournal.h"
#include "payments/PaymentPosting.h"
#include "records/LookupList.h"
#include "records/ReceiptStore.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <functional>

namespace drav::ui {

// The cashier's ledger grid over the journal's rows: "Month - Day", "Due Date", "Credit ", "Payment ",
// "Prompt  Discount ", "Paid ". The payment heading reads "Payment = F5 " while the payment button shows.
class LedgerModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Day, DueDate, Credit, Payment, PromptDiscount, Paid, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    void setLines(const QList<JournalLine>& lines);
    const QList<JournalLine>& lines() const { return m_lines; }
    void setPaymentButtonShown(bool shown);
    bool paymentButtonShown() const { return m_button; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<JournalLine> m_lines;
    bool m_button = false;
};

// The member list: " Name of Members" and "Code".
class MemberListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setMembers(QList<NamedCode> members);
    const QList<NamedCode>& members() const { return m_members; }
    // The first row whose name begins with the text (names compared as stored) or whose code is the text;
    // -1 when none.
    int findPrefix(const QString& text) const;
    int findCode(const QString& code) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<NamedCode> m_members;
};

// The P.R. list: the number ("Provisional No.") and "<Edit>" ("Edit Receipt") of each receipt; the headings
// tell the keys while there are rows and "No Record" / "Found..." otherwise.
class ReceiptListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<ReceiptListRow> rows);
    const QList<ReceiptListRow>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<ReceiptListRow> m_rows;
};

// The grids' buttons: the cells for which shows() is true are drawn as push buttons, and a click on such a
// cell gives clicked(). A click that only moves the cursor onto a cell does not press its button: the
// button must have been there when the mouse went down.
class CellButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using Shows = std::function<bool(const QModelIndex& index)>;
    CellButtonDelegate(QAbstractItemView* view, Shows shows);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void clicked(const QModelIndex& index);

private:
    QAbstractItemView* m_view;
    Shows m_shows;
    QPersistentModelIndex m_armed;
};

} // namespace drav::ui
