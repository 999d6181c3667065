/*
 * The cashier's main screen. It pairs a member list and a lookup box with, for the displayed
 * member, a ledger, P.R. and receipt lists, and dues totals. Typing in the lookup box moves the
 * list cursor as each key arrives. Enter or the display button fetches a MemberAccountView through
 * the posting object into m_view, and showView spreads it across the grids and labels. Selecting a
 * member and displaying one are separate steps: updateButtons compares the selected row with
 * m_view to colour the display button. Editing a P.R. runs EditOrForm modally, then displays the
 * member again.
 */
#include "payments/ui/PayForm.h"

#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/LockDate.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "members/MemberCodes.h"
#include "payments/MemberReceiptLists.h"
#include "payments/ui/CashierModels.h"
#include "payments/ui/EditOrForm.h"
#include "records/MemberStore.h"
#include "session/Session.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

namespace drav::ui {

using namespace Qt::StringLiterals;

namespace {

const QString LightRed = u"background-color: #ffc0c0;"_s;
const QString Cyan = u"background-color: #00ffff;"_s;
const QString WaitingCaption = u"Waiting for Command..."_s;
const QString NoMemberCaption = u"No Member Record Found..."_s;

} // namespace

PayForm::PayForm(const CashierScreenContext& context, QWidget* parent)
    : FormWindow(u"PayForm"_s, context.settings, context.prompter, parent)
    , m_context(context)
    , m_posting(context.session, context.settings, context.clock, context.prompter, context.reportDatabase)
{
    setObjectName(u"PayForm"_s);
    // The lock date is read once, for the title only.
    const LockDate lock = readLockDate(context.session.paths.libraryDatabase, context.session.areaCode);
    setTitle(caption(context.clock.today(), lock.date));
    // Menus and layout come first, because loadMembers and setSmsOpener use the widgets they
    // create.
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
    // An invalid lock date, or one on or before 1 January 2000, is left out of the title.
    if (lockDate.isValid() && lockDate > QDate(2000, 1, 1))
        text += u"          Lock Date: "_s + formatDate(lockDate, patterns::longDate);
    return text;
}

QString PayForm::displayCaption(const QString& name, bool displayed)
{
    // For "CRUZ" not yet displayed, the button reads two lines of instruction, a line naming the
    // details, a blank line, then "CRUZ".
    return displayed ? u"Record of:\n\n"_s + name
                     : u"Click this Button or Press ENTER\nTo Display Details of:\n\n"_s + name;
}

void PayForm::setSmsOpener(SmsOpener opener)
{
    m_smsOpener = std::move(opener);
    // The SMS picture is enabled only while an opener is set.
    m_smsPicture->setEnabled(bool(m_smsOpener));
}

void PayForm::loadMembers()
{
    Database db(m_context.session.paths.transactionDatabase, Database::Mode::ReadOnly);
    m_members->setMembers(MemberStore(db).cashierList());
    // With an empty list nothing is selected, and updateButtons shows the no-member caption.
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
    // Out-of-range rows, -1 among them, leave the selection as it was.
    if (row < 0 || row >= m_members->rowCount())
        return;
    m_memberList->setCurrentIndex(m_members->index(row, 0));
    m_memberList->scrollTo(m_members->index(row, 0));
    updateButtons();
}

bool PayForm::preselect(const QString& memberCode)
{
    // Returns false and displays nothing when the code isn't in the list.
    const int row = m_members->findCode(memberCode);
    if (row < 0)
        return false;
    selectRow(row);
    displaySelected();
    return true;
}

void PayForm::lookupEdited(const QString& text)
{
    // The row held before the first keystroke is kept until lookupEntered or displaySelected ends
    // the typing run, so a miss can fall back to it.
    if (m_rowBeforeTyping < 0)
        m_rowBeforeTyping = selectedRow();
    const QString cleaned = CleanText(text);
    int row = m_members->findPrefix(cleaned);
    bool isNumber = false;
    const int code = text.toInt(&isNumber);
    // Digits that match no name are tried as a code padded to six digits, so "42" becomes
    // "000042". Negative numbers are not tried.
    if (row < 0 && isNumber && code >= 0)
        row = m_members->findCode(u"%1"_s.arg(code, 6, 10, QLatin1Char('0')));
    // The miss is remembered, so the next display writes "NOT FOUND" in the box.
    m_notFound = row < 0;
    selectRow(row < 0 ? m_rowBeforeTyping : row);
}

void PayForm::lookupEntered()
{
    // A scanned card ("$" and the code) or typed digits are a member code; other text is a name.
    QString text = m_lookup->text().trimmed();
    // mid(1, 6) keeps the six characters after the "$": "$001234X" gives "001234".
    if (text.startsWith(u'$'))
        text = text.mid(1, 6);
    bool isNumber = false;
    text.toLongLong(&isNumber);
    if (isNumber)
        text = padMemberCode(text);
    // The fallback is the row held before typing when a typing run is open, otherwise the current
    // row.
    const int previous = m_rowBeforeTyping >= 0 ? m_rowBeforeTyping : selectedRow();
    const bool boxWasEmpty = text.isEmpty();
    // An empty box displays the selected row; otherwise an exact code is tried first.
    int row = boxWasEmpty ? selectedRow() : m_members->findCode(text);
    // A scanner types codes: in barcode mode a name is tried only once a member is shown.
    if (row < 0 && !(m_barcode && (boxWasEmpty || !m_view)))
        row = m_members->findPrefix(CleanText(text));
    m_rowBeforeTyping = -1;
    if (row < 0) {
        selectRow(previous);
        // "NOT FOUND" is left selected, so the next keystroke replaces it.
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
    // When the member is no longer on file, m_view still holds the member shown before, and the
    // screen stays on that member.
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

    // ShowCash counts as yes when the setting is absent.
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
        // The visible text is the receipt number; its transaction number is stored in UserRole.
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
    m_record->setText(m_view ? u"Record of: "_s + m_view->name + u" - "_s + m_view->code : WaitingCaption);
    // The messenger action is enabled only while a member is displayed.
    if (m_messengerAction)
        m_messengerAction->setEnabled(m_view.has_value());
    const int row = selectedRow();
    if (m_members->rowCount() == 0 || row < 0) {
        m_display->setText(NoMemberCaption);
        m_display->setStyleSheet({});
        return;
    }
    const NamedCode& member = m_members->members().at(row);
    // Cyan when the selected row is the displayed member; light red once the selection has moved
    // to another member.
    const bool displayed = m_view && m_view->code == member.code;
    m_display->setText(displayCaption(member.name, displayed));
    m_display->setStyleSheet(displayed ? Cyan : LightRed);
}

void PayForm::updateLedgerButton()
{
    const QModelIndex current = m_ledgerGrid->currentIndex();
    const bool onFirst = current.isValid() && current.row() == 0;
    // The button shows only with the cursor on row 0 and when the displayed view allows a payment.
    m_ledger->setPaymentButtonShown(onFirst && m_view && m_view->paymentButton());
}

void PayForm::updateListCaptions()
{
    const QModelIndex current = m_receiptGrid->currentIndex();
    if (m_receipts->rowCount() > 0) {
        // Without a current index, the first P.R. is named.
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
    // A cancelled date prompt leaves the totals unchanged.
    if (!date)
        return;
    m_posting.showDuesAsOf(*m_view, *date);
    showDues();
}

void PayForm::editReceipt()
{
    const QModelIndex current = m_receiptGrid->currentIndex();
    if (!m_view || m_receipts->rowCount() == 0 || !current.isValid())
        return;
    // Online sessions get a warning and no editor.
    if (m_context.session.online) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, u"Online users have READ-ONLY access only."_s);
        return;
    }
    const QString number = m_receipts->rows().at(current.row()).orno;
    EditOrForm editor(m_context, number, this);
    editor.exec();
    // The member is displayed again whatever the editor's outcome, so the lists show any update or
    // delete.
    redisplay(number);
}

void PayForm::redisplay(const QString& receiptNumber)
{
    if (!m_view)
        return;
    // A member gone from the list leaves the screen as it is.
    const int row = m_members->findCode(m_view->code);
    if (row < 0)
        return;
    selectRow(row);
    displaySelected();
    const QList<ReceiptListRow>& rows = m_receipts->rows();
    // Puts the cursor back on the edited P.R. If it was deleted, the cursor stays where showView
    // put it, on the first row.
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).orno == receiptNumber) {
            m_receiptGrid->setCurrentIndex(m_receipts->index(i, 0));
            break;
        }
    updateListCaptions();
}

} // namespace drav::ui
