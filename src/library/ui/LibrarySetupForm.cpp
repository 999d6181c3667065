/*
 * Builds the library setup window with six tabs: areas, T.R.A. ranges, items, item prices,
 * descriptions and types. Each tab shows a grid filled from LibrarySetup. Keys, double-clicks and
 * cell edits are routed to LibrarySetup's add, change, delete and save calls, and each
 * SetupOutcome is shown as a message. After every change the affected grids are reloaded with
 * their current code kept selected. m_filling is raised during fills so the cellChanged handlers
 * ignore the grid's own writes. The price tab opens a panel for one item (m_priceItem) whose cells
 * save as they are edited. Each action catches DbError and shows it as a warning.
 */
#include "library/ui/LibrarySetupForm.h"

#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "library/ui/CodeEditorBox.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace drav::ui {

using namespace Qt::StringLiterals;

namespace {

// Shown above every grid except the price list, which gets its own hint in makeTab.
const QString AddHint = u"Insert Key or Double-Click to Add Code...     Delete Key to Delete Code"_s;
// Holds the database row id on the first cell of T.R.A. range rows and price rows. Qt::UserRole
// itself holds the stored end date on a price's end-date cell.
constexpr int RowIdRole = Qt::UserRole + 1;

// The tabs are added in LibraryTab order, so this value is both the tab index and the slot in
// m_grids, m_searchCaptions and m_searchTexts. currentTab and tabChosen cast back the other way.
int index(LibraryTab tab)
{
    return static_cast<int>(tab);
}

// Read-only cell for the display grids. editableCell keeps the default flags, so the T.R.A. and
// price cells can be typed in.
QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QTableWidgetItem* editableCell(const QString& text)
{
    return new QTableWidgetItem(text);
}

// The characters that build a search text on the item lists.
bool searchCharacter(const QString& text)
{
    // Matches exactly one character: a letter, a digit, a space or one of the listed punctuation
    // marks. Empty key text, such as from a function key, never matches.
    static const QRegularExpression allowed(u"^[A-Za-z0-9 *+\\-./;=,`\\[\\\\\\]']$"_s);
    return allowed.match(text).hasMatch();
}

} // namespace

LibrarySetupForm::LibrarySetupForm(
    LibrarySetup& setup, Settings& settings, Prompter& prompter, QWidget* parent)
    : FormWindow(u"LibrarySetup"_s, settings, prompter, parent)
    , m_setup(setup)
{
    setObjectName(u"librarySetupForm"_s);
    setTitle(u"System Data Library Setup  "_s);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"libraryTabs"_s);
    // One slot per LibraryTab, so makeGrid and makeTab can assign by index. Tabs without search
    // keep a null caption, and gridKey treats that as "not searchable".
    for (int i = 0; i < 6; ++i) {
        m_grids << nullptr;
        m_searchCaptions << nullptr;
        m_searchTexts << QString();
    }

    const auto area = makeGrid(LibraryTab::Areas,
        { u"Area Code"_s, u" Barangay/Town/City (Button to Change)"_s, u" Province (Button to Change)"_s });
    m_tabs->addTab(makeTab(LibraryTab::Areas, area, false), u"&Area Codes"_s);
    const auto ranges
        = makeGrid(LibraryTab::TraRanges, { u"From"_s, u"To"_s, u"Type"_s, u"Tel. No. (NONE = Disable)"_s });
    // Only this grid edits in place by double-click. The other grids keep NoEditTriggers from
    // makeGrid.
    ranges->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(ranges, &QTableWidget::cellChanged, this, &LibrarySetupForm::rangeCellChanged);
    m_tabs->addTab(makeTab(LibraryTab::TraRanges, ranges, false), u"T.&R.A. # Per Area"_s);
    const auto items = makeGrid(LibraryTab::Items,
        { u"Item Code"_s, u" Item Name (Button to Change)"_s, u"Desc. Code"_s, u" Item Description"_s,
            u"Type Code"_s, u" Item Type"_s });
    m_tabs->addTab(makeTab(LibraryTab::Items, items, true), u"Item &Names"_s);

    // The price tab: the item list, and the chosen item's prices in a panel below it.
    const auto priceItems = makeGrid(
        LibraryTab::Prices, { u"Item Code"_s, u" Item Name - Enter or Double-Click for Prices"_s });
    QWidget* pricesTab = makeTab(LibraryTab::Prices, priceItems, true);
    m_pricePanel = new QWidget(pricesTab);
    m_pricePanel->setObjectName(u"pricePanel"_s);
    auto* panelLayout = new QVBoxLayout(m_pricePanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_priceTitle = new QLabel(m_pricePanel);
    m_priceTitle->setObjectName(u"priceTitle"_s);
    panelLayout->addWidget(m_priceTitle);
    m_priceGrid = new QTableWidget(0, 6, m_pricePanel);
    m_priceGrid->setObjectName(u"priceGrid"_s);
    m_priceGrid->setHorizontalHeaderLabels({ u"Item Code"_s, u"Price Code"_s, u" Price Description"_s,
        u"Start Date"_s, u"End Date"_s, u"Price"_s });
    m_priceGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_priceGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_priceGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a price cell starts editing it. A double-click is handled by the lambda below
    // instead.
    m_priceGrid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_priceGrid->verticalHeader()->hide();
    m_priceGrid->installEventFilter(this);
    connect(m_priceGrid, &QTableWidget::cellChanged, this, &LibrarySetupForm::priceCellChanged);
    // A double-click on the end date changes that end date for all items through changeEndDates.
    // It uses the stored date from Qt::UserRole, not the possibly edited text. Any other column
    // starts editing that cell.
    connect(m_priceGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 4) {
            const QDate old = m_priceGrid->item(row, 4)->data(Qt::UserRole).toDate();
            showOutcome(m_setup.changeEndDates(m_priceGrid->item(row, 1)->text(), old));
            reloadPrices();
        } else {
            m_priceGrid->editItem(m_priceGrid->item(row, column));
        }
    });
    panelLayout->addWidget(m_priceGrid, 1);
    auto* priceButtons = new QHBoxLayout;
    m_removePrice = new QPushButton(u"&Remove Pricing"_s, m_pricePanel);
    m_removePrice->setObjectName(u"removePriceButton"_s);
    m_donePrice = new QPushButton(u"D&one"_s, m_pricePanel);
    m_donePrice->setObjectName(u"donePriceButton"_s);
    // So Enter in the price grid does not press Remove or Done.
    for (QPushButton* b : { m_removePrice, m_donePrice })
        b->setAutoDefault(false);
    priceButtons->addStretch(1);
    priceButtons->addWidget(m_removePrice);
    priceButtons->addWidget(m_donePrice);
    panelLayout->addLayout(priceButtons);
    connect(m_removePrice, &QPushButton::clicked, this, [this] {
        const int row = m_priceGrid->currentRow();
        if (row < 0)
            return;
        // The price row id sits on column 0 of the current row. With no current row, nothing is
        // removed.
        showOutcome(m_setup.removePrice(m_priceGrid->item(row, 0)->data(RowIdRole).toLongLong()));
        reloadPrices();
    });
    connect(m_donePrice, &QPushButton::clicked, this, &LibrarySetupForm::closePrices);
    // The panel goes below the item list on the same page and stays hidden until openPrices.
    pricesTab->layout()->addWidget(m_pricePanel);
    m_pricePanel->hide();
    m_tabs->addTab(pricesTab, u"Item &Prices"_s);

    const auto descriptions
        = makeGrid(LibraryTab::Descriptions, { u"Desc. Code"_s, u" Desc. Description (Button to Change)"_s });
    m_tabs->addTab(makeTab(LibraryTab::Descriptions, descriptions, false), u"Item &Descriptions"_s);
    const auto types
        = makeGrid(LibraryTab::Types, { u"Type Code"_s, u" Type Description (Button to Change)"_s });
    m_tabs->addTab(makeTab(LibraryTab::Types, types, false), u"Item &Types"_s);

    contentLayout()->addWidget(m_tabs, 1);
    connect(m_tabs, &QTabWidget::currentChanged, this, &LibrarySetupForm::tabChosen);
    resize(1200, 640);
    // The T.R.A. ranges are not loaded here; tabChosen loads them each time their tab is chosen. A
    // DbError stops the remaining loads, but the window still opens with whatever was filled.
    try {
        reload(LibraryTab::Areas);
        reload(LibraryTab::Items);
        reload(LibraryTab::Prices);
        reload(LibraryTab::Descriptions);
        reload(LibraryTab::Types);
    } catch (const DbError& e) {
        prompter.messageBox(Prompter::Icon::Warning, e.message());
    }
    // The first tab's grid takes the keys at once (Insert adds an area without a click first).
    grid(LibraryTab::Areas)->setFocus();
}

// value() gives null for an index outside the six slots.
QTableWidget* LibrarySetupForm::grid(LibraryTab tab) const
{
    return m_grids.value(index(tab));
}

QLabel* LibrarySetupForm::searchCaption(LibraryTab tab) const
{
    return m_searchCaptions.value(index(tab));
}

LibraryTab LibrarySetupForm::currentTab() const
{
    // Depends on the tabs being added in LibraryTab order.
    return static_cast<LibraryTab>(m_tabs->currentIndex());
}

// Creates a grid with single-row selection and no in-place editing, and records it in m_grids. A
// header click sorts once by that column; the order lasts until the next reload refills the rows
// in LibrarySetup's order. A double-click goes to cellActivated with the grid's tab.
QTableWidget* LibrarySetupForm::makeGrid(LibraryTab tab, const QStringList& headings)
{
    auto* grid = new QTableWidget(0, headings.size(), this);
    grid->setObjectName(u"grid%1"_s.arg(index(tab)));
    grid->setHorizontalHeaderLabels(headings);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->installEventFilter(this);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, grid,
        [grid](int column) { grid->sortItems(column); });
    connect(grid, &QTableWidget::cellDoubleClicked, this,
        [this, tab](int row, int column) { cellActivated(tab, row, column); });
    m_grids[index(tab)] = grid;
    return grid;
}

// The page holds the hint, then a "Search: " caption when searchable (items and prices), then the
// grid stretched to the rest of the page.
QWidget* LibrarySetupForm::makeTab(LibraryTab tab, QTableWidget* grid, bool searchable)
{
    auto* page = new QWidget(m_tabs);
    auto* layout = new QVBoxLayout(page);
    auto* hint = new QLabel(
        tab == LibraryTab::Prices ? u"Enter or Double-Click an Item to see its Prices..."_s : AddHint, page);
    hint->setObjectName(u"hint%1"_s.arg(index(tab)));
    layout->addWidget(hint);
    if (searchable) {
        auto* caption = new QLabel(u"Search: "_s, page);
        caption->setObjectName(u"search%1"_s.arg(index(tab)));
        layout->addWidget(caption);
        m_searchCaptions[index(tab)] = caption;
    }
    layout->addWidget(grid, 1);
    return page;
}

// Refills one grid from LibrarySetup and selects again the code that was current before. Sorting
// is switched off so each setItem stays in the row it was inserted into. m_filling keeps
// rangeCellChanged and cellActivated from acting on the fill.
void LibrarySetupForm::reload(LibraryTab tab)
{
    QTableWidget* g = grid(tab);
    // Read before the rows are cleared, since clearing loses the current row.
    const QString keep = currentCode(tab);
    m_filling = true;
    g->setSortingEnabled(false);
    g->setRowCount(0);
    auto addRow = [g](const QList<QTableWidgetItem*>& cells) {
        const int row = g->rowCount();
        g->insertRow(row);
        for (int c = 0; c < cells.size(); ++c)
            g->setItem(row, c, cells[c]);
    };
    switch (tab) {
    case LibraryTab::Areas:
        for (const AreaRow& r : m_setup.areas())
            addRow({ cell(r.code), cell(r.description), cell(r.description2) });
        break;
    case LibraryTab::TraRanges:
        for (const TraRangeRow& r : m_setup.traRanges()) {
            // The low bound is shown as editable text, so the row id travels separately in
            // RowIdRole for updateTraRange and deleteTraRange.
            QTableWidgetItem* first = editableCell(QString::number(r.low));
            first->setData(RowIdRole, r.rowId);
            addRow({ first, editableCell(QString::number(r.high)), editableCell(r.areaCode),
                editableCell(r.telephone) });
        }
        break;
    case LibraryTab::Items:
        for (const ItemRow& r : m_setup.items())
            addRow({ cell(r.code), cell(r.name), cell(r.descCode), cell(r.description), cell(r.typeCode),
                cell(r.type) });
        break;
    case LibraryTab::Prices:
        for (const ItemRow& r : m_setup.items())
            addRow({ cell(r.code), cell(r.name) });
        break;
    case LibraryTab::Descriptions:
    case LibraryTab::Types:
        for (const CodeListRow& r :
            m_setup.codeList(tab == LibraryTab::Descriptions ? CodeList::Descriptions : CodeList::Types))
            addRow({ cell(r.code), cell(r.text) });
        break;
    }
    m_filling = false;
    selectCode(tab, keep);
}

// Returns the row id as text for T.R.A. ranges, since their bounds can be edited, and the column-0
// code for the other tabs. Returns an empty string when there is no current row.
QString LibrarySetupForm::currentCode(LibraryTab tab) const
{
    const QTableWidget* g = grid(tab);
    const int row = g->currentRow();
    if (row < 0 || !g->item(row, 0))
        return {};
    if (tab == LibraryTab::TraRanges)
        return QString::number(g->item(row, 0)->data(RowIdRole).toLongLong());
    return g->item(row, 0)->text();
}

void LibrarySetupForm::selectCode(LibraryTab tab, const QString& code)
{
    QTableWidget* g = grid(tab);
    if (g->rowCount() == 0)
        return;
    // found starts at 0, so an empty or vanished code selects the first row. For example, after
    // the current area is deleted, the first area becomes current.
    int found = 0;
    for (int row = 0; row < g->rowCount(); ++row) {
        const QTableWidgetItem* first = g->item(row, 0);
        const QString value = tab == LibraryTab::TraRanges
            ? QString::number(first->data(RowIdRole).toLongLong())
            : first->text();
        if (!code.isEmpty() && value == code) {
            found = row;
            break;
        }
    }
    g->setCurrentCell(found, 0);
}

// A refused outcome becomes a warning. A done outcome with a message becomes information. Any
// other outcome, or a done one without a message, shows nothing.
void LibrarySetupForm::showOutcome(const SetupOutcome& outcome)
{
    if (outcome.result == SetupOutcome::Result::Refused)
        prompter().messageBox(Prompter::Icon::Warning, outcome.message);
    else if (outcome.done() && !outcome.message.isEmpty())
        prompter().messageBox(Prompter::Icon::Information, outcome.message);
}

// mayOpen can refuse a tab. The refusal is shown and the previous tab is restored; that restore
// emits currentChanged again, so tabChosen also runs for the previous tab.
void LibrarySetupForm::tabChosen(int tabIndex)
{
    const SetupOutcome open = m_setup.mayOpen(static_cast<LibraryTab>(tabIndex));
    if (!open.done()) {
        showOutcome(open);
        m_tabs->setCurrentIndex(m_lastTab);
        return;
    }
    m_lastTab = tabIndex;
    // The ranges are reloaded on each visit, because the constructor never loads them.
    if (static_cast<LibraryTab>(tabIndex) == LibraryTab::TraRanges)
        reload(LibraryTab::TraRanges);
    grid(static_cast<LibraryTab>(tabIndex))->setFocus();
}

bool LibrarySetupForm::eventFilter(QObject* watched, QEvent* event)
{
    // The price grid's own keys are handled before the per-tab grid keys. Keys it does not take go
    // straight to FormWindow.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_priceGrid) {
            switch (key->key()) {
            case Qt::Key_Insert:
                addPrice();
                return true;
            case Qt::Key_Escape:
                closePrices();
                return true;
            case Qt::Key_F5:
                // F5 moves to the first price row and keeps the column, or uses column 0 when none
                // is current. F6 moves to the last row, column 0.
                if (m_priceGrid->rowCount() > 0)
                    m_priceGrid->setCurrentCell(
                        0, m_priceGrid->currentColumn() < 0 ? 0 : m_priceGrid->currentColumn());
                return true;
            case Qt::Key_F6:
                if (m_priceGrid->rowCount() > 0)
                    m_priceGrid->setCurrentCell(m_priceGrid->rowCount() - 1, 0);
                return true;
            default:
                break;
            }
            return FormWindow::eventFilter(watched, event);
        }
        // Finds which tab's grid received the key. gridKey decides whether the key is consumed.
        for (int i = 0; i < m_grids.size(); ++i) {
            if (watched == m_grids[i] && gridKey(static_cast<LibraryTab>(i), key))
                return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void LibrarySetupForm::keyPressEvent(QKeyEvent* event)
{
    // Escape closes an open price panel first. Only a second Escape reaches FormWindow.
    if (event->key() == Qt::Key_Escape && m_pricePanel->isVisible()) {
        closePrices();
        return;
    }
    FormWindow::keyPressEvent(event);
}

// Returns true when the key is consumed. Insert adds and Delete deletes, except on the price list.
// On searchable grids, Delete and Backspace edit the search text, and plain characters extend it
// in upper case. For example, typing "a" then "b" searches "AB".
bool LibrarySetupForm::gridKey(LibraryTab tab, QKeyEvent* key)
{
    QTableWidget* g = grid(tab);
    const bool searchable = searchCaption(tab) != nullptr;
    QString& text = m_searchTexts[index(tab)];
    switch (key->key()) {
    case Qt::Key_Insert:
        if (tab != LibraryTab::Prices)
            addOn(tab);
        return true;
    case Qt::Key_Delete:
        // On a searchable grid, the first Delete clears a non-empty search text. Only a later
        // Delete removes the row.
        if (searchable && !text.isEmpty()) {
            text.clear();
            search(tab);
        } else if (tab != LibraryTab::Prices) {
            deleteOn(tab);
        }
        return true;
    case Qt::Key_Backspace:
        if (searchable) {
            text.chop(1);
            search(tab);
            return true;
        }
        // On grids without search, Backspace gets its normal handling.
        return false;
    case Qt::Key_F5:
        if (g->rowCount() > 0)
            g->setCurrentCell(0, 0);
        return true;
    case Qt::Key_F6:
        if (g->rowCount() > 0)
            g->setCurrentCell(g->rowCount() - 1, 0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (tab == LibraryTab::Prices && g->currentRow() >= 0) {
            openPrices(g->currentRow());
            return true;
        }
        return false;
    default:
        break;
    }
    // Only keys without modifiers extend the search. Shift-typed characters and shortcuts fall
    // through to the grid.
    if (searchable && key->modifiers() == Qt::NoModifier && searchCharacter(key->text())) {
        text += key->text().toUpper();
        search(tab);
        return true;
    }
    return false;
}

// Updates the caption and moves to the first row matching the search text. An empty text returns
// to the first row. When nothing matches, the current row stays where it is.
void LibrarySetupForm::search(LibraryTab tab)
{
    const QString& text = m_searchTexts[index(tab)];
    searchCaption(tab)->setText(u"Search: "_s + text);
    QTableWidget* g = grid(tab);
    if (g->rowCount() == 0)
        return;
    if (text.isEmpty()) {
        g->setCurrentCell(0, 0);
        return;
    }
    // The search text is a prefix in which "*" stands for any characters.
    QString expression = QRegularExpression::escape(text);
    // escape() turns "*" into "\*", which is replaced here by ".*". For example, "AB*C" becomes
    // ^AB.*C.
    expression.replace(u"\\*"_s, u".*"_s);
    const QRegularExpression pattern(u"^"_s + expression, QRegularExpression::CaseInsensitiveOption);
    for (int row = 0; row < g->rowCount(); ++row) {
        // The first row, in grid order, whose code or name matches wins.
        if (pattern.match(g->item(row, 0)->text()).hasMatch()
            || pattern.match(g->item(row, 1)->text()).hasMatch()) {
            g->setCurrentCell(row, 0);
            return;
        }
    }
}

// Adds on the given tab. A T.R.A. range is added at once as a blank row to correct in place. The
// other tabs open a CodeEditorBox whose look-ups and save go to LibrarySetup; an accepted box
// reloads the grid and selects the saved code.
void LibrarySetupForm::addOn(LibraryTab tab)
{
    try {
        if (tab == LibraryTab::TraRanges) {
            // A new range starts with both bounds 0 and the telephone "NONE". After the reload,
            // the first row is made current.
            showOutcome(m_setup.addTraRange({ 0, 0, 0, QString(), u"NONE"_s }));
            reload(tab);
            grid(tab)->setCurrentCell(0, 0);
            return;
        }
        if (tab == LibraryTab::Areas) {
            // The area box is for level 5 only: the refusal comes before the box.
            const SetupOutcome level = m_setup.mayAddOrDeleteAreas();
            if (!level.done()) {
                showOutcome(level);
                return;
            }
            CodeEditorBox box(u"AREA CODES EDITOR"_s,
                { { u"Area Code"_s, LibrarySetup::AreaCodeWidth }, { u"Barangay/Town/City"_s, 50 },
                    { u"Province"_s, 50 } },
                prompter(), this);
            // Only the code field is looked up. The padded code is written back into the field,
            // the status shows whether it exists, and an existing area fills the other two fields.
            box.onFieldLeft = [this](CodeEditorBox& b, int field) {
                if (field != 0)
                    return;
                AreaRow current;
                const CodeLookup lookup = m_setup.lookupArea(b.field(0)->text(), &current);
                b.field(0)->setText(lookup.code);
                b.setStatus(lookup.status());
                if (lookup.exists) {
                    b.field(1)->setText(current.description);
                    b.field(2)->setText(current.description2);
                }
            };
            box.onSave = [this](CodeEditorBox& b) {
                return m_setup.saveArea({ b.field(0)->text(), b.field(1)->text(), b.field(2)->text() });
            };
            if (box.exec() == QDialog::Accepted) {
                reload(tab);
                // padCode gives the code in its stored width, so selectCode's exact comparison
                // finds the saved row.
                selectCode(tab, LibrarySetup::padCode(box.field(0)->text(), LibrarySetup::AreaCodeWidth));
            }
            return;
        }
        if (tab == LibraryTab::Items) {
            CodeEditorBox box(u"ITEM CODES EDITOR"_s,
                { { u"Item Code"_s, LibrarySetup::ItemCodeWidth }, { u"Item Name"_s, 50 },
                    { u"Desc. Code"_s, LibrarySetup::ListCodeWidth }, { u"Item Description"_s, 50, true },
                    { u"Type Code"_s, LibrarySetup::ListCodeWidth }, { u"Item Type"_s, 50, true } },
                prompter(), this);
            // Leaving the item code looks it up and fills all fields of an existing item. Leaving
            // a description or type code pads it and fills the read-only text beside it from the
            // list.
            box.onFieldLeft = [this](CodeEditorBox& b, int field) {
                if (field == 0) {
                    ItemRow current;
                    const CodeLookup lookup = m_setup.lookupItem(b.field(0)->text(), &current);
                    b.field(0)->setText(lookup.code);
                    b.setStatus(lookup.status());
                    if (lookup.exists) {
                        b.field(1)->setText(current.name);
                        b.field(2)->setText(current.descCode);
                        b.field(3)->setText(current.description);
                        b.field(4)->setText(current.typeCode);
                        b.field(5)->setText(current.type);
                    }
                } else if (field == 2 || field == 4) {
                    const CodeList list = field == 2 ? CodeList::Descriptions : CodeList::Types;
                    b.field(field)->setText(
                        LibrarySetup::padCode(b.field(field)->text(), LibrarySetup::ListCodeWidth));
                    b.field(field + 1)->setText(m_setup.listText(list, b.field(field)->text()));
                }
            };
            // Only the two list-code fields open the pick list. A cancelled pick leaves both
            // fields unchanged.
            box.onFieldDoubleClicked = [this](CodeEditorBox& b, int field) {
                if (field != 2 && field != 4)
                    return;
                const CodeList list = field == 2 ? CodeList::Descriptions : CodeList::Types;
                if (const std::optional<QString> code = pickFrom(list)) {
                    b.field(field)->setText(*code);
                    b.field(field + 1)->setText(m_setup.listText(list, *code));
                }
            };
            // The description and type texts are passed empty, since only their codes are saved.
            box.onSave = [this](CodeEditorBox& b) {
                return m_setup.saveItem({ b.field(0)->text(), b.field(1)->text(), b.field(2)->text(), {},
                    b.field(4)->text(), {} });
            };
            if (box.exec() == QDialog::Accepted) {
                reload(tab);
                // The price tab lists the items too, so it is refreshed along with the item grid.
                reload(LibraryTab::Prices);
                selectCode(tab, LibrarySetup::padCode(box.field(0)->text(), LibrarySetup::ItemCodeWidth));
            }
            return;
        }
        // Descriptions and types share one box that differs only in title and captions. The list
        // chosen here is captured by its callbacks.
        const CodeList list = tab == LibraryTab::Descriptions ? CodeList::Descriptions : CodeList::Types;
        const bool descriptions = list == CodeList::Descriptions;
        CodeEditorBox box(descriptions ? u"DESCRIPTION CODES EDITOR"_s : u"TYPE CODES EDITOR"_s,
            { { descriptions ? u"Desc Code"_s : u"Type Code"_s, LibrarySetup::ListCodeWidth },
                { descriptions ? u"Desc. Description"_s : u"Type Description"_s, 50 } },
            prompter(), this);
        box.onFieldLeft = [this, list](CodeEditorBox& b, int field) {
            if (field != 0)
                return;
            CodeListRow current;
            const CodeLookup lookup = m_setup.lookupListCode(list, b.field(0)->text(), &current);
            b.field(0)->setText(lookup.code);
            b.setStatus(lookup.status());
            if (lookup.exists)
                b.field(1)->setText(current.text);
        };
        box.onSave = [this, list](CodeEditorBox& b) {
            return m_setup.saveListCode(list, { b.field(0)->text(), b.field(1)->text() });
        };
        if (box.exec() == QDialog::Accepted) {
            reload(tab);
            selectCode(tab, LibrarySetup::padCode(box.field(0)->text(), LibrarySetup::ListCodeWidth));
        }
    } catch (const DbError& e) {
        prompter().messageBox(Prompter::Icon::Warning, e.message());
    }
}

// Deletes the row whose code (or, for T.R.A., row id) is current, then reloads the grid. With no
// current row, nothing happens.
void LibrarySetupForm::deleteOn(LibraryTab tab)
{
    const QString code = currentCode(tab);
    if (code.isEmpty())
        return;
    try {
        switch (tab) {
        case LibraryTab::Areas:
            showOutcome(m_setup.deleteArea(code));
            break;
        case LibraryTab::TraRanges:
            // Only the T.R.A. delete asks here, and it deletes only when the question returns
            // true. The other deletions leave any refusal to the SetupOutcome.
            if (prompter().messageBox(Prompter::Icon::Question,
                    u"Do you really want to delete this T.R.A. range permanently?"_s, true, true))
                showOutcome(m_setup.deleteTraRange(code.toLongLong()));
            break;
        case LibraryTab::Items:
            showOutcome(m_setup.deleteItem(code));
            // A deleted item also disappears from the price tab's item list.
            reload(LibraryTab::Prices);
            break;
        case LibraryTab::Descriptions:
            showOutcome(m_setup.deleteListCode(CodeList::Descriptions, code));
            break;
        case LibraryTab::Types:
            showOutcome(m_setup.deleteListCode(CodeList::Types, code));
            break;
        case LibraryTab::Prices:
            // Returns before the reload, since nothing changed.
            return;
        }
        reload(tab);
    } catch (const DbError& e) {
        prompter().messageBox(Prompter::Icon::Warning, e.message());
    }
}

// Lists the codes as "text - code" with the code in Qt::UserRole. Activating a row accepts the
// picker. Returns nullopt when the picker is closed or the list is empty.
std::optional<QString> LibrarySetupForm::pickFrom(CodeList list)
{
    QDialog picker(this);
    picker.setObjectName(u"codePicker"_s);
    picker.setWindowTitle(list == CodeList::Descriptions ? u"Item Descriptions"_s : u"Item Types"_s);
    auto* layout = new QVBoxLayout(&picker);
    auto* rows = new QListWidget(&picker);
    rows->setObjectName(u"pickList"_s);
    for (const CodeListRow& row : m_setup.codeList(list)) {
        auto* item = new QListWidgetItem(row.text + u" - "_s + row.code, rows);
        item->setData(Qt::UserRole, row.code);
    }
    if (rows->count() > 0)
        rows->setCurrentRow(0);
    layout->addWidget(rows);
    connect(rows, &QListWidget::itemActivated, &picker, &QDialog::accept);
    if (picker.exec() != QDialog::Accepted || !rows->currentItem())
        return std::nullopt;
    return rows->currentItem()->data(Qt::UserRole).toString();
}

// Column 0 of the area, item, description and type tabs opens the add box. Other columns call
// LibrarySetup's change calls for that code. On the price list, a double-click opens the prices.
// m_filling stops this from acting during a fill.
void LibrarySetupForm::cellActivated(LibraryTab tab, int row, int column)
{
    if (m_filling || row < 0)
        return;
    const QString code = grid(tab)->item(row, 0)->text();
    try {
        switch (tab) {
        case LibraryTab::Areas:
            if (column == 0)
                addOn(tab);
            else
                showOutcome(m_setup.changeAreaText(
                    code, column == 1 ? AreaColumn::Description : AreaColumn::Description2));
            break;
        case LibraryTab::Items:
            if (column == 0) {
                addOn(tab);
            } else if (column == 1) {
                showOutcome(m_setup.changeItemName(code));
            } else if (column == 2 || column == 4) {
                const CodeList list = column == 2 ? CodeList::Descriptions : CodeList::Types;
                if (const std::optional<QString> picked = pickFrom(list))
                    showOutcome(m_setup.pickItemCode(code, list, *picked));
            }
            break;
        case LibraryTab::Prices:
            openPrices(row);
            return;
        case LibraryTab::Descriptions:
        case LibraryTab::Types:
            if (column == 0)
                addOn(tab);
            else
                showOutcome(m_setup.changeListText(
                    tab == LibraryTab::Descriptions ? CodeList::Descriptions : CodeList::Types, code));
            // Item rows show the description and type texts, so a changed text also refreshes the
            // item grid.
            if (column != 0)
                reload(LibraryTab::Items);
            break;
        case LibraryTab::TraRanges:
            return;
        }
        // Shows the change made above; addOn has already reloaded when it ran.
        reload(tab);
    } catch (const DbError& e) {
        prompter().messageBox(Prompter::Icon::Warning, e.message());
    }
}

// Remembers the item code, which every later price call uses. The title repeats the code and name,
// and the panel opens with focus on its grid.
void LibrarySetupForm::openPrices(int itemRow)
{
    QTableWidget* items = grid(LibraryTab::Prices);
    m_priceItem = items->item(itemRow, 0)->text();
    m_priceTitle->setText(u"Prices of "_s + m_priceItem + u" - "_s + items->item(itemRow, 1)->text()
        + u"     (Insert Key to Add a Price, Double-Click an End Date to change it for all Items)"_s);
    m_pricePanel->show();
    reloadPrices();
    m_priceGrid->setFocus();
}

// Clearing m_priceItem makes addPrice do nothing until the panel is opened again.
void LibrarySetupForm::closePrices()
{
    m_pricePanel->hide();
    m_priceItem.clear();
    grid(LibraryTab::Prices)->setFocus();
}

// Keeps the current row position, clamped to the new row count, and puts column 1 current. For
// example, with row 4 current and one price removed from five, qBound(0, 4, 3) selects row 3.
void LibrarySetupForm::reloadPrices()
{
    const int keep = m_priceGrid->currentRow();
    m_filling = true;
    m_priceGrid->setRowCount(0);
    for (const ItemPriceRow& price : m_setup.prices(m_priceItem)) {
        const int row = m_priceGrid->rowCount();
        m_priceGrid->insertRow(row);
        QTableWidgetItem* code = cell(m_priceItem);
        code->setData(RowIdRole, price.rowId);
        m_priceGrid->setItem(row, 0, code);
        m_priceGrid->setItem(row, 1, editableCell(price.code));
        m_priceGrid->setItem(row, 2, editableCell(price.description));
        QTableWidgetItem* from = editableCell(formatDate(price.from, patterns::numericDate));
        QTableWidgetItem* to = editableCell(formatDate(price.to, patterns::numericDate));
        // Keeps the stored end date next to its editable text, so changeEndDates receives the old
        // date.
        to->setData(Qt::UserRole, price.to);
        m_priceGrid->setItem(row, 3, from);
        m_priceGrid->setItem(row, 4, to);
        // Prices are shown with two decimals, for example 12.5 as "12.50".
        m_priceGrid->setItem(row, 5, editableCell(QString::number(price.price.toDouble(), 'f', 2)));
    }
    m_filling = false;
    if (m_priceGrid->rowCount() > 0)
        m_priceGrid->setCurrentCell(qBound(0, keep, m_priceGrid->rowCount() - 1), 1);
}

// Saves the whole edited row as typed text; savePrice decides whether it is accepted and says why
// not. Writes made by reloadPrices are skipped through m_filling.
void LibrarySetupForm::priceCellChanged(int row, int column)
{
    Q_UNUSED(column);
    if (m_filling)
        return;
    LibrarySetup::TypedPrice typed { m_priceGrid->item(row, 0)->data(RowIdRole).toLongLong(),
        m_priceGrid->item(row, 1)->text(), m_priceGrid->item(row, 2)->text(),
        m_priceGrid->item(row, 3)->text(), m_priceGrid->item(row, 4)->text(),
        m_priceGrid->item(row, 5)->text() };
    try {
        showOutcome(m_setup.savePrice(m_priceItem, typed));
    } catch (const DbError& e) {
        prompter().messageBox(Prompter::Icon::Warning, e.message());
    }
    // Not while the grid is still delivering the change of the cell it would delete.
    QMetaObject::invokeMethod(this, &LibrarySetupForm::reloadPrices, Qt::QueuedConnection);
}

void LibrarySetupForm::addPrice()
{
    if (m_priceItem.isEmpty())
        return;
    // A new price starts as a copy of the current row (or an empty price of today), to be corrected in place.
    LibrarySetup::TypedPrice typed { 0, u"001"_s, QString(),
        formatDate(QDate::currentDate(), patterns::numericDate),
        formatDate(QDate::currentDate(), patterns::numericDate), u"0"_s };
    // With a current row, the new price copies its typed values; the row id 0 is passed instead of
    // the copied row's id.
    const int row = m_priceGrid->currentRow();
    if (row >= 0)
        typed = { 0, m_priceGrid->item(row, 1)->text(), m_priceGrid->item(row, 2)->text(),
            m_priceGrid->item(row, 3)->text(), m_priceGrid->item(row, 4)->text(),
            m_priceGrid->item(row, 5)->text() };
    try {
        showOutcome(m_setup.savePrice(m_priceItem, typed));
    } catch (const DbError& e) {
        prompter().messageBox(Prompter::Icon::Warning, e.message());
    }
    // Called directly here, unlike after a cell edit, since no cellChanged is being delivered.
    reloadPrices();
}

// Parses the edited range row. Bounds that are not whole numbers give a warning without saving.
// For example, "12a" fails toLongLong, and the queued reload then puts the stored value back.
void LibrarySetupForm::rangeCellChanged(int row, int column)
{
    Q_UNUSED(column);
    if (m_filling)
        return;
    QTableWidget* g = grid(LibraryTab::TraRanges);
    bool lowOk = false;
    bool highOk = false;
    TraRangeRow range { g->item(row, 0)->data(RowIdRole).toLongLong(),
        g->item(row, 0)->text().trimmed().toLongLong(&lowOk),
        g->item(row, 1)->text().trimmed().toLongLong(&highOk), g->item(row, 2)->text().trimmed(),
        g->item(row, 3)->text().trimmed() };
    if (!lowOk || !highOk) {
        prompter().messageBox(Prompter::Icon::Warning, u"Only numeric values are allowed here."_s);
    } else {
        try {
            showOutcome(m_setup.updateTraRange(range));
        } catch (const DbError& e) {
            prompter().messageBox(Prompter::Icon::Warning, e.message());
        }
    }
    // Queued for the same reason as in priceCellChanged: reloading clears the items of the cell
    // whose change is still being delivered.
    QMetaObject::invokeMethod(
        this, [this] { reload(LibraryTab::TraRanges); }, Qt::QueuedConnection);
}

// Opens the library and transaction databases through LibrarySetup and runs the form modally. A
// DbError from opening or from the form becomes a warning, and both objects end with the try
// block.
void openLibrarySetup(QWidget* parent, const QString& libraryDatabase, const QString& transactionDatabase,
    LibraryUser user, Settings& settings, Prompter& prompter)
{
    try {
        LibrarySetup setup(libraryDatabase, transactionDatabase, user, prompter);
        LibrarySetupForm form(setup, settings, prompter, parent);
        form.exec();
    } catch (const DbError& e) {
        prompter.messageBox(Prompter::Icon::Warning, e.message());
    }
}

} // namespace drav::ui
