#include "foundation/NumericPrompt.h"

#include "foundation/Formats.h"
#include "foundation/Prompter.h"

namespace drav {

std::optional<double> askNumber(Prompter& prompter, const QString& prompt, const QString& title,
    const QString& defaultText, double minimum, double maximum)
{
    QString shown = defaultText;
    for (;;) {
        const std::optional<QString> answer = prompter.inputBox(prompt, title, shown);
        if (!answer || answer->trimmed().isEmpty())
            return std::nullopt;
        const std::optional<double> value = parseNumber(*answer);
        if (value && *value >= minimum && *value <= maximum)
            return value;
        // Asked again with what was typed, so a slip is corrected rather than retyped.
        shown = *answer;
    }
}

} // namespace drav
