#pragma once

#include "foundation/ui/FormWindow.h"
#include "session/UserAdministration.h"

#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace drav::ui {

// The user administration screen ("User Administration (Supervisor Area)  "): the user list under its
// cover, the four boxes, the command buttons (F4 administrator access, F5 change password, F6 add user, F7
// delete user, lock list), the column buttons, the pick list and the lock-date button. Every rule is
// UserAdministration's; this screen shows its state and forwards keys and clicks.
class SupervisorForm : public FormWindow
{
    Q_OBJECT
public:
    SupervisorForm(UserAdministration& admin, const QString& sessionUser, Settings& settings,
        Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* userNameBox() const { return m_user; }
    QLineEdit* currentPasswordBox() const { return m_current; }
    QLineEdit* newPasswordBox() const { return m_new; }
    QLineEdit* confirmBox() const { return m_confirm; }
    QTableWidget* grid() const { return m_grid; }
    QLabel* cover() const { return m_cover; }
    QPushButton* lockDateButton() const { return m_lockDate; }
    QPushButton* lockListButton() const { return m_lockList; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* columnButton(UserColumn column) const;
    QListWidget* pickList() const { return m_pick; }
    bool pickListShown() const;

    // The commands, as their keys and buttons start them.
    void changePassword();
    void administratorAccess();
    void addUser();
    void deleteUser();
    void resetPassword();
    void lockList();
    void setLockDate();
    // A column button or Insert on the selected row.
    void editColumn(UserColumn column);
    // Picks the current entry of the pick list.
    void pickCurrent();
    void selectRow(int row);
    int selectedRow() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showState();
    void fillGrid();
    void placeCover();
    void closePickList();

    UserAdministration& m_admin;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_current = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_access = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_lockList = nullptr;
    QPushButton* m_lockDate = nullptr;
    QList<QPushButton*> m_columnButtons;
    QTableWidget* m_grid = nullptr;
    QLabel* m_cover = nullptr;
    QListWidget* m_pick = nullptr;
    UserColumn m_pickColumn = UserColumn::Count;
    int m_pickRow = -1;
};

} // namespace drav::ui
