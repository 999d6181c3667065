/*
 * Runs the password change screen on top of FormWindow: three masked boxes whose text goes to
 * PasswordEditor::apply. Enter moves the focus from the current box to the new one, then to the
 * confirmation, then to the apply button. Only that button turns Enter into an apply, through its
 * auto-default. F2 with no modifier applies from anywhere on the form. A successful apply empties
 * all three boxes so that another change can start.
 */
#include "session/ui/MyUserForm.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace drav::ui {

MyUserForm::MyUserForm(PasswordEditor& editor, Settings& settings, Prompter& prompter, QWidget* parent)
    : FormWindow(QStringLiteral("MyUserForm"), settings, prompter, parent)
    , m_editor(editor)
{
    setTitle(QStringLiteral("Password Editor  "));
    setFixedWidth(440);

    // The user text is read once here and does not follow a later change of user.
    m_userLabel = new QLabel(editor.currentUserText(), this);
    m_userLabel->setObjectName(QStringLiteral("currentUserLabel"));
    QFont bold = m_userLabel->font();
    bold.setBold(true);
    m_userLabel->setFont(bold);
    followColour(m_userLabel);
    contentLayout()->addWidget(m_userLabel);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each box takes at most 20 characters and echoes as a password. Its label is its buddy, so
    // the letter after the ampersand in the caption moves the focus to the box.
    auto box = [&](const QString& caption, const QString& name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMaxLength(20);
        edit->setEchoMode(QLineEdit::Password);
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        followColour(label);
        form->addRow(label, edit);
        return edit;
    };
    m_current = box(QStringLiteral("&Type Current Password"), QStringLiteral("currentBox"));
    m_new = box(QStringLiteral("Type &New Password"), QStringLiteral("newBox"));
    m_confirm = box(QStringLiteral("&Confirm New Password"), QStringLiteral("confirmBox"));
    contentLayout()->addLayout(form);

    m_apply = new QPushButton(QStringLiteral("Apply Changes = F2"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    // Enter on the focused button applies; Enter in a box only moves on (the filter below).
    m_apply->setAutoDefault(true);
    contentLayout()->addWidget(m_apply);
    connect(m_apply, &QPushButton::clicked, this, &MyUserForm::apply);
    for (QLineEdit* box : { m_current, m_new, m_confirm })
        box->installEventFilter(this);
    m_current->setFocus();
    adjustSize();
}

void MyUserForm::apply()
{
    // Clicks and F2 do nothing while isSliding() reports true.
    if (isSliding())
        return;
    // When the change is refused, the boxes keep what was typed; the outcome is known only from
    // apply's return value.
    if (m_editor.apply(m_current->text(), m_new->text(), m_confirm->text())) {
        m_current->clear();
        m_new->clear();
        m_confirm->clear();
        m_current->setFocus();
    }
}

bool MyUserForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_current) {
                m_new->setFocus();
                // Returning true stops Enter here, so a box never passes it on to the form or the
                // button.
                return true;
            }
            if (watched == m_new) {
                m_confirm->setFocus();
                return true;
            }
            if (watched == m_confirm) {
                m_apply->setFocus();
                return true;
            }
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void MyUserForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return; // only the focused button answers Enter (it takes the key itself)
    // F2 with any modifier held falls through to FormWindow, as do all the other keys.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        apply();
        return;
    }
    FormWindow::keyPressEvent(event);
}

} // namespace drav::ui
