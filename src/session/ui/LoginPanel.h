#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QToolButton;

namespace drav::ui {

class ClickableLabel;

// The login panel in front of the main window while nobody is logged in: the startup picture (or the
// company's emblem), the user name and password boxes, the login picture and label, and the "X" that quits.
// Up and Down move between the two boxes; Enter in the user name goes on to the password, Enter in the
// password logs in.
class LoginPanel : public QFrame
{
    Q_OBJECT
public:
    // startupPicture is the picture file of the startup settings (the emblem in the screen colour bgr when
    // it is empty or unreadable); versionText is shown under the title.
    LoginPanel(const QString& startupPicture, int bgr, const QString& versionText, QWidget* parent = nullptr);

    QLineEdit* userNameBox() const { return m_user; }
    QLineEdit* passwordBox() const { return m_password; }
    // Shows the panel in front with the cursor in the user name.
    void showInFront();

signals:
    // The login picture, the login label, Enter in the password box.
    void loginRequested();
    // The panel's "X".
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_picture = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QToolButton* m_loginButton = nullptr;
    ClickableLabel* m_loginLabel = nullptr;
    ClickableLabel* m_close = nullptr;
};

} // namespace drav::ui
