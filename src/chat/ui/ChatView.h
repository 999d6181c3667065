#pragma once

#include "chat/BubbleLayout.h"
#include "chat/Conversation.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <memory>

namespace drav::ui {

// The conversation as bubbles, painted from the conversation's rows: only the bubbles in sight are drawn
// and a poll only lays out the bubbles it added, so thousands of rows cost neither widgets nor redraws.
// The stack stands at the bottom; the scroll bar reaches back to the first row.
class ChatView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit ChatView(QWidget* parent = nullptr);

    // The conversation to show (owned by the chat room, which outlives the view's use of it).
    void setConversation(const chat::Conversation* conversation);
    // After a full redraw: every bubble is laid out again.
    void conversationReset();
    // After a poll: the new bubbles are laid out; the view follows the newest when it was at the bottom.
    void conversationGrew();
    // One line in place of the conversation (a chat database that cannot be read); empty for none.
    void setProblem(const QString& line);

    const chat::BubbleLayout& layout() const { return *m_layout; }
    // The bubble under a point of the viewport, or -1.
    int bubbleAt(const QPoint& point) const;

    static QFont bubbleFont();
    static QFont captionFont();

signals:
    void bubbleClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayout();
    void updateScrollRange(bool followNewest);
    // The top of the conversation in viewport pixels.
    int originY() const;

    const chat::Conversation* m_conversation = nullptr;
    std::unique_ptr<chat::BubbleLayout> m_layout;
    QString m_problem;
};

} // namespace drav::ui
