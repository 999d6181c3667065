/*
 * Builds the chat pane's widgets and runs its two timers. trySend clears and locks the box, then
 * emits sendRequested; the one-second lock timer unlocks it on its LockTicks-th tick, and resetBox
 * unlocks it at once. setNewMessages starts or stops the blink timer, whose ticks alternate the
 * title's colours.
 */
#include "chat/ui/ChatPane.h"

#include "chat/ChatRoom.h"
#include "chat/ui/ChatView.h"
#include "foundation/ui/ClickableLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace drav::ui {

using namespace Qt::StringLiterals;

namespace {

const QString TypeHere = u"Type Message Here"_s;
const QString WaitASecond = u"Wait a second..."_s;

} // namespace

ChatPane::ChatPane(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"chatPane"_s);
    setMinimumWidth(320);
    setMaximumWidth(460);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto* header = new QHBoxLayout;
    m_title = new QLabel(chat::ChatRoom::idleLabel(), this);
    m_title->setObjectName(u"chatTitle"_s);
    m_title->setAutoFillBackground(true);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    header->addWidget(m_title, 1);
    m_close = new ClickableLabel(u"X"_s, u"chatClose"_s, u" Click to hide the messenger... "_s, this);
    m_close->setFont(titleFont);
    header->addWidget(m_close);
    layout->addLayout(header);

    m_view = new ChatView(this);
    layout->addWidget(m_view, 1);

    m_online = new QLabel(this);
    m_online->setObjectName(u"chatOnline"_s);
    m_online->setWordWrap(true);
    layout->addWidget(m_online);

    auto* entry = new QHBoxLayout;
    m_box = new QLineEdit(this);
    m_box->setObjectName(u"chatMessageBox"_s);
    m_box->setPlaceholderText(TypeHere);
    // A starting limit; setLengthLimit replaces it with the session's.
    m_box->setMaxLength(250);
    entry->addWidget(m_box, 1);
    m_send = new ClickableLabel(u"Send"_s, u"chatSend"_s, u" Click to send your message... "_s, this);
    m_send->setFont(titleFont);
    entry->addWidget(m_send);
    layout->addLayout(entry);

    m_lockTimer = new QTimer(this);
    m_lockTimer->setInterval(1000);
    connect(m_lockTimer, &QTimer::timeout, this, &ChatPane::tickLock);
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(BlinkMs);
    connect(m_blinkTimer, &QTimer::timeout, this, &ChatPane::blink);

    connect(m_box, &QLineEdit::returnPressed, this, &ChatPane::trySend);
    connect(m_send, &ClickableLabel::clicked, this, &ChatPane::trySend);
    connect(m_close, &ClickableLabel::clicked, this, &ChatPane::closeRequested);
    // Puts the title in its plain idle text and black from the start.
    setNewMessages(false);
}

void ChatPane::setLengthLimit(int limit)
{
    // Clamped to at least 1: a limit of 0 or below becomes 1.
    m_box->setMaxLength(std::max(limit, 1));
}

void ChatPane::setOnlineLine(const QString& line)
{
    m_online->setText(line);
}

void ChatPane::trySend()
{
    // Presses while locked or with an empty box are dropped without a signal.
    if (m_locked || m_box->text().isEmpty())
        return;
    // The text is taken before the box is cleared, and the signal is emitted last, once the box is
    // already locked.
    const QString text = m_box->text();
    m_box->clear();
    m_box->setPlaceholderText(WaitASecond);
    m_box->setReadOnly(true);
    m_locked = true;
    m_lockTicks = 0;
    m_lockTimer->start();
    emit sendRequested(text);
}

void ChatPane::tickLock()
{
    // With LockTicks 3, ticks 1 and 2 return and tick 3 unlocks, about three seconds after the
    // send.
    if (++m_lockTicks < LockTicks)
        return;
    m_lockTimer->stop();
    m_locked = false;
    m_box->setReadOnly(false);
    m_box->setPlaceholderText(TypeHere);
}

void ChatPane::resetBox()
{
    // Unlocks at once instead of waiting for the lock timer, which is stopped.
    m_lockTimer->stop();
    m_locked = false;
    m_box->clear();
    m_box->setReadOnly(false);
    m_box->setPlaceholderText(TypeHere);
}

void ChatPane::setNewMessages(bool on)
{
    if (on) {
        m_title->setText(chat::ChatRoom::newMessageLabel());
        // Not restarted when already running, so repeated calls keep the 200 ms rhythm instead of
        // delaying the next flip.
        if (!m_blinkTimer->isActive())
            m_blinkTimer->start();
        return;
    }
    m_blinkTimer->stop();
    // Reset so that the next blink begins with white on red.
    m_blinkRed = false;
    m_title->setText(chat::ChatRoom::idleLabel());
    m_title->setStyleSheet(u"color: black;"_s);
}

bool ChatPane::blinking() const
{
    return m_blinkTimer->isActive();
}

void ChatPane::blink()
{
    m_blinkRed = !m_blinkRed;
    m_title->setStyleSheet(
        m_blinkRed ? u"color: white; background: red;"_s : u"color: red; background: white;"_s);
}

} // namespace drav::ui
