#include "payments/ui/PayForm.h"

#include "cashier/print/CashierPrints.h"
#include "duedates/SetupDueDateSchedules.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/LockDate.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "members/MemberCodes.h"
#include "payments/MemberReceiptLists.h"
#include "payments/MemberReports.h"
#include "payments/ui/CashierInput.h"
#include "payments/ui/CashierModels.h"
#include "payments/ui/EditOrForm.h"
#include "records/MemberStore.h"
#include "records/ReceiptStore.h"
#include "records/TraStore.h"
#include "session/Session.h"

#include <QActionGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace drav::ui {

using namespace Qt::StringLiterals;

namespace {

const QString LightRed = u"background-color: #ffc0c0;"_s;
const QString Cyan = u"background-color: #00ffff;"_s;
const QString DarkOrange = u"QFrame#paymentPanel { background-color: #ff8c00; }"_s;
const QString Olive = u"QFrame#paymentPanel { background-color: #808000; }"_s;
const QString WaitingCaption = u"Waiting for Command..."_s;
const QString NoMemberCaption = u"No Member Record Found..."_s;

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

QLabel* amountLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(u"0.00"_s, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

PayForm::PayForm(const CashierScreenContext& context, QWidget* parent)
    : FormWindow(u"PayForm"_s, context.settings, context.prompter, parent)
    , m_context(context)
    , m_posting(context.session, context.settings, context.clock, context.prompter, context.reportDatabase)
{
    setObjectName(u"PayForm"_s);
    const LockDate lock = readLockDate(context.session.paths.libraryDatabase, context.session.areaCode);
    setTitle(caption(context.clock.today(), lock.date));
    buildMenus();
    buildLayout();
    loadMembers();
    if (context.hooks.openSms)
        setSmsOpener(context.hooks.openSms);
}

PayForm::~PayForm() = default;

QString PayForm::caption(const QDate& today, const QDate& lockDate)
{
    QString text = u" Cashier's Area       Today's Date: "_s + formatDate(today, patterns::longDate);
    if (lockDate.isValid() && lockDate > QDate(2000, 1, 1))
        text += u"          Lock Date: "_s + formatDate(lockDate, patterns::longDate);
    return text;
}

QString PayForm::displayCaption(const QString& name, bool displayed)
{
    return displayed ? u"Record of:\n\n"_s + name
                     : u"Click this Button or Press ENTER\nTo Display Details of:\n\n"_s + name;
}

void PayForm::setSmsOpener(SmsOpener opener)
{
    m_smsOpener = std::move(opener);
    m_smsPicture->setEnabled(bool(m_smsOpener));
}

void PayForm::buildLayout()
{
    auto* body = new QHBoxLayout;
    contentLayout()->addLayout(body, 1);

    // The member list, its look-up box and the display button.
    auto* left = new QVBoxLayout;
    body->addLayout(left, 2);
    auto* listCaption
        = new QLabel(u" Name of Members (Click Button or Press ENTER to Display Details)"_s, this);
    listCaption->setWordWrap(true);
    followColour(listCaption);
    left->addWidget(listCaption);
    m_members = new MemberListModel(this);
    m_memberList = makeGrid(this, u"memberList"_s);
    m_memberList->setModel(m_members);
    m_memberList->horizontalHeader()->setStretchLastSection(false);
    m_memberList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_memberList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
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
    connect(m_display, &QPushButton::clicked, this, &PayForm::displaySelected);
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
    middle->addWidget(m_ledgerGrid, 1);
    connect(m_ledgerGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &PayForm::updateLedgerButton);
    // The payment button of the first line, while it may be paid.
    auto* ledgerButton = new CellButtonDelegate(m_ledgerGrid, [this](const QModelIndex& index) {
        return index.row() == 0 && index.column() == LedgerModel::Payment && m_ledger->paymentButtonShown();
    });
    m_ledgerGrid->setItemDelegate(ledgerButton);
    connect(ledgerButton, &CellButtonDelegate::clicked, this, &PayForm::startLinePayment);
    connect(m_ledgerGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.row() == 0 && m_ledger->paymentButtonShown())
            startLinePayment();
    });

    m_duesPanel = new QFrame(this);
    m_duesPanel->setObjectName(u"duesPanel"_s);
    m_duesPanel->setFrameShape(QFrame::StyledPanel);
    m_duesPanel->setStyleSheet(u"QFrame#duesPanel { background-color: #f4f4f4; } QLabel { color: black; }"_s);
    auto* dues = new QGridLayout(m_duesPanel);
    m_totalsHeading = new QLabel(m_duesPanel);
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
    m_duesPanel->hide();
    middle->addWidget(m_duesPanel);

    m_paymentPanel = new QFrame(this);
    m_paymentPanel->setObjectName(u"paymentPanel"_s);
    m_paymentPanel->setFrameShape(QFrame::Box);
    auto* panel = new QGridLayout(m_paymentPanel);
    m_information = new QLabel(m_paymentPanel);
    m_information->setObjectName(u"information"_s);
    m_information->setStyleSheet(u"background-color: white; color: black;"_s);
    m_information->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel->addWidget(m_information, 0, 0, 5, 1);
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
    m_type->setReadOnly(true);
    m_remarks = field(u"Re&marks"_s, u"remarks"_s, 50, 3);
    auto* buttons = new QHBoxLayout;
    m_post = new QPushButton(u"POST T.R.A. PAYMENT = F2"_s, m_paymentPanel);
    m_post->setObjectName(u"postButton"_s);
    m_changeDate = new QPushButton(u"CHANGE DATE = F3"_s, m_paymentPanel);
    m_cancel = new QPushButton(u"CANCEL = ESC"_s, m_paymentPanel);
    for (QPushButton* b : { m_post, m_changeDate, m_cancel }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    panel->addLayout(buttons, 4, 1, 1, 2);
    panel->setColumnStretch(0, 1);
    connect(m_post, &QPushButton::clicked, this, &PayForm::post);
    connect(m_changeDate, &QPushButton::clicked, this, &PayForm::changeDate);
    connect(m_cancel, &QPushButton::clicked, this, &PayForm::closePanel);
    m_paymentPanel->hide();
    middle->addWidget(m_paymentPanel);

    // The P.R. list, the receipt list and the SMS panel.
    auto* right = new QVBoxLayout;
    body->addLayout(right, 2);
    m_receiptCaption = new QLabel(u"Provisional Receipt No."_s, this);
    m_receiptCaption->setMinimumWidth(1);
    m_receiptCaption->setObjectName(u"receiptCaption"_s);
    followColour(m_receiptCaption);
    right->addWidget(m_receiptCaption);
    m_receipts = new ReceiptListModel(this);
    m_receiptGrid = makeGrid(this, u"receiptList"_s);
    m_receiptGrid->setModel(m_receipts);
    m_receiptGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_receiptGrid->setMinimumWidth(230);
    m_receiptGrid->installEventFilter(this);
    right->addWidget(m_receiptGrid, 2);
    connect(m_receiptGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &PayForm::updateListCaptions);
    // The current P.R.'s two buttons: reprint and edit.
    auto* receiptButtons = new CellButtonDelegate(m_receiptGrid, [this](const QModelIndex& index) {
        return index.row() == m_receiptGrid->currentIndex().row() && m_receipts->rowCount() > 0;
    });
    m_receiptGrid->setItemDelegate(receiptButtons);
    connect(m_receiptGrid->selectionModel(), &QItemSelectionModel::currentChanged, m_receiptGrid->viewport(),
        qOverload<>(&QWidget::update));
    connect(receiptButtons, &CellButtonDelegate::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == 1)
            editReceipt();
        else
            reprintReceipt();
    });
    const bool showCash = m_context.settings.readYesNo(u"ShowCash"_s, u"Value"_s, true);
    m_cashCaption = new QLabel(showCash ? u"CASH Receipt No."_s : u"Trust Receipt No."_s, this);
    m_cashCaption->setObjectName(u"cashCaption"_s);
    followColour(m_cashCaption);
    right->addWidget(m_cashCaption);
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
    m_smsPicture->setEnabled(false);
    connect(m_smsPicture, &QToolButton::clicked, this, &PayForm::openSms);
    sms->addWidget(m_smsPicture);
    sms->addWidget(m_smsCount, 1);
    right->addLayout(sms);

    m_record = new QPushButton(WaitingCaption, this);
    m_record->setMinimumWidth(1);
    m_record->setObjectName(u"recordButton"_s);
    m_record->installEventFilter(this);
    contentLayout()->addWidget(m_record);
    connect(m_record, &QPushButton::clicked, this, [this] {
        if (m_view)
            selectRow(m_members->findCode(m_view->code));
    });
    updateListCaptions();
}

void PayForm::loadMembers()
{
    Database db(m_context.session.paths.transactionDatabase, Database::Mode::ReadOnly);
    m_members->setMembers(MemberStore(db).cashierList());
    if (m_members->rowCount() > 0)
        selectRow(0);
    updateButtons();
}

int PayForm::selectedRow() const
{
    const QModelIndex current = m_memberList->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void PayForm::selectRow(int row)
{
    if (row < 0 || row >= m_members->rowCount())
        return;
    m_memberList->setCurrentIndex(m_members->index(row, 0));
    m_memberList->scrollTo(m_members->index(row, 0));
    updateButtons();
}

bool PayForm::preselect(const QString& memberCode)
{
    const int row = m_members->findCode(memberCode);
    if (row < 0)
        return false;
    selectRow(row);
    displaySelected();
    return true;
}

void PayForm::lookupEdited(const QString& text)
{
    if (m_rowBeforeTyping < 0)
        m_rowBeforeTyping = selectedRow();
    const QString cleaned = CleanText(text);
    int row = m_members->findPrefix(cleaned);
    bool isNumber = false;
    const int code = text.toInt(&isNumber);
    if (row < 0 && isNumber && code >= 0)
        row = m_members->findCode(u"%1"_s.arg(code, 6, 10, QLatin1Char('0')));
    m_notFound = row < 0;
    selectRow(row < 0 ? m_rowBeforeTyping : row);
}

void PayForm::lookupEntered()
{
    // A scanned card ("$" and the code) or typed digits are a member code; other text is a name.
    QString text = m_lookup->text().trimmed();
    if (text.startsWith(u'$'))
        text = text.mid(1, 6);
    bool isNumber = false;
    text.toLongLong(&isNumber);
    if (isNumber)
        text = padMemberCode(text);
    const int previous = m_rowBeforeTyping >= 0 ? m_rowBeforeTyping : selectedRow();
    const bool boxWasEmpty = text.isEmpty();
    int row = boxWasEmpty ? selectedRow() : m_members->findCode(text);
    // A scanner types codes: in barcode mode a name is tried only once a member is shown.
    if (row < 0 && !(m_barcode && (boxWasEmpty || !m_view)))
        row = m_members->findPrefix(CleanText(text));
    m_rowBeforeTyping = -1;
    if (row < 0) {
        selectRow(previous);
        m_lookup->setText(u"NOT FOUND"_s);
        m_lookup->selectAll();
        return;
    }
    selectRow(row);
    displaySelected();
}

void PayForm::displaySelected()
{
    m_rowBeforeTyping = -1;
    if (m_members->rowCount() == 0) {
        m_smsCount->setText(u"0"_s);
        m_display->setText(NoMemberCaption);
        m_record->setText(WaitingCaption);
        m_context.prompter.messageBox(
            Prompter::Icon::Warning, u"There's no Member to display at this very moment."_s);
        return;
    }
    if (m_notFound) {
        m_lookup->setText(u"NOT FOUND"_s);
        m_notFound = false;
    }
    const int row = selectedRow();
    if (row < 0)
        return;
    const NamedCode member = m_members->members().at(row);
    std::optional<MemberAccountView> view = m_posting.DisplayMember(member.code);
    if (!view) {
        m_context.prompter.messageBox(Prompter::Icon::Warning,
            u"The record of "_s + member.name + u" (" + member.code
                + u") is no longer on file: it may have been deleted on another PC."_s);
        return;
    }
    m_view = std::move(view);
    showView();
}

void PayForm::showView()
{
    const MemberAccountView& v = *m_view;
    m_ledger->setLines(v.ledger);
    if (!v.ledger.isEmpty())
        m_ledgerGrid->setCurrentIndex(m_ledger->index(0, LedgerModel::Payment));
    updateLedgerButton();
    m_ledgerGrid->resizeColumnsToContents();

    const bool showCash = m_context.settings.readYesNo(u"ShowCash"_s, u"Value"_s, true);
    const MemberReceiptLists lists
        = MemberReceiptLists::read(m_context.session.paths.transactionDatabase, v.code, showCash);
    m_receipts->setRows(lists.provisional);
    if (m_receipts->rowCount() > 0)
        m_receiptGrid->setCurrentIndex(m_receipts->index(0, 0));
    const QList<std::pair<QString, QString>>& numbers = lists.receipts;
    m_cash->setRowCount(0);
    for (const auto& [number, traNumber] : numbers) {
        auto* item = new QStandardItem(number);
        item->setData(traNumber, Qt::UserRole);
        m_cash->appendRow(item);
    }
    m_cash->setHorizontalHeaderLabels(
        { numbers.isEmpty() ? u"No Record Found..."_s : u"To View, Click\nButton or F8"_s });
    if (!numbers.isEmpty())
        m_cashGrid->setCurrentIndex(m_cash->index(0, 0));
    updateListCaptions();

    showDues();
    m_duesPanel->show();
    updateButtons();
}

void PayForm::showDues()
{
    const MemberAccountView& v = *m_view;
    const QDate today = m_context.clock.today();
    m_totalsHeading->setText(
        u"Total Accounts\nReceivable As Of\n"_s + formatDate(today, patterns::numericDate) + u":"_s);
    m_credit->setText(formatAmount(v.dues.credit));
    m_payment->setText(formatAmount(v.dues.payment));
    m_balance->setText(formatAmount(v.dues.balance));
    m_pastDue->setText(formatAmount(v.dues.pastDueCredit));
    m_pastDuePayment->setText(formatAmount(v.dues.pastDuePayment));
    m_pastDueBalance->setText(formatAmount(v.dues.pastDueBalance));
    m_asOf->setText(u"Credit As Of\n"_s + formatDate(v.asOf, patterns::numericDate) + u":\nP"_s
        + formatAmount(v.pastDueBalance));
    m_smsCount->setText(formatNumber(v.smsCount, patterns::count));
}

void PayForm::updateButtons()
{
    const int row = selectedRow();
    if (m_members->rowCount() == 0 || row < 0) {
        m_display->setText(NoMemberCaption);
        m_display->setStyleSheet({});
        return;
    }
    const NamedCode& member = m_members->members().at(row);
    const bool displayed = m_view && m_view->code == member.code;
    m_display->setText(displayCaption(member.name, displayed));
    m_display->setStyleSheet(displayed ? Cyan : LightRed);
    m_record->setText(m_view ? u"Record of: "_s + m_view->name + u" - "_s + m_view->code : WaitingCaption);
}

void PayForm::updateLedgerButton()
{
    const QModelIndex current = m_ledgerGrid->currentIndex();
    const bool onFirst = current.isValid() && current.row() == 0;
    m_ledger->setPaymentButtonShown(onFirst && m_view && m_view->paymentButton());
}

void PayForm::updateListCaptions()
{
    const QModelIndex current = m_receiptGrid->currentIndex();
    if (m_receipts->rowCount() > 0) {
        const int row = current.isValid() ? current.row() : 0;
        m_receiptCaption->setText(u"Provisional Receipt No. "_s + m_receipts->rows().at(row).orno);
    } else {
        m_receiptCaption->setText(u"Provisional Receipt No."_s);
    }
}

void PayForm::changeCreditAsOf()
{
    if (!m_view)
        return;
    const std::optional<QDate> date = m_posting.askCreditAsOf();
    if (!date)
        return;
    m_posting.showDuesAsOf(*m_view, *date);
    showDues();
}

// ---- Reprints
// ----------------------------------------------------------------------------------------------

namespace {

PrintContext printContext(const CashierScreenContext& c)
{
    PrintContext print;
    print.runner = c.runner;
    print.prompter = &c.prompter;
    print.programFolder = c.programFolder;
    print.reportDatabase = c.reportDatabase;
    print.versionText = c.session.versionText;
    print.prePrintedTra = c.settings.option(SystemOption::PrePrintedTra, OptionRead::ExactlyOne);
    print.fullPageTra = c.settings.option(SystemOption::FullPageTra, OptionRead::ExactlyOne);
    print.separateReceiptPaper
        = c.settings.option(SystemOption::SeparateReceiptPaper, OptionRead::ExactlyOne);
    return print;
}

// The account computation of a reprint: the settings' values, the clock, and the cashier's name on the
// receipt when "the encoder's name on T.R.A.s" is on.
AccountContext reprintContext(const CashierScreenContext& c)
{
    return AccountContext::forUser(c.settings, c.clock, c.session.realName);
}

} // namespace

void PayForm::reprintReceipt()
{
    const QModelIndex current = m_receiptGrid->currentIndex();
    if (!m_context.runner || m_receipts->rowCount() == 0 || !current.isValid())
        return;
    AccountContext context = reprintContext(m_context);
    ReprintProvisionalReceipt(printContext(m_context), m_context.settings, m_posting.files(), context,
        m_receipts->rows().at(current.row()).orno, m_context.settings.printDestination());
}

void PayForm::reprintCashOrTrust()
{
    const QModelIndex current = m_cashGrid->currentIndex();
    if (!m_context.runner || !m_view || m_cash->rowCount() == 0 || !current.isValid())
        return;
    const bool cashMode = m_context.settings.readYesNo(u"ShowCash"_s, u"Value"_s, true);
    const QString traNumber = m_cash->item(current.row())->data(Qt::UserRole).toString();
    AccountContext context = reprintContext(m_context);
    ReprintTraReceipt(printContext(m_context), m_context.settings, m_posting.files(), context, traNumber,
        cashMode, false, m_context.settings.printDestination());
}

void PayForm::editReceipt()
{
    const QModelIndex current = m_receiptGrid->currentIndex();
    if (!m_view || m_receipts->rowCount() == 0 || !current.isValid())
        return;
    if (m_context.session.online) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, u"Online users have READ-ONLY access only."_s);
        return;
    }
    const QString number = m_receipts->rows().at(current.row()).orno;
    EditOrForm editor(m_context, number, this);
    editor.exec();
    redisplay(number);
}

void PayForm::redisplay(const QString& receiptNumber)
{
    if (!m_view)
        return;
    const int row = m_members->findCode(m_view->code);
    if (row < 0)
        return;
    selectRow(row);
    displaySelected();
    const QList<ReceiptListRow>& rows = m_receipts->rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).orno == receiptNumber) {
            m_receiptGrid->setCurrentIndex(m_receipts->index(i, 0));
            break;
        }
    updateListCaptions();
}

// ---- Menus and reports ---------------------------------------------------------------------------------

void PayForm::buildMenus()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(u"menuBar"_s);
    m_menuBar->setNativeMenuBar(false);
    contentLayout()->insertWidget(0, m_menuBar);
    const auto add = [this](QMenu* menu, const QString& text, const char* name, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    QMenu* file = m_menuBar->addMenu(u"&File"_s);
    auto* modes = new QActionGroup(this);
    const bool showCash = m_context.settings.readYesNo(u"ShowCash"_s, u"Value"_s, true);
    QAction* cash
        = add(file, u"Show &CASH Receipt Numbers"_s, "cashReceiptMode", [this] { setReceiptMode(true); });
    QAction* trust
        = add(file, u"Show &Trust Receipt Numbers"_s, "trustReceiptMode", [this] { setReceiptMode(false); });
    for (QAction* a : { cash, trust }) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    (showCash ? cash : trust)->setChecked(true);
    file->addSeparator();
    add(file, u"&Print Blank TRA"_s, "printBlankTra", [this] {
        if (m_context.runner)
            PrintBlankTra(printContext(m_context), m_context.settings.printDestination());
    });
    m_itemsAction = add(file,
        u"Number of Items in a Page = "_s + formatNumber(m_context.settings.numOfItems(), patterns::count),
        "itemsInAPage",
        [this] { m_itemsAction->setText(NumberOfItemsInAPage(m_context.settings, m_context.prompter)); });
    file->addSeparator();
    add(file, u"E&xit"_s, "exit", [this] { reject(); });

    QMenu* lookup = m_menuBar->addMenu(u"&Look-Up"_s);
    m_lookupAction = add(lookup, u"Member's &Name Look-Up"_s, "lookupEntry", [this] {
        m_lookup->clear();
        m_lookup->setFocus();
    });
    m_barcodeAction = add(lookup, u"Use the Barcode &Scanner"_s, "barcodeMode",
        [this] { setBarcodeMode(m_barcodeAction->isChecked()); });
    m_barcodeAction->setCheckable(true);

    QMenu* payment = m_menuBar->addMenu(u"&Payment"_s);
    m_withoutTraAction = add(
        payment, u"Accept Payment Without T.R.A. Record"_s, "withoutTraEntry", [this] { startWithoutTra(); });

    const int year = m_context.session.activeYear.toInt();
    m_reportsMenu = m_menuBar->addMenu(u"&Reports"_s);
    m_reportsMenu->setObjectName(u"reportsMenu"_s);
    const QString thisYear = u" ("_s + QString::number(year) + u")"_s;
    const QString nextYear = u" ("_s + QString::number(year + 1) + u")"_s;
    add(m_reportsMenu, u"Individual Reporter"_s + thisYear, "individualReport",
        [this] { individualReport(false); });
    add(m_reportsMenu, u"Individual Reporter"_s + nextYear, "individualReportNext",
        [this] { individualReport(true); });
    add(m_reportsMenu, u"Month-To-Date Reporter"_s + thisYear, "monthToDateReport",
        [this] { monthToDateReport(false); });
    add(m_reportsMenu, u"Month-To-Date Reporter"_s + nextYear, "monthToDateReportNext",
        [this] { monthToDateReport(true); });
    m_reportsMenu->addSeparator();
    add(m_reportsMenu, u"&Other Available Reports for Cashier"_s, "otherReports", [this] { otherReports(); });

    // Utilities: levels 3 to 5; the schedules only for level 5.
    const int level = m_context.session.level;
    m_utilitiesMenu = m_menuBar->addMenu(u"&Utilities"_s);
    m_utilitiesMenu->setObjectName(u"utilitiesMenu"_s);
    m_utilitiesMenu->menuAction()->setVisible(level >= 3);
    QAction* schedules = add(m_utilitiesMenu, u"Setup Initial Due Dates"_s, "setupDueDates", [this] {
        SetupDueDateSchedules(m_context.session, m_context.settings, m_context.clock, m_context.prompter);
    });
    schedules->setVisible(level >= 5);
    if (m_context.hooks.deposits)
        add(m_utilitiesMenu, u"&Deposits Data Entry"_s, "depositsEntry",
            [this] { m_context.hooks.deposits(); });
    if (m_context.hooks.exchangeEntries && level >= 3)
        m_context.hooks.exchangeEntries(*m_utilitiesMenu, level);

    m_smsMenu = m_menuBar->addMenu(smsMenuCaption(u"0"_s));
    m_smsMenu->setObjectName(u"smsMenu"_s);
    add(m_smsMenu, u"Morvane SMS &Messaging = F1"_s, "smsEntry", [this] { openSms(); });
}

QString PayForm::smsMenuCaption(const QString& sentToday)
{
    return u"Morvane SMS (Total Sent Today: "_s + sentToday + u")"_s;
}

void PayForm::refreshSmsCaption()
{
    m_smsMenu->setTitle(
        smsMenuCaption(m_context.hooks.smsSentToday ? m_context.hooks.smsSentToday() : u"0"_s));
}

void PayForm::showEvent(QShowEvent* event)
{
    FormWindow::showEvent(event);
    refreshSmsCaption();
}

void PayForm::changeEvent(QEvent* event)
{
    FormWindow::changeEvent(event);
    // Back from another window (the SMS screen among them): the day's count may have changed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshSmsCaption();
}

void PayForm::openSms()
{
    if (!m_smsOpener || !m_view)
        return;
    m_smsOpener(*m_view);
    // An alert sent there counts for the member shown.
    redisplay(QString());
    refreshSmsCaption();
}

void PayForm::setReceiptMode(bool cash)
{
    m_context.settings.writeYesNo(u"ShowCash"_s, u"Value"_s, cash);
    m_cashCaption->setText(cash ? u"CASH Receipt No."_s : u"Trust Receipt No."_s);
    if (m_view)
        showView();
}

void PayForm::setBarcodeMode(bool on)
{
    m_barcode = on;
    m_lookupAction->setText(on ? u"&Barcode/Name Look-Up"_s : u"Member's &Name Look-Up"_s);
    m_lookupLabel->setText(on ? u"Barcode/Name Look-Up = F4:"_s : u"Member's Name Look-Up = F4:"_s);
}

void PayForm::otherReports()
{
    if (m_context.hooks.otherReports) {
        m_context.hooks.otherReports();
        return;
    }
    m_context.prompter.messageBox(Prompter::Icon::Information,
        u"The other reports for the cashier come with the System Reports screen,\nwhich this program does "
        u"not have yet."_s);
}

bool PayForm::memberForReport()
{
    if (m_members->rowCount() == 0)
        return false;
    if (!m_view)
        displaySelected();
    return m_view.has_value();
}

void PayForm::individualReport(bool nextYear)
{
    if (!memberForReport() || !m_context.runner)
        return;
    MemberReports reports(
        m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.reportDatabase);
    const std::optional<int> month
        = reports.askReportMonth(m_context.session.activeYear.toInt() + (nextYear ? 1 : 0));
    if (!month)
        return;
    reports.individualLedger(m_view->code, *month, nextYear, printContext(m_context));
}

void PayForm::monthToDateReport(bool nextYear)
{
    if (!memberForReport() || !m_context.runner)
        return;
    MemberReports reports(
        m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.reportDatabase);
    reports.monthToDate(m_view->code, nextYear, printContext(m_context));
}

// ---- The payment panel ----------------------------------------------------------------------------------

PaymentPosting::ListSelection PayForm::listSelection() const
{
    PaymentPosting::ListSelection s;
    const int row = selectedRow();
    if (row >= 0) {
        s.name = m_members->members().at(row).name;
        s.code = m_members->members().at(row).code;
    }
    s.displayButtonCaption = m_display->text();
    s.recordButtonCaption = m_record->text();
    return s;
}

void PayForm::startLinePayment()
{
    if (!m_view)
        return;
    const PaymentPosting::ListSelection selection = listSelection();
    const bool wasOpen = paymentPanelOpen();
    m_panel = PaymentPanel {};
    m_paymentPanel->hide();
    if (const auto refusal = m_posting.startLinePayment(*m_view, m_panel, &selection)) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, *refusal);
        return;
    }
    if (m_panel.kind == PaymentPanel::Kind::Closed)
        return;
    Q_UNUSED(wasOpen);
    openPanel();
}

void PayForm::startWithoutTra()
{
    if (!m_view)
        return;
    const PaymentPosting::ListSelection selection = listSelection();
    m_panel = PaymentPanel {};
    m_paymentPanel->hide();
    if (const auto refusal = m_posting.startWithoutTra(*m_view, m_panel, &selection)) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, *refusal);
        return;
    }
    openPanel();
}

void PayForm::openPanel()
{
    m_paymentPanel->setStyleSheet(m_panel.kind == PaymentPanel::Kind::WithoutTra ? Olive : DarkOrange);
    writePanelFields();
    m_paymentPanel->show();
    m_paymentPanel->raise();
    m_withoutTraAction->setEnabled(false);
    focusField(PaymentPanel::Field::Amount);
}

void PayForm::closePanel()
{
    m_panel = PaymentPanel {};
    m_paymentPanel->hide();
    m_withoutTraAction->setEnabled(true);
    m_ledgerGrid->setFocus();
}

void PayForm::readPanelFields()
{
    m_panel.amount = m_amount->text();
    m_panel.surcharge = m_surcharge->text();
    m_panel.type = m_type->text();
    m_panel.remarks = m_remarks->text();
}

void PayForm::writePanelFields()
{
    m_information->setText(m_panel.information);
    m_amount->setText(m_panel.amount);
    m_surcharge->setText(m_panel.surcharge);
    m_type->setText(m_panel.type);
    m_remarks->setText(m_panel.remarks);
    m_post->setText(m_panel.postCaption);
}

void PayForm::post()
{
    if (!paymentPanelOpen())
        return;
    readPanelFields();
    const PostOutcome outcome = m_posting.PostPayment(m_panel);
    if (!outcome.done()) {
        writePanelFields();
        focusField(outcome.field.value_or(PaymentPanel::Field::Amount));
        return;
    }
    closePanel();
    displaySelected();
    m_ledgerGrid->setFocus();
}

void PayForm::changeDate()
{
    if (!paymentPanelOpen())
        return;
    readPanelFields();
    if (m_posting.changeDate(m_panel))
        writePanelFields();
    focusField(PaymentPanel::Field::Amount);
}

QLineEdit* PayForm::fieldBox(PaymentPanel::Field field) const
{
    switch (field) {
    case PaymentPanel::Field::Amount:
        return m_amount;
    case PaymentPanel::Field::Surcharge:
        return m_surcharge;
    case PaymentPanel::Field::Type:
        return m_type;
    case PaymentPanel::Field::Remarks:
        return m_remarks;
    }
    return m_amount;
}

void PayForm::focusField(PaymentPanel::Field field)
{
    QLineEdit* box = fieldBox(field);
    box->setFocus();
    box->selectAll();
}

void PayForm::moveField(QObject* from, int step)
{
    QLineEdit* const order[] = { m_amount, m_surcharge, m_type, m_remarks };
    for (int i = 0; i < 4; ++i)
        if (order[i] == from) {
            QLineEdit* next = order[(i + step + 4) % 4];
            next->setFocus();
            next->selectAll();
            return;
        }
}

// ---- Keys
// ---------------------------------------------------------------------------------------------------

bool PayForm::eventFilter(QObject* watched, QEvent* event)
{
    const bool amountBox = watched == m_amount || watched == m_surcharge;
    const bool panelBox = amountBox || watched == m_type || watched == m_remarks;
    if (event->type() == QEvent::FocusIn && amountBox) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (const auto value = typedAmount(box->text()))
            box->setText(formatNumber(*value, u"0.00"_s));
        box->selectAll();
    } else if (event->type() == QEvent::FocusOut && amountBox) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (const auto value = typedAmount(box->text()))
            box->setText(formatAmount(*value));
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_type) {
        m_type->setText(nextPaymentType(m_type->text()));
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_asOf) {
        changeCreditAsOf();
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (panelBox) {
            if (enter) {
                if (watched == m_remarks)
                    m_post->setFocus();
                else
                    moveField(watched, 1);
                return true;
            }
            if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
                moveField(watched, key->key() == Qt::Key_Down ? 1 : -1);
                return true;
            }
            if (watched == m_type && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Insert)) {
                m_type->setText(nextPaymentType(m_type->text()));
                return true;
            }
            if (amountBox && !amountKeyAccepted(key))
                return true;
            return false;
        }
        if (watched == m_lookup) {
            if (enter) {
                lookupEntered();
                return true;
            }
            const int step = key->key() == Qt::Key_Down ? 1
                : key->key() == Qt::Key_Up              ? -1
                : key->key() == Qt::Key_PageDown        ? 10
                : key->key() == Qt::Key_PageUp          ? -10
                                                        : 0;
            if (step != 0) {
                const int row = std::clamp(selectedRow() + step, 0, std::max(0, m_members->rowCount() - 1));
                selectRow(row);
                return true;
            }
            return false;
        }
        if (watched == m_memberList && enter) {
            displaySelected();
            return true;
        }
        if (watched == m_memberList || watched == m_display || watched == m_record) {
            // Typing anywhere on the member side goes to the look-up box.
            const QString text = key->text();
            if (key->key() == Qt::Key_Backspace) {
                m_lookup->backspace();
                lookupEdited(m_lookup->text());
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                m_lookup->clear();
                lookupEdited({});
                return true;
            }
            if (!text.isEmpty() && (text.at(0).isLetterOrNumber() || text.at(0) == u' ')
                && key->modifiers().testFlag(Qt::ControlModifier) == false) {
                m_lookup->insert(text);
                lookupEdited(m_lookup->text());
                return true;
            }
        }
        if (watched == m_ledgerGrid && enter) {
            // On the first line's payment button Enter presses it; elsewhere it displays the member.
            if (m_ledger->paymentButtonShown())
                startLinePayment();
            else
                displaySelected();
            return true;
        }
        if (watched == m_memberList && enter) {
            displaySelected();
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void PayForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (paymentPanelOpen()) {
            closePanel();
            return;
        }
        break;
    case Qt::Key_F1:
        openSms();
        return;
    case Qt::Key_F2:
        if (paymentPanelOpen()) {
            if (m_post->isVisible() && m_post->isEnabled())
                post();
        } else {
            startWithoutTra();
        }
        return;
    case Qt::Key_F3:
        if (paymentPanelOpen())
            changeDate();
        return;
    case Qt::Key_F4:
        m_lookup->clear();
        m_lookup->setFocus();
        return;
    case Qt::Key_F5:
        if (m_ledger->paymentButtonShown())
            startLinePayment();
        return;
    case Qt::Key_F6:
        reprintReceipt();
        return;
    case Qt::Key_F7:
        editReceipt();
        return;
    case Qt::Key_F8:
        reprintCashOrTrust();
        return;
    case Qt::Key_F9:
        changeCreditAsOf();
        return;
    default:
        break;
    }
    FormWindow::keyPressEvent(event);
}

} // namespace drav::ui
