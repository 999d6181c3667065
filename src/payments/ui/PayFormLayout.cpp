// The cashier's area: the member list, the ledger with the dues and payment panels, the receipt lists.
#include "foundation/Settings.h"
#include "payments/ui/CashierModels.h"
#include "payments/ui/PayForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace drav::ui {

using namespace Qt::StringLiterals;

namespace {

// Gives every list on the screen the same read-only shape: whole rows, one at a time, no editing,
// no row numbers, and the last column stretched. The member, receipt and cash lists then override
// the column sizing for their own columns.
QTableView* makeGrid(QWidget* parent, const QString& name)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setMinimumWidth(120);
    return grid;
}

// Amounts start at "0.00", right-aligned, so the dues columns line up before any member is shown;
// later values replace the text.
QLabel* amountLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(u"0.00"_s, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A wrapped label whose height does not follow its width. One height-for-width control makes the screen's
// scroll area give every control its preferred height rather than its least, and the screen would scroll on a
// small display (1366x768 at 150 %); the label's minimum height keeps the lines it needs.
class WrappedLabel : public QLabel
{
public:
    using QLabel::QLabel;
    // Returning false keeps the label out of height-for-width layout. The caller must therefore
    // set a minimum height itself, as the list caption does.
    bool hasHeightForWidth() const override { return false; }
};

} // namespace

// The body is three columns with stretch 2:4:2, so the ledger column gets half of the spare width.
// The record button sits below all three. Each model is created and set before its selection model
// is connected to anything.
void PayForm::buildLayout()
{
    auto* body = new QHBoxLayout;
    contentLayout()->addLayout(body, 1);

    // The member list, its look-up box and the display button.
    auto* left = new QVBoxLayout;
    body->addLayout(left, 2);
    auto* listCaption
        = new WrappedLabel(u" Name of Members (Click Button or Press ENTER to Display Details)"_s, this);
    listCaption->setWordWrap(true);
    // Two wrapped lines plus 4 pixels: with a line spacing of 16 the label is at least 36 pixels
    // tall.
    listCaption->setMinimumHeight(2 * listCaption->fontMetrics().lineSpacing() + 4);
    followColour(listCaption);
    left->addWidget(listCaption);
    m_members = new MemberListModel(this);
    m_memberList = makeGrid(this, u"memberList"_s);
    m_memberList->setModel(m_members);
    // Turning off the last-section stretch lets the first column (the name) take the spare width
    // while the second is sized to its contents.
    m_memberList->horizontalHeader()->setStretchLastSection(false);
    m_memberList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_memberList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The member list, the look-up box, the display button, the ledger, the credit as-of label,
    // the panel's boxes, the two receipt lists and the record button all have their events passed
    // through PayForm::eventFilter before they reach their own handlers.
    m_memberList->installEventFilter(this);
    left->addWidget(m_memberList, 1);
    // The label stands above the box: beside it, in the narrow list column, the box kept a few letters.
    m_lookupLabel = new QLabel(u"Member's Name Look-Up = F4:"_s, this);
    m_lookupLabel->setObjectName(u"lookupLabel"_s);
    followColour(m_lookupLabel);
    m_lookup = new QLineEdit(this);
    m_lookup->setObjectName(u"lookup"_s);
    m_lookup->setMaxLength(50);
    m_lookup->installEventFilter(this);
    left->addWidget(m_lookupLabel);
    left->addWidget(m_lookup);
    m_display = new QPushButton(this);
    m_display->setObjectName(u"displayButton"_s);
    m_display->setMinimumHeight(72);
    m_display->installEventFilter(this);
    left->addWidget(m_display);
    // Both a click on the button and a double-click in the list display the selected member.
    connect(m_display, &QPushButton::clicked, this, &PayForm::displaySelected);
    // textEdited fires only for the user's typing, not for setText from code, so text placed in
    // the box programmatically starts no look-up.
    connect(m_lookup, &QLineEdit::textEdited, this, &PayForm::lookupEdited);
    connect(m_memberList, &QTableView::doubleClicked, this, &PayForm::displaySelected);

    // The ledger, the dues panel and the payment panel.
    auto* middle = new QVBoxLayout;
    body->addLayout(middle, 4);
    m_ledgerCaption = new QLabel(u"Accept Payment Without a T.R.A. Record = F2"_s, this);
    followColour(m_ledgerCaption);
    middle->addWidget(m_ledgerCaption);
    m_ledger = new LedgerModel(this);
    m_ledgerGrid = makeGrid(this, u"ledger"_s);
    m_ledgerGrid->setModel(m_ledger);
    m_ledgerGrid->installEventFilter(this);
    // The payment panel opens in the ledger's place, over it, so that the screen keeps its height while
    // a payment is taken (the line paid is spelt out in the panel's information box). The stack is as tall
    // as the taller of the two from the start: nothing moves when the panel opens.
    m_ledgerStack = new QStackedWidget(this);
    m_ledgerStack->setObjectName(u"ledgerStack"_s);
    m_ledgerStack->addWidget(m_ledgerGrid);
    middle->addWidget(m_ledgerStack, 1);
    // This is connected after setModel because setting a model replaces the view's selection
    // model; a connection made earlier would go to the discarded one.
    connect(m_ledgerGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &PayForm::updateLedgerButton);
    // The payment button of the first line, while it may be paid.
    auto* ledgerButton = new CellButtonDelegate(m_ledgerGrid, [this](const QModelIndex& index) {
        return index.row() == 0 && index.column() == LedgerModel::Payment && m_ledger->paymentButtonShown();
    });
    m_ledgerGrid->setItemDelegate(ledgerButton);
    connect(ledgerButton, &CellButtonDelegate::clicked, this, &PayForm::startLinePayment);
    // A double-click anywhere on the first row does the same as the button, and only while the
    // button is shown. Double-clicks on other rows are ignored.
    connect(m_ledgerGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.row() == 0 && m_ledger->paymentButtonShown())
            startLinePayment();
    });

    m_duesPanel = new QFrame(this);
    m_duesPanel->setObjectName(u"duesPanel"_s);
    m_duesPanel->setFrameShape(QFrame::StyledPanel);
    // The fixed light background and black text make the dues read the same whatever colours the
    // other captions follow.
    m_duesPanel->setStyleSheet(u"QFrame#duesPanel { background-color: #f4f4f4; } QLabel { color: black; }"_s);
    auto* dues = new QGridLayout(m_duesPanel);
    m_totalsHeading = new QLabel(m_duesPanel);
    dues->setContentsMargins(8, 4, 8, 4);
    dues->setVerticalSpacing(2);
    dues->addWidget(m_totalsHeading, 0, 0, 1, 2);
    const QString leftCaptions[] = { u"Credit:"_s, u"Payment:"_s, u"Balance:"_s };
    const QString rightCaptions[] = { u"Past Due:"_s, u"Payment:"_s, u"Balance:"_s };
    m_credit = amountLabel(m_duesPanel, u"credit"_s);
    m_payment = amountLabel(m_duesPanel, u"payment"_s);
    m_balance = amountLabel(m_duesPanel, u"balance"_s);
    m_pastDue = amountLabel(m_duesPanel, u"pastDue"_s);
    m_pastDuePayment = amountLabel(m_duesPanel, u"pastDuePayment"_s);
    m_pastDueBalance = amountLabel(m_duesPanel, u"pastDueBalance"_s);
    QLabel* const leftAmounts[] = { m_credit, m_payment, m_balance };
    QLabel* const rightAmounts[] = { m_pastDue, m_pastDuePayment, m_pastDueBalance };
    // Each of the three rows i+1 holds a left caption in column 0 and its amount in column 1, and
    // a right caption in column 3 with its amount in column 4. Column 2 is left for the as-of
    // label, which spans rows 1 to 3 and takes the spare width.
    for (int i = 0; i < 3; ++i) {
        dues->addWidget(new QLabel(leftCaptions[i], m_duesPanel), i + 1, 0);
        dues->addWidget(leftAmounts[i], i + 1, 1);
        dues->addWidget(new QLabel(rightCaptions[i], m_duesPanel), i + 1, 3);
        dues->addWidget(rightAmounts[i], i + 1, 4);
    }
    m_asOf = new QLabel(m_duesPanel);
    m_asOf->setObjectName(u"creditAsOf"_s);
    m_asOf->setAlignment(Qt::AlignCenter);
    m_asOf->setStyleSheet(u"QLabel { color: red; font-weight: bold; }"_s);
    m_asOf->installEventFilter(this);
    dues->addWidget(m_asOf, 1, 2, 3, 1);
    dues->setColumnStretch(2, 1);
    // While hidden, the panel takes no space in the middle column; it starts hidden until a member
    // is shown.
    m_duesPanel->hide();
    middle->addWidget(m_duesPanel);

    m_paymentPanel = new QFrame(this);
    m_paymentPanel->setObjectName(u"paymentPanel"_s);
    m_paymentPanel->setFrameShape(QFrame::Box);
    auto* panel = new QGridLayout(m_paymentPanel);
    panel->setContentsMargins(8, 6, 8, 6);
    panel->setVerticalSpacing(4);
    m_information = new WrappedLabel(m_paymentPanel);
    m_information->setObjectName(u"information"_s);
    m_information->setStyleSheet(u"background-color: white; color: black;"_s);
    m_information->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_information->setWordWrap(true);
    m_information->setMargin(4);
    m_information->setMinimumWidth(160);
    // With an Ignored horizontal policy, the label's text never widens the panel. The label takes
    // whatever width column 0 is given, down to its 160-pixel minimum, and wraps within it.
    m_information->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The information box spans rows 0 to 3 of column 0, beside the four captioned boxes.
    panel->addWidget(m_information, 0, 0, 4, 1);
    // Builds one line edit with its length limit and the event filter, plus a caption whose buddy
    // is the box, so the caption's "&" letter (Alt+A, Alt+S, Alt+T or Alt+M) moves focus to it.
    // The caption goes in column 1 and the box in column 2 of the given row.
    const auto field = [this, panel](const QString& label, const QString& name, int length, int row) {
        auto* box = new QLineEdit(m_paymentPanel);
        box->setObjectName(name);
        box->setMaxLength(length);
        box->installEventFilter(this);
        auto* caption = new QLabel(label, m_paymentPanel);
        caption->setBuddy(box);
        panel->addWidget(caption, row, 1);
        panel->addWidget(box, row, 2);
        return box;
    };
    m_amount = field(u"&Amount"_s, u"amount"_s, 15, 0);
    m_surcharge = field(u"&Surcharge"_s, u"surcharge"_s, 15, 1);
    m_type = field(u"&Type of Payment"_s, u"paymentType"_s, 50, 2);
    // The payment type is filled by code only; the cashier cannot type in it.
    m_type->setReadOnly(true);
    m_remarks = field(u"Re&marks"_s, u"remarks"_s, 50, 3);
    // The buttons stand in two rows below the boxes, right-aligned, so that the panel is no wider than its
    // information box and boxes need (a display scaled to 150 % leaves the ledger's column little room).
    auto* buttons = new QGridLayout;
    buttons->setSpacing(6);
    buttons->setColumnStretch(0, 1);
    m_post = new QPushButton(u"POST T.R.A. PAYMENT = F2"_s, m_paymentPanel);
    m_post->setObjectName(u"postButton"_s);
    m_changeDate = new QPushButton(u"CHANGE DATE = F3"_s, m_paymentPanel);
    m_cancel = new QPushButton(u"CANCEL = ESC"_s, m_paymentPanel);
    // With auto-default off, Enter pressed in a box does not press whichever of these buttons last
    // had focus, so posting or cancelling takes the button itself or its key.
    for (QPushButton* b : { m_post, m_changeDate, m_cancel })
        b->setAutoDefault(false);
    buttons->addWidget(m_post, 0, 1);
    buttons->addWidget(m_changeDate, 0, 2);
    // Post and Change Date share the top row and Cancel sits below Change Date. The stretching
    // column 0 pushes all three to the right.
    buttons->addWidget(m_cancel, 1, 2);
    panel->addLayout(buttons, 4, 0, 1, 3);
    // Spare width is shared 3:2 between the information box and the boxes; the caption column
    // keeps its natural width.
    panel->setColumnStretch(0, 3);
    panel->setColumnStretch(2, 2);
    // Room to spare stays below the buttons.
    panel->setRowStretch(5, 1);
    connect(m_post, &QPushButton::clicked, this, &PayForm::post);
    connect(m_changeDate, &QPushButton::clicked, this, &PayForm::changeDate);
    connect(m_cancel, &QPushButton::clicked, this, &PayForm::closePanel);
    m_ledgerStack->addWidget(m_paymentPanel);
    // The payment panel is the stack's second page, and the ledger is shown until a payment is
    // started.
    m_ledgerStack->setCurrentWidget(m_ledgerGrid);

    // The P.R. list, the receipt list and the SMS panel.
    auto* right = new QVBoxLayout;
    body->addLayout(right, 2);
    m_receiptCaption = new QLabel(u"Provisional Receipt No."_s, this);
    // A minimum width of 1 lets the caption be cut short rather than widen the right-hand column.
    m_receiptCaption->setMinimumWidth(1);
    m_receiptCaption->setObjectName(u"receiptCaption"_s);
    followColour(m_receiptCaption);
    right->addWidget(m_receiptCaption);
    m_receipts = new ReceiptListModel(this);
    m_receiptGrid = makeGrid(this, u"receiptList"_s);
    m_receiptGrid->setModel(m_receipts);
    m_receiptGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_receiptGrid->setMinimumWidth(190);
    m_receiptGrid->installEventFilter(this);
    right->addWidget(m_receiptGrid, 2);
    connect(m_receiptGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &PayForm::updateListCaptions);
    // The current P.R.'s two buttons: reprint and edit.
    auto* receiptButtons = new CellButtonDelegate(m_receiptGrid, [this](const QModelIndex& index) {
        // Only the current row shows the two buttons, and only when the list has rows.
        return index.row() == m_receiptGrid->currentIndex().row() && m_receipts->rowCount() > 0;
    });
    m_receiptGrid->setItemDelegate(receiptButtons);
    // The viewport is repainted when the current row moves, so that the buttons leave the old row.
    // Without this, the old row would keep its drawn buttons until something else repainted it.
    connect(m_receiptGrid->selectionModel(), &QItemSelectionModel::currentChanged, m_receiptGrid->viewport(),
        qOverload<>(&QWidget::update));
    // Column 1 edits the receipt; a click in any other column reprints it.
    connect(receiptButtons, &CellButtonDelegate::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == 1)
            editReceipt();
        else
            reprintReceipt();
    });
    // The "ShowCash" setting, read as yes by default, chooses the caption; the File menu's mode
    // entries rewrite it.
    const bool showCash = m_context.settings.readYesNo(u"ShowCash"_s, u"Value"_s, true);
    m_cashCaption = new QLabel(showCash ? u"CASH Receipt No."_s : u"Trust Receipt No."_s, this);
    m_cashCaption->setObjectName(u"cashCaption"_s);
    followColour(m_cashCaption);
    right->addWidget(m_cashCaption);
    // One column with a placeholder heading. Each row later filled in carries its T.R.A. number
    // under Qt::UserRole, which the reprint reads.
    m_cash = new QStandardItemModel(0, 1, this);
    m_cash->setHorizontalHeaderLabels({ u"No Record Found..."_s });
    m_cashGrid = makeGrid(this, u"cashList"_s);
    m_cashGrid->setModel(m_cash);
    m_cashGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_cashGrid->installEventFilter(this);
    auto* cashButton = new CellButtonDelegate(m_cashGrid, [this](const QModelIndex& index) {
        return index.row() == m_cashGrid->currentIndex().row() && m_cash->rowCount() > 0;
    });
    m_cashGrid->setItemDelegate(cashButton);
    connect(m_cashGrid->selectionModel(), &QItemSelectionModel::currentChanged, m_cashGrid->viewport(),
        qOverload<>(&QWidget::update));
    connect(cashButton, &CellButtonDelegate::clicked, this, &PayForm::reprintCashOrTrust);
    right->addWidget(m_cashGrid, 1);
    auto* sms = new QHBoxLayout;
    m_smsCount = new QLabel(u"0"_s, this);
    m_smsCount->setObjectName(u"smsCount"_s);
    followColour(m_smsCount);
    m_smsPicture = new QToolButton(this);
    m_smsPicture->setObjectName(u"smsPicture"_s);
    m_smsPicture->setText(u"SMS = F1"_s);
    // The picture starts disabled and stays so until an SMS screen is handed in.
    m_smsPicture->setEnabled(false);
    connect(m_smsPicture, &QToolButton::clicked, this, &PayForm::openSms);
    sms->addWidget(m_smsPicture);
    // The count takes the row's spare width, so the picture keeps its own size.
    sms->addWidget(m_smsCount, 1);
    right->addLayout(sms);

    // Its caption follows the member displayed (updateButtons).
    m_record = new QPushButton(this);
    m_record->setMinimumWidth(1);
    m_record->setObjectName(u"recordButton"_s);
    m_record->installEventFilter(this);
    contentLayout()->addWidget(m_record);
    // Selects the displayed member's row in the list, found by code. Nothing happens when no
    // member is displayed.
    connect(m_record, &QPushButton::clicked, this, [this] {
        if (m_view)
            selectRow(m_members->findCode(m_view->code));
    });
    // Called once here so the captions match the lists while they are still empty.
    updateListCaptions();
}

} // namespace drav::ui
