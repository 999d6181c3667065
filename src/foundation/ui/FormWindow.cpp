#include "foundation/ui/FormWindow.h"

#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "foundation/ui/Appearance.h"
#include "foundation/ui/ClickableLabel.h"
#include "foundation/ui/ColorSquare.h"
#include "foundation/ui/FittingLabel.h"
#include "foundation/ui/FocusHighlight.h"
#include "foundation/ui/ScreenScrollArea.h"
#include "foundation/ui/SlideAnimation.h"
#include "foundation/ui/WindowConventions.h"
#include "foundation/ui/WindowDrag.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace drav::ui {

FormWindow::FormWindow(const QString& colourKey, Settings& settings, Prompter& prompter, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_colourKey(colourKey)
    , m_settings(settings)
    , m_prompter(prompter)
    , m_colour(settings.color(colourKey))
{
    setModal(true);
    setObjectName(colourKey);
    FocusHighlight::markScreen(this);
    // Buttons read well on any screen colour, and the one with the keyboard focus stands out.
    setStyleSheet(QStringLiteral("QPushButton { background: #f6f7fa; color: #1d2330; border: 1px solid "
                                 "rgba(0,0,0,110); border-radius: 6px;"
                                 " padding: 5px 14px; }"
                                 "QPushButton:hover { background: #ffffff; }"
                                 "QPushButton:pressed { background: #e3e6ee; }"
                                 "QPushButton:focus { border: 2px solid #ffb347; background: #fff6e8; }"
                                 "QPushButton:disabled { color: #8a8f9a; }"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(18, 10, 18, 18);
    root->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    // A long title (a member's whole name) ends in "..." rather than widening the screen.
    m_title = new FittingLabel(FittingLabel::Fit::Elide, this);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_colorSquare = new ColorSquare(prompter, m_colour, this);
    auto* close = new ClickableLabel(QStringLiteral("X"), QStringLiteral("closeLabel"),
        QStringLiteral(" Click to close window = ESC... "), this);
    connect(close, &ClickableLabel::clicked, this, [this] {
        if (!isSliding())
            reject();
    });
    m_close = close;
    QFont closeFont = m_close->font();
    closeFont.setBold(true);
    closeFont.setPointSizeF(closeFont.pointSizeF() * 1.2);
    m_close->setFont(closeFont);
    header->addWidget(m_title, 1);
    header->addWidget(m_colorSquare, 0, Qt::AlignVCenter);
    header->addWidget(m_close, 0, Qt::AlignVCenter);
    root->addLayout(header);

    // The controls scroll below the title line when the screen is taller or wider than the display.
    m_scroll = new ScreenScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("screenScrollArea"));
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("screenContents"));
    m_content = new QVBoxLayout(contents);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(10);
    m_scroll->setContents(contents);
    root->addWidget(m_scroll, 1);

    m_drag = new WindowDrag(this);
    m_drag->addHandle(m_title);

    m_timer = new QTimer(this);
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &FormWindow::tick);

    connect(m_colorSquare, &ColorSquare::colourChosen, this, [this](int bgr) {
        m_settings.setColor(m_colourKey, bgr);
        setScreenColour(bgr);
    });
    followColour(m_title);
    followColour(m_close);
    setScreenColour(m_colour);
}

FormWindow::~FormWindow()
{
    stopSliding();
}

void FormWindow::setTitle(const QString& title)
{
    m_title->setText(title);
    setWindowTitle(title);
}

void FormWindow::followColour(QWidget* widget)
{
    if (!widget)
        return;
    m_followers << widget;
    applyPanelTextColour(widget, m_colour);
}

void FormWindow::setScreenColour(int bgr)
{
    m_colour = bgr;
    m_colorSquare->setColour(bgr);
    for (const QPointer<QWidget>& follower : std::as_const(m_followers)) {
        if (follower)
            applyPanelTextColour(follower, bgr);
    }
    update();
    emit screenColourChanged(bgr);
}

void FormWindow::fitToArea(const QRect& area)
{
    // The screen is at least as large as its controls wish (wrapping texts at the screen's width: a message
    // window has a fixed width), with two pixels to spare, since a fractional display scaling can round
    // the window a pixel smaller than asked and would bring up scroll bars for nothing; then it keeps to
    // the display's available area, and the controls scroll inside.
    constexpr int Spare = 2;
    const QWidget* contents = m_scroll->widget();
    if (!contents)
        return;
    // The children's geometry is brought up to date first: it may still be that of an earlier layout.
    layout()->activate();
    const int frame = 2 * m_scroll->frameWidth();
    const QSize chrome = size() - m_scroll->size() + QSize(frame, frame);
    const QSize wish = contents->sizeHint().expandedTo(contents->minimumSizeHint());
    const int width = qBound(minimumWidth(), qMax(this->width(), chrome.width() + wish.width() + Spare),
        qMin(maximumWidth(), area.width()));
    const int inner
        = contents->hasHeightForWidth() ? contents->heightForWidth(width - chrome.width()) : wish.height();
    const int height = qMax(this->height(), chrome.height() + inner + Spare);
    const QSize wanted
        = QSize(width, height).boundedTo(area.size()).expandedTo(minimumSize()).boundedTo(maximumSize());
    if (wanted != size())
        resize(wanted);
}

QRect FormWindow::availableArea() const
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool FormWindow::isSliding() const
{
    return m_timer->isActive();
}

void FormWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintScreenGradient(painter, rect(), m_colour);
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FormWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_arrived || isSliding())
        return;
    const QRect area = availableArea();
    fitToArea(area);
    const int header = WindowConventions::headerBottom();
    if (!WindowConventions::animate()) {
        move(SlideAnimation::centredTarget(area, size(), header));
        m_arrived = true;
        emit arrived();
        return;
    }
    m_slide = std::make_unique<SlideAnimation>(area, size(), header,
        twipsToPixels(WindowConventions::animateSpeed()), WindowConventions::rollSide());
    move(m_slide->start());
    startSliding();
}

void FormWindow::startSliding()
{
    if (!m_swallowingKeys) {
        qApp->installEventFilter(this);
        m_swallowingKeys = true;
    }
    m_timer->start();
}

void FormWindow::stopSliding()
{
    m_timer->stop();
    if (m_swallowingKeys && qApp) {
        qApp->removeEventFilter(this);
        m_swallowingKeys = false;
    }
}

void FormWindow::tick()
{
    if (!m_slide) {
        stopSliding();
        return;
    }
    if (m_closing) {
        const int left = m_slide->stepOut(x());
        move(left, y());
        if (m_slide->outOfSight(left))
            finish(m_pendingResult);
        return;
    }
    const int left = m_slide->stepIn(x());
    move(left, y());
    if (left == m_slide->target().x()) {
        stopSliding();
        m_arrived = true;
        emit arrived();
    }
}

void FormWindow::done(int result)
{
    if (m_closing)
        return;
    if (!WindowConventions::animate() || !isVisible()) {
        finish(result);
        return;
    }
    // The close is refused for now: the screen first slides on out of sight, then really closes.
    m_closing = true;
    m_pendingResult = result;
    if (!m_slide) {
        m_slide = std::make_unique<SlideAnimation>(availableArea(), size(), WindowConventions::headerBottom(),
            twipsToPixels(WindowConventions::animateSpeed()), WindowConventions::rollSide());
    }
    startSliding();
}

void FormWindow::finish(int result)
{
    stopSliding();
    // A screen shown again starts its slide afresh.
    m_slide.reset();
    m_arrived = false;
    m_closing = true; // lets the close event through
    QDialog::done(result);
    m_closing = false;
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // A close request from the window system takes the same road as the "X".
    if (!m_closing) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_swallowingKeys
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
            || event->type() == QEvent::ShortcutOverride)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == this || isAncestorOf(widget)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace drav::ui
