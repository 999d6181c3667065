/*
 * Runs the record search of the main screen: typing or Insert fills a floating result list through
 * RecordSearch, and opening a line by double click, Enter or the side button calls ExecSearch,
 * which shows a member in the member view or hands a document to the document panel. Row 0 of the
 * list is never opened; rows from 1 are record lines whose code RecordSearch::lineCode extracts.
 * Selector positions 0 to 4 map to RecordKind and are searched; higher positions are not searched
 * or edited here. m_shownCode is the state that edit, delete, close and cashier act on, and their
 * buttons show only while ExecSearch has a record open.
 */
#include "members/ui/SearchBar.h"

#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/ui/FittingLabel.h"
#include "foundation/ui/FlowLayout.h"
#include "members/MemberRecords.h"
#include "members/MemberScreen.h"
#include "members/MemberView.h"
#include "members/SearchListKeys.h"
#include "members/ui/AddForm.h"
#include "members/ui/DocumentPanel.h"
#include "members/ui/MemberViewPanel.h"
#include "members/ui/SearchPlaceholder.h"
#include "session/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace drav::ui {

namespace {

// How long a message stays in the strip before the single-shot timer hides it.
constexpr int StripMilliseconds = 1500;

// Sets the wait pointer for the life of a look-up.
struct WaitPointer
{
    // Restored when the object leaves scope, including when a search throws DbError, so the wait
    // pointer cannot stay on.
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
};

// Maps one of five consecutive key codes starting at first to a selector position: with first
// Qt::Key_5, Key_7 gives 2, while Key_0 lies below the range and gives nothing.
std::optional<int> kindKey(int key, int first)
{
    if (key >= first && key <= first + 4)
        return key - first;
    return std::nullopt;
}

} // namespace

SearchBar::SearchBar(const MemberScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("SearchBar"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);
    outer->setSpacing(2);
    auto* row = new QHBoxLayout;
    outer->addLayout(row);

    m_combo = new QComboBox;
    m_combo->setObjectName(QStringLiteral("SearchCombo"));
    m_combo->setMinimumWidth(170);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(18);
    // The filter turns Enter in the selector into a move to the search box and closes the list
    // when the selector takes focus.
    m_combo->installEventFilter(this);
    // Both widen with the screen; the selector shows its whole entry when there is room.
    row->addWidget(m_combo, 1);

    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("SearchText"));
    m_text->setMaxLength(100);
    m_text->setMinimumWidth(140);
    m_text->installEventFilter(this);
    m_placeholder = addSearchPlaceholder(m_text);
    // The marker reopens the list for the typed text; ExecSearch and closeList show it only when
    // text is typed and the list still holds lines.
    m_marker = new QToolButton(m_text);
    m_marker->setObjectName(QStringLiteral("SearchMarker"));
    m_marker->setText(QStringLiteral("\u25BE"));
    m_marker->setAutoRaise(true);
    m_marker->setCursor(Qt::ArrowCursor);
    m_marker->setFocusPolicy(Qt::NoFocus);
    m_text->layout()->addWidget(m_marker);
    m_marker->hide();
    row->addWidget(m_text, 2);

    const char* const captions[5]
        = { "Edit Selected Member", "Delete Member", "Close", "Add New", "Cashier" };
    const char* const tips[5] = { "Edit the shown member (Shift-F3)", "Delete the shown member (Delete)",
        "Close the display window", "Add a new record (Shift-F2)",
        "Open the cashier with this member (Shift-F4)" };
    // Button i is Option value i, so the captions' order must follow the enum, since pressOption
    // dispatches on that value.
    for (int i = 0; i < 5; ++i) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("OptButt%1").arg(i));
        button->setText(QString::fromLatin1(captions[i]));
        button->setToolTip(QString::fromLatin1(tips[i]));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, i] { pressOption(i); });
        m_buttons[i] = button;
    }
    // Until a record opens only Add New is visible.
    setRecordButtonsShown(false);

    // Under the search box: the message strip, and the option buttons at the right, flowing into a second
    // row on a narrow screen.
    auto* second = new QHBoxLayout;
    outer->addLayout(second);
    m_strip = new FittingLabel(FittingLabel::Fit::Elide);
    m_strip->setObjectName(QStringLiteral("MessageStrip"));
    m_strip->setStyleSheet(QStringLiteral("background: #FFFFC0; color: #800000; padding: 1px 4px;"));
    // Maximum stops the strip growing past its text, and keeping its size while hidden stops the
    // buttons shifting each time a message appears or times out.
    QSizePolicy keep = m_strip->sizePolicy();
    keep.setHorizontalPolicy(QSizePolicy::Maximum);
    keep.setRetainSizeWhenHidden(true);
    m_strip->setSizePolicy(keep);
    m_strip->hide();
    second->addWidget(m_strip, 1);
    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("OptionButtons"));
    auto* flow = new FlowLayout(buttons, 4);
    for (QToolButton* button : m_buttons)
        flow->addWidget(button);
    QSizePolicy wide(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height for width lets the flow layout claim the extra row it needs when the buttons wrap on
    // a narrow screen.
    wide.setHeightForWidth(true);
    buttons->setSizePolicy(wide);
    second->addWidget(buttons, 2);
    m_stripTimer = new QTimer(this);
    m_stripTimer->setSingleShot(true);
    m_stripTimer->setInterval(StripMilliseconds);
    // Each showMessage restarts the timer, so a new message gets the full interval even if an
    // older one was still shown.
    connect(m_stripTimer, &QTimer::timeout, m_strip, &QLabel::hide);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("SCombos"));
    m_list->setFocusPolicy(Qt::ClickFocus);
    m_list->setFrameShape(QFrame::Box);
    m_list->installEventFilter(this);
    m_list->hide();
    // The side button and marker are children of the viewport, so visualItemRect coordinates place
    // them directly.
    m_side = new QToolButton(m_list->viewport());
    m_side->setObjectName(QStringLiteral("SideButton"));
    m_side->setText(QStringLiteral("\u25B6"));
    m_side->setAutoRaise(true);
    m_side->setFocusPolicy(Qt::NoFocus);
    m_side->installEventFilter(this);
    m_side->hide();
    m_listMarker = new QLabel(QStringLiteral("R"), m_list->viewport());
    m_listMarker->setObjectName(QStringLiteral("ListMarker"));
    m_listMarker->setStyleSheet(QStringLiteral("color: gray;"));
    // Clicks pass through the marker to the list line under it.
    m_listMarker->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(m_combo, &QComboBox::activated, this, &SearchBar::chooseKind);
    connect(m_text, &QLineEdit::textChanged, this, &SearchBar::textChanged);
    connect(m_marker, &QToolButton::clicked, this, [this] {
        LoadSearch(m_text->text());
        m_text->setFocus();
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        m_list->setToolTip(row >= 0 && m_list->item(row) ? m_list->item(row)->text() : QString());
        placeSideButton();
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A click on row 0 clears the selection and returns to the search box, since openLine
        // ignores that row.
        if (m_list->row(item) == 0) {
            selectLine(-1);
            m_text->selectAll();
            m_text->setFocus();
        }
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { openLine(m_list->row(item), false); });
    // A side-button click always opens the cashier too, through withCashier, whatever the hover
    // state was.
    connect(m_side, &QToolButton::clicked, this, [this] {
        m_sideHighlighted = false;
        openLine(m_list->currentRow(), true);
    });

    // The selector starts with the document entries included.
    LoadSearchCombo(true);
}

// QPointer makes this a null check if the list was destroyed elsewhere; while it is still the
// bar's child, Qt deletes it with the bar.
SearchBar::~SearchBar()
{
    // The list floats in the main window while it is shown; it goes with the bar.
    if (m_list && m_list->parentWidget() != this)
        delete m_list;
}

void SearchBar::setMemberView(MemberViewPanel* view)
{
    m_view = view;
    if (m_view)
        m_view->hide();
}

void SearchBar::setDocumentPanel(DocumentPanel* panel)
{
    m_documents = panel;
    if (m_documents) {
        m_documents->hide();
        connect(m_documents, &DocumentPanel::listFinished, this, [this] { m_text->setFocus(); });
    }
}

void SearchBar::LoadSearchCombo(bool documents)
{
    // Records whether online entries were loaded, so showEvent can reload when the login's online
    // state differs; with documents off they count as not loaded.
    m_onlineEntries = documents && m_context.session.online;
    m_combo->clear();
    m_combo->addItems(RecordSearch::kindSelectorEntries(documents, m_context.session.online));
    m_combo->setCurrentIndex(0);
}

void SearchBar::showEvent(QShowEvent* event)
{
    // The online positions follow the login.
    if (m_combo->count() > 1 && m_onlineEntries != m_context.session.online) {
        const int kept = position();
        LoadSearchCombo(true);
        m_combo->setCurrentIndex(qMin(kept, m_combo->count() - 1));
    }
    QWidget::showEvent(event);
}

void SearchBar::ShowSearch(bool show)
{
    // The record closes only when the bar is hidden; showing the bar keeps an open record.
    m_text->clear();
    hideList();
    setVisible(show);
    if (!show)
        hideRecord();
}

int SearchBar::position() const
{
    return m_combo->currentIndex();
}

RecordKind SearchBar::kind() const
{
    // Any position becomes one of the five kinds; the search paths check the position range
    // themselves before relying on this.
    return RecordKind(qBound(0, position(), 4));
}

void SearchBar::chooseKind(int pos)
{
    // Positions outside the selector are ignored without touching the shown state.
    if (pos < 0 || pos >= m_combo->count())
        return;
    m_combo->setCurrentIndex(pos);
    setRecordButtonsShown(false);
    m_text->clear();
    hideList();
    m_marker->hide();
    if (m_view)
        m_view->hide();
    if (m_documents) {
        m_documents->setListOpen(false);
        m_documents->hide();
    }
    // The online positions only look; nothing is added or changed there.
    const bool editable = pos <= 4;
    m_buttons[AddNewButton]->setEnabled(editable);
    m_buttons[EditButton]->setEnabled(editable);
    emit kindChosen(pos);
}

void SearchBar::textChanged(const QString& text)
{
    m_placeholder->setVisible(text.isEmpty());
    // Text that cleans to nothing empties and hides the list rather than searching.
    const QString cleaned = CleanText(text);
    if (cleaned.isEmpty()) {
        m_list->clear();
        hideList();
        return;
    }
    LoadSearch(cleaned);
}

void SearchBar::LoadSearch(const QString& text)
{
    // Positions above 4 have no search here, so the list is left as it is.
    if (position() < 0 || position() > 4)
        return;
    SearchList found;
    try {
        WaitPointer wait;
        found = RecordSearch(m_context.session.paths, m_context.settings.companyWebAddress())
                    .LoadSearch(kind(), text);
    } catch (const DbError& error) {
        // A file that cannot be read is no empty list.
        hideList();
        say(error.message());
        return;
    }
    // Refilling resets the current row, so the side button is hidden until a line is selected.
    m_list->clear();
    m_list->addItems(found.lines);
    m_side->hide();
    if (found.lines.isEmpty())
        hideList();
    else
        showList();
}

QListWidget* SearchBar::resultList() const
{
    return m_list;
}

bool SearchBar::listShown() const
{
    return m_list && m_list->isVisible();
}

// Reparented to the window so the list can float over widgets below the bar; the filter is
// installed again after the move.
void SearchBar::showList()
{
    QWidget* host = window();
    if (m_list->parentWidget() != host) {
        m_list->setParent(host);
        m_list->installEventFilter(this);
    }
    // With line height 20, the box's bottom at y 100 and a 600-high window: room 496, fit 24; 30
    // lines show 24, height 20 * 25 + 2 = 502 with a 1-pixel frame, cut to 496. The extra line
    // leaves room beyond the last one shown.
    const QPoint below = m_text->mapTo(host, QPoint(0, m_text->height()));
    const int lineHeight = qMax(1, m_list->sizeHintForRow(0));
    const int room = qMax(lineHeight, host->height() - below.y() - 4);
    const int fit = qMax(1, room / lineHeight);
    const int shown = qMin(int(m_list->count()), fit);
    const int height = lineHeight * (shown + 1) + 2 * m_list->frameWidth();
    // At least 460 wide, but never past the window's right edge.
    const int width = qMax(m_text->width() + m_combo->width() / 2, 460);
    m_list->setGeometry(below.x(), below.y(), qMin(width, host->width() - below.x()), qMin(height, room));
    m_marker->hide();
    m_list->show();
    m_listMarker->adjustSize();
    // The marker sits at the viewport's top right corner.
    m_listMarker->move(m_list->viewport()->width() - m_listMarker->width() - 4, 0);
    m_list->raise();
}

void SearchBar::hideList()
{
    if (!m_list)
        return;
    m_list->hide();
    m_side->hide();
}

void SearchBar::selectLine(int row)
{
    if (row < 0) {
        m_list->setCurrentRow(-1);
        m_list->clearSelection();
    } else {
        m_list->setCurrentRow(row);
        m_list->scrollToItem(m_list->item(row));
    }
    placeSideButton();
}

void SearchBar::placeSideButton()
{
    const int row = m_list->currentRow();
    // Row 0, no row and a hidden list get no side button.
    if (row <= 0 || !m_list->isVisible()) {
        m_side->hide();
        return;
    }
    const QRect line = m_list->visualItemRect(m_list->item(row));
    // At least 12 pixels square, even on a shorter line.
    const int size = qMax(12, line.height());
    // The arrow sits at the right end of the line; the viewport already ends where a scroll bar begins.
    const int inset = 3;
    m_side->setGeometry(m_list->viewport()->width() - size - inset, line.top(), size, size);
    m_side->show();
    m_side->raise();
}

void SearchBar::setSideHighlighted(bool highlighted)
{
    m_sideHighlighted = highlighted;
    // The highlight lasts until the pointer leaves the button or a line is opened.
    m_side->setText(highlighted ? QStringLiteral("\u25BA") : QStringLiteral("\u25B6"));
    m_side->setStyleSheet(highlighted ? QStringLiteral("background: #FFD040;") : QString());
}

void SearchBar::openLine(int row, bool withCashier)
{
    // Row 0 and rows past the list are ignored.
    if (row <= 0 || row >= m_list->count())
        return;
    // A highlighted side button counts too, so Enter or a double click while the pointer rests on
    // it also opens the cashier.
    const bool cashier = withCashier || m_sideHighlighted;
    setSideHighlighted(false);
    ExecSearch(RecordSearch::lineCode(m_list->item(row)->text()));
    // The cashier opens only for members whose open succeeded; every failed open in ExecSearch
    // clears m_shownCode.
    if (cashier && kind() == RecordKind::Member && !m_shownCode.isEmpty())
        openCashier();
}

void SearchBar::ExecSearch(const QString& code)
{
    if (position() < 0 || position() > 4)
        return;
    hideList();
    // The marker stays so the list can be reopened while text is typed and the list keeps lines.
    m_marker->setVisible(!CleanText(m_text->text()).isEmpty() && m_list->count() > 0);
    const Session& session = m_context.session;
    bool shown = false;
    try {
        WaitPointer wait;
        const RecordSearch search(session.paths, m_context.settings.companyWebAddress());
        const auto found = search.ExecSearch(kind(), code);
        if (found && kind() == RecordKind::Member) {
            // The member is loaded again by the found code, so a hit whose record cannot be loaded
            // is treated as not found.
            const std::optional<MemberRecord> record = memberRecords().load(found->code);
            if (record) {
                m_shownCode = record->code;
                if (m_view) {
                    // The folder is built from the session at each open, so a branch change is
                    // followed.
                    const QString pictures = paths::ServerLayout(session.paths.serverFolder)
                                                 .picturesFolder(session.activeBranch);
                    m_view->showView(memberView(*record, pictures, m_context.clock.today()), record->sex);
                    m_view->show();
                }
                shown = true;
            }
        } else if (found) {
            m_shownCode = found->code;
            if (m_documents)
                m_documents->showDocument(kind(), found->code);
            shown = true;
        }
    } catch (const DbError& error) {
        // A file that cannot be read is not a record not found: say what is wrong with it.
        setRecordButtonsShown(false);
        m_shownCode.clear();
        if (m_view)
            m_view->hide();
        say(error.message());
        m_text->setFocus();
        return;
    }
    setRecordButtonsShown(shown);
    // The signals fire only when something was shown; otherwise the strip reports the code as not
    // found.
    if (shown) {
        if (kind() == RecordKind::Member)
            emit memberShown(m_shownCode);
        else
            emit documentShown(position(), m_shownCode);
    } else {
        m_shownCode.clear();
        showMessage(RecordSearch::notFoundMessage(code));
        if (m_view)
            m_view->hide();
    }
    m_text->setFocus();
}

void SearchBar::enterPressed()
{
    const QString cleaned = CleanText(m_text->text());
    // enterListsEverything decides from the empty text and the list state whether every record is
    // listed first with an empty search.
    if (enterListsEverything(cleaned.isEmpty(), listShown()))
        LoadSearch(QString());
    switch (enterInSearchBox(listShown(), int(m_list->count()), m_list->currentRow())) {
    case EnterAction::ShowList:
        showList();
        m_text->selectAll();
        // Row 1 is the first record line, since row 0 is never opened.
        selectLine(1);
        return;
    case EnterAction::OpenLine:
        openLine(m_list->currentRow(), false);
        return;
    case EnterAction::NothingListed:
        // Positions above 4 with empty text get this fixed message; all others get RecordSearch's
        // wording for the kind and text.
        if (position() > 4 && cleaned.isEmpty())
            showMessage(QStringLiteral("No record found at this very moment."));
        else
            showMessage(RecordSearch::nothingListedMessage(kind(), cleaned));
        return;
    }
}

void SearchBar::showMessage(const QString& text)
{
    m_strip->setText(text);
    m_strip->show();
    m_stripTimer->start();
}

void SearchBar::say(const QString& text)
{
    // Goes through the prompter, unlike showMessage's timed strip, for errors the user must see.
    Prompter::Message message;
    message.text = text;
    m_context.prompter.showMessage(message);
}

void SearchBar::setRecordButtonsShown(bool shown)
{
    // Add New is left out, so it stays visible with or without a record.
    for (const int b : { EditButton, DeleteButton, CloseButton, CashierButton })
        m_buttons[b]->setVisible(shown);
}

void SearchBar::hideRecord()
{
    setRecordButtonsShown(false);
    m_shownCode.clear();
    if (m_view)
        m_view->hide();
}

void SearchBar::pressOption(int button)
{
    // isVisibleTo ignores whether the bar itself is shown, so a shortcut presses only buttons that
    // would be visible in the bar.
    if (button < 0 || button > 4 || !m_buttons[button]->isVisibleTo(this) || !m_buttons[button]->isEnabled())
        return;
    switch (button) {
    case EditButton:
        editMember();
        break;
    case DeleteButton:
        deleteMember();
        break;
    case CloseButton:
        hideRecord();
        break;
    case AddNewButton:
        addNew();
        break;
    case CashierButton:
        openCashier();
        break;
    default:
        break;
    }
}

MemberRecords SearchBar::memberRecords() const
{
    return MemberRecords(
        m_context.session, m_context.settings, m_context.clock, m_context.prompter, m_context.alerts);
}

std::optional<QString> SearchBar::runMemberForm(const QString& code)
{
    // The right is checked before the form opens; without it the caller gets nothing and does
    // nothing.
    if (const auto refusal = memberRecords().memberRightRefusal()) {
        say(*refusal);
        return std::nullopt;
    }
    AddForm form(m_context, code, window());
    form.exec();
    return form.savedCode();
}

void SearchBar::editMember()
{
    if (kind() != RecordKind::Member) {
        m_text->setFocus();
        return;
    }
    if (const auto saved = runMemberForm(m_shownCode))
        ExecSearch(saved->isEmpty() ? m_shownCode : *saved);
}

void SearchBar::deleteMember()
{
    if (kind() != RecordKind::Member || m_shownCode.isEmpty())
        return;
    MemberOutcome outcome;
    try {
        outcome = memberRecords().deleteMember(m_shownCode);
    } catch (const DbError& error) {
        // Nothing was deleted: the deletion ran in one transaction.
        say(QStringLiteral("The member could not be deleted.\n") + error.message());
        return;
    }
    // On success the list is reloaded so the deleted member leaves it, then hidden.
    if (outcome.done()) {
        hideRecord();
        // The deleted member leaves the list too.
        if (!CleanText(m_text->text()).isEmpty())
            LoadSearch(CleanText(m_text->text()));
        hideList();
    } else if (!outcome.message.isEmpty()) {
        say(outcome.message);
    }
    // Warnings are shown whether or not the deletion went through.
    for (const QString& warning : outcome.warnings)
        say(warning);
    m_text->setFocus();
}

void SearchBar::addNew()
{
    if (kind() != RecordKind::Member) {
        // Documents are added through the adder callback, if one is set.
        if (m_addDocument)
            m_addDocument(kind());
        return;
    }
    // Only a non-empty saved code opens the new member.
    if (const auto saved = runMemberForm(QString()); saved && !saved->isEmpty())
        ExecSearch(*saved);
}

void SearchBar::openCashier()
{
    if (kind() != RecordKind::Member || m_shownCode.isEmpty())
        return;
    // The session's refusal is reported before the opener is called.
    if (const auto refusal = memberscreen::cashierRefusal(m_context.session)) {
        say(*refusal);
        return;
    }
    if (m_openCashier)
        m_openCashier(m_shownCode);
}

bool SearchBar::handleMainKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys are ignored while the bar is hidden, the selector is disabled or a modal window is
    // open.
    if (!isVisible() || !m_combo->isEnabled() || QApplication::activeModalWidget())
        return false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (ctrl) {
        // Ctrl with 5 to 9 chooses positions 0 to 4 and puts back the text chooseKind cleared;
        // Ctrl with F5 to F9 chooses and presses Add New.
        if (const auto pos = kindKey(key, Qt::Key_5)) {
            const QString typed = m_text->text();
            chooseKind(*pos);
            m_text->setText(typed);
            m_text->setFocus();
            return true;
        }
        if (const auto pos = kindKey(key, Qt::Key_F5)) {
            chooseKind(*pos);
            pressOption(AddNewButton);
            return true;
        }
        return false;
    }
    if (shift) {
        switch (key) {
        case Qt::Key_F2:
            pressOption(AddNewButton);
            return true;
        case Qt::Key_F3:
            pressOption(EditButton);
            return true;
        case Qt::Key_F4:
            pressOption(CashierButton);
            return true;
        case Qt::Key_F5:
            // The online positions' delete: nothing is deleted there.
            return position() > 4;
        default:
            return false;
        }
    }
    // Delete with the list open is not consumed here, so it reaches the focused widget.
    if (key == Qt::Key_Delete && position() <= 4 && !listShown()
        && m_buttons[DeleteButton]->isVisibleTo(this)) {
        pressOption(DeleteButton);
        return true;
    }
    return false;
}

void SearchBar::closeList()
{
    if (!listShown())
        return;
    hideList();
    // The marker follows the same rule as after ExecSearch.
    m_marker->setVisible(!CleanText(m_text->text()).isEmpty() && m_list->count() > 0);
}

bool SearchBar::closeOnEscape()
{
    if (listShown()) {
        hideList();
        m_marker->setVisible(!CleanText(m_text->text()).isEmpty() && m_list->count() > 0);
        return true;
    }
    if (m_view && m_view->isVisible()) {
        hideRecord();
        return true;
    }
    return false;
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event)
{
    // The hover highlight follows the pointer; the event still goes on to the button.
    if (watched == m_side) {
        if (event->type() == QEvent::Enter)
            setSideHighlighted(true);
        else if (event->type() == QEvent::Leave)
            setSideHighlighted(false);
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_combo) {
        if (event->type() == QEvent::FocusIn && listShown()) {
            hideList();
            m_marker->setVisible(!CleanText(m_text->text()).isEmpty() && m_list->count() > 0);
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter in the selector moves to the search box and goes no further.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_text->setFocus();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    if (watched == m_list) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openLine(m_list->currentRow(), false);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched != m_text)
        return QWidget::eventFilter(watched, event);
    // Every key pressed with Ctrl held, except Ctrl itself, toggles the marker while the list is
    // open, Ctrl-Down included.
    if ((keyEvent->modifiers() & Qt::ControlModifier) && listShown() && key != Qt::Key_Control)
        m_listMarker->setText(
            m_listMarker->text() == QLatin1String("R") ? QStringLiteral("\u00A3") : QStringLiteral("R"));
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterPressed();
        return true;
    // Insert searches again for the current text, or closes the list when it cleans to nothing.
    case Qt::Key_Insert: {
        const QString cleaned = CleanText(m_text->text());
        if (cleaned.isEmpty())
            hideList();
        else
            LoadSearch(cleaned);
        return true;
    }
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        // The moving keys are consumed even with the list closed.
        if (!listShown())
            return true;
        const ListKey move = key == Qt::Key_Down ? ListKey::Down
            : key == Qt::Key_Up                  ? ListKey::Up
            : key == Qt::Key_PageDown            ? ListKey::PageDown
                                                 : ListKey::PageUp;
        // moveInList works out the new row and whether the search text should be selected again.
        const ListMove to = moveInList(move, m_list->currentRow(), int(m_list->count()));
        selectLine(to.row);
        if (to.selectSearchText)
            m_text->selectAll();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace drav::ui
