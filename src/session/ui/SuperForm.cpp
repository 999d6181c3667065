/*
 * Builds the supervisor login window: an intro line from SupervisorCheck, a user-name box, a
 * password box and a clickable "F5 = Login" hint, all placed in FormWindow's content layout. Each
 * way of trying ends in tryLogin: F5 on the window, Enter in the password box, or a click on the
 * hint. tryLogin hands both texts to the SupervisorCheck member and accepts the dialog when the
 * check succeeds. An event filter on the two boxes turns Enter and the arrow keys into moves
 * between them.
 */
#include "session/ui/SuperForm.h"

#include "foundation/ui/ClickableLabel.h"
#include "foundation/ui/FocusHighlight.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace drav::ui {

SuperForm::SuperForm(const QString& userDatabase, const QString& sessionUser, const QString& entryCaption,
    Settings& settings, Prompter& prompter, QWidget* parent)
    : FormWindow(QStringLiteral("SuperForm"), settings, prompter, parent)
    , m_check(userDatabase, settings, prompter)
{
    setTitle(QStringLiteral("Administrator Login  "));
    setFixedWidth(420);

    m_intro = new QLabel(SupervisorCheck::introText(sessionUser, entryCaption), this);
    m_intro->setObjectName(QStringLiteral("introLabel"));
    m_intro->setAlignment(Qt::AlignCenter);
    m_intro->setWordWrap(true);
    followColour(m_intro);
    contentLayout()->addWidget(m_intro);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("userNameBox"));
    m_user->setMaxLength(15);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("passwordBox"));
    m_password->setMaxLength(20);
    m_password->setEchoMode(QLineEdit::Password);
    auto* userLabel = new QLabel(QStringLiteral("&Username (Admin Access)"), this);
    userLabel->setBuddy(m_user);
    auto* passwordLabel = new QLabel(QStringLiteral("&Password"), this);
    passwordLabel->setBuddy(m_password);
    followColour(userLabel);
    followColour(passwordLabel);
    form->addRow(userLabel, m_user);
    form->addRow(passwordLabel, m_password);
    contentLayout()->addLayout(form);

    auto* hint = new ClickableLabel(QStringLiteral("F5 = Login"), this);
    hint->setObjectName(QStringLiteral("loginHint"));
    // A click on the hint runs the same try as F5, so a mouse user never needs the key.
    connect(hint, &ClickableLabel::clicked, this, &SuperForm::tryLogin);
    m_loginHint = hint;
    m_loginHint->setAlignment(Qt::AlignCenter);
    QFont hintFont = m_loginHint->font();
    hintFont.setBold(true);
    m_loginHint->setFont(hintFont);
    followColour(m_loginHint);
    contentLayout()->addWidget(m_loginHint);

    // The filter sees Enter and the arrow keys before the line edits do, which lets eventFilter
    // move focus or start a try instead.
    m_user->installEventFilter(this);
    m_password->installEventFilter(this);
    m_user->setFocus();
    adjustSize();
}

void SuperForm::tryLogin()
{
    // A try made while the window still reports isSliding() is dropped, so a key or click in that
    // state does nothing.
    if (isSliding())
        return;
    if (m_check.attempt(m_user->text(), m_password->text())) {
        accept();
        return;
    }
    // On failure neither box is cleared; only the focus goes back to the user name, ready for a
    // new entry.
    m_user->setFocus();
}

void SuperForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        tryLogin();
        return;
    }
    FormWindow::keyPressEvent(event);
}

bool SuperForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the user box moves on to the password box, and Enter in the password box starts a
    // try. Returning true keeps the key from the line edit.
    if (event->type() == QEvent::KeyPress && (watched == m_user || watched == m_password)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_user)
                m_password->setFocus();
            else
                tryLogin();
            return true;
        }
        // With only two boxes, Up and Down both just swap focus to the other one.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            (watched == m_user ? m_password : m_user)->setFocus();
            return true;
        }
    }
    // Every other event, and any key in other widgets, goes on to FormWindow.
    return FormWindow::eventFilter(watched, event);
}

} // namespace drav::ui
