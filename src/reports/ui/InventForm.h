#pragma once

#include "foundation/ui/FormWindow.h"
#include "reports/InventoryPrint.h"

#include <QDate>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace drav::ui {

class ProgressBar;

// What the inventory screen shows and where it prints: the build PutInventory left in the report database
// for the period, the branch's area code and the print context of the previews.
struct InventoryScreenSetup
{
    TraceFiles files;
    QDate first;
    QDate last;
    QString branchAreaCode;
    PrintContext print; // runner, prompter, program folder, report database, header folder, version
};

// "Item Tracing - " + the period: the "Detected Area" list (the outlet names of the build, the branch's own
// selected), the grid of items with their six sums and two-line captions (the item column's second line tells
// the sort, the beginning balance's the day before the period, the balance's the last day), the "Sorting"
// and "Decimal" lists (remembered in SortingSet and DecimalSet), a click on a caption sorting by that column,
// type-ahead in the grid (Backspace takes back a letter, Delete starts again), a trace button under each
// quantity column and F5 for the whole report (invent.rpt). Esc closes.
class InventForm : public FormWindow
{
    Q_OBJECT
public:
    InventForm(InventoryScreenSetup setup, Settings& settings, Prompter& prompter, QWidget* parent = nullptr);

    QComboBox* areaList() const { return m_areas; }
    QComboBox* sortingList() const { return m_sorting; }
    QComboBox* decimalList() const { return m_decimals; }
    QTableWidget* grid() const { return m_grid; }
    QLabel* searchLabel() const { return m_search; }
    QPushButton* traceButton(int column) const; // 1 to 6
    QPushButton* reportButton() const { return m_report; }
    const QString& periodText() const { return m_period; }
    const QString& searchText() const { return m_typed; }
    InventorySort sortColumn() const { return m_sort; }

    // Sorts by a grid column (0 the item name, 1 to 6 the sums).
    void sortBy(int column);
    // Traces the current row's item for a column (1 to 6) and previews it, or warns.
    void trace(int column);
    // F5: the whole screen with invent.rpt.
    void printReport();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadRows();
    void showHeaders();
    void findTyped();
    bool descending() const;
    int decimals() const;

    InventoryScreenSetup m_setup;
    QString m_period;
    QList<DetectedArea> m_areaEntries;
    QList<InventoryRow> m_rows;
    InventorySort m_sort = InventorySort::ItemName;
    QString m_typed;
    QComboBox* m_areas = nullptr;
    QComboBox* m_sorting = nullptr;
    QComboBox* m_decimals = nullptr;
    QLabel* m_search = nullptr;
    QTableWidget* m_grid = nullptr;
    QList<QPushButton*> m_traceButtons;
    QPushButton* m_report = nullptr;
    ProgressBar* m_progress = nullptr;
};

// Opens the inventory screen modally over parent (the report catalogue's entries 0 and 1 after
// PutInventory); returns when it is closed.
void openInventory(InventoryScreenSetup setup, Settings& settings, Prompter& prompter, QWidget* parent);

} // namespace drav::ui
