#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QTimer;

namespace drav::ui {

class ChatView;
class ClickableLabel;

// The chat pane of the main window: the label above the conversation (which blinks on new messages), its
// close label, the conversation, the online users line and the message box with its "Send" label. It shows
// what the chat room holds and forwards Enter, "Send" and the close label.
class ChatPane : public QWidget
{
    Q_OBJECT

public:
    static constexpr int LockTicks = 3; // the one-second timer acts on its third tick
    static constexpr int BlinkMs = 200;

    explicit ChatPane(QWidget* parent = nullptr);

    ChatView* view() const { return m_view; }
    QLineEdit* messageBox() const { return m_box; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* onlineLabel() const { return m_online; }
    ClickableLabel* sendLabel() const { return m_send; }
    ClickableLabel* closeLabel() const { return m_close; }

    // The most characters the box takes (the session's limit).
    void setLengthLimit(int limit);
    void setOnlineLine(const QString& line);
    // Blinking "New message received...  " in red and white, or the plain label.
    void setNewMessages(bool blinking);
    bool blinking() const;
    // Locked for about three seconds after a send.
    bool locked() const { return m_locked; }
    // Empties the box and unlocks it (closing the pane).
    void resetBox();

signals:
    // Enter or "Send" with text in an unlocked box; the box is already cleared and locked.
    void sendRequested(const QString& text);
    void closeRequested();

private:
    void trySend();
    void tickLock();
    void blink();

    QLabel* m_title;
    ClickableLabel* m_close;
    ChatView* m_view;
    QLabel* m_online;
    QLineEdit* m_box;
    ClickableLabel* m_send;
    QTimer* m_lockTimer;
    QTimer* m_blinkTimer;
    int m_lockTicks = 0;
    bool m_locked = false;
    bool m_blinkRed = false;
};

} // namespace drav::ui
