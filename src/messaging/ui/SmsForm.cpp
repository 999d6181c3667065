/*
 * Dialog for sending one alert to one member, built over an AlertContext that the caller owns and
 * reads back after exec. Two panels share the window: m_form with number, name, message and
 * buttons, and m_history, a read-only text that showHistory puts in its place and closeHistory
 * swaps back. send hands the typed message to sendFromScreen through the dispatch, shows any
 * refusal or problem, and accepts the dialog unless the send was refused. In view-only mode the
 * message box holds a marker, Send is disabled and the history opens right after construction; if
 * it cannot, the dialog rejects.
 */
#include "messaging/ui/SmsForm.h"

#include "foundation/Prompter.h"
#include "messaging/SmsHistory.h"
#include "messaging/SmsText.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace drav::ui {

SmsForm::SmsForm(AlertContext& context, SmsAlertDispatch& dispatch, bool mayEdit, Settings& settings,
    Prompter& prompter, QWidget* parent)
    : FormWindow(u"SmsForm"_s, settings, prompter, parent)
    , m_context(context)
    , m_dispatch(dispatch)
{
    setTitle(smsScreenTitle(context));
    setFixedWidth(620);

    m_form = new QWidget(this);
    auto* form = new QFormLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    auto caption = [&](const QString& text) {
        auto* label = new QLabel(text, m_form);
        followColour(label);
        return label;
    };
    // Read-only, yet the event filter still sees its key presses and lets Enter move on to the
    // message.
    m_number = new QLineEdit(context.number, m_form);
    m_number->setObjectName(u"numberBox"_s);
    m_number->setReadOnly(true);
    m_number->installEventFilter(this);
    form->addRow(caption(u"Mobile Number:"_s), m_number);
    m_name = new QLineEdit(context.displayName, m_form);
    m_name->setObjectName(u"nameBox"_s);
    m_name->setReadOnly(true);
    form->addRow(caption(u"Name of Client:"_s), m_name);

    m_messageLabel = caption(smsMessageLabel(context, mayEdit));
    m_messageLabel->setObjectName(u"messageLabel"_s);
    form->addRow(m_messageLabel);
    // View-only shows viewOnlyMarker() instead of the context's message; the box is editable only
    // when not view-only and mayEdit is true.
    m_message = new QPlainTextEdit(context.viewOnly ? viewOnlyMarker() : context.message, m_form);
    m_message->setObjectName(u"messageBox"_s);
    m_message->setReadOnly(context.viewOnly || !mayEdit);
    m_message->setTabChangesFocus(true);
    m_message->setFixedHeight(96);
    form->addRow(m_message);
    m_count = caption(QString());
    m_count->setObjectName(u"countLabel"_s);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(m_count);
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        // The entry takes at most 160 characters as typed.
        const QString text = m_message->toPlainText();
        if (text.size() > sms::MaxLength) {
            QTextCursor cursor = m_message->textCursor();
            // The old cursor position, capped at the new length so setPosition stays in range.
            const int position = std::min<int>(cursor.position(), sms::MaxLength);
            // Blocking signals keeps setPlainText from re-entering this handler; the count is
            // still updated once below.
            const QSignalBlocker block(m_message);
            m_message->setPlainText(text.left(sms::MaxLength));
            cursor = m_message->textCursor();
            cursor.setPosition(position);
            m_message->setTextCursor(cursor);
        }
        updateCount();
    });
    // Fills the count label for the starting text, since the handler runs only on later edits.
    updateCount();

    auto* buttons = new QHBoxLayout;
    m_send = new QPushButton(smsSendLine(context), m_form);
    m_send->setObjectName(u"sendButton"_s);
    m_send->setEnabled(!context.viewOnly);
    m_historyButton = new QPushButton(u"SMS History = F1"_s, m_form);
    m_historyButton->setObjectName(u"historyButton"_s);
    buttons->addWidget(m_send, 1);
    buttons->addWidget(m_historyButton);
    form->addRow(buttons);
    contentLayout()->addWidget(m_form);
    connect(m_send, &QPushButton::clicked, this, &SmsForm::send);
    connect(m_historyButton, &QPushButton::clicked, this, [this] { showHistory(); });

    // A child of the dialog itself rather than of m_form, so hiding m_form leaves it free to show.
    m_history = new QPlainTextEdit(this);
    m_history->setObjectName(u"historyBox"_s);
    m_history->setReadOnly(true);
    m_history->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_history->setMinimumHeight(300);
    m_history->hide();
    m_history->installEventFilter(this);
    contentLayout()->addWidget(m_history);

    m_message->setFocus();
    adjustSize();
    // Deferred with a zero timer so the history opens once exec has started the event loop; a
    // failure rejects, which ends that exec.
    if (context.viewOnly)
        QTimer::singleShot(0, this, [this] {
            if (!showHistory())
                reject();
        });
}

bool SmsForm::historyShown() const
{
    return !m_history->isHidden();
}

void SmsForm::updateCount()
{
    m_count->setText(smsCharacterCount(m_message->toPlainText()));
}

void SmsForm::send()
{
    // F5 still reaches here while the history is shown; send is ignored then, as it is while the
    // window is sliding.
    if (isSliding() || historyShown())
        return;
    // A possibly sent earlier alert for the same member and due date needs a yes before another
    // send; a no leaves the screen open.
    if (!m_context.viewOnly && m_dispatch.hasUnknown(m_context.idNo, m_context.lastDueDate)
        && !prompter().messageBox(Prompter::Icon::Question,
            u"An earlier alert to this member for this due date may have been sent already:\nthe program "
            "stopped before its outcome was kept.\n\nSend it again?"_s,
            true, true))
        return;
    const ScreenSend result = sendFromScreen(m_dispatch, m_context, m_message->toPlainText());
    // The box is rewritten with the cleaned text when there is one or a send was attempted;
    // signals are blocked so the length handler does not run again.
    if (!result.cleanedMessage.isEmpty() || result.attempted) {
        const QSignalBlocker block(m_message);
        m_message->setPlainText(result.cleanedMessage);
        updateCount();
    }
    // A refusal keeps the screen open for another try.
    if (!result.refusal.isEmpty()) {
        prompter().messageBox(Prompter::Icon::Warning, result.refusal);
        return;
    }
    // A problem is shown only when there is no result text; either way the dialog accepts, and the
    // caller reads resultText from the context afterwards.
    if (result.outcome.resultText.isEmpty() && !result.outcome.problem.isEmpty())
        prompter().messageBox(Prompter::Icon::Warning, result.outcome.problem);
    accept();
}

bool SmsForm::showHistory()
{
    // Already shown counts as success, so pressing F1 twice does not read the database again.
    if (historyShown())
        return true;
    const SmsHistory history
        = readSmsHistory(m_dispatch.place().smsDatabase, m_context.idNo, m_context.displayName);
    if (!history.warning.isEmpty()) {
        prompter().messageBox(Prompter::Icon::Warning, history.warning);
        return false;
    }
    m_history->setPlainText(history.text);
    // Only one panel is visible at a time; historyShown() tests the history panel's visibility.
    m_form->hide();
    m_history->show();
    m_history->setFocus();
    return true;
}

void SmsForm::closeHistory()
{
    // In view-only mode there is no form to return to, so closing the history closes the dialog.
    if (m_context.viewOnly) {
        reject();
        return;
    }
    m_history->hide();
    m_form->show();
    m_message->setFocus();
}

bool SmsForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the number box are filtered; everything else goes to FormWindow.
    if (event->type() == QEvent::KeyPress && watched == m_number) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_message->setFocus();
            return true;
        }
        const QString text = key->text();
        // Printable non-digit characters are swallowed while digits, backspace and control keys
        // pass, e.g. "a" is dropped and "7" is kept.
        if (!text.isEmpty() && key->key() != Qt::Key_Backspace && !text.at(0).isDigit()
            && text.at(0).isPrint())
            return true; // digits and backspace only
    }
    return FormWindow::eventFilter(watched, event);
}

void SmsForm::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts act only without modifiers, with a keypad key counting as none, so Ctrl+F5 and the
    // like fall through to the base class.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_F5:
            send();
            return;
        case Qt::Key_F1:
            showHistory();
            return;
        // Escape closes the history panel first, and only a second Escape closes the dialog; in
        // view-only mode closeHistory rejects at once.
        case Qt::Key_Escape:
            if (historyShown())
                closeHistory();
            else
                reject();
            return;
        default:
            break;
        }
    }
    FormWindow::keyPressEvent(event);
}

} // namespace drav::ui
