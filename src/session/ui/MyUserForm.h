#pragma once

#include "foundation/ui/FormWindow.h"
#include "session/PasswordEditor.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace drav::ui {

// The password editor of the "ONLINE" mode ("Password Editor  "): the logged-in user types the current
// password and the new one twice; F2 or "Apply Changes = F2" applies, Escape or "X" closes.
class MyUserForm : public FormWindow
{
    Q_OBJECT
public:
    MyUserForm(PasswordEditor& editor, Settings& settings, Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* currentBox() const { return m_current; }
    QLineEdit* newBox() const { return m_new; }
    QLineEdit* confirmBox() const { return m_confirm; }
    QLabel* userLabel() const { return m_userLabel; }
    QPushButton* applyButton() const { return m_apply; }

    void apply();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PasswordEditor& m_editor;
    QLabel* m_userLabel = nullptr;
    QLineEdit* m_current = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace drav::ui
