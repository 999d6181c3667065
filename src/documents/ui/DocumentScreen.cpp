/*
 * A Qt frame that shows one document of the T.R.A., D.R., S.T.R. or REP. kinds and lets the user
 * add, edit, delete and submit it and edit its item lines. It has a header grid, an embedded item
 * editor with price and item look-up lists, a line grid with a totals strip, and a column of
 * command buttons. showDocument loads the header through DocumentHeaders and the lines through
 * ItemLines, then sets the mode. setMode and updateButtons derive which fields are editable and
 * which buttons are on from m_mode, m_header and the open editor. Keys reach eventFilter on each
 * field and handleKey for function keys; commands run through press, which turns a DbError into a
 * warning.
 */
#include "documents/ui/DocumentScreen.h"

#include "documents/DocumentHeaders.h"
#include "documents/DocumentNumbering.h"
#include "documents/DocumentRules.h"
#include "documents/DocumentSubmission.h"
#include "documents/ItemLines.h"
#include "documents/LookupDescription.h"
#include "documents/ui/ChoiceForm.h"
#include "documents/ui/DiscForm.h"
#include "documents/ui/PictureView.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "members/ItemLookupList.h"
#include "members/MemberCodes.h"
#include "members/MemberNames.h"
#include "members/MemberPictures.h"
#include "members/ui/HeaderLookupPane.h"
#include "members/ui/LookupGrid.h"
#include "session/Session.h"

#include <QCalendarWidget>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace drav::ui {

namespace {

// Accepted by the outlet, discount and unit price fields. The party field adds "$" and the
// quantity field adds "-", so a quantity can be negative.
const QString DigitsAndSeparators = QStringLiteral("0123456789,.");
// The key filter applies only to typed text; leaveDate and chooseDate write the long date form
// with setText, which the filter never sees.
const QString DateCharacters = QStringLiteral("0123456789,-./");
// Appended to whichever caption names the field the detected outlet would have filled; applyKind
// adds it only while m_autoDetected is false.
const QString FailedCaption = QStringLiteral(" (Failed to Auto-Detect, Please Set Manually)");
// Shown as the item name and the price description when nothing is found; the save-line button
// stays off while the price description equals this text.
const QString Unknown = QStringLiteral("UNKNOWN");
// Price description shown when the price code is the override code and the unit price is typed by
// hand.
const QString PriceOverride = QStringLiteral("PRICE OVERRIDE");
// leavePriceCode compares the trimmed price code with this; openItemEditor, saveScanned and
// openDiscountEditor write it to select a typed price.
const QString OverrideCode = QStringLiteral("000");

// The characters a field accepts from the keyboard; navigation and editing keys always pass.
const char* const AllowedProperty = "allowedCharacters";

// A display box for a looked-up or computed value; the 24-pixel minimum height keeps an empty
// label from collapsing the grid row it sits in.
QLabel* valueLabel(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumHeight(24);
    return label;
}

// Builds a header or editor field limited to width characters. The allowed set is stored as a
// dynamic property that eventFilter reads on every key press; with an empty set no property is
// set, so the field accepts any key.
QLineEdit* field(const QString& name, int width, const QString& allowed = {})
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(width);
    if (!allowed.isEmpty())
        edit->setProperty(AllowedProperty, allowed);
    return edit;
}

// Both overloads pass through to formatAmount, so every amount on the screen has one shape whether
// it comes as a double or as Money.
QString amount(double value)
{
    return formatAmount(value);
}

QString amount(Money value)
{
    return formatAmount(value);
}

// The small arrow beside a header field that opens its look-up, as Insert in the field does.
QToolButton* lookUpArrow(const QString& name)
{
    auto* arrow = new QToolButton;
    arrow->setObjectName(name);
    arrow->setArrowType(Qt::DownArrow);
    // Without focus, clicking the arrow leaves the cursor in its field, so no FocusOut check runs
    // on the field before the look-up opens.
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setToolTip(QStringLiteral("Look-Up = Insert"));
    return arrow;
}

// A field and the arrow of its look-up side by side.
QHBoxLayout* withArrow(QWidget* field, QToolButton* arrow)
{
    // Two pixels between field and arrow keep them visually paired inside a single grid cell.
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(field);
    row->addWidget(arrow);
    return row;
}

} // namespace

// Builds the screen in dependency order: header, status lines, item editor, grid, totals, buttons.
// The fields must exist before their event filters are installed and applyKind writes their
// captions. It ends in Mode::Empty, with no document loaded.
DocumentScreen::DocumentScreen(const DocumentScreenContext& context, QWidget* parent)
    : QFrame(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("DocumentScreen"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);

    auto* top = new QHBoxLayout;
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("KindTitle"));
    QFont big = m_title->font();
    big.setBold(true);
    // The kind title is drawn at 1.3 times the default point size.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_title->setFont(big);
    m_days = new QLabel;
    m_days->setObjectName(QStringLiteral("DaysLabel"));
    m_lock = new QLabel(QStringLiteral("LOCKED"));
    m_lock->setObjectName(QStringLiteral("LockPicture"));
    m_lock->setToolTip(QStringLiteral(" Locked by Billing...  "));
    m_lock->setStyleSheet(
        QStringLiteral("color: white; background: #a00000; padding: 2px 8px; font-weight: bold"));
    // Hidden until loadHeader finds the document submitted; clearFields hides it again.
    m_lock->hide();
    top->addWidget(m_title);
    top->addStretch(1);
    top->addWidget(m_lock);
    top->addWidget(m_days);
    left->addLayout(top);
    m_cover = new QLabel;
    m_cover->setObjectName(QStringLiteral("CoverCaption"));
    m_cover->setAlignment(Qt::AlignCenter);
    m_cover->setStyleSheet(QStringLiteral("background: #ffffcc; font-weight: bold; padding: 4px"));
    // Shown only in the Adding and Editing modes (setMode), with the text addNew or editOrSave
    // writes.
    m_cover->hide();
    left->addWidget(m_cover);

    auto* header = new QGridLayout;
    buildHeader(header);
    left->addLayout(header);
    m_info1 = new QLabel;
    m_info1->setObjectName(QStringLiteral("MemberStatusLine"));
    m_info2 = new QLabel;
    m_info2->setObjectName(QStringLiteral("EncoderStatusLine"));
    left->addWidget(m_info1);
    left->addWidget(m_info2);

    buildItemEditor();
    left->addWidget(m_editor);

    // Eight columns, in the order loadLines fills its cells. A heading click casts the section
    // index to LineColumn, so this order must match that enumeration.
    m_grid = new QTableWidget(0, 8);
    m_grid->setObjectName(QStringLiteral("ItemGrid"));
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("Item Code"), QStringLiteral(" Item Description"),
        QStringLiteral("QTY"), QStringLiteral("Unit Price "), QStringLiteral("Gross Amount "),
        QStringLiteral("% Disc."), QStringLiteral("Net Amount "), QStringLiteral(" Price Description") });
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(1, 240);
    left->addWidget(m_grid, 1);
    // A click on a heading reads the lines again ordered by that column.
    m_grid->horizontalHeader()->setSectionsClickable(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Only columns below LineColumn::Count sort, and only while a document is shown. The
        // chosen order is kept until showDocument switches to another kind or number.
        if (column < 0 || column >= int(LineColumn::Count) || !m_header)
            return;
        m_gridOrder = LineColumn(column);
        loadLines();
    });
    // The button of the description column traces the current row's item.
    m_traceButton = new QToolButton(m_grid->viewport());
    m_traceButton->setObjectName(QStringLiteral("TraceButton"));
    m_traceButton->setText(QStringLiteral("..."));
    m_traceButton->setToolTip(QStringLiteral("Trace this item's movements of the year"));
    m_traceButton->setFocusPolicy(Qt::NoFocus);
    m_traceButton->hide();
    connect(m_traceButton, &QToolButton::clicked, this, &DocumentScreen::traceCurrentRow);
    // The viewport filter repositions the trace button and the totals whenever the viewport is
    // resized.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { placeTraceButton(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        placeTraceButton();
        placeTotals();
    });
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        placeTraceButton();
        placeTotals();
    });
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeTraceButton(); });
    // Starts at one step, a quarter inch per row; this needs m_grid to exist and must come before
    // any rows are loaded.
    setRowHeightSteps(1);
    // The totals strip comes after the grid because placeTotals measures the grid's header
    // sections.
    buildTotals(left);

    auto* column = new QVBoxLayout;
    buildButtons(column);
    outer->addLayout(column);

    // Every editable field is filtered so eventFilter can restrict characters, react to Insert,
    // Enter and arrows, and check a field when it loses focus.
    const QList<QLineEdit*> fields { m_fieldDate, m_fieldSino, m_fieldOutlet, m_fieldParty, m_fieldRemarks,
        m_fieldDiscount, m_itemCode, m_priceCode, m_unitPrice, m_quantity, m_lineDiscount };
    for (QLineEdit* f : fields)
        f->installEventFilter(this);
    m_unitPrice->installEventFilter(this);

    // The outlet and party look-up pane, opened by Insert or an arrow beside those fields
    // (openLookUp).
    m_lookUp = new HeaderLookupPane(m_context.session.paths, m_context.settings.companyWebAddress(), this);
    m_lookUp->hide();
    connect(m_lookUp, &HeaderLookupPane::warning, this,
        [this](const QString& text) { m_context.prompter.messageBox(Prompter::Icon::Warning, text); });
    // For D.R. and S.T.R. nothing more is loaded after a choice. For T.R.A. and REP. lookUpParty
    // fills the name, address or I.O.U., status and picture; its cache check skips the work if the
    // chosen code did not change.
    connect(m_lookUp, &HeaderLookupPane::chosen, this, [this](const QString&, const QString&) {
        // The member's address, status and upline come with the choice.
        if (m_kind == RecordKind::Tra || m_kind == RecordKind::Rep)
            lookUpParty();
    });

    // The calendar of the date box (Insert or its arrow): Enter or a double-click takes the day.
    m_calendarFrame = new QFrame(this);
    m_calendarFrame->setObjectName(QStringLiteral("CalendarFrame"));
    m_calendarFrame->setFrameShape(QFrame::Box);
    m_calendarFrame->setAutoFillBackground(true);
    auto* calendarLayout = new QVBoxLayout(m_calendarFrame);
    calendarLayout->setContentsMargins(2, 2, 2, 2);
    m_calendar = new QCalendarWidget;
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    m_calendar->setGridVisible(true);
    calendarLayout->addWidget(m_calendar);
    calendarLayout->addWidget(
        new QLabel(QStringLiteral("Double-Click or Enter to Select    |    ESC to Cancel")));
    m_calendarFrame->hide();
    m_calendar->installEventFilter(this);
    connect(m_calendar, &QCalendarWidget::activated, this, &DocumentScreen::chooseDate);

    // The branch's area code is the detected outlet. When it is empty, applyKind marks the caption
    // and the first saved document supplies one (see save).
    m_autoOutlet = m_context.session.areaCode;
    m_autoDetected = !m_autoOutlet.isEmpty();
    // m_lastDate seeds the date of each new document in clearFields; it starts at today in the
    // long form.
    m_lastDate = formatDate(m_context.clock.today(), patterns::longDate);
    applyKind();
    setMode(Mode::Empty);
}

void DocumentScreen::buildHeader(QGridLayout* g)
{
    m_captionNumber = new QLabel;
    // The number is never typed: it shows the loaded number, NEW while adding, or the requested
    // number when loading fails.
    m_fieldNumber = field(QStringLiteral("Nums"), 6);
    m_fieldNumber->setReadOnly(true);
    auto* arrow = new QToolButton;
    arrow->setObjectName(QStringLiteral("ListArrow"));
    arrow->setText(QStringLiteral("\u25BC"));
    arrow->setToolTip(QStringLiteral("Open or close the document list"));
    // The arrow only emits listRequested; this screen does not open or close the list itself.
    connect(arrow, &QToolButton::clicked, this, &DocumentScreen::listRequested);
    m_fieldDate = field(QStringLiteral("DateField"), 20, DateCharacters);
    m_captionTime = new QLabel(QStringLiteral("Time"));
    m_timeValue = valueLabel(QStringLiteral("TimeValue"));
    m_captionSino = new QLabel(QStringLiteral("&S.I. No."));
    m_fieldSino = field(QStringLiteral("SinoField"), 10);
    m_captionOutlet = new QLabel;
    m_fieldOutlet = field(QStringLiteral("OutletField"), 6, DigitsAndSeparators);
    m_outletName = valueLabel(QStringLiteral("OutletName"));
    m_captionParty = new QLabel;
    // The party field also takes "$", which the outlet field does not.
    m_fieldParty = field(QStringLiteral("PartyField"), 7, DigitsAndSeparators + QStringLiteral("$"));
    m_partyName = valueLabel(QStringLiteral("PartyName"));
    // A click on the party name shows the member's I.O.U. breakdown (eventFilter calls
    // showIouBreakdown).
    m_partyName->installEventFilter(this);
    m_captionThird = new QLabel;
    m_thirdLine = valueLabel(QStringLiteral("ThirdLine"));
    m_encoder = valueLabel(QStringLiteral("Encoder"));
    m_captionRemarks = new QLabel(QStringLiteral("&Remarks"));
    m_fieldRemarks = field(QStringLiteral("RemarksField"), 250);
    m_captionDiscount = new QLabel(QStringLiteral("% Dis&count"));
    m_fieldDiscount = field(QStringLiteral("DiscountField"), 6, DigitsAndSeparators);
    m_status = valueLabel(QStringLiteral("StatusBox"));
    m_type = valueLabel(QStringLiteral("TypeBox"));
    m_upline = valueLabel(QStringLiteral("UplineBox"));
    // The buddies let the & mnemonics in the captions jump to their fields; applyKind sets the
    // outlet and party buddies after changing their captions.
    m_captionSino->setBuddy(m_fieldSino);
    m_captionRemarks->setBuddy(m_fieldRemarks);
    m_captionDiscount->setBuddy(m_fieldDiscount);
    auto* dateCaption = new QLabel(QStringLiteral("&Date"));
    dateCaption->setBuddy(m_fieldDate);

    m_dateArrow = lookUpArrow(QStringLiteral("DateArrow"));
    m_outletArrow = lookUpArrow(QStringLiteral("OutletArrow"));
    m_partyArrow = lookUpArrow(QStringLiteral("PartyArrow"));
    connect(m_dateArrow, &QToolButton::clicked, this, &DocumentScreen::openCalendar);
    connect(m_outletArrow, &QToolButton::clicked, this, [this] { openLookUp(m_fieldOutlet); });
    connect(m_partyArrow, &QToolButton::clicked, this, [this] { openLookUp(m_fieldParty); });

    // Rows run number/date/time, S.I./encoder, outlet, party, third line, remarks and
    // discount/status, in columns 0 to 5; column 6 holds the picture.
    int row = 0;
    g->addWidget(m_captionNumber, row, 0);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(m_fieldNumber);
    numberRow->addWidget(arrow);
    numberRow->addStretch(1);
    g->addLayout(numberRow, row, 1);
    g->addWidget(dateCaption, row, 2);
    g->addLayout(withArrow(m_fieldDate, m_dateArrow), row, 3);
    g->addWidget(m_captionTime, row, 4);
    g->addWidget(m_timeValue, row, 5);
    ++row;
    g->addWidget(m_captionSino, row, 0);
    g->addWidget(m_fieldSino, row, 1);
    g->addWidget(new QLabel(QStringLiteral("Encoder")), row, 2);
    g->addWidget(m_encoder, row, 3, 1, 3);
    ++row;
    g->addWidget(m_captionOutlet, row, 0);
    g->addLayout(withArrow(m_fieldOutlet, m_outletArrow), row, 1);
    g->addWidget(m_outletName, row, 2, 1, 4);
    ++row;
    g->addWidget(m_captionParty, row, 0);
    g->addLayout(withArrow(m_fieldParty, m_partyArrow), row, 1);
    g->addWidget(m_partyName, row, 2, 1, 4);
    ++row;
    g->addWidget(m_captionThird, row, 0);
    g->addWidget(m_thirdLine, row, 1, 1, 5);
    ++row;
    g->addWidget(m_captionRemarks, row, 0);
    g->addWidget(m_fieldRemarks, row, 1, 1, 5);
    ++row;
    g->addWidget(m_captionDiscount, row, 0);
    g->addWidget(m_fieldDiscount, row, 1);
    auto* small = new QHBoxLayout;
    small->addWidget(m_status);
    small->addWidget(m_type);
    small->addWidget(m_upline, 1);
    g->addLayout(small, row, 2, 1, 4);
    // The member's picture (T.R.A., REP.): a click enlarges it, a right click shows the signature instead.
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("MemberPicture"));
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFixedSize(110, 130);
    m_picture->setToolTip(QStringLiteral(
        " Click to Enlarge Current Picture.... Right- Click to Toggle Picture or Signature... "));
    m_picture->installEventFilter(this);
    // The picture spans every header row, from 0 to the discount row, in column 6.
    g->addWidget(m_picture, 0, 6, row + 1, 1, Qt::AlignTop);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    m_fieldNumber->setMaximumWidth(90);
    m_fieldOutlet->setMaximumWidth(90);
    m_fieldParty->setMaximumWidth(90);
    m_fieldSino->setMaximumWidth(120);
    m_fieldDiscount->setMaximumWidth(90);
    m_status->setMinimumWidth(30);
    m_type->setMinimumWidth(50);
    // The captions wrap ("Outlet (Failed to Auto-Detect, ...)" is long) and the boxes keep room for what
    // they hold: with the chat pane and the icon list beside it the screen is narrow, and a long caption
    // must not squeeze the number and the date to a few letters.
    for (QLabel* caption :
        { m_captionNumber, m_captionSino, m_captionOutlet, m_captionParty, m_captionThird })
        caption->setWordWrap(true);
    // Minimum widths come from the date field's font: seven zero digits plus 12 pixels for the
    // number-like boxes, and a long month date plus 12 for the date.
    const QFontMetrics metrics(m_fieldDate->font());
    for (QLineEdit* box : { m_fieldNumber, m_fieldOutlet, m_fieldParty, m_fieldDiscount })
        box->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("0000000")) + 12);
    m_fieldDate->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("September 30, 2026")) + 12);
}

void DocumentScreen::buildButtons(QVBoxLayout* column)
{
    // The index i becomes Button(i) in press, so these captions and names must stay in the order
    // of the Button enumeration, starting with SaveButton.
    const char* names[7] = { "TButt0", "TButt1", "TButt2", "TButt3", "TButt4", "TButt5", "TButt6" };
    const char* captions[7] = { "UPDATE = F2", "DELETE = F4", "SUBMIT / PREVIEW = F8", "CANCEL = ESC",
        "ADD ITEM = F5", "REMOVE ITEM = F6", "REMOVE ALL = F7" };
    for (int i = 0; i < 7; ++i) {
        m_buttons[i] = new QPushButton(QString::fromLatin1(captions[i]));
        m_buttons[i]->setObjectName(QString::fromLatin1(names[i]));
        m_buttons[i]->setMinimumSize(180, 40);
        // No button is auto-default, so Enter in a field never clicks one; eventFilter decides
        // what Enter does.
        m_buttons[i]->setAutoDefault(false);
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] { press(Button(i)); });
        column->addWidget(m_buttons[i]);
    }
    column->addStretch(1);
}

// Builds the item editor, which stays hidden until openItemEditor. Fields run down the left,
// member information and stock on the right, with the save and close buttons, the type filters and
// two floating lists placed over the frame.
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
    // Item codes are digits plus "$"; ItemLines::itemCodeFromTyped normalizes the text when the
    // field is left.
    m_itemCode = field(QStringLiteral("ItemCode"), 15, QStringLiteral("0123456789$"));
    m_itemName = valueLabel(QStringLiteral("ItemName"));
    // Price codes are up to three digits, so the override code "000" fits exactly.
    m_priceCode = field(QStringLiteral("PriceCode"), 3, QStringLiteral("0123456789"));
    m_unitPrice = field(QStringLiteral("UnitPrice"), 15, DigitsAndSeparators);
    m_priceDesc = valueLabel(QStringLiteral("PriceDescription"));
    // The quantity accepts "-"; openDiscountEditor writes -1.00 here for a discount line.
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

    m_lookUpLabel = new QLabel(QStringLiteral("Look-Up"));
    m_lookUpLabel->setObjectName(QStringLiteral("LookUpLabel"));
    g->addWidget(m_lookUpLabel, 1, 0);
    g->addWidget(m_itemCode, 1, 1);
    g->addWidget(m_itemName, 1, 2, 1, 2);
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
    // Member details span rows 1 and 2 on the right, and the stock pane rows 3 to 5 under them.
    g->addWidget(m_memberInfo, 1, 4, 2, 2);
    g->addWidget(m_stock, 3, 4, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_saveLine);
    buttons->addWidget(m_closeEditor);
    g->addLayout(buttons, 6, 0, 1, 6);
    // The type filters over the item look-up list.
    auto* filters = new QHBoxLayout;
    // Captions after the first are passed unchanged as the type filter. "ALL ITEMS" maps to an
    // empty filter, which showItemList passes to itemLookupRows.
    const char* filterCaptions[5] = { "ALL ITEMS", "01", "02", "04", "03" };
    for (int i = 0; i < 5; ++i) {
        m_filters[i] = new QPushButton(QString::fromLatin1(filterCaptions[i]));
        m_filters[i]->setObjectName(QStringLiteral("TypeFilter%1").arg(i));
        m_filters[i]->setAutoDefault(false);
        // Without focus a filter click does not take focus from the item code, so leaveItemCode
        // does not run on the click.
        m_filters[i]->setFocusPolicy(Qt::NoFocus);
        const QString type = i == 0 ? QString() : QString::fromLatin1(filterCaptions[i]);
        connect(m_filters[i], &QPushButton::clicked, this, [this, type] { showItemList(type); });
        filters->addWidget(m_filters[i]);
    }
    filters->addStretch(1);
    g->addLayout(filters, 7, 0, 1, 6);
    // The item look-up list: typing goes to the first row whose value in the current column starts with
    // the text, shown in the grid's caption; a heading click sorts by its column within the type filter.
    m_itemLookup = new LookupGrid(m_editor);
    m_itemLookup->setObjectName(QStringLiteral("ItemLookup"));
    m_items = m_itemLookup->table();
    m_items->setObjectName(QStringLiteral("ItemList"));
    m_items->setColumnWidth(1, 260);
    // The sorter queries again with m_itemFilter, so sorting by a heading keeps the type filter
    // showItemList last set.
    m_itemLookup->setSorter([this](int column, bool descending) {
        QList<QStringList> rows;
        for (const ItemLookupRow& row :
            itemLookupRows(m_context.session.paths.libraryDatabase, m_itemFilter, column, descending))
            rows << QStringList { row.code, row.name, row.type };
        return rows;
    });
    m_itemLookup->hide();
    connect(m_itemLookup, &LookupGrid::chosen, this, &DocumentScreen::chooseItem);
    // Focus returns to the item code before the list hides, so it does not land on an unrelated
    // widget.
    connect(m_itemLookup, &LookupGrid::closed, this, [this] {
        m_itemCode->setFocus();
        m_itemLookup->hide();
    });

    // A child of the editor, positioned over it by showPriceList under the price code.
    m_prices = new QTableWidget(0, 5, m_editor);
    m_prices->setObjectName(QStringLiteral("PriceList"));
    m_prices->setHorizontalHeaderLabels({ QStringLiteral("Price Code"), QStringLiteral(" Price Description"),
        QStringLiteral("Start Date"), QStringLiteral("End Date"), QStringLiteral("Price") });
    m_prices->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_prices->setSelectionMode(QAbstractItemView::SingleSelection);
    m_prices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_prices->verticalHeader()->hide();
    m_prices->horizontalHeader()->setStretchLastSection(true);
    // Click focus only, so Tab never lands on the hidden list; leaveField's deferred check lets
    // the cursor move into it from the price code.
    m_prices->setFocusPolicy(Qt::ClickFocus);
    m_prices->hide();
    connect(m_prices, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choosePrice(row); });
    // The filter turns Enter into choosePrice and Escape into a return to the price code.
    m_prices->installEventFilter(this);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 2);
    m_editor->hide();
}

// ---- Kinds and states -----------------------------------------------------------------------------------

void DocumentScreen::applyKind()
{
    // Sets captions and visibility for m_kind. It only changes widgets, not field contents, so it
    // must run before clearFields or loadHeader fill them.
    const DocumentTables& tables = documentTables(m_kind);
    const bool tra = m_kind == RecordKind::Tra;
    // The S.I. No., remarks and header discount belong to the stock kinds only (D.R., S.T.R.,
    // REP.); the time, status, type and upline boxes belong to T.R.A. only.
    const bool stock = !tra;
    m_title->setText(tables.labelText());
    m_captionNumber->setText(tables.labelText() + QStringLiteral(" No."));
    m_captionTime->setVisible(tra);
    m_timeValue->setVisible(tra);
    for (QWidget* w : { static_cast<QWidget*>(m_captionSino), static_cast<QWidget*>(m_fieldSino),
             static_cast<QWidget*>(m_captionRemarks), static_cast<QWidget*>(m_fieldRemarks),
             static_cast<QWidget*>(m_captionDiscount), static_cast<QWidget*>(m_fieldDiscount) })
        w->setVisible(stock);
    for (QWidget* w :
        { static_cast<QWidget*>(m_status), static_cast<QWidget*>(m_type), static_cast<QWidget*>(m_upline) })
        w->setVisible(tra);
    // The member status line and picture appear for T.R.A. and REP., the two kinds whose party is
    // a member.
    m_info1->setVisible(tra || m_kind == RecordKind::Rep);
    m_picture->setVisible(tra || m_kind == RecordKind::Rep);

    QString outlet;
    QString party;
    QString third;
    switch (m_kind) {
    case RecordKind::Tra:
        outlet = QStringLiteral("&Outlet");
        party = QStringLiteral("*&Name");
        third = QStringLiteral("Address");
        break;
    case RecordKind::Dr:
        outlet = QStringLiteral("&To Outlet");
        party = QStringLiteral("&From Source");
        third = QStringLiteral("Current Outlet");
        break;
    case RecordKind::Str:
        outlet = QStringLiteral("&To Outlet");
        party = QStringLiteral("&From Outlet");
        third = QStringLiteral("Current Outlet");
        break;
    // Every other document kind, REP. among them, takes these captions.
    default:
        outlet = QStringLiteral("&To Outlet");
        party = QStringLiteral("*&Name");
        third = QStringLiteral("Total I.O.U.");
        break;
    }
    // The outlet the branch detected fills the T.R.A.'s outlet, the receiving outlet of a D.R. or REP. and
    // the sending outlet of an S.T.R.; without one that caption asks for it.
    if (!m_autoDetected) {
        // An S.T.R. sends from the detected outlet, so the party caption carries the warning;
        // every other kind receives at it, so the outlet caption does.
        if (m_kind == RecordKind::Str)
            party += FailedCaption;
        else
            outlet += FailedCaption;
    }
    m_captionOutlet->setText(outlet);
    m_captionParty->setText(party);
    m_captionThird->setText(third);
    m_captionOutlet->setBuddy(m_fieldOutlet);
    m_captionParty->setBuddy(m_fieldParty);
}

void DocumentScreen::setMode(Mode mode)
{
    m_mode = mode;
    // Fields are editable only while adding or editing; Viewing and Empty make all six header
    // fields read-only.
    const bool entering = mode == Mode::Adding || mode == Mode::Editing;
    for (QLineEdit* f :
        { m_fieldDate, m_fieldSino, m_fieldOutlet, m_fieldParty, m_fieldRemarks, m_fieldDiscount })
        f->setReadOnly(!entering);
    if (entering) {
        // The outlet the branch detected stays; an imported D.R. keeps its S.I. No.
        m_fieldOutlet->setReadOnly(mode == Mode::Editing && m_kind == RecordKind::Tra
            && padMemberCode(m_fieldOutlet->text()) == m_autoOutlet && !m_autoOutlet.isEmpty());
        // An S.I. No. starting with the 0xBA character, which save also treats as an imported
        // D.R., cannot be changed.
        m_fieldSino->setReadOnly(m_fieldSino->text().startsWith(QChar(0xBA)));
    }
    m_cover->setVisible(entering);
    for (QToolButton* arrow : { m_dateArrow, m_outletArrow, m_partyArrow })
        arrow->setEnabled(entering);
    // Leaving the entry modes also closes an open calendar, since the date it would set is no
    // longer editable.
    if (!entering)
        m_calendarFrame->hide();
    // The first button's caption follows the mode, but its command is always editOrSave: it saves
    // in entry modes and starts editing otherwise.
    m_buttons[SaveButton]->setText(mode == Mode::Adding ? QStringLiteral("SAVE NEW ENTRY = F2")
            : mode == Mode::Editing                     ? QStringLiteral("SAVE CHANGES = F2")
                                                        : QStringLiteral("UPDATE = F2"));
    updateButtons();
}

void DocumentScreen::updateButtons()
{
    // All seven start off, so Empty mode or an open item editor leaves every button disabled. An
    // entry mode enables only Save and Cancel.
    bool on[7] = {};
    const bool editor = itemEditorOpen();
    if (m_mode == Mode::Adding || m_mode == Mode::Editing) {
        on[SaveButton] = on[CancelButton] = true;
    } else if (m_mode == Mode::Viewing && m_header && !editor) {
        // A posted document can only be submitted or previewed again. An unposted one can be
        // edited and get items; it can be deleted only with no lines, and submitted or have lines
        // removed only with lines. For example, two lines enable Update, Submit, Add, Remove and
        // Remove All.
        if (m_header->posted) {
            on[SubmitButton] = true;
        } else {
            const bool lines = m_grid->rowCount() > 0;
            on[SaveButton] = on[AddItemButton] = true;
            on[DeleteButton] = !lines;
            on[SubmitButton] = on[RemoveItemButton] = on[RemoveAllButton] = lines;
        }
    }
    for (int i = 0; i < 7; ++i)
        m_buttons[i]->setEnabled(on[i]);
}

bool DocumentScreen::itemEditorOpen() const
{
    // isVisibleTo asks whether the editor would show with this screen, so the answer holds even
    // while the screen itself is hidden.
    return m_editor->isVisibleTo(const_cast<DocumentScreen*>(this));
}

// ---- Showing --------------------------------------------------------------------------------------------

void DocumentScreen::showDocument(RecordKind kind, const QString& number)
{
    // Kinds that are not documents are ignored, leaving the screen unchanged.
    if (!isDocumentKind(kind))
        return;
    // Re-showing the same document keeps the user's grid order; another kind or number returns to
    // the default.
    if (kind != m_kind || number != m_number)
        m_gridOrder.reset();
    m_kind = kind;
    applyKind();
    m_editor->hide();
    std::optional<DocumentHeader> header;
    // A DbError only warns: header stays empty, and the screen clears below exactly as for a
    // missing document.
    try {
        header = DocumentHeaders(
            m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts)
                     .load(kind, number);
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
    // No document: the number box still shows the requested number, the grid and totals are
    // emptied, and the mode is Empty, so every button is off.
    if (!header) {
        m_header.reset();
        m_number.clear();
        clearFields();
        m_fieldNumber->setText(number);
        m_grid->setRowCount(0);
        showTotals({});
        setMode(Mode::Empty);
        return;
    }
    // The header fields load before the lines, and setMode comes last because updateButtons reads
    // the grid's row count.
    m_header = header;
    m_number = header->number;
    loadHeader(*header);
    loadLines();
    setMode(Mode::Viewing);
}

void DocumentScreen::loadHeader(const DocumentHeader& h)
{
    const Session& session = m_context.session;
    m_fieldNumber->setText(h.number);
    m_fieldDate->setText(formatDate(h.date, patterns::longDate));
    m_fieldOutlet->setText(h.outletCode);
    m_outletName->setText(h.outletName);
    m_fieldParty->setText(h.partyCode);
    m_partyName->setText(h.partyName);
    // The names come with the document; they are looked up again only when a code is changed.
    m_outletLookedUp = h.outletCode;
    m_partyLookedUp = h.partyCode;
    // Only T.R.A. and REP. parties are members with pictures; other kinds clear the frame.
    showPicture(m_kind == RecordKind::Tra || m_kind == RecordKind::Rep ? h.partyCode : QString(), false);
    QString recDesc = h.recDesc;
    // Trailing 0xBA and "*" characters are trimmed from the shown encoder description, but
    // commandCaption below still gets the full recDesc.
    while (recDesc.endsWith(QChar(0xBA)) || recDesc.endsWith(QLatin1Char('*')))
        recDesc.chop(1);
    m_encoder->setText(h.recCode + QStringLiteral("   ") + recDesc);
    m_info2->setText(session.encoderStatus);
    m_fieldSino->setText(h.sino);
    m_fieldRemarks->setText(h.remarks);
    // The header discount shows with two decimals, such as 0.00 or 12.50.
    m_fieldDiscount->setText(formatNumber(h.discount, QStringLiteral("##0.00")));
    m_traType = h.traType;
    m_uplineCode = h.upCode;
    m_time = formatTime(h.time, patterns::stampTime);
    m_timeValue->setText(m_time);
    // Only the last character of the status code fits the small status box.
    m_status->setText(h.statCode.right(1));
    m_type->setText(h.traType);
    m_upline->setText(h.upCode + QStringLiteral(" ") + h.upDesc);
    m_info1->clear();
    // A failed look-up here only warns; the fields already filled stay as loaded.
    try {
        if (m_kind == RecordKind::Tra) {
            m_thirdLine->setText(h.address);
            m_info1->setText(
                LookupDescription(session.paths, h.partyCode, LookupKind::Member, MemberColumn::StatDesc)
                    .value_or(QString()));
        } else if (m_kind == RecordKind::Rep) {
            // REP. shows the party's current I.O.U. balance in the third line, looked up anew, not
            // stored with the document.
            m_thirdLine->setText(amount(DocumentHeaders(
                session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts)
                                            .iouBalance(h.partyCode)));
            m_info1->setText(
                LookupDescription(session.paths, h.partyCode, LookupKind::Member, MemberColumn::StatDesc)
                    .value_or(QString()));
        } else {
            m_thirdLine->setText(session.activeBranch);
        }
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
    // The submit button's caption depends on the document's encoder description.
    m_buttons[SubmitButton]->setText(DocumentSubmission::commandCaption(h.recDesc));
    // The lock shows when the header reports the document submitted; the buttons still follow the
    // posted flag in updateButtons.
    m_lock->setVisible(h.submitted());
    refreshDays();
}

void DocumentScreen::loadLines()
{
    const ItemLines items(m_context.session, m_context.settings, m_context.prompter);
    QList<ItemLine> lines;
    DocumentTotals totals;
    // On a DbError the lines stay empty and totals stay default-built, so the grid empties rather
    // than keeping an older document's lines.
    try {
        lines = items.lines(m_kind, m_number, m_gridOrder);
        totals = items.totals(m_kind, m_number);
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
    m_grid->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const ItemLine& l = lines.at(row);
        const QString cells[8] = { l.itemCode, l.itemDesc, amount(l.qty), amount(l.price),
            amount(l.grossAmount), amount(l.discount), amount(l.netAmount), l.priceDesc };
        for (int c = 0; c < 8; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Columns 2 to 6 (quantity to net amount) are right-aligned as numbers.
            if (c >= 2 && c <= 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, c, item);
        }
        // The row id rides on the code cell so removeItem can name the stored line, whatever the
        // grid's order.
        m_grid->item(row, 0)->setData(Qt::UserRole, l.rowId);
    }
    // The first row is selected so the trace button and Remove Item have a row to act on right
    // after loading.
    if (!lines.isEmpty())
        m_grid->selectRow(0);
    placeTraceButton();
    // The totals arrive as display texts in the order of the totals labels.
    showTotals(totals.lines());
}

void DocumentScreen::clearFields()
{
    // Prepares a blank entry for addNew: clears every header field and display, restores the last
    // date and the current encoder and time, and proposes codes for m_kind.
    const Session& session = m_context.session;
    for (QLineEdit* f :
        { m_fieldDate, m_fieldSino, m_fieldOutlet, m_fieldParty, m_fieldRemarks, m_fieldDiscount })
        f->clear();
    for (QLabel* l : { m_outletName, m_partyName, m_thirdLine, m_status, m_type, m_upline, m_info1, m_info2 })
        l->clear();
    // New documents start on the last date entered, so a batch for one day needs no retyping.
    m_fieldDate->setText(m_lastDate);
    m_fieldDiscount->setText(QStringLiteral("0.00"));
    m_encoder->setText(session.nameCode + QStringLiteral("   ") + session.encoderName);
    m_info2->setText(session.encoderStatus);
    // The time shown is now; for a T.R.A. this seeds the time the selector offers in save.
    m_time = formatTime(m_context.clock.now().time(), patterns::stampTime);
    m_timeValue->setText(m_time);
    m_traType.clear();
    m_uplineCode.clear();
    // Each kind proposes the detected outlet and its own last saved party. An S.T.R. is reversed:
    // the detected outlet sends (party field) and the last receiving outlet is proposed.
    switch (m_kind) {
    case RecordKind::Tra:
        m_fieldOutlet->setText(m_autoOutlet);
        m_fieldParty->setText(m_lastTraMember);
        break;
    case RecordKind::Dr:
        m_fieldOutlet->setText(m_autoOutlet);
        m_fieldParty->setText(m_lastDrSource);
        break;
    case RecordKind::Str:
        m_fieldParty->setText(m_autoOutlet);
        m_fieldOutlet->setText(m_lastStrOutlet);
        break;
    default:
        m_fieldOutlet->setText(m_autoOutlet);
        m_fieldParty->setText(m_lastRepMember);
        break;
    }
    m_lock->hide();
    m_grid->setRowCount(0);
    showTotals(DocumentTotals().lines());
    // Resetting the caches forces the two look-ups below to run for the proposed codes and fill
    // their names.
    m_outletLookedUp.reset();
    m_partyLookedUp.reset();
    lookUpOutlet();
    lookUpParty();
    m_days->setText(QStringLiteral("Days To Due: None"));
}

void DocumentScreen::refreshDays()
{
    // The days run from today to the date field. For example, a date five days ahead shows "Days
    // To Effect: 5 day(s)", today shows "Days Lapsed To Date: 0 day(s)", and three days back "Days
    // Lapsed To Date: 3 day(s)".
    const std::optional<QDate> date = parseUserDate(m_fieldDate->text());
    if (!date) {
        // An unreadable date shows the same text as a cleared screen.
        m_days->setText(QStringLiteral("Days To Due: None"));
        return;
    }
    const qint64 days = m_context.clock.today().daysTo(*date);
    m_days->setText((days <= 0 ? QStringLiteral("Days Lapsed To Date: ") : QStringLiteral("Days To Effect: "))
        + formatNumber(double(qAbs(days)), patterns::count) + QStringLiteral(" day(s)"));
}

void DocumentScreen::lookUpOutlet()
{
    // The code is padded and written back before the comparison, so "12" and its padded form count
    // as the same code.
    const QString code = padMemberCode(m_fieldOutlet->text());
    m_fieldOutlet->setText(code);
    // m_outletLookedUp remembers the last code queried; leaving the field without changing the
    // code costs no query.
    if (m_outletLookedUp && *m_outletLookedUp == code)
        return;
    m_outletLookedUp = code;
    try {
        m_outletName->setText(
            LookupDescription(m_context.session.paths, code, LookupKind::Area).value_or(QString()));
    } catch (const DbError& error) {
        // After a failure the cache is reset, so leaving the field again retries the query.
        m_outletName->clear();
        m_outletLookedUp.reset();
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
}

void DocumentScreen::lookUpParty()
{
    // Pads the party code, then fills the name and the kind's extra details, running only when the
    // padded code differs from the last one queried.
    const QString code = padMemberCode(m_fieldParty->text());
    m_fieldParty->setText(code);
    if (m_partyLookedUp && *m_partyLookedUp == code)
        return;
    m_partyLookedUp = code;
    PartyDetails party;
    try {
        party = DocumentHeaders(
            m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts)
                    .partyDetails(m_kind, code);
    } catch (const DbError& error) {
        // On a DbError the cache resets for a retry, and the default-built details are shown below
        // in place of the old ones.
        m_partyLookedUp.reset();
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
    m_partyName->setText(party.name);
    switch (m_kind) {
    // D.R. and S.T.R. parties are sources or outlets; the third line shows the active branch.
    case RecordKind::Dr:
    case RecordKind::Str:
        m_thirdLine->setText(m_context.session.activeBranch);
        return;
    case RecordKind::Rep:
        m_info1->setText(party.statDesc);
        // REP. shows the I.O.U. balance with a trailing space, or nothing when the details carry
        // none.
        m_thirdLine->setText(party.iouBalance ? amount(*party.iouBalance) + QStringLiteral(" ") : QString());
        // The picture loads only for a member that was found, so a mistyped code clears the frame.
        showPicture(party.found() ? code : QString(), false);
        return;
    default:
        break;
    }
    m_info1->setText(party.statDesc);
    m_thirdLine->setText(party.address);
    showPicture(party.found() ? code : QString(), false);
    m_status->setText(party.statCode.right(1));
    // The member's first upline is proposed.
    m_uplineCode = party.upline ? party.upline->code : QString();
    m_upline->setText(party.upline ? m_uplineCode + QStringLiteral(" ")
                + uplineDisplayName(party.upline->lastName, party.upline->firstName, party.upline->middleName)
                                   : QString());
}

void DocumentScreen::buildTotals(QVBoxLayout* column)
{
    // The totals stand under their columns and follow them when a column is resized; "Count:" stays at
    // the left, and its clicks change the row height as the two buttons do.
    m_totalsStrip = new QWidget;
    m_totalsStrip->setObjectName(QStringLiteral("TotalsStrip"));
    m_totalsStrip->installEventFilter(this);
    // The names follow the total index order; placeTotals and showTotals use the same order.
    const char* names[TotalCount] = { "TotalCount", "TotalQty", "TotalGross", "TotalNet", "TotalLess" };
    for (int i = 0; i < TotalCount; ++i) {
        m_totalLabels[i] = new QLabel(m_totalsStrip);
        m_totalLabels[i]->setObjectName(QString::fromLatin1(names[i]));
        m_totalLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The count sits at the grid's left edge and reads left to right; the other totals are
    // right-aligned under their columns.
    m_totalLabels[CountTotal]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_totalLabels[CountTotal]->setToolTip(
        QStringLiteral("Left-Click to Increase Row Height... Right-Click to Decrease Row Height..."));
    // Clicks on the count change the row height through eventFilter.
    m_totalLabels[CountTotal]->installEventFilter(this);
    // The strip is two text lines tall: the first holds count, quantity, gross and net, the second
    // the less total and the row buttons.
    const int line = QFontMetrics(font()).height() + 4;
    m_totalsStrip->setFixedHeight(2 * line);
    column->addWidget(m_totalsStrip);

    // The row height controls stand on the second line, at the left under "Count:".
    m_increaseRows = new QPushButton(QStringLiteral("< Increase Row Height >"), m_totalsStrip);
    m_increaseRows->setObjectName(QStringLiteral("IncreaseRowHeight"));
    m_decreaseRows = new QPushButton(QStringLiteral("< Decrease Row Height >"), m_totalsStrip);
    m_decreaseRows->setObjectName(QStringLiteral("DecreaseRowHeight"));
    // Flat, focus-less buttons keep the cursor where it is while the row height changes.
    for (QPushButton* b : { m_increaseRows, m_decreaseRows }) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setFlat(true);
    }
    connect(m_increaseRows, &QPushButton::clicked, this, [this] { setRowHeightSteps(m_rowSteps + 1); });
    connect(m_decreaseRows, &QPushButton::clicked, this, [this] { setRowHeightSteps(m_rowSteps - 1); });
}

void DocumentScreen::showTotals(const QStringList& lines)
{
    // lines.value yields an empty text past the list's end, so an empty list blanks every total.
    for (int i = 0; i < TotalCount; ++i)
        m_totalLabels[i]->setText(lines.value(i));
    placeTotals();
}

void DocumentScreen::placeTotals()
{
    // The constructor connects header and scroll signals before buildTotals creates the strip, so
    // calls can arrive while it is still null.
    if (!m_totalsStrip)
        return;
    const int line = m_totalsStrip->height() / 2;
    QHeaderView* header = m_grid->horizontalHeader();
    // The right end of a column, in the strip's coordinates.
    const auto columnEnd = [&](int column) {
        const int end = header->sectionViewportPosition(column) + header->sectionSize(column);
        return m_totalsStrip->mapFromGlobal(m_grid->viewport()->mapToGlobal(QPoint(end, 0))).x();
    };
    // Quantity ends under column 2, gross under column 4, and net and less both under column 6;
    // the count's entry is unused and it is anchored at the grid's left edge.
    const int ends[TotalCount] = { 0, columnEnd(2), columnEnd(4), columnEnd(6), columnEnd(6) };
    for (int i = 0; i < TotalCount; ++i) {
        QLabel* label = m_totalLabels[i];
        // Each label is as wide as its text plus 8 pixels and ends at its column's right edge: a
        // 50-pixel text under an edge at 400 spans 342 to 400.
        const int width = label->fontMetrics().horizontalAdvance(label->text()) + 8;
        const int x = i == CountTotal ? m_totalsStrip->mapFromGlobal(m_grid->mapToGlobal(QPoint(0, 0))).x()
                                      : ends[i] - width;
        label->setGeometry(x, i == LessTotal ? line : 0, width, line);
    }
    // The two row-height buttons follow each other from the count's x on the second line, each as
    // wide as its text plus 12, with 6 pixels between.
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
    // Steps are quarter inches of the logical DPI, at least one pixel: at 96 DPI a quarter inch is
    // 24, so steps 1 to 4 give 24 to 96 pixels.
    const int quarterInch = qMax(1, logicalDpiY() / 4);
    QHeaderView* rows = m_grid->verticalHeader();
    // The minimum section size is lowered to a quarter inch when needed, so a single-step row can
    // be that short.
    rows->setMinimumSectionSize(qMin(rows->minimumSectionSize(), quarterInch));
    rows->setDefaultSectionSize(m_rowSteps * quarterInch);
    // The default size reaches only rows created later, so the rows already shown are resized one
    // by one.
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->setRowHeight(row, m_rowSteps * quarterInch);
    placeTraceButton();
}

int DocumentScreen::rowHeight() const
{
    // The default section size equals m_rowSteps times a quarter inch once setRowHeightSteps has
    // run.
    return m_grid->verticalHeader()->defaultSectionSize();
}

void DocumentScreen::placeTraceButton()
{
    // The button sits at the right end of the description cell of the current row; with no current
    // row, or that cell outside the viewport, it hides.
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_grid->rowCount()) {
        m_traceButton->hide();
        return;
    }
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, 1));
    if (!cell.isValid() || !m_grid->viewport()->rect().intersects(cell)) {
        m_traceButton->hide();
        return;
    }
    // The button is square, as tall as the cell up to 28 pixels: a 48-pixel cell gets a 28-pixel
    // button, 10 pixels from its top.
    const int side = qMin(cell.height(), 28);
    // QRect::right is the cell's last pixel, so the + 1 puts the button's right edge flush with
    // the cell.
    m_traceButton->setGeometry(cell.right() - side + 1, cell.top() + (cell.height() - side) / 2, side, side);
    m_traceButton->show();
    m_traceButton->raise();
}

void DocumentScreen::traceCurrentRow()
{
    const int row = m_grid->currentRow();
    // Without a current row, a code cell or a traceItem callback, nothing happens.
    if (row < 0 || !m_grid->item(row, 0) || !m_context.traceItem)
        return;
    m_context.traceItem(m_grid->item(row, 0)->text());
}

QString DocumentScreen::picturePath(const QString& code, bool signature) const
{
    // An empty code means no picture, which showPicture shows as an empty frame.
    if (code.isEmpty())
        return {};
    // Pictures and signatures live in the active branch's folder under the server folder.
    const MemberPictures pictures(paths::ServerLayout(m_context.session.paths.serverFolder)
                                      .picturesFolder(m_context.session.activeBranch));
    return signature ? pictures.signaturePath(code) : pictures.picturePath(code);
}

void DocumentScreen::showPicture(const QString& code, bool signature)
{
    // The code and the flag are kept so a right click can toggle between picture and signature for
    // the same member.
    m_pictureCode = code;
    m_showingSignature = signature;
    // A member without a picture file shows an empty frame.
    m_pictureImage = QImage();
    const QString path = picturePath(code, signature);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        m_pictureImage.load(path);
    if (m_pictureImage.isNull()) {
        m_picture->clear();
        return;
    }
    // The full image stays in m_pictureImage for enlargePicture; only the shown pixmap is scaled
    // to the frame, keeping its aspect.
    m_picture->setPixmap(QPixmap::fromImage(m_pictureImage.scaled(
        m_picture->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void DocumentScreen::enlargePicture()
{
    if (m_pictureImage.isNull())
        return;
    // Only one enlarged view exists at a time: an open one closes before the next opens.
    if (m_pictureView)
        m_pictureView->close();
    auto* view = new PictureView(m_pictureImage, window()->contentsRect().size(), this);
    // The view deletes itself when closed.
    view->setAttribute(Qt::WA_DeleteOnClose);
    m_pictureView = view;
    view->show();
}

void DocumentScreen::leaveDate()
{
    // A date that does not parse becomes today; either way the field ends in the long form, which
    // becomes m_lastDate for the next new document.
    const std::optional<QDate> date = parseUserDate(m_fieldDate->text());
    const QDate shown = date ? *date : m_context.clock.today();
    m_fieldDate->setText(formatDate(shown, patterns::longDate));
    m_lastDate = m_fieldDate->text();
    refreshDays();
}

void DocumentScreen::openCalendar()
{
    // The calendar opens only while the date can be typed, so Insert in a viewed document does
    // nothing.
    if (m_fieldDate->isReadOnly() || !m_fieldDate->isEnabled())
        return;
    // The calendar starts on the field's date, or today when the text does not parse.
    m_calendar->setSelectedDate(parseUserDate(m_fieldDate->text()).value_or(m_context.clock.today()));
    m_calendarFrame->adjustSize();
    // The frame opens under the date field, pulled left and up as needed to stay inside the
    // screen, but never past its top-left corner.
    const QPoint below = m_fieldDate->mapTo(this, QPoint(0, m_fieldDate->height()));
    m_calendarFrame->move(qMin(below.x(), qMax(0, width() - m_calendarFrame->width())),
        qMin(below.y(), qMax(0, height() - m_calendarFrame->height())));
    m_calendarFrame->show();
    m_calendarFrame->raise();
    // Focus goes into the calendar so its arrow keys, Enter and the Escape filter work at once.
    m_calendar->setFocus();
}

void DocumentScreen::closeCalendar()
{
    m_calendarFrame->hide();
    m_fieldDate->setFocus();
}

void DocumentScreen::chooseDate(QDate date)
{
    m_calendarFrame->hide();
    m_fieldDate->setText(formatDate(date, patterns::longDate));
    m_lastDate = m_fieldDate->text();
    refreshDays();
    m_fieldDate->setFocus();
    // After a pick the cursor moves to the next header field, as Enter in the date field would.
    moveInHeader(m_fieldDate, 1);
}

bool DocumentScreen::calendarOpen() const
{
    return m_calendarFrame->isVisible();
}

void DocumentScreen::leaveDiscount()
{
    // headerDiscountText normalizes whatever was typed into the stored display form.
    m_fieldDiscount->setText(DocumentHeaders::headerDiscountText(m_fieldDiscount->text()));
}

// ---- Commands -------------------------------------------------------------------------------------------

void DocumentScreen::press(Button button)
{
    // The enabled state gates every command, so a function key cannot run a command whose button
    // updateButtons turned off.
    if (!m_buttons[button]->isEnabled())
        return;
    // A DbError from any command becomes one warning instead of leaving the screen.
    try {
        switch (button) {
        case SaveButton:
            editOrSave();
            break;
        case DeleteButton:
            deleteDocument();
            break;
        case SubmitButton:
            submit();
            break;
        case CancelButton:
            cancel();
            break;
        case AddItemButton:
            addItem();
            break;
        case RemoveItemButton:
            removeItem();
            break;
        case RemoveAllButton:
            removeAll();
            break;
        }
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
}

bool DocumentScreen::rightsAllow()
{
    const DocumentRules rules(m_context.session, m_context.settings);
    // Refusals come as message texts; an empty optional means the user holds the right for m_kind.
    if (auto refusal = rules.rightRefusal(m_kind)) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, *refusal);
        return false;
    }
    return true;
}

void DocumentScreen::addNew(RecordKind kind)
{
    if (!isDocumentKind(kind))
        return;
    // m_kind is switched before the rights check, since rightsAllow reads m_kind, and restored
    // when refused.
    const RecordKind before = m_kind;
    m_kind = kind;
    if (!rightsAllow()) {
        m_kind = before;
        return;
    }
    if (itemEditorOpen()) {
        if (!m_context.prompter.messageBox(
                Prompter::Icon::Question, QStringLiteral("Do you want to Cancel Adding of Items?"), true))
            return;
        m_editor->hide();
    }
    // The document shown before is remembered only when it is of the same kind, so Cancel can
    // return to it; otherwise Cancel closes the screen.
    m_beforeAdding = before == kind && m_header ? m_number : QString();
    applyKind();
    m_header.reset();
    m_number.clear();
    clearFields();
    m_fieldNumber->setText(QStringLiteral("NEW"));
    QString proposed;
    // The proposed number only fills the cover caption, from a read-only connection; on a DbError
    // it stays empty.
    try {
        Database db(m_context.session.paths.transactionDatabase, Database::Mode::ReadOnly);
        proposed = NextDocumentNumber(db, kind);
    } catch (const DbError&) {
        // The save takes its own number and says what is wrong.
    }
    const QString label = documentTables(kind).labelText();
    m_cover->setText(QStringLiteral("Add New ") + label + QStringLiteral(" No. ") + proposed
        + QStringLiteral("\n(") + label + QStringLiteral(" Adding Screen)"));
    // A new document has no encoder description yet, so the submit caption returns to its default.
    m_buttons[SubmitButton]->setText(QStringLiteral("SUBMIT / PREVIEW = F8"));
    setMode(Mode::Adding);
    show();
    // A member card may be scanned at once.
    QLineEdit* first = kind == RecordKind::Tra || kind == RecordKind::Rep ? m_fieldParty : m_fieldDate;
    first->setFocus();
    first->selectAll();
}

void DocumentScreen::editOrSave()
{
    // In the entry modes the Update button saves; otherwise it starts editing after the checks
    // below.
    if (m_mode == Mode::Adding || m_mode == Mode::Editing) {
        save();
        return;
    }
    if (!m_header || !rightsAllow())
        return;
    const DocumentRules rules(m_context.session, m_context.settings);
    // Rights, then reservation, then the lock on the document's date are checked in that order;
    // the first refusal is shown and editing does not start.
    if (auto refusal = rules.reservedRefusal(*m_header)) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, *refusal);
        return;
    }
    if (auto refusal = rules.lockRefusal(m_header->date)) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, *refusal);
        return;
    }
    const QString label = documentTables(m_kind).labelText();
    m_cover->setText(QStringLiteral("Edit ") + label + QStringLiteral(" No. ") + m_number
        + QStringLiteral("\n(") + label + QStringLiteral(" Editing Screen)"));
    const Session& session = m_context.session;
    // While editing, the encoder box shows the session's encoder in place of the document's.
    m_encoder->setText(session.nameCode + QStringLiteral("   ") + session.encoderName);
    setMode(Mode::Editing);
    m_fieldDate->setFocus();
    m_fieldDate->selectAll();
}

void DocumentScreen::save()
{
    // The field being left is checked as leaving it would.
    leaveDate();
    lookUpOutlet();
    lookUpParty();
    if (m_kind != RecordKind::Tra)
        leaveDiscount();
    DocumentEntry entry;
    entry.kind = m_kind;
    // leaveDate has just written the date in the long form, and the dereference relies on that
    // text parsing.
    entry.date = toStorageDate(*parseUserDate(m_fieldDate->text()));
    entry.outletCode = m_fieldOutlet->text();
    entry.partyCode = m_fieldParty->text();
    entry.sino = m_fieldSino->text();
    entry.remarks = m_fieldRemarks->text();
    entry.discount = m_fieldDiscount->text();
    // An S.I. No. beginning with 0xBA marks an imported entry; such a new entry does not open the
    // item editor after saving.
    entry.imported = m_fieldSino->text().startsWith(QChar(0xBA));
    // An empty number asks DocumentHeaders to number a new document; editing passes the current
    // one.
    const QString number = m_mode == Mode::Editing ? m_number : QString();
    const bool adding = m_mode == Mode::Adding;
    DocumentHeaders headers(
        m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts);

    // A T.R.A.'s posting type, upline and time come from the selector, asked once the header passed its
    // checks.
    const auto choose
        = [this](DocumentEntry& chosen, const QString& memberName, const QList<UplineRow>& uplines) {
              // The selector starts on the current type, upline and time; a time that does not
              // parse becomes now.
              ChoiceForm selector(m_context.prompter, memberName, uplines, m_traType, m_uplineCode,
                  parseUserTime(m_time).value_or(m_context.clock.now().time()), this);
              const bool accepted = selector.exec() == QDialog::Accepted;
              // The screen's window takes the keys again, wherever the selector left them.
              window()->activateWindow();
              // Declining the selector returns false, which headers.save receives from the
              // callback.
              if (!accepted)
                  return false;
              chosen.traType = selector.choice().traType;
              chosen.uplineCode = selector.choice().uplineCode;
              chosen.time = selector.choice().time;
              return true;
          };
    const DocumentOutcome outcome = headers.save(entry, number, choose);
    report(outcome);
    // report has already shown the outcome's messages; a failed save stays in its mode with the
    // named field focused.
    if (!outcome.done())
        return;
    // The saved party, or for an S.T.R. the receiving outlet, is remembered so clearFields
    // proposes it on the next new document of that kind.
    switch (m_kind) {
    case RecordKind::Tra:
        m_lastTraMember = entry.partyCode;
        break;
    case RecordKind::Dr:
        m_lastDrSource = entry.partyCode;
        break;
    case RecordKind::Str:
        m_lastStrOutlet = entry.outletCode;
        break;
    default:
        m_lastRepMember = entry.partyCode;
        break;
    }
    // Without a detected outlet, the first one saved stands for the branch's from now on.
    if (m_autoOutlet.isEmpty()) {
        // An S.T.R. sends from the branch, so its party code stands for the branch; the other
        // kinds use the outlet.
        m_autoOutlet = m_kind == RecordKind::Str ? entry.partyCode : entry.outletCode;
        m_autoDetected = true;
    }
    // The saved document is shown from storage under the number the outcome returns, so a new
    // document appears under its final number.
    showDocument(m_kind, outcome.number);
    if (adding && !entry.imported)
        openItemEditor();
}

void DocumentScreen::cancel()
{
    // Cancelling an edit reloads the stored document, discarding what was typed.
    if (m_mode == Mode::Editing) {
        showDocument(m_kind, m_number);
        return;
    }
    if (m_mode == Mode::Adding) {
        // Cancelling an add returns to the document shown before, or, with none, empties the
        // screen and asks to close it. In Viewing and Empty modes it does nothing.
        if (!m_beforeAdding.isEmpty()) {
            showDocument(m_kind, m_beforeAdding);
            return;
        }
        setMode(Mode::Empty);
        m_cover->hide();
        emit closeRequested();
    }
}

void DocumentScreen::deleteDocument()
{
    if (!m_header || !rightsAllow())
        return;
    const DocumentOutcome outcome = DocumentHeaders(
        m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts)
                                        .deleteDocument(m_kind, m_number);
    // A cancelled deletion, declined at its prompt, shows nothing and keeps the document on
    // screen.
    if (outcome.status == DocumentOutcome::Status::Cancelled)
        return;
    report(outcome);
    if (!outcome.done())
        return;
    m_header.reset();
    m_number.clear();
    clearFields();
    // After a deletion the number box is emptied too, unlike a failed load, which keeps the
    // requested number.
    m_fieldNumber->clear();
    setMode(Mode::Empty);
}

void DocumentScreen::submit()
{
    if (!m_header)
        return;
    // The number is copied first, so the reload below names the submitted document whatever the
    // submission touched.
    const QString number = m_number;
    // The accounts callback is optional; without it nullptr is passed on.
    const SubmissionOutcome result = DocumentSubmission(m_context.session, m_context.settings,
        m_context.prompter, m_context.printer, m_context.accounts ? m_context.accounts() : nullptr)
                                         .submit(m_kind, number);
    if (result.outcome.status == DocumentOutcome::Status::Refused && !result.outcome.message.isEmpty())
        m_context.prompter.messageBox(Prompter::Icon::Warning, result.outcome.message);
    for (const QString& w : result.outcome.warnings)
        m_context.prompter.messageBox(Prompter::Icon::Warning, w);
    // After a T.R.A. submission the cash monitor refreshes whatever the outcome, and the document
    // reloads to show its posted state and lock.
    if (m_context.refreshCashMonitor && m_kind == RecordKind::Tra)
        m_context.refreshCashMonitor();
    showDocument(m_kind, number);
}

void DocumentScreen::addItem()
{
    if (!m_header || !rightsAllow())
        return;
    ItemLines items(m_context.session, m_context.settings, m_context.prompter);
    // beginAdding may refuse, for example on a submitted document; the refusal goes through report
    // and no editor opens.
    const DocumentOutcome began = items.beginAdding(m_kind, m_number);
    if (!began.done()) {
        report(began);
        return;
    }
    // A message on success means beginAdding changed something, so the cash monitor is refreshed
    // when available.
    if (!began.message.isEmpty() && m_context.refreshCashMonitor)
        m_context.refreshCashMonitor();
    // The document reloads before the editor opens so the header copied into the editor is
    // current.
    showDocument(m_kind, m_number);
    openItemEditor();
}

void DocumentScreen::removeItem()
{
    if (!m_header || !rightsAllow())
        return;
    const int row = m_grid->currentRow();
    if (row < 0 || !m_grid->item(row, 0))
        return;
    // The stored row id, kept on the code cell by loadLines, names the line to remove.
    const qint64 rowId = m_grid->item(row, 0)->data(Qt::UserRole).toLongLong();
    ItemLines items(m_context.session, m_context.settings, m_context.prompter);
    const LineRemoval removal = items.removeLine(m_kind, m_number, rowId);
    if (removal.outcome.status == DocumentOutcome::Status::Cancelled)
        return;
    if (!removal.outcome.done()) {
        report(removal.outcome);
        return;
    }
    if (m_context.refreshCashMonitor)
        m_context.refreshCashMonitor();
    showDocument(m_kind, m_number);
    // When removeLine asks for it, the editor reopens on the removed item's code so it can be
    // entered again.
    if (removal.reopenEditor) {
        openItemEditor(removal.removed.itemCode);
    }
}

void DocumentScreen::removeAll()
{
    if (!m_header || !rightsAllow())
        return;
    ItemLines items(m_context.session, m_context.settings, m_context.prompter);
    const DocumentOutcome outcome = items.removeAllLines(m_kind, m_number);
    // A declined confirmation shows nothing; otherwise the document reloads whether or not the
    // removal succeeded.
    if (outcome.status == DocumentOutcome::Status::Cancelled)
        return;
    report(outcome);
    if (outcome.done() && m_context.refreshCashMonitor)
        m_context.refreshCashMonitor();
    showDocument(m_kind, m_number);
}

void DocumentScreen::report(const DocumentOutcome& outcome)
{
    // A cancelled outcome shows no message, only moves to the field it names.
    if (outcome.status == DocumentOutcome::Status::Cancelled) {
        focusField(outcome.field);
        return;
    }
    if (!outcome.message.isEmpty())
        m_context.prompter.messageBox(
            outcome.done() ? Prompter::Icon::Information : Prompter::Icon::Warning, outcome.message);
    for (const QString& w : outcome.warnings)
        m_context.prompter.messageBox(Prompter::Icon::Warning, w);
    if (!outcome.done())
        focusField(outcome.field);
}

void DocumentScreen::focusField(std::optional<DocumentField> field)
{
    if (!field)
        return;
    QLineEdit* target = nullptr;
    switch (*field) {
    case DocumentField::Date:
        target = m_fieldDate;
        break;
    case DocumentField::Outlet:
        target = m_fieldOutlet;
        break;
    case DocumentField::Party:
    // Upline and type come from the T.R.A. selector, which opens from the party, so their errors
    // return to the party field.
    case DocumentField::Upline:
    case DocumentField::Type:
        target = m_fieldParty;
        break;
    case DocumentField::ItemCode:
        target = m_itemCode;
        break;
    case DocumentField::PriceCode:
        target = m_priceCode;
        break;
    case DocumentField::Price:
        target = m_unitPrice;
        break;
    case DocumentField::Quantity:
        target = m_quantity;
        break;
    case DocumentField::Discount:
        target = m_lineDiscount;
        break;
    default:
        break;
    }
    // Hidden or disabled targets are skipped; for example header fields are disabled while the
    // item editor is open.
    if (target && target->isVisible() && target->isEnabled())
        target->setFocus();
}

// ---- Item editor ----------------------------------------------------------------------------------------

QString DocumentScreen::stockOutlet() const
{
    if (!m_header)
        return {};
    // An S.T.R. draws stock from its sending outlet, the party code; every other kind uses the
    // outlet code.
    return m_kind == RecordKind::Str ? m_header->partyCode : m_header->outletCode;
}

void DocumentScreen::openItemEditor(const QString& code)
{
    // Resets every line field to a typed-price line with zero amounts, fills the member details,
    // disables the header fields and opens the editor with focus on the item code.
    if (!m_header)
        return;
    const QString type = m_kind == RecordKind::Tra ? m_header->traType : QString();
    // The title shows the T.R.A. type (empty for other kinds), the kind's number caption and the
    // number.
    m_editorTitle->setText(type + QStringLiteral(" ") + documentTables(m_kind).numberCaption() + m_number
        + QStringLiteral(" (ITEM EDITOR DRAVENLE Corp.)"));
    m_itemCode->setText(code);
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
    try {
        if (m_kind == RecordKind::Tra) {
            const ItemLines items(m_context.session, m_context.settings, m_context.prompter);
            const PartyDetails member = DocumentHeaders(
                m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts)
                                            .partyDetails(m_kind, m_header->partyCode);
            // For a T.R.A. the member's credit limit, credit minimum and running O.T.C. balance
            // are listed under the name; for a REP. the I.O.U. total.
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
    m_editor->show();
    // Header fields are disabled while the editor is open, so neither Tab nor clicks can change
    // the header under the lines.
    for (QLineEdit* f :
        { m_fieldDate, m_fieldSino, m_fieldOutlet, m_fieldParty, m_fieldRemarks, m_fieldDiscount })
        f->setEnabled(false);
    // A given code is treated as if typed and left; without one the quantity, discount and save
    // stay off until a known item is entered.
    if (!code.isEmpty())
        leaveItemCode();
    else {
        m_quantity->setEnabled(false);
        m_lineDiscount->setEnabled(false);
        m_saveLine->setEnabled(false);
    }
    updateButtons();
    m_itemCode->setFocus();
}

void DocumentScreen::closeItemEditor()
{
    m_editor->hide();
    for (QLineEdit* f :
        { m_fieldDate, m_fieldSino, m_fieldOutlet, m_fieldParty, m_fieldRemarks, m_fieldDiscount })
        f->setEnabled(true);
    // Closing reloads the document, refreshing its lines, totals and buttons; without a header
    // only the buttons are recomputed.
    if (m_header)
        showDocument(m_kind, m_number);
    else
        updateButtons();
}

void DocumentScreen::leaveItemCode()
{
    // The typed text is normalized and written back before the look-up.
    const QString code = ItemLines::itemCodeFromTyped(m_itemCode->text());
    m_itemCode->setText(code);
    std::optional<ItemRow> item;
    try {
        item = ItemLines(m_context.session, m_context.settings, m_context.prompter).item(code);
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
    // A failed query leaves the item unknown, which disables quantity, discount and save.
    m_itemKnown = item.has_value();
    m_itemType = item ? item->type.trimmed() : QString();
    // The name shows with the item's type on a second line; showStock later keeps only the first
    // line.
    m_itemName->setText(item ? item->name + QStringLiteral("\n- ") + item->type : Unknown);
    m_quantity->setEnabled(m_itemKnown);
    m_lineDiscount->setEnabled(m_itemKnown);
    // A line can be saved only when the item is known and the price description is not Unknown.
    m_saveLine->setEnabled(m_itemKnown && m_priceDesc->text() != Unknown);
    if (!m_itemKnown)
        m_stock->setText(QStringLiteral("Available QTY >>> 0"));
}

void DocumentScreen::leavePriceCode()
{
    const QString code = m_priceCode->text().trimmed();
    // "000" makes the unit price typed by hand; any other code must be among the item's prices.
    if (code == OverrideCode) {
        m_priceDesc->setText(PriceOverride);
        m_unitPrice->setReadOnly(false);
    } else {
        std::optional<ItemPriceRow> found;
        try {
            const ItemLines items(m_context.session, m_context.settings, m_context.prompter);
            // Prices are those valid on the document's date, or today without a header.
            const QDate date = m_header ? m_header->date : m_context.clock.today();
            for (const ItemPriceRow& row : items.pricesOn(m_itemCode->text(), date))
                if (row.code == code) {
                    found = row;
                    break;
                }
        } catch (const DbError& error) {
            m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
        }
        // A listed price is fixed: the unit price becomes read-only, and shows 0.00 with Unknown
        // when the code is not listed, which keeps save off.
        m_unitPrice->setReadOnly(true);
        m_unitPrice->setText(found ? amount(found->price) : QStringLiteral("0.00"));
        m_priceDesc->setText(found ? found->description : Unknown);
    }
    m_saveLine->setEnabled(m_itemKnown && m_priceDesc->text() != Unknown);
    recomputeLine();
}

void DocumentScreen::leaveLineNumber(QLineEdit* field, DocumentField which)
{
    // checkLineField returns the text to show and an optional warning; the field takes the
    // corrected text and the line amounts are recomputed.
    const LineFieldCheck check = ItemLines::checkLineField(which, field->text());
    if (check.warning)
        m_context.prompter.messageBox(Prompter::Icon::Warning, *check.warning);
    field->setText(check.shown);
    recomputeLine();
}

void DocumentScreen::recomputeLine()
{
    // Text that does not parse counts as 0, so a half-typed field gives zero amounts instead of an
    // error.
    const double price = parseAmount(m_unitPrice->text()).value_or(0);
    const double qty = parseAmount(m_quantity->text()).value_or(0);
    const double discount = parseAmount(m_lineDiscount->text()).value_or(0);
    const LineAmounts amounts = ItemLines::lineAmounts(price, qty, discount);
    m_gross->setText(amount(amounts.gross));
    m_net->setText(amount(amounts.net));
}

void DocumentScreen::showStock()
{
    // Unknown items show only the zero figure leaveItemCode wrote.
    if (!m_itemKnown)
        return;
    try {
        const ItemLines items(m_context.session, m_context.settings, m_context.prompter);
        const StockFigures figures = items.availableQuantity(stockOutlet(), m_itemCode->text());
        const QString outletName = m_kind == RecordKind::Str ? m_header->partyName : m_header->outletName;
        // The stock pane shows the outlet, the item name without its type line, the formula's
        // terms from the figures, and the available quantity.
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
    // The enabled check also guards the F2 path, which calls saveLine directly.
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
    // A refused line keeps the editor as typed, and report focuses the field at fault.
    if (!outcome.done()) {
        report(outcome);
        return;
    }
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
    // With the override code the typed unit price also stays for the next item; a listed price is
    // cleared, since it belongs to the item just saved.
    if (m_priceCode->text() != OverrideCode) {
        m_unitPrice->setText(QStringLiteral("0.00"));
        m_priceDesc->setText(Unknown);
    }
    m_saveLine->setEnabled(false);
    recomputeLine();
    // For a T.R.A. the member box is rewritten with the name and the new O.T.C. balance only.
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
    // The list is hidden first, so an unknown item, an empty price list or a failed query leaves
    // no old list open.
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
    // The list opens under the price code, at most 560 pixels wide and 30 + 26 per row tall: three
    // prices ask for 108 pixels, capped by the editor's remaining height.
    m_prices->setGeometry(at.x(), at.y(), qMin(560, m_editor->width() - at.x() - 4),
        qMin(m_editor->height() - at.y() - 4, 30 + 26 * int(prices.size())));
    m_prices->selectRow(0);
    m_prices->show();
    m_prices->raise();
}

void DocumentScreen::showItemList(const QString& typeCode)
{
    // The filter is remembered for the sorter installed in buildItemEditor.
    m_itemFilter = typeCode;
    QList<QStringList> rows;
    try {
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
    // The list opens under the item code, at most 620 pixels wide and at least 140 tall, first
    // sorted ascending by column 1.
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
    // The chosen code runs through leaveItemCode exactly as a typed one.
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
    // A scanned code is checked as typed; an unknown item stops here with the item code focused.
    leaveItemCode();
    if (!m_itemKnown)
        return;
    std::optional<ItemPriceRow> first;
    try {
        const QList<ItemPriceRow> prices
            = ItemLines(m_context.session, m_context.settings, m_context.prompter)
                  .pricesOn(m_itemCode->text(), m_header ? m_header->date : QDate());
        // The first price valid on the document's date is taken without asking.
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
    // The scan quantity becomes the line's quantity: after F5 and F6 twice the scanner count is 3,
    // so a scan saves a line of 3.00 at the first price.
    m_quantity->setText(amount(m_scanQuantity));
    m_lineDiscount->setText(QStringLiteral("0.00"));
    recomputeLine();
    saveLine();
}

void DocumentScreen::openDiscountEditor()
{
    // Only a T.R.A. item of type DISCOUNT, compared without case, opens the discount form.
    if (m_kind != RecordKind::Tra || !m_itemKnown || m_itemType.toUpper() != QStringLiteral("DISCOUNT"))
        return;
    const DocumentTotals totals
        = ItemLines(m_context.session, m_context.settings, m_context.prompter).totals(m_kind, m_number);
    // The form receives the document's current net total as a number.
    DiscForm editor(m_context.prompter, totals.net.toDouble(), this);
    const bool accepted = editor.exec() == QDialog::Accepted;
    window()->activateWindow();
    // Declining, or accepting without a result, leaves the line as it was.
    if (!accepted || !editor.result())
        return;
    // The amount is typed into the line as an override.
    m_priceCode->setText(OverrideCode);
    m_priceDesc->setText(PriceOverride);
    // The form's amount becomes a typed unit price with quantity -1.00, and save turns on even if
    // the price description was Unknown.
    m_unitPrice->setReadOnly(false);
    m_unitPrice->setText(amount(*editor.result()));
    m_quantity->setText(QStringLiteral("-1.00"));
    m_lineDiscount->setText(QStringLiteral("0.00"));
    m_saveLine->setEnabled(true);
    recomputeLine();
}

QList<QWidget*> DocumentScreen::editorChain() const
{
    // Item code and price code are always in the chain; the unit price joins only when typed by
    // hand, quantity and discount only when the item is known, and the save button last.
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
    // Steps clamp to the chain's ends, so Up on the item code stays there and Enter on the last
    // field stays unless the save button can be reached.
    const int next = qBound(0, at + step, int(chain.size()) - 1);
    QWidget* target = chain.at(next);
    // A disabled save button is never focused; the cursor stays where it was.
    if (target == m_saveLine && !m_saveLine->isEnabled())
        return;
    target->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
}

QList<QWidget*> DocumentScreen::headerChain() const
{
    QList<QWidget*> chain;
    // Only fields that are visible with this screen, editable and enabled take part, so hidden
    // kind-specific fields and locked fields are skipped.
    for (QLineEdit* f :
        { m_fieldDate, m_fieldSino, m_fieldOutlet, m_fieldParty, m_fieldRemarks, m_fieldDiscount })
        if (f->isVisibleTo(const_cast<DocumentScreen*>(this)) && !f->isReadOnly() && f->isEnabled())
            chain << f;
    return chain;
}

void DocumentScreen::moveInHeader(QWidget* from, int step)
{
    const QList<QWidget*> chain = headerChain();
    const int at = int(chain.indexOf(from));
    // A field outside the chain, such as a read-only one, does not move.
    if (at < 0 || chain.isEmpty())
        return;
    // Enter or Down past the last open field reaches the Update/Save button; Up from the first
    // stays put.
    if (step > 0 && at == chain.size() - 1) {
        // Past the last field Enter goes to the save button.
        m_buttons[SaveButton]->setFocus();
        return;
    }
    QWidget* target = chain.at(qBound(0, at + step, int(chain.size()) - 1));
    target->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
}

// ---- Keys -----------------------------------------------------------------------------------------------

void DocumentScreen::showIouBreakdown()
{
    // The breakdown is for T.R.A. and REP. members, and only once a name has been found.
    if ((m_kind != RecordKind::Tra && m_kind != RecordKind::Rep) || m_partyName->text().isEmpty())
        return;
    try {
        const IouBreakdown breakdown = DocumentHeaders(
            m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts)
                                           .iouBreakdown(m_fieldParty->text());
        // With no lines a short notice replaces the breakdown.
        if (breakdown.empty()) {
            m_context.prompter.messageBox(Prompter::Icon::Information,
                QStringLiteral("There's no I.O.U. balance detected as of this moment."));
            return;
        }
        m_context.prompter.messageBox(Prompter::Icon::Information,
            m_partyName->text() + QStringLiteral("\n\n") + breakdown.lines.join(QLatin1Char('\n'))
                + QStringLiteral("\n\nPRESS ESCAPE TO HIDE..."));
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
}

bool DocumentScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The widget-specific cases come first; only events left over reach the line-edit handling
    // below.
    if (watched == m_prices && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choosePrice(m_prices->currentRow());
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_priceCode->setFocus();
            m_prices->hide();
            return true;
        }
    }
    if (watched == m_calendar && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeCalendar();
        return true;
    }
    // The count label consumes every mouse press, and only the left and right buttons change the
    // row height.
    if (watched == m_totalLabels[CountTotal] && event->type() == QEvent::MouseButtonPress) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::LeftButton)
            setRowHeightSteps(m_rowSteps + 1);
        else if (button == Qt::RightButton)
            setRowHeightSteps(m_rowSteps - 1);
        return true;
    }
    if (watched == m_totalsStrip && event->type() == QEvent::Resize)
        placeTotals();
    // m_grid is checked because the filter can be called while the constructor is still building.
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::Resize) {
        placeTraceButton();
        placeTotals();
    }
    if (watched == m_picture && event->type() == QEvent::MouseButtonPress) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        // Right-click toggles between picture and signature of the same member; left-click
        // enlarges.
        if (button == Qt::RightButton)
            showPicture(m_pictureCode, !m_showingSignature);
        else if (button == Qt::LeftButton)
            enlargePicture();
        return true;
    }
    if (watched == m_partyName && event->type() == QEvent::MouseButtonPress) {
        showIouBreakdown();
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString allowed = edit->property(AllowedProperty).toString();
        const QString text = key->text();
        // Only printable text without Ctrl is checked, so navigation, editing keys and shortcuts
        // always pass; any character outside the allowed set swallows the key.
        if (!allowed.isEmpty() && !text.isEmpty() && text.at(0).isPrint()
            && !(key->modifiers() & Qt::ControlModifier)) {
            for (const QChar c : text)
                if (!allowed.contains(c))
                    return true; // refused
        }
        const bool inEditor = m_editor->isAncestorOf(edit);
        // Insert in the outlet or party field opens the look-up pane; in the date field it opens
        // the calendar.
        if (key->key() == Qt::Key_Insert && (edit == m_fieldOutlet || edit == m_fieldParty)) {
            openLookUp(edit);
            return true;
        }
        if (key->key() == Qt::Key_Insert && edit == m_fieldDate) {
            openCalendar();
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter || key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            const int step = key->key() == Qt::Key_Up ? -1 : 1;
            // The field is checked before the next one is chosen: what it holds decides which are open.
            leaveField(edit);
            // While scanning (count above zero), Enter on the item code saves the line at once.
            if (inEditor && enter && edit == m_itemCode && m_scanQuantity > 0) {
                saveScanned();
                return true;
            }
            if (inEditor) {
                moveInEditor(edit, step);
                return true;
            }
            // Read-only header fields, as in Viewing mode, let the key through untouched.
            if (edit->isReadOnly())
                return false;
            if (enter && edit == m_fieldParty && (m_kind == RecordKind::Tra || m_kind == RecordKind::Rep)) {
                // Enter on the member (a scanned card) saves at once; a REP. only for a member it may take.
                if (m_kind == RecordKind::Tra || !m_partyName->text().isEmpty())
                    press(SaveButton);
                return true;
            }
            moveInHeader(edit, step);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving a field by focus runs the same check as Enter, so tabbing away or clicking
        // elsewhere also pads codes and formats numbers.
        leaveField(edit);
    } else if (event->type() == QEvent::FocusIn && edit == m_quantity) {
        showStock();
    } else if (event->type() == QEvent::FocusIn && edit == m_priceCode && m_scanQuantity == 0) {
        showPriceList();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (edit == m_itemCode) {
            // Double-clicks open the unfiltered item list on the item code, the discount form on
            // the unit price, and the item trace on the quantity of a known item.
            showItemList(QString());
            return true;
        }
        if (edit == m_unitPrice) {
            openDiscountEditor();
            return true;
        }
        if (edit == m_quantity && m_itemKnown && m_context.traceItem) {
            m_context.traceItem(m_itemCode->text());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void DocumentScreen::openLookUp(QLineEdit* field)
{
    // A read-only field opens no look-up, so viewing a document cannot change it.
    if (field->isReadOnly())
        return;
    const bool party = field == m_fieldParty;
    // The pane gets the field, the box for the name, the open header fields after it, the save
    // button and the date field, so it can fill the code and move the cursor on.
    m_lookUp->open(m_kind, party ? HeaderLookupField::Party : HeaderLookupField::Outlet, field,
        party ? m_partyName : m_outletName, headerChain().mid(int(headerChain().indexOf(field)) + 1),
        m_buttons[SaveButton], m_fieldDate);
}

void DocumentScreen::leaveField(QLineEdit* edit)
{
    // Read-only fields are skipped, so viewing a document never reformats or looks up anything.
    if (edit->isReadOnly())
        return;
    if (edit == m_fieldDate)
        leaveDate();
    else if (edit == m_fieldOutlet)
        lookUpOutlet();
    else if (edit == m_fieldParty)
        lookUpParty();
    else if (edit == m_fieldDiscount)
        leaveDiscount();
    else if (edit == m_itemCode)
        leaveItemCode();
    else if (edit == m_priceCode) {
        // The list stays while the cursor goes into it.
        QTimer::singleShot(0, m_prices, [this] {
            // Focus has not settled while FocusOut is being handled, so the check runs on the next
            // event loop pass, keeping the list open when the cursor moved into it.
            if (!m_prices->hasFocus() && !m_priceCode->hasFocus())
                m_prices->hide();
        });
        leavePriceCode();
    } else if (edit == m_unitPrice)
        leaveLineNumber(edit, DocumentField::Price);
    else if (edit == m_quantity)
        leaveLineNumber(edit, DocumentField::Quantity);
    else if (edit == m_lineDiscount)
        leaveLineNumber(edit, DocumentField::Discount);
}

bool DocumentScreen::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys with Ctrl, Alt or Shift are left to the fields and Qt.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    if (itemEditorOpen()) {
        switch (key) {
        case Qt::Key_F2:
            // The field being left is checked first.
            if (QWidget* focused = focusWidget())
                focused->clearFocus();
            saveLine();
            return true;
        case Qt::Key_Escape:
            closeItemEditor();
            return true;
        case Qt::Key_F4:
        case Qt::Key_F5:
        case Qt::Key_F6:
        case Qt::Key_F7:
            // The barcode keys: look-up, scanning with 1, one more (up to 999), one less (down to 1).
            if (key == Qt::Key_F4)
                m_scanQuantity = 0;
            else if (key == Qt::Key_F5)
                m_scanQuantity = 1;
            else if (m_scanQuantity > 0)
                m_scanQuantity = qBound(1, m_scanQuantity + (key == Qt::Key_F6 ? 1 : -1), 999);
            // The label beside the item code shows the scan count, or Look-Up when not scanning.
            m_lookUpLabel->setText(
                m_scanQuantity > 0 ? QString::number(m_scanQuantity) : QStringLiteral("Look-Up"));
            m_itemCode->setFocus();
            return true;
        case Qt::Key_F9:
            m_context.prompter.messageBox(Prompter::Icon::Information,
                QStringLiteral(
                    "Available Barcode Function Key Options:\n   F4 = Look-Up\n   F5 = 1 Qty Auto Entry\n"
                    "   F6 = Plus 1 Qty\n   F7 = Minus 1 Qty\n   F8 = Discount\n   F9 = Barcode Options "
                    "Pop-up"));
            return true;
        case Qt::Key_F8:
            // A declined prompt leaves the line discount unchanged.
            if (const std::optional<double> discount
                = ItemLines(m_context.session, m_context.settings, m_context.prompter).askAutoDiscount()) {
                m_lineDiscount->setText(amount(*discount));
                recomputeLine();
            }
            return true;
        default:
            return false;
        }
    }
    // Escape first closes the calendar, then the look-up pane; only with neither open does it
    // cancel or close.
    if (key == Qt::Key_Escape && calendarOpen()) {
        closeCalendar();
        return true;
    }
    if (key == Qt::Key_Escape && m_lookUp->isVisible()) {
        m_lookUp->closePane();
        return true;
    }
    switch (key) {
    case Qt::Key_F2:
        // As in the editor, focus is cleared so the field being left is checked before the save or
        // edit.
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        press(SaveButton);
        return true;
    case Qt::Key_F4:
        press(DeleteButton);
        return true;
    case Qt::Key_F5:
        press(AddItemButton);
        return true;
    case Qt::Key_F6:
        press(RemoveItemButton);
        return true;
    case Qt::Key_F7:
        press(RemoveAllButton);
        return true;
    case Qt::Key_F8:
        press(SubmitButton);
        return true;
    case Qt::Key_Insert:
        // Insert is left unhandled here; the fields' filter handles it where it applies.
        return false;
    case Qt::Key_Escape:
        // In the entry modes Escape cancels; in Viewing and Empty it asks for the screen to close.
        if (m_mode == Mode::Adding || m_mode == Mode::Editing)
            press(CancelButton);
        else
            emit closeRequested();
        return true;
    default:
        return false;
    }
}

void DocumentScreen::keyPressEvent(QKeyEvent* event)
{
    // Keys reach here only when the focused child did not consume them; unhandled ones go on to
    // QFrame.
    if (handleKey(event->key(), event->modifiers()))
        return;
    QFrame::keyPressEvent(event);
}

} // namespace drav::ui
