/*
 * A window around ReceiptEditor for one provisional receipt. The constructor loads the receipt,
 * builds boxes and buttons from the editor's captions and flags, then copies the editor's fields
 * into the boxes. One event filter serves all six boxes. It shows a box's edit form on entry and
 * checks and reformats the box on exit. It also moves the cursor on Enter and the arrow keys,
 * cycles the payment type and filters amount keys. Update copies the boxes back and calls the
 * editor; delete calls it directly. Either closes with Accepted on success, while m_quiet keeps
 * exit checks silent during the call.
 */
#include "payments/ui/EditOrForm.h"

#include "foundation/Clock.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "payments/PaymentPosting.h"
#include "payments/ui/CashierInput.h"
#include "payments/ui/PayForm.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace drav::ui {

using namespace Qt::StringLiterals;

EditOrForm::EditOrForm(const CashierScreenContext& context, const QString& receiptNumber, QWidget* parent)
    : FormWindow(u"EditOrForm"_s, context.settings, context.prompter, parent)
    , m_context(context)
    , m_editor(context.session, context.settings, context.clock, context.prompter)
{
    setObjectName(u"EditOrForm"_s);
    setTitle(u"P.R. Editor  "_s);
    // Loaded before the layout, because the due-date caption, button captions, date editability
    // and lock all come from the loaded receipt.
    m_editor.load(receiptNumber);
    buildLayout();
    // Needs the boxes that buildLayout created.
    writeFields();
}

EditOrForm::~EditOrForm() = default;

void EditOrForm::buildLayout()
{
    auto* number = new QLabel(u"Provisional Receipt No. "_s + m_editor.number(), this);
    number->setObjectName(u"receiptNumber"_s);
    followColour(number);
    contentLayout()->addWidget(number);

    auto* grid = new QGridLayout;
    contentLayout()->addLayout(grid);
    int row = 0;
    // row is captured by reference, so each call puts its caption and box on the next grid row.
    // The returned pair lets a caller keep the caption too.
    const auto field = [this, grid, &row](const QString& label, const QString& name, int length) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setMaxLength(length);
        box->setMinimumWidth(260);
        // Every box goes through this window's eventFilter, which handles its focus changes and
        // keys.
        box->installEventFilter(this);
        auto* caption = new QLabel(label, this);
        caption->setBuddy(box);
        followColour(caption);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
        return std::pair { box, caption };
    };
    m_amount = field(u"&Amount"_s, u"amount"_s, 15).first;
    m_surcharge = field(u"&Surcharge"_s, u"surcharge"_s, 15).first;
    m_prDate = field(u"&P.R. Date"_s, u"prDate"_s, 20).first;
    std::tie(m_dueDate, m_dueDateCaption) = field(m_editor.dueDateCaption(), u"dueDate"_s, 20);
    m_type = field(u"&Type of Payment"_s, u"paymentType"_s, 20).first;
    // The type changes only by cycling in eventFilter, never by typing.
    m_type->setReadOnly(true);
    m_remarks = field(u"&Remarks"_s, u"remarks"_s, 50).first;
    for (QLineEdit* box : { m_amount, m_surcharge })
        box->setAlignment(Qt::AlignRight);
    const bool datesEditable = m_editor.datesEditable();
    m_prDate->setReadOnly(!datesEditable);
    m_dueDate->setReadOnly(!datesEditable);

    auto* buttons = new QHBoxLayout;
    m_update = new QPushButton(m_editor.updateCaption(), this);
    m_update->setObjectName(u"updateButton"_s);
    m_delete = new QPushButton(m_editor.deleteCaption(), this);
    m_delete->setObjectName(u"deleteButton"_s);
    m_cancel = new QPushButton(u"Cancel = ESC"_s, this);
    m_cancel->setObjectName(u"cancelButton"_s);
    for (QPushButton* b : { m_update, m_delete, m_cancel }) {
        // Not auto-default, so Return in a box clicks no button; eventFilter uses Return to move
        // on.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // A locked receipt disables both buttons. update() and remove() check this too, since F2 and
    // F4 arrive without the buttons.
    m_update->setEnabled(!m_editor.locked());
    m_delete->setEnabled(!m_editor.locked());
    contentLayout()->addLayout(buttons);
    connect(m_update, &QPushButton::clicked, this, &EditOrForm::update);
    connect(m_delete, &QPushButton::clicked, this, &EditOrForm::remove);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Set first, so the box losing focus as the window closes is neither checked nor refused.
        m_quiet = true;
        reject();
    });
    m_amount->setFocus();
}

void EditOrForm::writeFields()
{
    const ReceiptEditor::Fields& f = m_editor.fields();
    m_amount->setText(f.amount);
    m_surcharge->setText(f.surcharge);
    m_prDate->setText(f.prDate);
    m_dueDate->setText(f.dueDate);
    m_type->setText(f.type);
    m_remarks->setText(f.remarks);
}

void EditOrForm::readFields()
{
    // The box holding the cursor shows its edit form: the editor takes the shown forms.
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget())) {
        // The focused box has had no FocusOut, so it still shows its edit form. A parsable amount
        // or date is put back in display form; text that doesn't parse passes on as typed.
        if (box == m_amount || box == m_surcharge) {
            if (const auto value = typedAmount(box->text()))
                box->setText(formatAmount(*value));
        } else if (box == m_prDate || box == m_dueDate) {
            if (const auto date = parseUserDate(box->text()))
                box->setText(formatDate(*date, patterns::longDate));
        }
    }
    ReceiptEditor::Fields& f = m_editor.fields();
    f.amount = m_amount->text();
    f.surcharge = m_surcharge->text();
    f.prDate = m_prDate->text();
    f.dueDate = m_dueDate->text();
    f.type = m_type->text();
    f.remarks = m_remarks->text();
}

void EditOrForm::update()
{
    if (!m_update->isEnabled())
        return;
    // The boxes are copied in first, so the editor checks what is on screen.
    readFields();
    // A message box from the editor takes focus; quiet keeps that FocusOut from running the leave
    // checks.
    m_quiet = true;
    const ReceiptEditor::Outcome outcome = m_editor.update();
    if (outcome.done()) {
        accept();
        return;
    }
    // On refusal the editor's fields are shown again. The cursor goes to the field the editor
    // names, or to Amount when it names none.
    writeFields();
    focusField(outcome.field.value_or(ReceiptEditor::Field::Amount));
    m_quiet = false;
}

void EditOrForm::remove()
{
    if (!m_delete->isEnabled())
        return;
    m_quiet = true;
    // Deleting reads no boxes, so unsaved edits are not passed to the editor.
    const ReceiptEditor::Outcome outcome = m_editor.remove();
    if (outcome.done()) {
        accept();
        return;
    }
    m_quiet = false;
}

void EditOrForm::leaveAmount(QLineEdit* box)
{
    // A value that parses and is in range is shown formatted. Anything else, such as pasted "12a"
    // or an out-of-range amount, becomes "0.00" with a notice.
    if (const auto value = typedAmount(box->text()); value && isAmountInRange(*value)) {
        box->setText(formatAmount(*value));
        return;
    }
    box->setText(u"0.00"_s);
    m_context.prompter.messageBox(Prompter::Icon::Information, u"Only numeric values are allowed here."_s);
}

void EditOrForm::leaveDate(QLineEdit* box)
{
    if (const auto date = parseUserDate(box->text())) {
        box->setText(formatDate(*date, patterns::longDate));
        return;
    }
    // An unparsable date becomes today's date in the long form before the notice.
    box->setText(formatDate(m_context.clock.today(), patterns::longDate));
    m_context.prompter.messageBox(Prompter::Icon::Information, u"Only date values are allowed here."_s);
}

QLineEdit* EditOrForm::fieldBox(ReceiptEditor::Field field) const
{
    switch (field) {
    case ReceiptEditor::Field::Amount:
        return m_amount;
    case ReceiptEditor::Field::Surcharge:
        return m_surcharge;
    case ReceiptEditor::Field::PrDate:
        return m_prDate;
    case ReceiptEditor::Field::DueDate:
        return m_dueDate;
    case ReceiptEditor::Field::Type:
        return m_type;
    case ReceiptEditor::Field::Remarks:
        return m_remarks;
    }
    // Reached only for a value outside the listed fields; Amount is the fallback.
    return m_amount;
}

void EditOrForm::showEditForm(QLineEdit* box)
{
    // While edited, an amount shows plainly and a date as mm/dd/yyyy.
    if (box == m_amount || box == m_surcharge) {
        if (const auto value = typedAmount(box->text()))
            box->setText(formatNumber(*value, u"0.00"_s));
    } else if (box == m_prDate || box == m_dueDate) {
        if (const auto date = parseUserDate(box->text()))
            box->setText(formatDate(*date, patterns::numericDate));
    }
    box->selectAll();
}

void EditOrForm::focusField(ReceiptEditor::Field field)
{
    QLineEdit* box = fieldBox(field);
    // A box that already holds the cursor gets no FocusIn, so its edit form is applied here.
    if (box->hasFocus())
        showEditForm(box); // a refusal rewrote the box the cursor stays in
    else
        box->setFocus();
    box->selectAll();
}

void EditOrForm::moveField(QObject* from, int step)
{
    QLineEdit* const order[] = { m_amount, m_surcharge, m_prDate, m_dueDate, m_type, m_remarks };
    constexpr int count = 6;
    for (int i = 0; i < count; ++i)
        if (order[i] == from) {
            // Adding count keeps the index non-negative going back. From Amount (0) with step -1:
            // (0 - 1 + 6) % 6 = 5, Remarks. From Remarks (5) with step 1: (5 + 1 + 6) % 6 = 0,
            // Amount.
            QLineEdit* next = order[(i + step + count) % count];
            next->setFocus();
            next->selectAll();
            return;
        }
}

bool EditOrForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    const bool amountBox = watched == m_amount || watched == m_surcharge;
    const bool dateBox = watched == m_prDate || watched == m_dueDate;
    // Events for anything but a line edit go straight to the base filter.
    if (!box)
        return FormWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        showEditForm(box);
        break;
    case QEvent::FocusOut:
        // Nothing is checked while quiet, or while the window is hidden, as when it is closing.
        if (m_quiet || !isVisible())
            break;
        // Amounts are always checked. Editable dates are checked and reset on failure; read-only
        // dates are only reformatted.
        if (amountBox)
            leaveAmount(box);
        else if (dateBox && !box->isReadOnly())
            leaveDate(box);
        else if (dateBox)
            // Read-only dates go back to the form they show.
            if (const auto date = parseUserDate(box->text()))
                box->setText(formatDate(*date, patterns::longDate));
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == m_type) {
            // A double click on the type steps to the next payment type and is consumed.
            m_type->setText(nextPaymentType(m_type->text()));
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter on Remarks, the last box, goes to the Update button instead of wrapping to
            // Amount.
            if (watched == m_remarks)
                m_update->setFocus();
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
        // Refused keys are consumed and never reach the box; accepted ones pass on.
        if (amountBox && !amountKeyAccepted(key))
            return true;
        break;
    }
    default:
        break;
    }
    return FormWindow::eventFilter(watched, event);
}

void EditOrForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // F2 and F4 reach the window whichever box holds the cursor; update() and remove() ignore them
    // while their button is disabled.
    case Qt::Key_F2:
        update();
        return;
    case Qt::Key_F4:
        remove();
        return;
    case Qt::Key_Escape:
        // Quiet before closing, as with the Cancel button.
        m_quiet = true;
        reject();
        return;
    default:
        break;
    }
    FormWindow::keyPressEvent(event);
}

} // namespace drav::ui
