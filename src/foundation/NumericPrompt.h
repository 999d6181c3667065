#pragma once

#include <QString>
#include <optional>

namespace drav {

class Prompter;

// The numeric input box: asks again until the answer is a number within [minimum, maximum] or is empty.
// nullopt when the person cancels or leaves the box empty.
std::optional<double> askNumber(Prompter& prompter, const QString& prompt, const QString& title,
    const QString& defaultText, double minimum, double maximum);

} // namespace drav
