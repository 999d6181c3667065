#pragma once

#include "foundation/ui/FormWindow.h"
#include "payments/Approval.h"
#include "records/MemberStore.h"

#include <QAbstractTableModel>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace drav::ui {

struct CashierScreenContext;

// The approval screen's member list: " Last Name ", " First Name", " Middle Name", " Maximum  Credit Limit ",
// "ID NO.", "Address", "TelNo".
class ApprovalMemberModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { LastName, FirstName, MiddleName, CreditLimit, Code, Address, Telephone, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    void setMembers(QList<MemberRow> members);
    const QList<MemberRow>& members() const { return m_members; }
    // The value of a column as the search compares it.
    static QString searchText(const MemberRow& member, int column);
    // The first row whose value in the column begins with the text (without regard to case); 0 for an empty
    // text; -1 when none.
    int findPrefix(int column, const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<MemberRow> m_members;
};

// Approval printing: the member list with its search, and the computation panel whose figures are
// ApprovalEntry's. Opened with a member code it lists and chooses that member only, and Escape closes it.
class ApproveForm : public FormWindow
{
    Q_OBJECT
public:
    ApproveForm(
        const CashierScreenContext& context, const QString& memberCode = {}, QWidget* parent = nullptr);
    ~ApproveForm() override;

    const ApprovalEntry& entry() const { return m_entry; }
    bool panelOpen() const;
    const QString& searchText() const { return m_search; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    bool searchKey(const QKeyEvent* key);
    void searchChanged();
    void chooseSelected();
    void openPanel();
    void closePanel();
    void leaveAmount(ApprovalEntry::Field field);
    void showFigures();
    void print(bool toPrinter);
    QLineEdit* amountBox(ApprovalEntry::Field field) const;

    const CashierScreenContext& m_context;
    const bool m_oneMember;
    ApprovalEntry m_entry;
    QString m_search;

    ApprovalMemberModel* m_members = nullptr;
    QLabel* m_listCaption = nullptr;
    QTableView* m_list = nullptr;
    QPushButton* m_choose = nullptr;
    QFrame* m_panel = nullptr;
    QLabel* m_name = nullptr;
    QLineEdit* m_amounts[ApprovalEntry::FieldCount] = {};
    QLineEdit* m_remarks = nullptr;
    QLineEdit* m_address = nullptr;
    QLabel* m_limit = nullptr;
    QLabel* m_formula = nullptr;
    QLabel* m_approved = nullptr;
    QLabel* m_calculation = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace drav::ui
