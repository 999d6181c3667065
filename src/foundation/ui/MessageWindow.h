#pragma once

#include "foundation/Prompter.h"
#include "foundation/ui/FormWindow.h"
#include "foundation/ui/MessageLayout.h"

#include <QList>

class QFrame;
class QPushButton;

namespace drav::ui {

class FontCustomizer;

// The program's own message window (`ShowMessage`): the headings "Message Box " and "Please read the
// message carefully. " (in a blinking frame), the message centred and word-wrapped, the hint
// "...and click the correct button of your choice.", one to three buttons placed by MessageLayout, and the
// build version in a corner. exec() returns the result code: 0 for the single button, 1 to 3 for the
// button pressed, 3 for Escape.
class MessageWindow : public FormWindow
{
    Q_OBJECT
public:
    MessageWindow(
        const Prompter::Message& message, Settings& settings, Prompter& prompter, QWidget* parent = nullptr);

    const MessageLayout& layoutPlan() const { return m_plan; }
    const QList<QPushButton*>& buttons() const { return m_buttons; }

    // The result of the last message window that closed, kept until the next one is shown.
    static int lastResult();

    int exec() override;
    // Closing the window any other way counts as Escape.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(int result);

    MessageLayout m_plan;
    QList<QPushButton*> m_buttons;
    QFrame* m_blinkFrame = nullptr;
    bool m_blinkOn = false;
    FontCustomizer* m_fonts = nullptr;
};

// Shows the message window and returns its result.
int ShowMessage(
    const Prompter::Message& message, Settings& settings, Prompter& prompter, QWidget* parent = nullptr);

} // namespace drav::ui
