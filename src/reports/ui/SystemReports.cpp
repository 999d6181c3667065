/*
 * Lists the catalogue reports the user may run and collects dates and a member status for those
 * that need them. Choosing a report by click, activation or its letter key either runs it at once
 * through runCatalogueReport or opens the date panel beside the list; the panel's buttons (F5 and
 * F6) run it with destination 0 or 1 and a progress callback. A calendar frame floats over the
 * panel below the date box entered last and writes its date back there. m_preparing blocks new
 * choices and runs while a report is prepared. Escape works in steps: it cancels a running
 * preparation, otherwise closes the panel, otherwise closes the dialog.
 */
#include "reports/ui/SystemReports.h"

#include "foundation/Settings.h"
#include "foundation/ui/ProgressBar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace drav::ui {

namespace {

// The date panel's fixed width; the calendar frame is 24 narrower so it fits inside the panel.
constexpr int PanelWidth = 470;
// A report's place in the list: its icon and the room around it and its caption.
constexpr int IconSide = 24;
// Space around each item; fitColumns takes it off both sides of a cell, so 4 pixels in all.
constexpr int ItemSpacing = 2;
constexpr int CaptionPadding = 16; // the icon's margins and the gap to the caption
// Upper end of the row stretch in fitColumns: a row is stretched toward an even share of the
// height, but not past this unless its caption needs more.
constexpr int RowHeight = 52; // a one-line caption's row when the height allows it
// A caption narrower than this wraps into too many lines: the list then takes one column and scrolls.
constexpr int NarrowestCaption = 150;

} // namespace

SystemReports::SystemReports(CatalogueContext context, QList<int> available, const QString& userName,
    const QTime& now, const QDate& today, QWidget* parent)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_available(std::move(available))
    , m_today(today)
{
    setWindowTitle(u"System Reports Area  "_s);
    setObjectName(u"SystemReports"_s);

    auto* layout = new QVBoxLayout(this);
    // A bold greeting at 1.3 times the default size; the same font is reused for the panel title.
    m_heading = new QLabel(reportGreeting(now, userName));
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    m_heading->setFont(headingFont);
    layout->addWidget(m_heading);

    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    m_list = new QListWidget;
    m_list->setObjectName(u"reportList"_s);
    m_list->setIconSize(QSize(IconSide, IconSide));
    m_list->setSpacing(ItemSpacing);
    // The reports stand in columns that share the list's width, as many as its height needs: every report in
    // sight without scrolling, a long caption wrapped within its column (fitColumns).
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setWordWrap(true);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    // Each item keeps its report number in UserRole, which every later choice reads; numbers
    // without a catalogue entry are left out of the list.
    for (int report : std::as_const(m_available)) {
        const CatalogueEntry* entry = catalogueEntry(report);
        if (!entry)
            continue;
        auto* item = new QListWidgetItem(icon, QString(entry->key) + u"   "_s + entry->caption);
        item->setData(Qt::UserRole, report);
        m_list->addItem(item);
    }
    // The list's filter passes letters and F5/F6 to the dialog, and the viewport's filter refits
    // the columns on each resize.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    // Activation and a single click both choose a report; chooseReport ignores both while a report
    // is being prepared.
    connect(m_list, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { chooseReport(item->data(Qt::UserRole).toInt()); });
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { chooseReport(item->data(Qt::UserRole).toInt()); });
    body->addWidget(m_list, 1);

    // The date panel.
    m_panel = new QFrame;
    m_panel->setObjectName(u"datePanel"_s);
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setFixedWidth(PanelWidth);
    auto* panelLayout = new QVBoxLayout(m_panel);
    m_panelTitle = new QLabel;
    m_panelTitle->setFont(headingFont);
    m_panelTitle->setWordWrap(true);
    panelLayout->addWidget(m_panelTitle);
    m_oneDate = new QRadioButton(u"&One Date Only"_s);
    m_range = new QRadioButton(u"&Range of Two Dates"_s);
    auto* options = new QHBoxLayout;
    options->addWidget(m_oneDate);
    options->addWidget(m_range);
    options->addStretch();
    panelLayout->addLayout(options);
    // The status list stands above the boxes, so the calendar below them never covers it.
    m_statusLabel = new QLabel(u"Member Status"_s);
    m_status = new QComboBox;
    m_status->setObjectName(u"statusList"_s);
    m_statusLabel->setBuddy(m_status);
    panelLayout->addWidget(m_statusLabel);
    panelLayout->addWidget(m_status);
    auto* grid = new QGridLayout;
    m_startLabel = new QLabel(u"&Starting Date"_s);
    m_endLabel = new QLabel(u"&Ending Date"_s);
    m_start = new QLineEdit;
    m_start->setObjectName(u"startBox"_s);
    m_end = new QLineEdit;
    m_end->setObjectName(u"endBox"_s);
    m_startLabel->setBuddy(m_start);
    m_endLabel->setBuddy(m_end);
    grid->addWidget(m_startLabel, 0, 0);
    grid->addWidget(m_endLabel, 0, 1);
    grid->addWidget(m_start, 1, 0);
    grid->addWidget(m_end, 1, 1);
    panelLayout->addLayout(grid);
    // Room for the calendar, which floats below the box entered.
    panelLayout->addSpacing(250);
    auto* buttons = new QHBoxLayout;
    m_preview = new QPushButton;
    m_print = new QPushButton;
    for (QPushButton* button : { m_preview, m_print }) {
        button->setAutoDefault(false);
        button->setMinimumHeight(32);
        buttons->addWidget(button);
    }
    panelLayout->addLayout(buttons);
    panelLayout->addStretch();

    // The calendar frame is a child of the panel but in no layout, so moveCalendarBelow places it
    // by hand and raise() keeps it above the panel's widgets.
    m_calendarPanel = new QFrame(m_panel);
    m_calendarPanel->setObjectName(u"calendarPanel"_s);
    m_calendarPanel->setFrameShape(QFrame::Box);
    m_calendarPanel->setAutoFillBackground(true);
    auto* calendarLayout = new QVBoxLayout(m_calendarPanel);
    calendarLayout->setContentsMargins(4, 4, 4, 4);
    calendarLayout->addWidget(new QLabel(u"Double-Click or Enter to Select    |    ESC to Cancel"_s));
    m_calendar = new QCalendarWidget;
    m_calendar->setGridVisible(true);
    calendarLayout->addWidget(m_calendar);
    m_calendarPanel->setFixedSize(PanelWidth - 24, 240);
    m_calendar->installEventFilter(this);
    // A double-click, or the Enter that the filter turns into activated, fills the box entered
    // last, or the start box if none was entered yet, and gives focus back to it.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate date) {
        QLineEdit* box = m_lastBox ? m_lastBox : m_start;
        box->setText(dateBoxText(date));
        box->setFocus();
    });

    body->addWidget(m_panel);
    m_panel->hide();

    m_progress = new ProgressBar;
    layout->addWidget(m_progress);

    for (QLineEdit* box : { m_start, m_end })
        box->installEventFilter(this);
    // Acts only while the panel is shown; openDatePanel sets the buttons while the panel is
    // hidden, then calls setRangeMode itself.
    connect(m_oneDate, &QRadioButton::toggled, this, [this](bool on) {
        if (m_panel->isVisible())
            setRangeMode(!on);
    });
    connect(m_preview, &QPushButton::clicked, this, [this] { run(0); });
    connect(m_print, &QPushButton::clicked, this, [this] { run(1); });
    // The usual size, within the screen's room on a small or scaled screen.
    QSize size(1100, 640);
    // The size is bounded by the work area less a margin: a 1024 x 700 work area gives 1008 x 640.
    if (const QScreen* display = screen())
        size = size.boundedTo(display->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

void SystemReports::chooseReport(int report)
{
    // Choices are ignored while a report is being prepared, and so are report numbers not in the
    // user's list.
    if (m_preparing || !m_available.contains(report))
        return;
    m_report = report;
    if (usesDatePanel(report)) {
        openDatePanel(report);
        return;
    }
    // The rankings and the lists without dates go straight on.
    m_preparing = true;
    runCatalogueReport(m_context, report, {}, {}, 0);
    m_preparing = false;
}

void SystemReports::openDatePanel(int report)
{
    const CatalogueEntry* entry = catalogueEntry(report);
    m_panelTitle->setText(entry->caption);
    const std::array<QString, 2> captions = datePanelButtons(report);
    m_preview->setText(captions[0]);
    m_print->setText(captions[1]);
    // Only reports 2 and 3 ask for a member status. The choices are reloaded each time the panel
    // opens; the second entry is preselected when there is more than one.
    const bool withStatus = report == 2 || report == 3;
    m_status->clear();
    if (withStatus) {
        m_statuses = statusChoices(m_context.files.libraryDatabase);
        for (const StatusChoice& status : std::as_const(m_statuses))
            m_status->addItem(statusLine(status));
        m_status->setCurrentIndex(m_statuses.size() > 1 ? 1 : 0);
    }
    m_status->setVisible(withStatus);
    m_statusLabel->setVisible(withStatus);
    // Without settings the panel opens in range mode.
    const bool range = m_context.settings ? m_context.settings->rangeDate() : true;
    {
        // Checking m_range unchecks m_oneDate through the buttons' mutual exclusion; the blocker
        // keeps that toggle from reaching setRangeMode.
        const QSignalBlocker block(m_oneDate);
        m_oneDate->setChecked(!range);
        m_range->setChecked(range);
    }
    m_panel->show();
    setRangeMode(range);
}

void SystemReports::setRangeMode(bool range)
{
    // The mode is stored as the new default, and both boxes are refilled from the stored dates, so
    // switching modes discards what was typed.
    if (m_context.settings)
        m_context.settings->setRangeDate(range);
    m_startLabel->setText(range ? u"&Starting Date"_s : u"&Date"_s);
    m_endLabel->setVisible(range);
    m_end->setVisible(range);
    if (m_context.settings) {
        const ReportDates stored = storedReportDates(*m_context.settings, m_today);
        m_start->setText(dateBoxText(stored.start));
        m_end->setText(dateBoxText(stored.end));
    } else {
        m_start->setText(dateBoxText(m_today));
        m_end->setText(dateBoxText(m_today));
    }
    m_start->setFocus();
    // Called directly as well, so m_lastBox and the calendar position are set even when focus was
    // already on the start box and no FocusIn arrives.
    boxEntered(m_start);
}

void SystemReports::closeDatePanel()
{
    m_panel->hide();
    // With -1, run() refuses until a report is chosen again.
    m_report = -1;
    m_list->setFocus();
}

QList<QLineEdit*> SystemReports::visibleBoxes() const
{
    // The arrow keys and Enter step through this list in order; in one-date mode it holds only the
    // start box.
    QList<QLineEdit*> boxes { m_start };
    if (m_range->isChecked())
        boxes << m_end;
    return boxes;
}

void SystemReports::boxEntered(QLineEdit* box)
{
    m_lastBox = box;
    // With an empty fallback, unreadable text gives an invalid date and leaves the text and the
    // calendar selection alone; the calendar is moved under the box either way.
    const QDate date = dateBoxValue(box->text(), {});
    if (date.isValid()) {
        box->setText(dateBoxEditText(date));
        m_calendar->setSelectedDate(date);
    }
    moveCalendarBelow(box);
}

void SystemReports::boxLeft(QLineEdit* box)
{
    const bool range = m_range->isChecked();
    // Slot 1 is the start and slot 2 the end. Unreadable text becomes the stored default for that
    // slot and mode, or today without settings, and the box is rewritten in display form.
    const int which = box == m_end ? 2 : 1;
    const QDate fallback
        = m_context.settings ? storedBoxDefault(*m_context.settings, range, which, m_today) : m_today;
    box->setText(dateBoxText(dateBoxValue(box->text(), fallback)));
}

void SystemReports::moveCalendarBelow(QLineEdit* box)
{
    // Below the start box the frame is left-aligned, 2 pixels under it; below the end box it lines
    // up with that box's right edge. x is clamped at 0: a 446-wide frame under an end box ending
    // at 430 would start at -16 and starts at 0 instead.
    const QPoint below = box->mapTo(m_panel, QPoint(0, box->height() + 2));
    int x = below.x();
    if (box == m_end)
        x = box->mapTo(m_panel, QPoint(box->width(), 0)).x() - m_calendarPanel->width();
    m_calendarPanel->move(std::max(0, x), below.y());
    m_calendarPanel->show();
    m_calendarPanel->raise();
}

ReportDates SystemReports::panelDates() const
{
    const bool range = m_range->isChecked();
    const QDate start = dateBoxValue(m_start->text(),
        m_context.settings ? storedBoxDefault(*m_context.settings, range, 1, m_today) : m_today);
    if (!range)
        return ReportDates::oneDate(start);
    // Range mode is passed as true, since only range mode gets this far.
    const QDate end = dateBoxValue(m_end->text(),
        m_context.settings ? storedBoxDefault(*m_context.settings, true, 2, m_today) : m_today);
    return ReportDates::between(start, end);
}

void SystemReports::run(int destination)
{
    if (m_preparing || m_report < 0 || !m_panel->isVisible())
        return;
    // Reports other than 2 and 3, or a selection outside m_statuses, get this default status.
    StatusChoice status { u"X"_s, {} };
    if ((m_report == 2 || m_report == 3) && m_status->currentIndex() >= 0
        && m_status->currentIndex() < m_statuses.size())
        status = m_statuses.at(m_status->currentIndex());
    const ReportDates dates = panelDates();
    // m_preparing stays set and the buttons disabled until runCatalogueReport returns, so no
    // second run can start; m_cancel is cleared so an earlier Escape does not stop this run.
    m_preparing = true;
    m_cancel = false;
    m_preview->setEnabled(false);
    m_print->setEnabled(false);
    const BuildProgress progress = [this](int done, int total) {
        // 7 of 20 steps shows 35; a total of 0 shows 0.
        m_progress->ShowProgress(total > 0 ? done * 100 / total : 0);
        // Lets Escape through between the steps of the preparation.
        QApplication::processEvents();
        return !m_cancel;
    };
    runCatalogueReport(m_context, m_report, dates, status, destination, progress);
    m_progress->ShowProgress(0);
    m_preparing = false;
    m_preview->setEnabled(true);
    m_print->setEnabled(true);
}

void SystemReports::fitColumns()
{
    const int count = m_list->count();
    const QSize room = m_list->viewport()->size();
    // Nothing to fit before the list has items and a visible area.
    if (count == 0 || room.width() <= 0 || room.height() <= 0)
        return;
    const QFontMetrics metrics(m_list->font());
    // The height of the tallest caption wrapped to the width, with its icon beside it.
    const auto rowNeeds = [&](int cellWidth) {
        // The caption gets the cell width less the spacing on both sides, the icon and its
        // padding: a 300-wide cell leaves 300 - 4 - 24 - 16 = 256. The near-unbounded rectangle
        // lets only the width limit the wrapping; the icon height is the floor, and 12 pixels of
        // spacing and margin are added.
        const int captionWidth = std::max(1, cellWidth - 2 * ItemSpacing - IconSide - CaptionPadding);
        int tallest = IconSide;
        for (int i = 0; i < count; ++i)
            tallest = std::max(tallest,
                metrics
                    .boundingRect(
                        QRect(0, 0, captionWidth, 1 << 16), Qt::TextWordWrap, m_list->item(i)->text())
                    .height());
        return tallest + 2 * ItemSpacing + 8;
    };
    // The fewest columns whose rows all fit the height.
    int columns = 0;
    int cellWidth = room.width();
    int cellHeight = 0;
    // Tries 1, 2, … columns and keeps the first whose rows fit, stopping once a column would leave
    // less than NarrowestCaption for the caption (a width below 190). For example, 12 reports in a
    // 900 x 600 viewport, each row needing 30, fit in one column (12 x 30 = 360), and the row
    // height becomes clamp(600 / 12 = 50, 30, 52) = 50.
    for (int c = 1; c <= count; ++c) {
        const int width = room.width() / c;
        if (width - IconSide - CaptionPadding < NarrowestCaption)
            break;
        const int rows = (count + c - 1) / c;
        const int needs = rowNeeds(width);
        if (needs * rows <= room.height()) {
            columns = c;
            cellWidth = width;
            // The upper bound max(needs, RowHeight) is never below needs, as std::clamp requires.
            cellHeight = std::clamp(room.height() / rows, needs, std::max(needs, RowHeight));
            break;
        }
    }
    // Too small a list for every report in sight: one column the width of the list, scrolled down.
    const bool oneColumn = columns == 0;
    if (oneColumn)
        cellHeight = rowNeeds(cellWidth - m_list->verticalScrollBar()->sizeHint().width());
    m_list->setWrapping(!oneColumn);
    m_list->setVerticalScrollBarPolicy(oneColumn ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const QSize cell(
        oneColumn ? cellWidth - m_list->verticalScrollBar()->sizeHint().width() : cellWidth, cellHeight);
    // Returns early when the cell is unchanged, leaving the item sizes as they were set.
    if (m_list->gridSize() == cell)
        return;
    m_list->setGridSize(cell);
    const QSize item(cell.width() - 2 * ItemSpacing, cell.height() - 2 * ItemSpacing);
    for (int i = 0; i < count; ++i)
        m_list->item(i)->setSizeHint(item);
}

void SystemReports::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // F5 previews and F6 prints, only while the panel is up and the button is enabled; otherwise
    // the key is swallowed.
    if (key == Qt::Key_F5 || key == Qt::Key_F6) {
        QPushButton* button = key == Qt::Key_F5 ? m_preview : m_print;
        if (m_panel->isVisible() && button->isEnabled())
            button->click();
        return;
    }
    // With the panel closed, an unmodified letter picks the report with that key, and a letter
    // with no report is swallowed too; with the panel open, letters go on to QDialog.
    if (!m_panel->isVisible() && key >= Qt::Key_A && key <= Qt::Key_Z
        && event->modifiers() == Qt::NoModifier) {
        const int report = reportForKey(QChar(u'A' + (key - Qt::Key_A)), m_available);
        if (report >= 0)
            chooseReport(report);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool SystemReports::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
        // Returning false lets the list lay itself out for the same resize.
        return false;
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Without this the list would use letters for its own keyboard search; they go to the
        // dialog's key handling instead.
        if ((key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) || key->key() == Qt::Key_F5
            || key->key() == Qt::Key_F6) {
            keyPressEvent(key);
            return true;
        }
        return false;
    }
    if (watched == m_calendar && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter is turned into activated, so the date is taken the same way as on a
            // double-click.
            emit m_calendar->activated(m_calendar->selectedDate());
            return true;
        }
        return false;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || (box != m_start && box != m_end))
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        boxEntered(box);
    } else if (event->type() == QEvent::FocusOut) {
        // Focus moving to the calendar leaves the box text as it is, since the calendar writes its
        // date back.
        if (QApplication::focusWidget() != m_calendar)
            boxLeft(box);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QList<QLineEdit*> boxes = visibleBoxes();
        const int at = int(boxes.indexOf(box));
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // In one-date mode Enter in the date box does nothing.
            if (boxes.size() > 1) {
                if (at + 1 < boxes.size())
                    boxes.at(at + 1)->setFocus();
                else
                    m_preview->setFocus();
            }
            return true;
        case Qt::Key_Down:
            // Down and Up wrap around the visible boxes: in range mode Up from the start box gives
            // (0 + 2 - 1) % 2 = 1, the end box; in one-date mode both keep focus on the start box.
            boxes.at((at + 1) % boxes.size())->setFocus();
            return true;
        case Qt::Key_Up:
            boxes.at((at + int(boxes.size()) - 1) % boxes.size())->setFocus();
            return true;
        case Qt::Key_Insert:
            // Insert first rewrites the box, so the calendar opens on a readable date, and the box
            // is remembered as the one the chosen date goes to.
            boxLeft(box);
            m_lastBox = box;
            m_calendar->setSelectedDate(dateBoxValue(box->text(), m_today));
            m_calendar->setFocus();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SystemReports::reject()
{
    // During preparation Escape only sets the flag that the progress callback returns, so the
    // build stops at its next step.
    if (m_preparing) {
        m_cancel = true;
        return;
    }
    if (m_panel->isVisible()) {
        closeDatePanel();
        return;
    }
    QDialog::reject();
}

} // namespace drav::ui
