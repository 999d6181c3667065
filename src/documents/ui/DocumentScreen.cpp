#include "documents/ui/DocumentScreen.h"

#include "documents/DocumentHeaders.h"
#include "documents/DocumentNumbering.h"
#include "documents/ui/DocumentScreenParts.h"
#include "documents/ui/ImportedDrPane.h"
#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "members/MemberCodes.h"
#include "members/ui/HeaderLookupPane.h"
#include "session/Session.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace drav::ui {

using namespace docscreen;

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
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_title->setFont(big);
    m_days = new QLabel;
    m_days->setObjectName(QStringLiteral("DaysLabel"));
    m_lock = new QLabel(QStringLiteral("LOCKED"));
    m_lock->setObjectName(QStringLiteral("LockPicture"));
    m_lock->setToolTip(QStringLiteral(" Locked by Billing...  "));
    m_lock->setStyleSheet(
        QStringLiteral("color: white; background: #a00000; padding: 2px 8px; font-weight: bold"));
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
    m_cover->hide();
    left->addWidget(m_cover);

    // The header's fields; the item editor takes their place while it is open, so that the grid under it
    // keeps its rows on a small screen.
    m_headerArea = new QWidget;
    m_headerArea->setObjectName(QStringLiteral("HeaderArea"));
    auto* header = new QGridLayout(m_headerArea);
    header->setContentsMargins(0, 0, 0, 0);
    buildHeader(header);
    left->addWidget(m_headerArea);
    // The two information lines, side by side, each under its caption: the member's status and the encoder's.
    m_info1 = new QLabel;
    m_info1->setObjectName(QStringLiteral("MemberStatusLine"));
    m_info2 = new QLabel;
    m_info2->setObjectName(QStringLiteral("EncoderStatusLine"));
    m_info1Caption = new QLabel(QStringLiteral("Member Status:"));
    auto* infoRow = new QHBoxLayout;
    infoRow->addWidget(m_info1Caption);
    infoRow->addWidget(m_info1, 1);
    infoRow->addWidget(new QLabel(QStringLiteral("Encoder Status:")));
    infoRow->addWidget(m_info2, 1);
    left->addLayout(infoRow);
    m_importPane = new ImportedDrPane;
    left->addWidget(m_importPane);
    connect(m_importPane, &ImportedDrPane::listRequested, this, &DocumentScreen::showImportedList);
    connect(m_importPane, &ImportedDrPane::chosen, this, &DocumentScreen::chooseImported);
    connect(m_importPane, &ImportedDrPane::drCopyRequested, this, &DocumentScreen::copyDrLines);
    connect(m_importPane, &ImportedDrPane::listClosed, this, [this] { m_fieldDate->setFocus(); });

    buildItemEditor();
    left->addWidget(m_editorArea);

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
    setRowHeightSteps(1);
    buildTotals(left);

    auto* column = new QVBoxLayout;
    buildButtons(column);
    outer->addLayout(column);

    const QList<QLineEdit*> fields { m_fieldDate, m_fieldSino, m_fieldOutlet, m_fieldParty, m_fieldRemarks,
        m_fieldDiscount, m_itemCode, m_priceCode, m_unitPrice, m_quantity, m_lineDiscount };
    for (QLineEdit* f : fields)
        f->installEventFilter(this);
    m_unitPrice->installEventFilter(this);

    m_lookUp = new HeaderLookupPane(m_context.session.paths, m_context.settings.companyWebAddress(), this);
    m_lookUp->hide();
    connect(m_lookUp, &HeaderLookupPane::warning, this,
        [this](const QString& text) { m_context.prompter.messageBox(Prompter::Icon::Warning, text); });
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

    m_lastDate = formatDate(m_context.clock.today(), patterns::longDate);
    applyKind();
    setMode(Mode::Empty);
}

void DocumentScreen::buildButtons(QVBoxLayout* column)
{
    const char* names[7] = { "TButt0", "TButt1", "TButt2", "TButt3", "TButt4", "TButt5", "TButt6" };
    const char* captions[7] = { "UPDATE = F2", "DELETE = F4", "SUBMIT / PREVIEW = F8", "CANCEL = ESC",
        "ADD ITEM = F5", "REMOVE ITEM = F6", "REMOVE ALL = F7" };
    for (int i = 0; i < 7; ++i) {
        m_buttons[i] = new QPushButton(QString::fromLatin1(captions[i]));
        m_buttons[i]->setObjectName(QString::fromLatin1(names[i]));
        m_buttons[i]->setMinimumSize(180, 40);
        m_buttons[i]->setAutoDefault(false);
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] { press(Button(i)); });
        column->addWidget(m_buttons[i]);
    }
    column->addStretch(1);
}

// ---- Kinds and states -----------------------------------------------------------------------------------

void DocumentScreen::applyKind()
{
    const DocumentTables& tables = documentTables(m_kind);
    const bool tra = m_kind == RecordKind::Tra;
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
    m_info1->setVisible(tra || m_kind == RecordKind::Rep);
    m_info1Caption->setVisible(m_info1->isVisibleTo(this));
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
    default:
        outlet = QStringLiteral("&To Outlet");
        party = QStringLiteral("*&Name");
        third = QStringLiteral("Total I.O.U.");
        break;
    }
    // The outlet the branch detected fills the T.R.A.'s outlet, the receiving outlet of a D.R. or REP. and
    // the sending outlet of an S.T.R.; without one that caption asks for it.
    if (autoOutlet().isEmpty()) {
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
    const bool entering = mode == Mode::Adding || mode == Mode::Editing;
    for (QLineEdit* f :
        { m_fieldDate, m_fieldSino, m_fieldOutlet, m_fieldParty, m_fieldRemarks, m_fieldDiscount })
        f->setReadOnly(!entering);
    if (entering) {
        // The outlet the branch detected stays; an imported D.R. keeps its S.I. No.
        m_fieldOutlet->setReadOnly(mode == Mode::Editing && m_kind == RecordKind::Tra
            && padMemberCode(m_fieldOutlet->text()) == autoOutlet() && !autoOutlet().isEmpty());
        m_fieldSino->setReadOnly(m_fieldSino->text().startsWith(QChar(0xBA)));
    }
    m_cover->setVisible(entering);
    for (QToolButton* arrow : { m_dateArrow, m_outletArrow, m_partyArrow })
        arrow->setEnabled(entering);
    if (!entering)
        m_calendarFrame->hide();
    m_buttons[SaveButton]->setText(mode == Mode::Adding ? QStringLiteral("SAVE NEW ENTRY = F2")
            : mode == Mode::Editing                     ? QStringLiteral("SAVE CHANGES = F2")
                                                        : QStringLiteral("UPDATE = F2"));
    updateButtons();
    updateImportPane();
}

void DocumentScreen::updateButtons()
{
    bool on[7] = {};
    const bool editor = itemEditorOpen();
    if (m_mode == Mode::Adding || m_mode == Mode::Editing) {
        on[SaveButton] = on[CancelButton] = true;
    } else if (m_mode == Mode::Viewing && m_header && !editor) {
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
    return m_editorArea->isVisibleTo(const_cast<DocumentScreen*>(this));
}

// ---- Showing --------------------------------------------------------------------------------------------

void DocumentScreen::showDocument(RecordKind kind, const QString& number)
{
    if (!isDocumentKind(kind))
        return;
    if (kind != m_kind || number != m_number)
        m_gridOrder.reset();
    m_kind = kind;
    m_importedFrom.reset();
    applyKind();
    setEditorShown(false);
    std::optional<DocumentHeader> header;
    try {
        header = DocumentHeaders(
            m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts)
                     .load(kind, number);
    } catch (const DbError& error) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, error.message());
    }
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
    m_header = header;
    m_number = header->number;
    loadHeader(*header);
    loadLines();
    setMode(Mode::Viewing);
}

} // namespace drav::ui
