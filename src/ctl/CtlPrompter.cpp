/*
 * Stands in for a person at the core's prompts: messages with two or three buttons and yes/no
 * boxes are questions, answered Yes with --yes and otherwise declined with their text kept. Any
 * other message becomes a notice. Input boxes are answered from the queued inputs, first queued
 * first.
 */
#include "ctl/CtlPrompter.h"

namespace drav::ctl {

CtlPrompter::CtlPrompter(bool yes)
    : m_yes(yes)
{ }

int CtlPrompter::showMessage(const Message& message)
{
    if (message.buttons != 2 && message.buttons != 3) {
        m_notices << message.text.trimmed();
        return 0;
    }
    if (m_yes)
        return 1;
    m_declined << message.text.trimmed();
    // The last button is No (two buttons) or Cancel (three).
    return message.buttons;
}

bool CtlPrompter::messageBox(Icon, const QString& text, bool yesNo, bool)
{
    if (!yesNo) {
        m_notices << text.trimmed();
        return true;
    }
    if (!m_yes)
        m_declined << text.trimmed();
    return m_yes;
}

std::optional<QString> CtlPrompter::inputBox(const QString&, const QString&, const QString&)
{
    // Once the queue is empty, every further box is cancelled.
    if (m_inputs.isEmpty())
        return std::nullopt;
    return m_inputs.takeFirst();
}

QString CtlPrompter::unchangedText() const
{
    QString text = QStringLiteral("Nothing was changed.");
    if (!m_declined.isEmpty())
        text += QStringLiteral(" The question was answered No; give --yes to answer Yes:\n") + m_declined.last();
    return text;
}

} // namespace drav::ctl
