#pragma once

#include <QString>
#include <optional>

namespace drav {

class Prompter;

// Asks for a number to use this once when the member has none: the prompt with the proposal "00000000000",
// repeated after "Invalid Cellphone number. Please enter a valid one." until an 11-digit number other than
// the proposal is typed; nothing when the answer is empty (cancelled).
std::optional<QString> askTypedNumber(Prompter& prompter, const QString& title);

} // namespace drav
