#pragma once

#include "foundation/ui/FormWindow.h"
#include "records/DepositStore.h"
#include "reports/DepositList.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace drav {
class Clock;
class DepositDesk;
struct Session;
namespace report {
class ReportRunner;
}
} // namespace drav

namespace drav::ui {

// What the expenses and deposits screen works with. The session is read at every opening; reportDatabase
// gives the process's private report database when it is first needed.
struct DepositScreenContext
{
    const Session& session;
    Settings& settings;
    const Clock& clock;
    Prompter& prompter;
    report::ReportRunner& runner;
    QString programFolder;
    std::function<QString()> reportDatabase;
};

// "Expenses and Deposits": the month and time-of-day lists, the list of that batch's entries, ADD (F2),
// DELETE (F3), the month's cash management report (F5) and the entry panel with SAVE (F2) and CANCEL
// (Escape). The rules are DepositDesk's; the screen shows and forwards.
class DepForm : public FormWindow
{
    Q_OBJECT
public:
    DepForm(const DepositScreenContext& context, QWidget* parent = nullptr);
    ~DepForm() override;

    QComboBox* monthList() const { return m_month; }
    QComboBox* batchList() const { return m_batch; }
    QTableWidget* list() const { return m_list; }
    QLabel* yearLabel() const { return m_year; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* exitButton() const { return m_exit; }
    QPushButton* reportButton() const { return m_report; }
    QWidget* entryPanel() const { return m_panel; }
    QLineEdit* dayBox() const { return m_day; }
    QLineEdit* bankBox() const { return m_bank; }
    QLineEdit* amountBox() const { return m_amount; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    bool entryMode() const;

    void addEntry();
    void saveEntry();
    void cancelEntry();
    void deleteEntry();
    void previewMonth();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int selectedMonth() const;
    DepositBatch selectedBatch() const;
    void load();
    void showRows(const QList<DepositListRow>& rows);
    void setEntryMode(bool on);
    void setReportCaption();
    void showError(const QString& text);
    bool handleScreenKey(QKeyEvent* event);
    bool handleFieldKey(QLineEdit* field, QKeyEvent* event);
    QString reportDatabase();

    DepositScreenContext m_context;
    std::unique_ptr<DepositDesk> m_desk;
    QString m_reportDatabase;
    bool m_opening = true;
    QList<DepositListRow> m_rows;
    QComboBox* m_month = nullptr;
    QComboBox* m_batch = nullptr;
    QLabel* m_year = nullptr;
    QTableWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_report = nullptr;
    QWidget* m_panel = nullptr;
    QLineEdit* m_day = nullptr;
    QLineEdit* m_bank = nullptr;
    QLineEdit* m_amount = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The list's middle caption: " Bank / Expense", with " (Lock Date: mm/dd/yyyy)" when a lock date later than
// 01/01/2000 is set.
QString depositListCaption(const QDate& lockDate);

} // namespace drav::ui
