/*
 * Builds and drives the user administration screen over a UserAdministration object, which holds
 * the rows, the lock state and the rules. While the list is locked, the four boxes are editable
 * and only change-password and administrator access work. Once unlock succeeds, the boxes go
 * read-only, the grid's cover hides, and add, delete, column edits and header sorting become
 * available. Each command checks the lock state, calls the admin object, then refills the grid
 * from rows() and reselects by row id through rowOf. A column edit either finishes at once or
 * opens the pick list under the cell, and the chosen entry goes back through choose.
 */
#include "session/ui/SupervisorForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace drav::ui {

namespace {

// The column buttons are built in this order, and columnButton maps a column to its button by its
// index here. Password is absent, so it has no button.
const UserColumn EditableColumns[] = { UserColumn::UserName, UserColumn::RealName, UserColumn::Level,
    UserColumn::UserCode, UserColumn::Outlet };

// These buttons do not become the default when focused and take focus only from Tab, not from a
// click. m_change alone is set back to auto-default below.
QPushButton* commandButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

SupervisorForm::SupervisorForm(UserAdministration& admin, const QString& sessionUser, Settings& settings,
    Prompter& prompter, QWidget* parent)
    : FormWindow(QStringLiteral("SupervisorForm"), settings, prompter, parent)
    , m_admin(admin)
{
    setTitle(QStringLiteral("User Administration (Supervisor Area)  "));
    setMinimumWidth(900);
    resize(900, 620);

    auto* top = new QHBoxLayout;
    top->setSpacing(18);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every box is capped at 50 characters, gets a buddy label for its mnemonic, and routes its
    // keys through this form's filter for the Enter chain.
    auto box = [&](const QString& caption, const QString& name, bool password) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMaxLength(50);
        if (password)
            edit->setEchoMode(QLineEdit::Password);
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        followColour(label);
        form->addRow(label, edit);
        edit->installEventFilter(this);
        return edit;
    };
    m_user = box(QStringLiteral("&User Name"), QStringLiteral("userNameBox"), false);
    // The user box starts with the session user, so usually only the passwords need typing.
    m_user->setText(sessionUser);
    m_current = box(QStringLiteral("Current &Password"), QStringLiteral("currentPasswordBox"), true);
    m_new = box(QStringLiteral("&New Password"), QStringLiteral("newPasswordBox"), true);
    m_confirm = box(QStringLiteral("&Confirm New Password"), QStringLiteral("confirmBox"), true);
    top->addLayout(form, 1);

    auto* commands = new QVBoxLayout;
    commands->setSpacing(6);
    m_change = commandButton(QStringLiteral("Change Password = F5"), QStringLiteral("changeButton"), this);
    m_access
        = commandButton(QStringLiteral("Administrator Access = F4"), QStringLiteral("accessButton"), this);
    m_add = commandButton(QStringLiteral("Add User = F6"), QStringLiteral("addButton"), this);
    m_delete = commandButton(QStringLiteral("Delete User = F7"), QStringLiteral("deleteButton"), this);
    m_lockList = commandButton(QStringLiteral("Lock the User List"), QStringLiteral("lockListButton"), this);
    // Enter in the last box moves here; Enter on the focused button changes the password.
    m_change->setAutoDefault(true);
    for (QPushButton* b : { m_change, m_access, m_add, m_delete, m_lockList })
        commands->addWidget(b);
    commands->addStretch(1);
    top->addLayout(commands);
    contentLayout()->addLayout(top);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(6);
    // The lambda captures its own column, so each button edits only that column of the selected
    // row.
    for (UserColumn column : EditableColumns) {
        auto* button = commandButton(UserAdministration::columnCaption(column).trimmed(),
            QStringLiteral("columnButton%1").arg(int(column)), this);
        button->setToolTip(QStringLiteral("Edit the selected account's ")
            + UserAdministration::columnCaption(column).trimmed() + QStringLiteral(" = Insert"));
        connect(button, &QPushButton::clicked, this, [this, column] { editColumn(column); });
        m_columnButtons << button;
        columns->addWidget(button);
    }
    columns->addStretch(1);
    // The lock-date button gets its caption and visibility in showState, not here.
    m_lockDate = commandButton(QString(), QStringLiteral("lockDateButton"), this);
    columns->addWidget(m_lockDate);
    contentLayout()->addLayout(columns);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("userGrid"));
    // The grid has one column per UserColumn before Count. Its items are never edited in place;
    // every change goes through editColumn or the pick list.
    m_grid->setColumnCount(int(UserColumn::Count));
    QStringList headings;
    for (int c = 0; c < int(UserColumn::Count); ++c)
        headings << UserAdministration::columnCaption(UserColumn(c));
    m_grid->setHorizontalHeaderLabels(headings);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumHeight(300);
    m_grid->installEventFilter(this);
    contentLayout()->addWidget(m_grid, 1);
    // A header click sorts through the admin object and refills the grid. While the list is
    // locked, clicks are ignored.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_admin.locked())
            return;
        m_admin.sortBy(UserColumn(section));
        fillGrid();
    });

    // The cover is a child of the grid, so placeCover can size it to the grid's own rect and raise
    // it over the rows.
    m_cover = new QLabel(
        QStringLiteral("Only the main SUPERVISOR and the\nAdministrators can Manage Users."), m_grid);
    m_cover->setObjectName(QStringLiteral("gridCover"));
    m_cover->setAlignment(Qt::AlignCenter);
    m_cover->setAutoFillBackground(true);
    QFont coverFont = m_cover->font();
    coverFont.setPointSizeF(coverFont.pointSizeF() * 1.4);
    coverFont.setBold(true);
    m_cover->setFont(coverFont);
    m_cover->setStyleSheet(QStringLiteral("#gridCover { background: #eef1f6; color: #30384a; }"));

    // The Qt::Widget flag embeds the pick list in the form instead of making it a separate window.
    // It stays hidden until editColumn fills and places it.
    m_pick = new QListWidget(this);
    m_pick->setObjectName(QStringLiteral("pickList"));
    m_pick->setWindowFlags(Qt::Widget);
    m_pick->hide();
    m_pick->installEventFilter(this);
    connect(m_pick, &QListWidget::itemActivated, this, [this](QListWidgetItem*) { pickCurrent(); });
    connect(m_pick, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { pickCurrent(); });

    connect(m_change, &QPushButton::clicked, this, &SupervisorForm::changePassword);
    connect(m_access, &QPushButton::clicked, this, &SupervisorForm::administratorAccess);
    connect(m_add, &QPushButton::clicked, this, &SupervisorForm::addUser);
    connect(m_delete, &QPushButton::clicked, this, &SupervisorForm::deleteUser);
    connect(m_lockList, &QPushButton::clicked, this, &SupervisorForm::lockList);
    connect(m_lockDate, &QPushButton::clicked, this, &SupervisorForm::setLockDate);

    // The first fill and showState run while the admin object is in whatever lock state it was
    // handed in.
    fillGrid();
    showState();
    m_user->setFocus();
}

// Returns the button at the column's index in EditableColumns. It returns nullptr for Password and
// Count, which have no button.
QPushButton* SupervisorForm::columnButton(UserColumn column) const
{
    for (int i = 0; i < int(std::size(EditableColumns)); ++i) {
        if (EditableColumns[i] == column)
            return m_columnButtons.at(i);
    }
    return nullptr;
}

bool SupervisorForm::pickListShown() const
{
    return m_pick->isVisible();
}

// Everything follows one flag. When locked, the cover shows, column buttons are disabled,
// add/delete/lock are hidden, the boxes are editable, and change/access are enabled. When
// unlocked, each of these is reversed.
void SupervisorForm::showState()
{
    const bool unlocked = !m_admin.locked();
    m_cover->setVisible(!unlocked);
    placeCover();
    for (QPushButton* b : m_columnButtons)
        b->setEnabled(unlocked);
    m_add->setVisible(unlocked);
    m_delete->setVisible(unlocked);
    m_lockList->setVisible(unlocked);
    for (QLineEdit* e : { m_user, m_current, m_new, m_confirm })
        e->setReadOnly(unlocked);
    m_change->setEnabled(!unlocked);
    m_access->setEnabled(!unlocked);
    // The lock-date button follows the admin object alone, whatever the lock state.
    m_lockDate->setVisible(m_admin.lockDateButtonVisible());
    m_lockDate->setText(m_admin.lockDateCaption());
}

// Each call rebuilds every item from rows(). Column c takes values[c], so this array must stay in
// UserColumn order. The password column always shows passwordMask(), never the stored value.
void SupervisorForm::fillGrid()
{
    const QList<UserRow>& rows = m_admin.rows();
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const UserRow& row = rows.at(r);
        const QString values[] = { row.userName, row.realName, UserAdministration::passwordMask(),
            QString::number(row.level), row.nameCode, row.outlet };
        for (int c = 0; c < int(UserColumn::Count); ++c) {
            auto* item = new QTableWidgetItem(values[c]);
            m_grid->setItem(r, c, item);
        }
    }
    m_grid->resizeColumnsToContents();
    m_grid->resizeRowsToContents();
}

void SupervisorForm::placeCover()
{
    // Raising keeps the cover above the grid's viewport after a refill or resize.
    m_cover->setGeometry(m_grid->rect());
    m_cover->raise();
}

void SupervisorForm::resizeEvent(QResizeEvent* event)
{
    FormWindow::resizeEvent(event);
    // The base class resizes first, so the grid's new rect is known when the cover follows it.
    placeCover();
}

int SupervisorForm::selectedRow() const
{
    return m_grid->currentRow();
}

void SupervisorForm::selectRow(int row)
{
    // Rows outside 0..rowCount-1, such as -1, are ignored. The current column is kept, or column 0
    // when there is none (currentColumn() -1 becomes 0).
    if (row < 0 || row >= m_grid->rowCount())
        return;
    m_grid->setCurrentCell(row, qMax(0, m_grid->currentColumn()));
}

void SupervisorForm::changePassword()
{
    // This works only while the list is locked. On success, only the three password boxes are
    // cleared and the user name stays.
    if (!m_admin.locked())
        return;
    if (m_admin.changePassword(m_user->text(), m_current->text(), m_new->text(), m_confirm->text())) {
        m_current->clear();
        m_new->clear();
        m_confirm->clear();
    }
}

void SupervisorForm::administratorAccess()
{
    if (!m_admin.locked())
        return;
    // Unlocking checks the user box and the current-password box. On success the grid is refilled,
    // the state flips, and focus lands on the first row.
    if (m_admin.unlock(m_user->text(), m_current->text())) {
        fillGrid();
        showState();
        m_grid->setFocus();
        selectRow(0);
    }
}

void SupervisorForm::lockList()
{
    if (m_admin.locked())
        return;
    // The pick list is closed first so that a pending pick row and column cannot outlive the
    // unlocked state.
    closePickList();
    m_admin.lock();
    fillGrid();
    showState();
    m_user->setFocus();
}

void SupervisorForm::addUser()
{
    if (m_admin.locked())
        return;
    // The new account is found again by its id, because the refilled order comes from the admin
    // object and may not put it last.
    if (const std::optional<qint64> id = m_admin.addUser()) {
        fillGrid();
        selectRow(m_admin.rowOf(*id));
    }
}

void SupervisorForm::deleteUser()
{
    const int row = selectedRow();
    if (m_admin.locked() || row < 0)
        return;
    if (m_admin.deleteUser(row)) {
        fillGrid();
        // The previous row is selected next: deleting row 3 selects row 2, and deleting row 0
        // selects row 0, which now holds the former row 1.
        selectRow(qMax(0, row - 1));
    }
}

// Reached only by F8. Nothing is refilled, since the grid shows only the password mask.
void SupervisorForm::resetPassword()
{
    const int row = selectedRow();
    if (m_admin.locked() || row < 0)
        return;
    m_admin.resetPassword(row);
}

void SupervisorForm::setLockDate()
{
    // The same visibility rule that shows the button also guards the command. On success only the
    // caption is refreshed.
    if (!m_admin.lockDateButtonVisible())
        return;
    if (m_admin.setLockDate())
        m_lockDate->setText(m_admin.lockDateCaption());
}

void SupervisorForm::editColumn(UserColumn column)
{
    const int row = selectedRow();
    if (m_admin.locked() || row < 0)
        return;
    // The row id is taken before the edit because the edit may reorder the rows. The id then finds
    // the row again after the refill.
    const qint64 id = m_admin.rows().at(row).rowId;
    const UserAdministration::EditStart start = m_admin.startEdit(row, column);
    if (start.kind == UserAdministration::EditStart::Kind::Finished) {
        fillGrid();
        selectRow(m_admin.rowOf(id));
        return;
    }
    // Edit starts other than Finished and PickList need nothing more from this screen.
    if (start.kind != UserAdministration::EditStart::Kind::PickList)
        return;
    m_pick->clear();
    for (const QString& choice : start.choices) {
        auto* item = new QListWidgetItem(choice, m_pick);
        // The nothingFollows line is listed but disabled, so neither a click nor Enter can pick
        // it.
        if (choice == UserAdministration::nothingFollows())
            item->setFlags(Qt::NoItemFlags);
    }
    m_pickRow = row;
    m_pickColumn = column;
    // The list opens under the cell: the cell's bottom-left is mapped from the viewport to form
    // coordinates. Width is at least 260. Height is 24 per choice plus 8, capped at 260, so 5
    // choices give 128 and 12 give 260.
    const QRect cell = m_grid->visualRect(m_grid->model()->index(row, int(column)));
    const QPoint at = m_grid->viewport()->mapTo(this, cell.bottomLeft());
    m_pick->setGeometry(
        at.x(), at.y(), qMax(260, cell.width()), qMin(260, 24 * int(start.choices.size()) + 8));
    m_pick->show();
    m_pick->raise();
    m_pick->setCurrentRow(0);
    m_pick->setFocus();
}

void SupervisorForm::pickCurrent()
{
    QListWidgetItem* item = m_pick->currentItem();
    // A missing or disabled item, such as the nothingFollows line, leaves the list open.
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    const QString choice = item->text();
    // Row and column are copied before closePickList resets them to -1 and Count.
    const int row = m_pickRow;
    const UserColumn column = m_pickColumn;
    closePickList();
    const qint64 id = m_admin.rows().value(row).rowId;
    if (m_admin.choose(row, column, choice)) {
        fillGrid();
        selectRow(m_admin.rowOf(id));
    }
}

void SupervisorForm::closePickList()
{
    // Does nothing while hidden. Otherwise it resets the pick row and column to their sentinels
    // and returns focus to the grid.
    if (!m_pick->isVisible())
        return;
    m_pick->hide();
    m_pickRow = -1;
    m_pickColumn = UserColumn::Count;
    m_grid->setFocus();
}

void SupervisorForm::keyPressEvent(QKeyEvent* event)
{
    // Keys are ignored while the window reports isSliding(). A key counts as plain when only the
    // keypad modifier, or none, is held.
    if (isSliding())
        return;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain) {
        switch (event->key()) {
        case Qt::Key_Escape:
            // Escape steps back one level at a time: it closes the pick list, else relocks the
            // list, else closes the window. From an unlocked list with the pick list open, this
            // takes three presses.
            if (pickListShown())
                closePickList();
            else if (!m_admin.locked())
                lockList();
            else
                reject();
            return;
        case Qt::Key_F4:
            administratorAccess();
            return;
        case Qt::Key_F5:
            changePassword();
            return;
        case Qt::Key_F6:
            addUser();
            return;
        case Qt::Key_F7:
            deleteUser();
            return;
        case Qt::Key_F8:
            resetPassword();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Only the focused change-password button answers Enter (it takes the key itself).
            return;
        case Qt::Key_Insert: {
            // Insert edits the grid's current column, or column 0 when none is current. The
            // password column is skipped.
            const int column = qMax(0, m_grid->currentColumn());
            if (column != int(UserColumn::Password))
                editColumn(UserColumn(column));
            return;
        }
        default:
            break;
        }
    }
    FormWindow::keyPressEvent(event);
}

bool SupervisorForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_pick) {
            const int count = m_pick->count() - 1; // the closing line cannot be chosen
            // Arrows wrap among the choosable rows. With 4 entries count is 3, so Down from row 2
            // gives (2+1+3)%3 = 0 and Up from row 0 gives (0-1+3)%3 = 2.
            if (count > 0 && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
                const int step = key->key() == Qt::Key_Down ? 1 : -1;
                m_pick->setCurrentRow((m_pick->currentRow() + step + count) % count);
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                pickCurrent();
                return true;
            }
        }
        // Enter walks user, current, new, confirm, then the change button. Since that button is
        // auto-default, the next Enter presses it.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (watched == m_user) {
                m_current->setFocus();
                return true;
            }
            if (watched == m_current) {
                m_new->setFocus();
                return true;
            }
            if (watched == m_new) {
                m_confirm->setFocus();
                return true;
            }
            if (watched == m_confirm) {
                m_change->setFocus();
                return true;
            }
        }
    }
    // The grid's own resize events reach here through the filter installed on it, so the cover
    // keeps matching the grid.
    if (watched == m_grid && event->type() == QEvent::Resize)
        placeCover();
    return FormWindow::eventFilter(watched, event);
}

} // namespace drav::ui
