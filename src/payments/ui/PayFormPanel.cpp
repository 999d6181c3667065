// The cashier's area: the payment panel and the keys of the whole screen.
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "foundation/Text.h"
#include "payments/ui/CashierInput.h"
#include "payments/ui/CashierModels.h"
#include "payments/ui/PayForm.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <algorithm>

namespace drav::ui {

using namespace Qt::StringLiterals;

namespace {

// Style sheets for the payment panel frame, chosen in openPanel: the olive one for the WithoutTra
// kind, the dark orange one for every other kind. Both select only the frame named paymentPanel,
// so the child widgets keep their own look.
const QString DarkOrange = u"QFrame#paymentPanel { background-color: #ff8c00; }"_s;
const QString Olive = u"QFrame#paymentPanel { background-color: #808000; }"_s;

} // namespace

// ---- The payment panel ----------------------------------------------------------------------------------

PaymentPosting::ListSelection PayForm::listSelection() const
{
    // Collects the current list choice for the posting logic: the selected member's name and code
    // when a row is selected (left empty when none is), plus the current captions of the display
    // and record buttons.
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

// Does nothing while no member view is loaded.
void PayForm::startLinePayment()
{
    if (!m_view)
        return;
    const PaymentPosting::ListSelection selection = listSelection();
    const bool wasOpen = paymentPanelOpen();
    // The panel state is reset and the ledger grid is shown before the posting logic is asked. A
    // refusal therefore leaves the screen on the ledger with no stale panel data.
    m_panel = PaymentPanel {};
    m_ledgerStack->setCurrentWidget(m_ledgerGrid);
    // A returned text is a refusal. It is shown as a warning and the panel stays closed.
    if (const auto refusal = m_posting.startLinePayment(*m_view, m_panel, &selection)) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, *refusal);
        return;
    }
    // The posting logic may accept without opening a panel by leaving the kind Closed; nothing
    // more is shown then.
    if (m_panel.kind == PaymentPanel::Kind::Closed)
        return;
    Q_UNUSED(wasOpen);
    openPanel();
}

// Takes the same path as startLinePayment, but here the panel opens whenever no refusal comes
// back, with no check for a Closed kind.
void PayForm::startWithoutTra()
{
    if (!m_view)
        return;
    const PaymentPosting::ListSelection selection = listSelection();
    m_panel = PaymentPanel {};
    m_ledgerStack->setCurrentWidget(m_ledgerGrid);
    if (const auto refusal = m_posting.startWithoutTra(*m_view, m_panel, &selection)) {
        m_context.prompter.messageBox(Prompter::Icon::Warning, *refusal);
        return;
    }
    openPanel();
}

void PayForm::openPanel()
{
    // Colour and field texts are set before the stack switches, so the panel appears already
    // filled. The without-T.R.A. action stays disabled until closePanel enables it again.
    m_paymentPanel->setStyleSheet(m_panel.kind == PaymentPanel::Kind::WithoutTra ? Olive : DarkOrange);
    writePanelFields();
    m_ledgerStack->setCurrentWidget(m_paymentPanel);
    m_withoutTraAction->setEnabled(false);
    focusField(PaymentPanel::Field::Amount);
}

// Within this file, this is the only place that enables the without-T.R.A. action again.
void PayForm::closePanel()
{
    m_panel = PaymentPanel {};
    m_ledgerStack->setCurrentWidget(m_ledgerGrid);
    m_withoutTraAction->setEnabled(true);
    m_ledgerGrid->setFocus();
}

// The edit boxes are not bound to m_panel, so this copy must run before any posting call reads the
// panel.
void PayForm::readPanelFields()
{
    m_panel.amount = m_amount->text();
    m_panel.surcharge = m_surcharge->text();
    m_panel.type = m_type->text();
    m_panel.remarks = m_remarks->text();
}

// Sends the panel state to the widgets, the reverse of readPanelFields. It also sets the
// information text and the post button caption.
void PayForm::writePanelFields()
{
    m_information->setText(m_panel.information);
    // The box keeps room for every line of its text as wrapped at its narrowest.
    const int margin = 2 * m_information->margin() + 2 * m_information->frameWidth();
    // The 100000-pixel-high rectangle leaves the height in effect unbounded, so the result is the
    // full wrapped height. For example, with a 200-pixel minimum width and a margin of 4, the text
    // wraps at 196 pixels; the margins and two more pixels are then added back.
    const QRect needed = m_information->fontMetrics().boundingRect(
        QRect(0, 0, m_information->minimumWidth() - margin, 100000), Qt::TextWordWrap, m_panel.information);
    m_information->setMinimumHeight(needed.height() + margin + 2);
    m_amount->setText(m_panel.amount);
    m_surcharge->setText(m_panel.surcharge);
    m_type->setText(m_panel.type);
    m_remarks->setText(m_panel.remarks);
    m_post->setText(m_panel.postCaption);
}

// If posting is not done, the posting logic may have changed panel values. They are written back,
// and focus goes to the field it names, or to Amount when it names none. On success the panel
// closes and the selected member is displayed again.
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

// The fields are rewritten only when the posting logic reports a date change; focus returns to
// Amount either way.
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
    // Reached only by a value outside the four enumerators.
    return m_amount;
}

void PayForm::focusField(PaymentPanel::Field field)
{
    QLineEdit* box = fieldBox(field);
    box->setFocus();
    // Selecting all lets the next typed character replace the whole value.
    box->selectAll();
}

void PayForm::moveField(QObject* from, int step)
{
    // Focus cycles through this order. Adding 4 before the modulo keeps a step of -1 from going
    // negative: Up from Amount (index 0) gives (0 - 1 + 4) % 4 = 3, which is Remarks. A widget not
    // in the list is ignored.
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
    // Amount and surcharge get number handling; all four panel boxes get field navigation.
    const bool amountBox = watched == m_amount || watched == m_surcharge;
    const bool panelBox = amountBox || watched == m_type || watched == m_remarks;
    // On entering an amount box, a readable value is shown in the plain "0.00" form for editing.
    // On leaving, it is shown in the display format. Text that typedAmount cannot read is left as
    // typed.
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
        // A double-click on the type box cycles to the next payment type, as Space and Insert do,
        // and the event is consumed.
        m_type->setText(nextPaymentType(m_type->text()));
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_asOf) {
        changeCreditAsOf();
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (panelBox) {
            // Enter moves to the next box, and from Remarks only to the post button, so Enter in a
            // box never posts by itself.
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
            // Keys that amountKeyAccepted rejects are swallowed; all other keys are left to the
            // box.
            if (amountBox && !amountKeyAccepted(key))
                return true;
            return false;
        }
        if (watched == m_lookup) {
            if (enter) {
                lookupEntered();
                return true;
            }
            // Focus stays in the look-up box while these keys move the list selection by 1 or 10
            // rows, clamped to the list. For example, PageDown on row 95 of 100 gives 99. With no
            // rows, the max keeps the range at 0 to 0.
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
            // Letters, digits and spaces typed on the member side are added to the look-up box and
            // rerun the look-up. Keys held with Control pass through, so shortcuts still reach
            // their actions.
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
    // Every event not consumed above goes to the base filter.
    return FormWindow::eventFilter(watched, event);
}

void PayForm::keyPressEvent(QKeyEvent* event)
{
    // Escape closes an open panel and otherwise falls through to the base handler. F2 posts only
    // while the post button is visible and enabled, and with no panel open it starts a payment
    // without a T.R.A. F3 needs an open panel, and F5 needs the ledger's payment button shown.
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
