// The document screen's item editor: the item and price look-ups, the line's figures, the stock pane,
// scanning and the discount editor.
#include "documents/DocumentHeaders.h"
#include "documents/DocumentNumbering.h"
#include "documents/ItemLines.h"
#include "documents/ui/DiscForm.h"
#include "documents/ui/DocumentScreen.h"
#include "documents/ui/DocumentScreenParts.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "members/ItemLookupList.h"
#include "members/ui/LookupGrid.h"
#include "session/Session.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace drav::ui {

using namespace docscreen;

// Builds the item editor frame and places it in a scroll area that starts hidden; setEditorShown
// later swaps it with the header area. The item look-up list and the price list are children of
// the frame with no layout. showItemList and showPriceList place them by hand over the rows below
// the code fields.
void DocumentScreen::buildItemEditor()
{
    m_editor = new QFrame;
    m_editor->setObjectName(QStringLiteral("ItemEditor"));
    m_editor->setFrameShape(QFrame::Box);
    auto* g = new QGridLayout(m_editor);
    m_editorTitle = new QLabel;
    m_editorTitle->setObjectName(QStringLiteral("ItemEditorTitle"));
    QFont bold = m_editorTitle->font();
    bold.setBold(true);
    m_editorTitle->setFont(bold);
    g->addWidget(m_editorTitle, 0, 0, 1, 6);
    // The item code takes up to 15 characters from the digits and '$'. The quantity also allows
    // '-', so a line can be negative, as the discount line's -1.00 is.
    m_itemCode = field(QStringLiteral("ItemCode"), 15, QStringLiteral("0123456789$"));
    m_itemName = valueLabel(QStringLiteral("ItemName"));
    m_priceCode = field(QStringLiteral("PriceCode"), 3, QStringLiteral("0123456789"));
    m_unitPrice = field(QStringLiteral("UnitPrice"), 15, DigitsAndSeparators);
    m_priceDesc = valueLabel(QStringLiteral("PriceDescription"));
    m_quantity = field(QStringLiteral("Quantity"), 15, DigitsAndSeparators + QStringLiteral("-"));
    m_lineDiscount = field(QStringLiteral("LineDiscount"), 7, DigitsAndSeparators);
    m_gross = valueLabel(QStringLiteral("LineGross"));
    m_net = valueLabel(QStringLiteral("LineNet"));
    m_stock = valueLabel(QStringLiteral("StockPane"));
    m_stock->setWordWrap(true);
    m_memberInfo = valueLabel(QStringLiteral("MemberInfo"));
    m_memberInfo->setWordWrap(true);
    m_saveLine = new QPushButton(QStringLiteral("SAVE ITEM = F2"));
    m_saveLine->setObjectName(QStringLiteral("SaveLine"));
    m_saveLine->setAutoDefault(false);
    m_closeEditor = new QPushButton(QStringLiteral("CLOSE = ESC"));
    m_closeEditor->setObjectName(QStringLiteral("CloseEditor"));
    m_closeEditor->setAutoDefault(false);
    connect(m_saveLine, &QPushButton::clicked, this, &DocumentScreen::saveLine);
    connect(m_closeEditor, &QPushButton::clicked, this, &DocumentScreen::closeItemEditor);
    // The editor's rows keep their heights whatever room the window has: the grid under the editor gives way
    // instead, and no row is drawn over another.
    const QFontMetrics metrics(font());
    // With a font height of 16, each fixed row is 26 pixels; with a line spacing of 18, lines(2)
    // gives 46 for the two-line item name.
    const int row = metrics.height() + 10;
    const auto lines = [&metrics](int count) { return count * metrics.lineSpacing() + 10; };
    for (QWidget* w : std::initializer_list<QWidget*> { m_itemCode, m_priceCode, m_unitPrice, m_priceDesc,
             m_quantity, m_lineDiscount, m_gross, m_net, m_saveLine, m_closeEditor })
        w->setFixedHeight(row);
    m_itemName->setFixedHeight(qMax(row, lines(2)));
    // Room for the lines the two panes wrap into (the O.T.C. balance with unposted T.R.A.s, the formula).
    m_memberInfo->setMinimumHeight(lines(5));
    m_stock->setMinimumHeight(lines(6));
    // Where even that does not fit (a small display at a large scaling) the editor scrolls within its frame
    // rather than drawing its rows over each other; the grid under it keeps a few rows.
    m_editorArea = new QScrollArea;
    m_editorArea->setObjectName(QStringLiteral("ItemEditorArea"));
    m_editorArea->setFrameShape(QFrame::NoFrame);
    m_editorArea->setWidgetResizable(true);
    m_editorArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The Maximum vertical policy keeps the area from growing past its contents, so any extra
    // height goes to the grid below.
    m_editorArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_editorArea->setMinimumHeight(5 * row);

    m_lookUpLabel = new QLabel(QStringLiteral("Look-Up"));
    m_lookUpLabel->setObjectName(QStringLiteral("LookUpLabel"));
    g->addWidget(m_lookUpLabel, 1, 0);
    g->addWidget(m_itemCode, 1, 1);
    g->addWidget(m_itemName, 1, 2, 1, 2);
    // The '&' in a caption gives an Alt shortcut that puts the cursor in the label's buddy field.
    auto buddied = [](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text);
        label->setBuddy(buddy);
        return label;
    };
    g->addWidget(buddied(QStringLiteral("&Price Code"), m_priceCode), 2, 0);
    g->addWidget(m_priceCode, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Unit Price")), 2, 2);
    g->addWidget(m_unitPrice, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Price Description")), 3, 0);
    g->addWidget(m_priceDesc, 3, 1, 1, 3);
    g->addWidget(buddied(QStringLiteral("&QTY"), m_quantity), 4, 0);
    g->addWidget(m_quantity, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Gross Amount")), 4, 2);
    g->addWidget(m_gross, 4, 3);
    g->addWidget(buddied(QStringLiteral("% Disc&ount"), m_lineDiscount), 5, 0);
    g->addWidget(m_lineDiscount, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Net Amount")), 5, 2);
    g->addWidget(m_net, 5, 3);
    g->addWidget(m_memberInfo, 1, 4, 2, 2);
    g->addWidget(m_stock, 3, 4, 3, 2);
    // The type filters over the item look-up list, and the editor's two buttons on the same row.
    auto* filters = new QHBoxLayout;
    // Button 0 passes an empty type, which lists all items; each other button passes its caption
    // as the type code.
    const char* filterCaptions[5] = { "ALL ITEMS", "01", "02", "04", "03" };
    for (int i = 0; i < 5; ++i) {
        m_filters[i] = new QPushButton(QString::fromLatin1(filterCaptions[i]));
        m_filters[i]->setObjectName(QStringLiteral("TypeFilter%1").arg(i));
        m_filters[i]->setAutoDefault(false);
        // With NoFocus, a click on a filter does not take the cursor from the field being edited.
        m_filters[i]->setFocusPolicy(Qt::NoFocus);
        const QString type = i == 0 ? QString() : QString::fromLatin1(filterCaptions[i]);
        connect(m_filters[i], &QPushButton::clicked, this, [this, type] { showItemList(type); });
        filters->addWidget(m_filters[i]);
    }
    filters->addStretch(1);
    filters->addWidget(m_saveLine);
    filters->addWidget(m_closeEditor);
    g->addLayout(filters, 6, 0, 1, 6);
    // The item look-up list: typing goes to the first row whose value in the current column starts with
    // the text, shown in the grid's caption; a heading click sorts by its column within the type filter, F3
    // and F4 over all items (the screen sees those keys first and drops the filter). The list goes when the
    // cursor leaves it.
    m_itemLookup = new LookupGrid(m_editor);
    m_itemLookup->setObjectName(QStringLiteral("ItemLookup"));
    m_items = m_itemLookup->table();
    m_items->setObjectName(QStringLiteral("ItemList"));
    m_items->setColumnWidth(1, 260);
    // The sorter reloads the rows with m_itemFilter, which showItemList sets, so a heading click
    // sorts within the filter chosen last.
    m_itemLookup->setSorter([this](int column, bool descending) {
        QList<QStringList> rows;
        for (const ItemLookupRow& row :
            itemLookupRows(m_context.session.paths.libraryDatabase, m_itemFilter, column, descending))
            rows << QStringList { row.code, row.name, row.type };
        return rows;
    });
    m_itemLookup->hide();
    m_items->installEventFilter(this);
    connect(m_itemLookup, &LookupGrid::chosen, this, &DocumentScreen::chooseItem);
    connect(m_itemLookup, &LookupGrid::closed, this, [this] {
        // The cursor goes back to the item code before the list hides, so focus does not land
        // elsewhere.
        m_itemCode->setFocus();
        m_itemLookup->hide();
    });

    m_prices = new QTableWidget(0, 5, m_editor);
    m_prices->setObjectName(QStringLiteral("PriceList"));
    m_prices->setHorizontalHeaderLabels({ QStringLiteral("Price Code"), QStringLiteral(" Price Description"),
        QStringLiteral("Start Date"), QStringLiteral("End Date"), QStringLiteral("Price") });
    m_prices->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_prices->setSelectionMode(QAbstractItemView::SingleSelection);
    m_prices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_prices->verticalHeader()->hide();
    m_prices->horizontalHeader()->setStretchLastSection(true);
    // With ClickFocus, the Tab order skips the price list; it is reached by mouse or by the event
    // filter.
    m_prices->setFocusPolicy(Qt::ClickFocus);
    m_prices->hide();
    connect(m_prices, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choosePrice(row); });
    m_prices->installEventFilter(this);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 2);
    // The frame goes into the scroll area only after all its children exist; from here on the area
    // owns it.
    m_editorArea->setWidget(m_editor);
    m_editorArea->hide();
}

// ---- Item editor ----------------------------------------------------------------------------------------

void DocumentScreen::setEditorShown(bool shown)
{
    // The header area and the editor take the same space, and only one of them is shown at a time.
    m_headerArea->setVisible(!shown);
    m_editorArea->setVisible(shown);
}

QString DocumentScreen::stockOutlet() const
{
    if (!m_header)
        return {};
    // For an S.T.R., stock is counted at the party's code; for every other kind, at the header's
    // outlet. Without a header the result is empty.
    return m_kind == RecordKind::Str ? m_header->partyCode : m_header->outletCode;
}

void DocumentScreen::openItemEditor(const QString& code)
{
    if (!m_header)
        return;
    // Only a T.R.A.'s title starts with its posting type; for other kinds the title starts with a
    // space.
    const QString type = m_kind == RecordKind::Tra ? m_header->traType : QString();
    m_editorTitle->setText(type + QStringLiteral(" ") + documentTables(m_kind).numberCaption() + m_number
        + QStringLiteral(" (ITEM EDITOR DRAVENLE Corp.)"));
    m_itemCode->setText(code);
    // The editor opens with the override price code and an editable unit price, so a price can be
    // typed before any price code is looked up.
    m_priceCode->setText(OverrideCode);
    m_unitPrice->setText(QStringLiteral("0.00"));
    m_unitPrice->setReadOnly(false);
    m_priceDesc->setText(PriceOverride);
    m_quantity->setText(QStringLiteral("0.00"));
    m_lineDiscount->setText(QStringLiteral("0.00"));
    m_gross->setText(QStringLiteral("0.00"));
    m_net->setText(QStringLiteral("0.00"));
    m_stock->clear();
    m_itemName->setText(Unknown);
    m_itemKnown = false;
    QString info = m_header->partyName;
    // A DbError here is shown as a warning, and the editor still opens, with as much of the member
    // pane as had been built.
    try {
        if (m_kind == RecordKind::Tra) {
            const ItemLines items(m_context.session, m_context.settings, m_context.prompter);
            const PartyDetails member = DocumentHeaders(
                m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts)
                                            .partyDetails(m_kind, m_header->partyCode);
            info += QStringLiteral("\nCredit Limit >>> ") + amount(member.creditLimit)
                + QStringLiteral("\nCredit Min >>> ") + amount(member.creditMin)
                + QStringLiteral("\nTotal O.T.C. Balance >>> ")
                + items.otcBalance(m_header->partyCode).text();
        } else if (m_kind == RecordKind::Rep) {
            info += QStringLiteral("\nTotal I.O.U. >>> ")
                + amount(DocumentHeaders(m_context.session, m_context.settings, m_context.clock,
                    m_context.prompter, m_context.alerts)
                             .iouBalance(m_header->partyCode));
        }
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
    m_memberInfo->setText(info);
    setEditorShown(true);
    // The header fields are disabled while the editor is open; closeItemEditor enables them again.
    for (QLineEdit* f :
        { m_fieldDate, m_fieldSino, m_fieldOutlet, m_fieldParty, m_fieldRemarks, m_fieldDiscount })
        f->setEnabled(false);
    // A code given by the caller is looked up at once; otherwise quantity, discount and save stay
    // disabled until leaveItemCode finds an item.
    if (!code.isEmpty())
        leaveItemCode();
    else {
        m_quantity->setEnabled(false);
        m_lineDiscount->setEnabled(false);
        m_saveLine->setEnabled(false);
    }
    updateButtons();
    updateImportPane();
    m_itemCode->setFocus();
}

void DocumentScreen::closeItemEditor()
{
    setEditorShown(false);
    for (QLineEdit* f :
        { m_fieldDate, m_fieldSino, m_fieldOutlet, m_fieldParty, m_fieldRemarks, m_fieldDiscount })
        f->setEnabled(true);
    // Closing reads the document again, so the grid shows the lines saved in the editor.
    if (m_header)
        showDocument(m_kind, m_number);
    else
        updateButtons();
}

void DocumentScreen::leaveItemCode()
{
    // The typed text is normalized by itemCodeFromTyped, and the box shows the normalized code
    // before the look-up.
    const QString code = ItemLines::itemCodeFromTyped(m_itemCode->text());
    m_itemCode->setText(code);
    std::optional<ItemRow> item;
    try {
        item = ItemLines(m_context.session, m_context.settings, m_context.prompter).item(code);
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
    m_itemKnown = item.has_value();
    m_itemType = item ? item->type.trimmed() : QString();
    m_itemName->setText(item ? item->name + QStringLiteral("\n- ") + item->type : Unknown);
    m_quantity->setEnabled(m_itemKnown);
    m_lineDiscount->setEnabled(m_itemKnown);
    // Save needs a known item and a price description other than Unknown; the override description
    // counts as a known price.
    m_saveLine->setEnabled(m_itemKnown && m_priceDesc->text() != Unknown);
    // A known item's stock is left for showStock; an unknown one shows zero.
    if (!m_itemKnown)
        m_stock->setText(QStringLiteral("Available QTY >>> 0"));
}

void DocumentScreen::leavePriceCode()
{
    const QString code = m_priceCode->text().trimmed();
    // The override code makes the unit price typed. Any other code is looked for among the item's
    // prices valid on the header's date, or today's date without a header.
    if (code == OverrideCode) {
        m_priceDesc->setText(PriceOverride);
        m_unitPrice->setReadOnly(false);
    } else {
        std::optional<ItemPriceRow> found;
        try {
            const ItemLines items(m_context.session, m_context.settings, m_context.prompter);
            const QDate date = m_header ? m_header->date : m_context.clock.today();
            for (const ItemPriceRow& row : items.pricesOn(m_itemCode->text(), date))
                if (row.code == code) {
                    found = row;
                    break;
                }
        } catch (const DbError& error) {
            m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
        }
        m_unitPrice->setReadOnly(true);
        // An unmatched code gives 0.00 and Unknown, and Unknown keeps Save disabled.
        m_unitPrice->setText(found ? amount(found->price) : QStringLiteral("0.00"));
        m_priceDesc->setText(found ? found->description : Unknown);
    }
    m_saveLine->setEnabled(m_itemKnown && m_priceDesc->text() != Unknown);
    recomputeLine();
}

void DocumentScreen::leaveLineNumber(QLineEdit* field, DocumentField which)
{
    // checkLineField gives the text to show and an optional warning; the box is always rewritten
    // with that text, whether or not a warning appeared.
    const LineFieldCheck check = ItemLines::checkLineField(which, field->text());
    if (check.warning)
        m_context.prompter.messageBox(Prompter::Icon::Warning, *check.warning);
    field->setText(check.shown);
    recomputeLine();
}

void DocumentScreen::recomputeLine()
{
    // Text that does not parse counts as 0, so a quantity of "abc" gives a gross of 0.00.
    const double price = parseAmount(m_unitPrice->text()).value_or(0);
    const double qty = parseAmount(m_quantity->text()).value_or(0);
    const double discount = parseAmount(m_lineDiscount->text()).value_or(0);
    const LineAmounts amounts = ItemLines::lineAmounts(price, qty, discount);
    m_gross->setText(amount(amounts.gross));
    m_net->setText(amount(amounts.net));
}

void DocumentScreen::showStock()
{
    if (!m_itemKnown)
        return;
    try {
        const ItemLines items(m_context.session, m_context.settings, m_context.prompter);
        const StockFigures figures = items.availableQuantity(stockOutlet(), m_itemCode->text());
        // The outlet name is chosen the same way stockOutlet chooses the code: the party for an
        // S.T.R., the outlet for every other kind.
        const QString outletName = m_kind == RecordKind::Str ? m_header->partyName : m_header->outletName;
        m_stock->setText(QStringLiteral("Outlet: ") + outletName + QStringLiteral("\nItem: ")
            + m_itemName->text().section(QLatin1Char('\n'), 0, 0)
            + QStringLiteral("\n(D.R. + REP.) - (S.T.R. + Running T.R.A.) = Available QTY\n")
            + figures.formula() + QStringLiteral("\nAvailable QTY >>> ") + quantityText(figures.available()));
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
}

void DocumentScreen::saveLine()
{
    // The guard on the button's state means F2 or a scan cannot save a line that the enabling
    // rules have not allowed.
    if (!m_header || !m_saveLine->isEnabled())
        return;
    LineEntry entry { m_itemCode->text(), m_priceCode->text(), m_unitPrice->text(), m_quantity->text(),
        m_lineDiscount->text() };
    DocumentOutcome outcome;
    try {
        outcome = ItemLines(m_context.session, m_context.settings, m_context.prompter)
                      .addLine(m_kind, m_number, entry);
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
        return;
    }
    // When the line is refused, the outcome is reported and the editor keeps its contents, so the
    // user can correct them.
    if (!outcome.done()) {
        report(outcome);
        return;
    }
    // The cash monitor is refreshed only for a T.R.A., and only when one is set.
    if (m_context.refreshCashMonitor && m_kind == RecordKind::Tra)
        m_context.refreshCashMonitor();
    // The document is read again (a submission may have been withdrawn) and the editor cleared for the next
    // item; the price code stays.
    m_header = DocumentHeaders(
        m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts)
                   .load(m_kind, m_number);
    if (m_header)
        loadHeader(*m_header);
    loadLines();
    m_itemCode->clear();
    m_itemName->setText(Unknown);
    m_itemKnown = false;
    m_quantity->setText(QStringLiteral("0.00"));
    m_lineDiscount->setText(QStringLiteral("0.00"));
    m_quantity->setEnabled(false);
    m_lineDiscount->setEnabled(false);
    // A typed override price stays for the next item; a looked-up price belonged to the item just
    // saved, so it is cleared.
    if (m_priceCode->text() != OverrideCode) {
        m_unitPrice->setText(QStringLiteral("0.00"));
        m_priceDesc->setText(Unknown);
    }
    m_saveLine->setEnabled(false);
    recomputeLine();
    // For a T.R.A., the member pane is rewritten with only the name and the new O.T.C. balance;
    // the credit lines from openItemEditor are not shown again.
    if (m_kind == RecordKind::Tra) {
        const QString name = m_header ? m_header->partyName : QString();
        m_memberInfo->setText(name + QStringLiteral("\nTotal O.T.C. Balance >>> ")
            + ItemLines(m_context.session, m_context.settings, m_context.prompter)
                  .otcBalance(m_header ? m_header->partyCode : QString())
                  .text());
    }
    m_itemCode->setFocus();
}

void DocumentScreen::showPriceList()
{
    // The list is hidden first, so a stale list from an earlier item goes away even when no list
    // is shown now.
    m_prices->hide();
    if (!m_itemKnown)
        return;
    QList<ItemPriceRow> prices;
    try {
        prices = ItemLines(m_context.session, m_context.settings, m_context.prompter)
                     .pricesOn(m_itemCode->text(), m_header ? m_header->date : QDate());
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
        return;
    }
    if (prices.isEmpty())
        return;
    m_prices->setRowCount(int(prices.size()));
    for (int row = 0; row < prices.size(); ++row) {
        const ItemPriceRow& p = prices.at(row);
        const QString cells[5] = { p.code, p.description, formatDate(p.from, patterns::numericDate),
            formatDate(p.to, patterns::numericDate), amount(p.price) };
        for (int c = 0; c < 5; ++c)
            m_prices->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    const QPoint at = m_priceCode->mapTo(m_editor, QPoint(0, m_priceCode->height()));
    // The list sits under the price code, at most 560 wide and no wider than the room to its
    // right. Its height is 30 plus 26 per price, capped by the room below, so three prices give
    // 108.
    m_prices->setGeometry(at.x(), at.y(), qMin(560, m_editor->width() - at.x() - 4),
        qMin(m_editor->height() - at.y() - 4, 30 + 26 * int(prices.size())));
    m_prices->selectRow(0);
    m_prices->show();
    m_prices->raise();
}

void DocumentScreen::showItemList(const QString& typeCode)
{
    m_itemFilter = typeCode;
    QList<QStringList> rows;
    try {
        // The list opens sorted by column 1 in ascending order; the filter is stored first so the
        // sorter can use it.
        for (const ItemLookupRow& row :
            itemLookupRows(m_context.session.paths.libraryDatabase, typeCode, 1, false))
            rows << QStringList { row.code, row.name, row.type };
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
        return;
    }
    m_itemLookup->setRows(itemLookupCaptions(), rows);
    m_items->setColumnWidth(1, 260);
    const QPoint at = m_itemCode->mapTo(m_editor, QPoint(0, m_itemCode->height()));
    m_itemLookup->setGeometry(at.x(), at.y(), qMin(620, m_editor->width() - at.x() - 4),
        qMax(140, m_editor->height() - at.y() - 40));
    m_itemLookup->show();
    m_itemLookup->raise();
    m_items->setFocus();
}

void DocumentScreen::chooseItem(int row)
{
    if (row < 0 || row >= m_itemLookup->rowCount())
        return;
    m_itemCode->setText(m_itemLookup->value(row, 0));
    leaveItemCode();
    // The cursor moves on before the list goes, so that it does not fall back on the code.
    m_priceCode->setFocus();
    m_priceCode->selectAll();
    m_itemLookup->hide();
}

void DocumentScreen::choosePrice(int row)
{
    if (row < 0 || row >= m_prices->rowCount())
        return;
    m_priceCode->setText(m_prices->item(row, 0)->text());
    leavePriceCode();
    // The cursor moves on before the list goes, so that it does not fall back on the price code.
    QWidget* next = m_quantity->isEnabled() ? static_cast<QWidget*>(m_quantity) : m_itemCode;
    next->setFocus();
    m_quantity->selectAll();
    m_prices->hide();
}

void DocumentScreen::saveScanned()
{
    leaveItemCode();
    if (!m_itemKnown)
        return;
    // A scan takes the item's first price valid on the document's date, with m_scanQuantity as the
    // quantity and no discount, and saves the line at once.
    std::optional<ItemPriceRow> first;
    try {
        const QList<ItemPriceRow> prices
            = ItemLines(m_context.session, m_context.settings, m_context.prompter)
                  .pricesOn(m_itemCode->text(), m_header ? m_header->date : QDate());
        if (!prices.isEmpty())
            first = prices.first();
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
        return;
    }
    if (!first) {
        // No price on the document's date: the price is typed.
        m_priceCode->setText(OverrideCode);
        leavePriceCode();
        m_priceCode->setFocus();
        return;
    }
    m_priceCode->setText(first->code);
    leavePriceCode();
    m_quantity->setText(amount(m_scanQuantity));
    m_lineDiscount->setText(QStringLiteral("0.00"));
    recomputeLine();
    // saveLine returns without saving when its button is disabled, for example when the price came
    // back as Unknown.
    saveLine();
}

void DocumentScreen::openDiscountEditor()
{
    // The discount editor opens only on a T.R.A. whose item is known and whose type reads
    // DISCOUNT, in any case.
    if (m_kind != RecordKind::Tra || !m_itemKnown || m_itemType.toUpper() != QStringLiteral("DISCOUNT"))
        return;
    const DocumentTotals totals
        = ItemLines(m_context.session, m_context.settings, m_context.prompter).totals(m_kind, m_number);
    // The gross total handed to the editor is the document's current net total.
    DiscForm editor(m_context.prompter, totals.net.toDouble(), this);
    const bool accepted = editor.exec() == QDialog::Accepted;
    // The window is activated again after the modal dialog closes, so keys reach the screen.
    window()->activateWindow();
    if (!accepted || !editor.result())
        return;
    // The amount is typed into the line as an override.
    m_priceCode->setText(OverrideCode);
    m_priceDesc->setText(PriceOverride);
    m_unitPrice->setReadOnly(false);
    m_unitPrice->setText(amount(*editor.result()));
    // A quantity of -1.00 makes the line enter the amount as a reduction of the total.
    m_quantity->setText(QStringLiteral("-1.00"));
    m_lineDiscount->setText(QStringLiteral("0.00"));
    // Save is enabled directly, since the item is known and the override price counts as a known
    // price.
    m_saveLine->setEnabled(true);
    recomputeLine();
}

QList<QWidget*> DocumentScreen::editorChain() const
{
    // The chain is the order in which Enter and the arrow keys move: the unit price is included
    // only when it is editable, and quantity and discount only when they are enabled.
    QList<QWidget*> chain { m_itemCode, m_priceCode };
    if (!m_unitPrice->isReadOnly())
        chain << m_unitPrice;
    if (m_quantity->isEnabled())
        chain << m_quantity << m_lineDiscount;
    chain << m_saveLine;
    return chain;
}

void DocumentScreen::moveInEditor(QWidget* from, int step)
{
    const QList<QWidget*> chain = editorChain();
    const int at = int(chain.indexOf(from));
    if (at < 0)
        return;
    // The step is clamped, not wrapped, so stepping back from the item code stays on the item
    // code.
    const int next = qBound(0, at + step, int(chain.size()) - 1);
    QWidget* target = chain.at(next);
    // When the target is a disabled Save, the cursor stays where it is.
    if (target == m_saveLine && !m_saveLine->isEnabled())
        return;
    target->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
}

} // namespace drav::ui
