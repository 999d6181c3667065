/*
 * Runs the item tracing screen over a fixed period. The area, sorting and decimal lists, together
 * with the clicked header column held in m_sort, decide which rows loadRows reads through
 * inventoryRows into m_rows and the grid, and how they are shown. Typing into the grid builds a
 * search text that moves the current row to the first matching item. Each trace button prints the
 * movement of one quantity column for the current item while the progress bar follows. F5 or PRINT
 * REPORT prints the whole inventory for the period.
 */
#include "reports/ui/InventForm.h"

#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/ui/ProgressBar.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace drav::ui {

namespace {

// One item-name column is followed by six quantity columns; column c's trace caption is
// TraceCaptions[c - 1].
constexpr int Columns = 7;

// The first caption line of each column.
const QString Captions[Columns] = { u" Item Name (Item Type)"_s, u"Beg. Bal. QTY"_s, u"D.R./S.T.R. QTY"_s,
    u"REP. QTY"_s, u"S.T.R. QTY"_s, u"T.R.A. QTY"_s, u"Balance QTY"_s };

// The trace buttons, under the quantity columns.
const QString TraceCaptions[Columns - 1]
    = { u"&Beg. Bal."_s, u"&D.R./S.T.R."_s, u"&REP."_s, u"&S.T.R."_s, u"&T.R.A."_s, u"Ba&lance"_s };

// Shows the hourglass while it lives.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is barred so that each override is restored exactly once.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

InventForm::InventForm(InventoryScreenSetup setup, Settings& settings, Prompter& prompter, QWidget* parent)
    : FormWindow(u"InventForm"_s, settings, prompter, parent)
    , m_setup(std::move(setup))
    , m_period(reportPeriodText(m_setup.first, m_setup.last))
{
    // A print setup without a prompter falls back to the form's prompter.
    if (!m_setup.print.prompter)
        m_setup.print.prompter = &prompter;
    setTitle(u"Item Tracing - "_s + m_period);
    setMinimumSize(1000, 600);

    auto* top = new QHBoxLayout;
    auto addLabelled = [&](const QString& caption, QComboBox* box, int stretch) {
        auto* label = new QLabel(caption, this);
        followColour(label);
        label->setBuddy(box);
        top->addWidget(label);
        top->addWidget(box, stretch);
        top->addSpacing(14);
    };
    m_areas = new QComboBox(this);
    m_areas->setObjectName(u"areaList"_s);
    m_sorting = new QComboBox(this);
    m_sorting->setObjectName(u"sortingList"_s);
    // descending() treats index 1 as descending, so these two entries must keep this order.
    m_sorting->addItems({ u"Ascending  (A to Z, 0 to 9)"_s, u"Descending  (Z to A, 9 to 0)"_s });
    m_decimals = new QComboBox(this);
    m_decimals->setObjectName(u"decimalList"_s);
    // The index is the number of decimal places, from 0 to 3.
    m_decimals->addItems({ u"0"_s, u"1"_s, u"2"_s, u"3"_s });
    addLabelled(u"Detected &Area"_s, m_areas, 3);
    addLabelled(u"S&orting"_s, m_sorting, 2);
    addLabelled(u"De&cimal"_s, m_decimals, 0);
    contentLayout()->addLayout(top);

    m_search = new QLabel(this);
    m_search->setObjectName(u"searchLabel"_s);
    QFont bold = m_search->font();
    bold.setBold(true);
    m_search->setFont(bold);
    m_search->setMinimumHeight(m_search->fontMetrics().height() + 4);
    followColour(m_search);
    contentLayout()->addWidget(m_search);

    m_grid = new QTableWidget(0, Columns, this);
    m_grid->setObjectName(u"grid"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Quantity columns are fixed at 120 pixels so that the trace buttons below, also 120 wide with
    // no spacing, line up with them.
    for (int c = 1; c < Columns; ++c) {
        m_grid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
        m_grid->setColumnWidth(c, 120);
    }
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->installEventFilter(this);
    contentLayout()->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    auto* traceLabel = new QLabel(u"Trace the current item:"_s, this);
    followColour(traceLabel);
    buttons->addStretch(1);
    buttons->addWidget(traceLabel);
    buttons->addSpacing(8);
    for (int c = 1; c < Columns; ++c) {
        auto* button = new QPushButton(TraceCaptions[c - 1], this);
        button->setObjectName(u"traceButton"_s + QString::number(c));
        button->setFixedWidth(120);
        button->setAutoDefault(false);
        // Each button captures its column number, 1 to 6, which trace() turns into the movement.
        connect(button, &QPushButton::clicked, this, [this, c] { trace(c); });
        m_traceButtons << button;
        buttons->addWidget(button);
    }
    // The buttons stand under their columns, clear of the grid's scroll bar.
    buttons->addSpacing(m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    buttons->setSpacing(0);
    contentLayout()->addLayout(buttons);

    auto* bottom = new QHBoxLayout;
    m_progress = new ProgressBar(this);
    m_progress->setObjectName(u"progressBar"_s);
    m_report = new QPushButton(u"PRINT REPORT = F5"_s, this);
    m_report->setObjectName(u"reportButton"_s);
    m_report->setAutoDefault(false);
    bottom->addWidget(m_progress, 1);
    bottom->addWidget(m_report);
    contentLayout()->addLayout(bottom);

    // The stored values restore the last choices. They are set before the change signals are
    // connected, so they trigger no load and no settings write.
    m_sorting->setCurrentIndex(settings.sortingSet() == 1 ? 1 : 0);
    m_decimals->setCurrentIndex(settings.decimalSet());
    try {
        // If the areas cannot be read, the message is shown and the area list stays empty. That
        // leaves no rows and makes printReport refuse.
        m_areaEntries = detectedAreas(m_setup.files.reportDatabase);
    } catch (const DbError& error) {
        prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
    for (const DetectedArea& area : m_areaEntries)
        m_areas->addItem(area.name, area.code);
    m_areas->setCurrentIndex(preferredArea(m_areaEntries, m_setup.branchAreaCode));
    // This is the single first load, made before the change signals are connected below.
    loadRows();

    connect(m_areas, &QComboBox::currentIndexChanged, this, [this] { loadRows(); });
    connect(m_sorting, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The new choice is stored in the settings before the rows are reloaded with it.
        this->settings().setSortingSet(index);
        loadRows();
    });
    connect(m_decimals, &QComboBox::currentIndexChanged, this, [this](int index) {
        this->settings().setDecimalSet(index);
        loadRows();
    });
    // A header click passes its section number, which sortBy takes as the sort column.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &InventForm::sortBy);
    connect(m_report, &QPushButton::clicked, this, &InventForm::printReport);
    m_grid->setFocus();
}

QPushButton* InventForm::traceButton(int column) const
{
    // Columns 1 to 6 map to buttons 0 to 5; any other column gives nullptr.
    return column >= 1 && column < Columns ? m_traceButtons.value(column - 1) : nullptr;
}

bool InventForm::descending() const
{
    return m_sorting->currentIndex() == 1;
}

int InventForm::decimals() const
{
    // An index of -1, meaning no current item, counts as 0 places.
    return qMax(0, m_decimals->currentIndex());
}

void InventForm::showHeaders()
{
    // The second header lines hold the sort caption over the names and the day before the period's
    // first day over the opening balance. ADD or LESS goes over the four movements, and the
    // period's last day over the balance.
    const QString second[Columns] = { inventorySortCaption(m_sort, descending()),
        formatDate(m_setup.first.addDays(-1), patterns::numericDate), u"ADD"_s, u"ADD"_s, u"LESS"_s,
        u"LESS"_s, formatDate(m_setup.last, patterns::numericDate) };
    for (int c = 0; c < Columns; ++c) {
        auto* item = new QTableWidgetItem(Captions[c] + u'\n' + second[c]);
        item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        m_grid->setHorizontalHeaderItem(c, item);
    }
}

void InventForm::loadRows()
{
    // The current item's code is saved before the rows are replaced so the row can be found again.
    // value() gives an empty row for an index past the list.
    const QString itemCode
        = m_grid->currentRow() >= 0 ? m_rows.value(m_grid->currentRow()).itemCode : QString();
    m_rows.clear();
    // The area is looked up by index in m_areaEntries, which was added to the list in the same
    // order, and its name goes to inventoryRows.
    const int area = m_areas->currentIndex();
    if (area >= 0) {
        try {
            m_rows = inventoryRows(
                m_setup.files.reportDatabase, m_areaEntries.value(area).name, m_sort, descending());
        } catch (const DbError& error) {
            // A read failure is shown and leaves the grid empty.
            prompter().messageBox(Prompter::Icon::Warning, error.message());
        }
    }
    showHeaders();
    m_grid->setRowCount(int(m_rows.size()));
    const int places = decimals();
    // The current row defaults to the first one, or to none for an empty grid.
    int current = m_rows.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_rows.size(); ++r) {
        const InventoryRow& row = m_rows[r];
        m_grid->setItem(r, 0, new QTableWidgetItem(row.itemz));
        for (int c = 1; c < Columns; ++c) {
            auto* item = new QTableWidgetItem(inventoryQuantityText(row.column(c), places));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, c, item);
        }
        if (!itemCode.isEmpty() && row.itemCode == itemCode)
            current = r;
    }
    // The row that was current stays current under another sort or format.
    if (current >= 0)
        m_grid->setCurrentCell(current, 0);
    // Tracing needs a row, so the buttons are disabled for an empty grid.
    for (QPushButton* button : m_traceButtons)
        button->setEnabled(!m_rows.isEmpty());
}

void InventForm::sortBy(int column)
{
    // Out-of-range columns are ignored; the column number itself becomes the InventorySort value.
    if (column < 0 || column >= Columns)
        return;
    m_sort = InventorySort(column);
    loadRows();
}

void InventForm::findTyped()
{
    // The label always shows the search text, even when nothing matches.
    m_search->setText(m_typed);
    if (m_typed.isEmpty())
        return;
    // The first row whose name contains the text, ignoring case, becomes current and is scrolled
    // into view. With no match, the current row stays where it was.
    for (int r = 0; r < m_rows.size(); ++r) {
        if (m_rows[r].itemz.contains(m_typed, Qt::CaseInsensitive)) {
            m_grid->setCurrentCell(r, 0);
            m_grid->scrollToItem(m_grid->item(r, 0));
            return;
        }
    }
}

bool InventForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift and keypad are masked out so that capitals and keypad digits count as typing,
        // while Ctrl or Alt combinations fall through.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        // Backspace drops the last typed character; on an empty search it changes nothing.
        if (key->key() == Qt::Key_Backspace) {
            m_typed.chop(1);
            findTyped();
            return true;
        }
        // Delete clears the search and returns to the first row.
        if (key->key() == Qt::Key_Delete) {
            m_typed.clear();
            findTyped();
            if (!m_rows.isEmpty())
                m_grid->setCurrentCell(0, 0);
            return true;
        }
        const QString text = key->text();
        // Any other single printable character extends the search. Keys without text, such as the
        // arrows or F5, go on to the base filter.
        if (mods == Qt::NoModifier && text.size() == 1 && text.at(0).isPrint()) {
            m_typed += text;
            findTyped();
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void InventForm::keyPressEvent(QKeyEvent* event)
{
    // F5 prints the report unless isSliding() is true; other keys go to the base class.
    if (event->key() == Qt::Key_F5 && !isSliding()) {
        printReport();
        return;
    }
    FormWindow::keyPressEvent(event);
}

void InventForm::trace(int column)
{
    const int row = m_grid->currentRow();
    // Tracing needs a quantity column and a current row inside m_rows.
    if (column < 1 || column >= Columns || row < 0 || row >= m_rows.size())
        return;
    InventoryTraceRequest request;
    request.first = m_setup.first;
    request.last = m_setup.last;
    request.periodText = m_period;
    // value() gives a default area code when no area is current.
    request.areaCode = m_areaEntries.value(m_areas->currentIndex()).code;
    request.itemCode = m_rows[row].itemCode;
    request.itemName = m_rows[row].itemz;
    // The column number itself becomes the movement, so this relies on the column order matching
    // the TraceMovement values.
    request.movement = TraceMovement(column);
    request.decimals = decimals();
    {
        WaitCursor wait;
        printInventoryTrace(m_setup.print, m_setup.files, request, [this](int done, int total) {
            // Progress is a whole percentage: 3 of 12 done gives 3 * 100 / 12 = 25, and a total of
            // 0 shows 0. The callback always returns true.
            m_progress->ShowProgress(total > 0 ? done * 100 / total : 0);
            return true;
        });
    }
    m_progress->ShowProgress(0);
}

void InventForm::printReport()
{
    // With no areas detected there is nothing to print, so only a message is shown.
    if (m_areaEntries.isEmpty()) {
        prompter().messageBox(Prompter::Icon::Information, u"There's nothing to print as of this moment."_s);
        return;
    }
    WaitCursor wait;
    // The wait cursor lasts until printInventory returns.
    printInventory(m_setup.print, m_period, decimals());
}

void openInventory(InventoryScreenSetup setup, Settings& settings, Prompter& prompter, QWidget* parent)
{
    // The form runs modally and is destroyed when exec returns.
    InventForm form(std::move(setup), settings, prompter, parent);
    form.exec();
}

} // namespace drav::ui
