/*
 * A modal form with one tool button per entry, five per row, a bold line naming the entry pointed
 * at, and a scrolling shortcut list. Hovering over or focusing a button is caught by the event
 * filter and calls highlight(), which switches that button to the large icon and restyles it. A
 * click, or an unmodified key mapped by iconsWindowEntryForKey, calls choose(), which records the
 * entry and accepts the form. The shortcut list is visible only on screens more than 4000 twips
 * tall.
 */
#include "session/ui/IconsForm.h"

#include "foundation/Text.h"
#include "foundation/ui/Appearance.h"
#include "session/MenuEntries.h"
#include "session/ui/MenuIcons.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace drav::ui {

namespace {

// A dynamic property on each button holds its entry number; highlight() and the event filter read
// it back.
const char EntryProperty[] = "dravEntry";
const int SmallIcon = 765; // twips
const int LargeIcon = 1245;

} // namespace

IconsForm::IconsForm(const QList<int>& entries, const std::optional<PrinterChoice>& printer,
    Settings& settings, Prompter& prompter, QWidget* parent)
    : FormWindow(QStringLiteral("aMenu"), settings, prompter, parent)
    , m_entries(entries)
    , m_printer(printer)
{
    setTitle(QStringLiteral("All Icons and Shortcuts  "));
    // Without a primary screen, an area of 1280 by 800 is assumed.
    const QRect screen = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->availableGeometry()
        : QRect(0, 0, 1280, 800);
    const int rows = int((entries.size() + 4) / 5);
    // On a tall screen the form is the screen height less 2000 twips; otherwise it grows with the
    // rows. For example, 12 entries give 3 rows and 3*1200+1470 = 5070 twips.
    const bool tall = pixelsToTwips(screen.height()) > 4000;
    const int height = tall ? screen.height() - twipsToPixels(2000) : twipsToPixels(rows * 1200 + 1470);
    resize(screen.width() / 2, height);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const QColor accent = fromBgr(screenColour()).darker(140);
    for (int i = 0; i < entries.size(); ++i) {
        const int entry = entries.at(i);
        const MenuEntry* e = menuEntry(entry);
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("iconButton"));
        button->setProperty(EntryProperty, entry);
        button->setIcon(entryBadge(e->keyLabel, accent, 96));
        button->setIconSize(QSize(twipsToPixels(SmallIcon), twipsToPixels(SmallIcon)));
        button->setText(modalCaption(entry, printer));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        QFont small = button->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        button->setFont(small);
        // The minimum height leaves room for the large icon plus every caption line, so enlarging
        // the icon does not resize the button. The width is the larger of the large icon plus 40
        // px and a fifth of half the screen less 16 px.
        const int lines = int(button->text().count(QLatin1Char('\n'))) + 1;
        button->setMinimumSize(qMax(twipsToPixels(LargeIcon) + 40, screen.width() / 2 / 5 - 16),
            twipsToPixels(LargeIcon) + lines * button->fontMetrics().height() + 12);
        button->setCursor(Qt::PointingHandCursor);
        // The enlarged property selects the white border rule, and highlight() switches it on and
        // off.
        button->setStyleSheet(QStringLiteral("QToolButton { color: white; }"
                                             "QToolButton[enlarged=\"true\"] { border: 2px solid white; "
                                             "border-radius: 8px; }"));
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, entry] { choose(entry); });
        m_buttons << button;
        grid->addWidget(button, i / 5, i % 5, Qt::AlignCenter);
    }
    contentLayout()->addLayout(grid);

    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("entryLine"));
    m_line->setAlignment(Qt::AlignCenter);
    QFont bold = m_line->font();
    bold.setBold(true);
    m_line->setFont(bold);
    followColour(m_line);
    contentLayout()->addWidget(m_line);

    // The list scrolls when the screen is not tall enough for all of it.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("shortcutScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setStyleSheet(QStringLiteral(
        "#shortcutScroller, #shortcutScroller > QWidget > QWidget { background: transparent; }"));
    m_shortcuts = new QLabel(shortcutListLines().join(QLatin1Char('\n')));
    m_shortcuts->setObjectName(QStringLiteral("shortcutList"));
    m_shortcuts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    followColour(m_shortcuts);
    scroller->setWidget(m_shortcuts);
    scroller->setVisible(tall);
    contentLayout()->addWidget(scroller, 1);
}

void IconsForm::highlight(int entry)
{
    for (QToolButton* button : m_buttons) {
        const bool enlarged = button->property(EntryProperty).toInt() == entry;
        const int size = twipsToPixels(enlarged ? LargeIcon : SmallIcon);
        button->setIconSize(QSize(size, size));
        button->setProperty("enlarged", enlarged);
        // Unpolishing and polishing make the style sheet re-read the changed enlarged property.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
    m_line->setText(iconsWindowLine(entry, m_printer));
}

void IconsForm::choose(int entry)
{
    // Choices made while isSliding() is true, and entries not offered in this form, are ignored;
    // m_chosen stays -1 until an entry is accepted.
    if (isSliding() || !m_entries.contains(entry))
        return;
    m_chosen = entry;
    accept();
}

void IconsForm::keyPressEvent(QKeyEvent* event)
{
    // Only unmodified keys are looked up. A negative result or any modifier passes the key on to
    // FormWindow.
    if (event->modifiers() == Qt::NoModifier) {
        const int entry = iconsWindowEntryForKey(event->key());
        if (entry >= 0) {
            choose(entry);
            return;
        }
    }
    FormWindow::keyPressEvent(event);
}

bool IconsForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn) {
        // Only this form's own buttons are matched, and the event still goes on to FormWindow
        // afterwards.
        if (auto* button = qobject_cast<QToolButton*>(watched); button && m_buttons.contains(button))
            highlight(button->property(EntryProperty).toInt());
    }
    return FormWindow::eventFilter(watched, event);
}

} // namespace drav::ui
