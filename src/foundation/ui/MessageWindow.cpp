/*
 * Builds the message dialog on FormWindow: headings, a blinking frame, the wrapped message, a
 * hint, a full-width button area whose buttons take MessageLayout's twip rectangles converted to
 * pixels, and a version label. Every way of closing goes through press: a click, a letter key
 * caught by the event filter, Escape, or reject. press ignores input while the window is still
 * sliding and otherwise ends exec with that result. exec then stores the result in a file-wide
 * variable that lastResult returns.
 */
#include "foundation/ui/MessageWindow.h"

#include "foundation/Text.h"
#include "foundation/Version.h"
#include "foundation/ui/FittingLabel.h"
#include "foundation/ui/FontCustomizer.h"
#include "foundation/ui/WindowConventions.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace drav::ui {

namespace {

// Shared by all message windows; it starts at 0 and changes only when an exec call returns.
int g_lastResult = 0;

// A single button always gets the OK icon. Result 2 shows Cancel when there are two buttons and No
// when there are three; result 3 or any other shows Cancel.
QIcon buttonIcon(QStyle* style, int result, int count)
{
    if (count == 1)
        return style->standardIcon(QStyle::SP_DialogOkButton);
    switch (result) {
    case 1:
        return style->standardIcon(QStyle::SP_DialogYesButton);
    case 2:
        return style->standardIcon(count == 2 ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogNoButton);
    default:
        return style->standardIcon(QStyle::SP_DialogCancelButton);
    }
}

} // namespace

MessageWindow::MessageWindow(
    const Prompter::Message& message, Settings& settings, Prompter& prompter, QWidget* parent)
    : FormWindow(QStringLiteral("MsgBoxForm"), settings, prompter, parent)
    , m_plan(message)
{
    setTitle(QStringLiteral("Message Box "));
    closeLabel()->hide(); // the buttons and Escape close this window
    // The same pixel width serves the window and the button area, so MessageLayout's x values,
    // measured from the window's left edge, land in place.
    const int width = twipsToPixels(MessageLayout::WindowWidth);
    setFixedWidth(width);
    // No side margins here, so the button area can span the whole width; the body and header put
    // their own 18-pixel margins back.
    layout()->setContentsMargins(0, 10, 0, 14);
    // The title line keeps its margins although the button area spans the whole window.
    if (auto* header = layout()->itemAt(0)->layout())
        header->setContentsMargins(18, 0, 18, 0);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(18, 0, 18, 0);
    body->setSpacing(8);

    m_blinkFrame = new QFrame(this);
    m_blinkFrame->setObjectName(QStringLiteral("readCarefullyFrame"));
    auto* frameLayout = new QVBoxLayout(m_blinkFrame);
    frameLayout->setContentsMargins(10, 4, 10, 4);
    auto* readCarefully = new QLabel(QStringLiteral("Please read the message carefully. "), m_blinkFrame);
    readCarefully->setObjectName(QStringLiteral("readCarefullyLabel"));
    readCarefully->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(readCarefully);
    followColour(readCarefully);
    body->addWidget(m_blinkFrame);

    // A long file name or engine text in the message wraps inside the window's fixed width.
    auto* text = new FittingLabel(message.text, FittingLabel::Fit::Wrap, this);
    text->setObjectName(QStringLiteral("messageLabel"));
    text->setAlignment(Qt::AlignCenter);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont textFont = text->font();
    textFont.setPointSizeF(textFont.pointSizeF() * 1.15);
    text->setFont(textFont);
    // A blank message hides the label and drops its minimum height; MessageLayout then stacks the
    // buttons if the message asks for it.
    text->setMinimumHeight(message.text.trimmed().isEmpty() ? 0 : 60);
    text->setVisible(!message.text.trimmed().isEmpty());
    followColour(text);
    body->addWidget(text);

    auto* hint = new QLabel(QStringLiteral("...and click the correct button of your choice."), this);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setAlignment(Qt::AlignCenter);
    QFont hintFont = hint->font();
    hintFont.setItalic(true);
    hint->setFont(hintFont);
    followColour(hint);
    body->addWidget(hint);
    contentLayout()->addLayout(body);

    // The buttons sit where MessageLayout puts them; the area spans the whole window.
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("buttonArea"));
    // The area's height is the lowest button edge from MessageLayout, converted to pixels.
    area->setFixedSize(width, twipsToPixels(m_plan.areaHeight()));
    const int count = int(m_plan.buttons().size());
    for (int i = 0; i < count; ++i) {
        const MessageLayout::Button& spec = m_plan.buttons().at(i);
        auto* button = new QPushButton(spec.caption, area);
        button->setObjectName(QStringLiteral("messageButton"));
        FontCustomizer::setIndex(button, i + 1);
        button->setGeometry(twipsToPixels(spec.rect.x()), twipsToPixels(spec.rect.y()),
            twipsToPixels(spec.rect.width()), twipsToPixels(spec.rect.height()));
        // Buttons carry icons only when the message keeps pictures.
        if (message.keepPictures)
            button->setIcon(buttonIcon(style(), spec.result, count));
        button->setAutoDefault(true);
        // Filtering each button's events lets letter keys reach eventFilter before the button
        // handles them.
        button->installEventFilter(this);
        // Each lambda captures its own copy of the result, not the loop's button spec.
        const int result = spec.result;
        connect(button, &QPushButton::clicked, this, [this, result] { press(result); });
        m_buttons << button;
    }
    contentLayout()->addWidget(area, 0, Qt::AlignHCenter);

    auto* version = new QLabel(QStringLiteral("Build Version: %1.%2.%3")
                                   .arg(version::major)
                                   .arg(version::minor)
                                   .arg(version::revision),
        this);
    version->setObjectName(QStringLiteral("versionLabel"));
    QFont small = version->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    version->setFont(small);
    version->setAlignment(Qt::AlignRight);
    version->setContentsMargins(0, 0, 12, 0);
    followColour(version);
    contentLayout()->addWidget(version);

    auto* blink = new QTimer(this);
    // Every 100 ms the frame's border switches between two colours. The style set after start
    // gives the frame a border before the first tick.
    blink->setInterval(100);
    connect(blink, &QTimer::timeout, this, [this] {
        m_blinkOn = !m_blinkOn;
        m_blinkFrame->setStyleSheet(
            QStringLiteral("#readCarefullyFrame { border: 2px solid %1; border-radius: 4px; }")
                .arg(m_blinkOn ? QStringLiteral("#ffd24a") : QStringLiteral("rgba(255,255,255,90)")));
    });
    blink->start();
    m_blinkFrame->setStyleSheet(QStringLiteral(
        "#readCarefullyFrame { border: 2px solid rgba(255,255,255,90); border-radius: 4px; }"));

    // Stored fonts are applied only after every widget exists, for the user currently held in
    // WindowConventions.
    m_fonts = new FontCustomizer(settings, prompter, QStringLiteral("MsgBoxForm"), this);
    m_fonts->applyStoredFonts(WindowConventions::userName());

    if (!m_buttons.isEmpty()) {
        // MessageLayout always yields at least one button, and its focused index stays within the
        // list.
        QPushButton* focused = m_buttons.at(m_plan.focusedIndex());
        // As default button and focus proxy, the focused button takes Enter and any focus given to
        // the window.
        focused->setDefault(true);
        setFocusProxy(focused);
    }
    adjustSize();
}

int MessageWindow::lastResult()
{
    return g_lastResult;
}

int MessageWindow::exec()
{
    // Until this window closes, the last result is that of the window before.
    const int result = FormWindow::exec();
    // Set only after exec returns, so lastResult still reports the previous window while this one
    // is open.
    g_lastResult = result;
    return result;
}

void MessageWindow::reject()
{
    // Routing through press gives closes by other means result 3 and the same sliding check as the
    // buttons.
    press(MessageLayout::EscapeResult);
}

void MessageWindow::press(int result)
{
    // While the window is sliding, presses are dropped and the window stays open.
    if (isSliding())
        return;
    done(result);
}

void MessageWindow::showEvent(QShowEvent* event)
{
    FormWindow::showEvent(event);
    // Focus is set again after FormWindow has shown the window, so the planned button holds it
    // when the window opens.
    if (!m_buttons.isEmpty())
        m_buttons.at(m_plan.focusedIndex())->setFocus(Qt::OtherFocusReason);
}

void MessageWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        press(MessageLayout::EscapeResult);
        return;
    }
    FormWindow::keyPressEvent(event);
}

bool MessageWindow::eventFilter(QObject* watched, QEvent* event)
{
    // qobject_cast yields null for anything that is not a push button, and null is not in
    // m_buttons.
    if (event->type() == QEvent::KeyPress && m_buttons.contains(qobject_cast<QPushButton*>(watched))) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl and Alt combinations are skipped, as are keys whose text is not one character.
        // Enter's text "\r" passes this check but resultForKey returns -1, so Enter still falls
        // through.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && key->text().size() == 1) {
            const int result = m_plan.resultForKey(key->text().at(0));
            if (result >= 0) {
                press(result);
                // Returning true consumes the key, so the button never sees it.
                return true;
            }
        }
    }
    return FormWindow::eventFilter(watched, event);
}

int ShowMessage(const Prompter::Message& message, Settings& settings, Prompter& prompter, QWidget* parent)
{
    // The window lives on the stack and is destroyed as soon as its result is returned.
    MessageWindow window(message, settings, prompter, parent);
    return window.exec();
}

} // namespace drav::ui
