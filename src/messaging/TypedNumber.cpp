/*
 * Keeps asking for a typed number until isAcceptedTypedNumber passes it, with a warning after each
 * refusal; a cancel or a blank answer gives nothing, and an accepted answer comes back trimmed.
 */
#include "messaging/TypedNumber.h"

#include "foundation/Prompter.h"
#include "messaging/SmsText.h"

namespace drav {

std::optional<QString> askTypedNumber(Prompter& prompter, const QString& title)
{
    for (;;) {
        const std::optional<QString> typed
            = prompter.inputBox(typedNumberPrompt(), title, typedNumberProposal());
        // A cancel and an all-blank answer both end the loop.
        if (!typed || typed->trimmed().isEmpty())
            return std::nullopt;
        const QString number = typed->trimmed();
        if (isAcceptedTypedNumber(number))
            return number;
        prompter.messageBox(Prompter::Icon::Warning, invalidTypedNumberMessage());
    }
}

} // namespace drav
