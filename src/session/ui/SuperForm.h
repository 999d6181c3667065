#pragma once

#include "foundation/ui/FormWindow.h"
#include "session/SupervisorCheck.h"

class QLabel;
class QLineEdit;

namespace drav::ui {

// The supervisor check ("Administrator Login  "): a supervisor's user name and password open a menu entry
// the logged-in user's level does not reach. exec() returns Accepted once an account of level 4 or 5 has
// logged in; closing the window leaves the entry closed.
class SuperForm : public FormWindow
{
    Q_OBJECT
public:
    SuperForm(const QString& userDatabase, const QString& sessionUser, const QString& entryCaption,
        Settings& settings, Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* userNameBox() const { return m_user; }
    QLineEdit* passwordBox() const { return m_password; }
    QLabel* introLabel() const { return m_intro; }

    // One try with what the boxes hold (F5, Enter in the password box, the "F5 = Login" hint).
    void tryLogin();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SupervisorCheck m_check;
    QLabel* m_intro = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_loginHint = nullptr;
};

} // namespace drav::ui
