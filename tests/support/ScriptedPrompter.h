#pragma once

#include "foundation/Prompter.h"

#include <QList>
#include <QStringList>

namespace drav::test {

// A prompter that records every text put to the person and gives queued answers (defaults when the queue is
// empty: the first button, "yes", a cancelled input box).
class ScriptedPrompter : public Prompter
{
public:
    int showMessage(const Message& message) override
    {
        shown << message.text;
        return messageAnswers.isEmpty() ? (message.buttons == 2 || message.buttons == 3 ? 1 : 0)
                                        : messageAnswers.takeFirst();
    }
    bool messageBox(Icon, const QString& text, bool, bool) override
    {
        shown << text;
        return boxAnswers.isEmpty() ? true : boxAnswers.takeFirst();
    }
    std::optional<QString> inputBox(const QString& prompt, const QString&, const QString&) override
    {
        shown << prompt;
        if (inputAnswers.isEmpty())
            return std::nullopt;
        return inputAnswers.takeFirst();
    }

    QStringList shown;
    QList<int> messageAnswers;
    QList<bool> boxAnswers;
    QList<std::optional<QString>> inputAnswers;
};

} // namespace drav::test
