#pragma once

#include "support/ScriptedPrompter.h"

#include <QList>
#include <optional>

namespace drav::test {

// The scripted prompter with queued answers for the colour and font choosers too (an empty queue cancels).
class ChoosingPrompter : public ScriptedPrompter
{
public:
    std::optional<int> chooseColor(int current) override
    {
        colourStarts << current;
        return colourAnswers.isEmpty() ? std::nullopt : colourAnswers.takeFirst();
    }
    std::optional<FontSetting> chooseFont(const FontSetting& current) override
    {
        fontStarts << current;
        return fontAnswers.isEmpty() ? std::nullopt : fontAnswers.takeFirst();
    }

    QList<std::optional<int>> colourAnswers;
    QList<std::optional<FontSetting>> fontAnswers;
    QList<int> colourStarts;
    QList<FontSetting> fontStarts;
};

} // namespace drav::test
