#pragma once

#include "foundation/ui/FormWindow.h"
#include "messaging/AlertContext.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace drav::ui {

// The SMS screen of one member: number, name, the message (editable by level 5 only), its character count,
// the send line (F5) and the history (F1). Escape closes the history when it is shown, otherwise the screen.
// In view-only mode the history shows at once and closing it closes the screen. After a send the screen
// closes with the result in the context.
class SmsForm : public FormWindow
{
    Q_OBJECT
public:
    SmsForm(AlertContext& context, SmsAlertDispatch& dispatch, bool mayEdit, Settings& settings,
        Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* numberBox() const { return m_number; }
    QLineEdit* nameBox() const { return m_name; }
    QPlainTextEdit* messageBox() const { return m_message; }
    QLabel* messageLabel() const { return m_messageLabel; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* historyButton() const { return m_historyButton; }
    QPlainTextEdit* historyBox() const { return m_history; }
    bool historyShown() const;

    void send();
    // Shows the history; false (with the warning shown) when there is none to show.
    bool showHistory();
    void closeHistory();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateCount();

    AlertContext& m_context;
    SmsAlertDispatch& m_dispatch;
    QLineEdit* m_number = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_messageLabel = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_historyButton = nullptr;
    QPlainTextEdit* m_history = nullptr;
    QWidget* m_form = nullptr;
};

} // namespace drav::ui
