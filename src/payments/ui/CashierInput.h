#pragma once

class QKeyEvent;

namespace drav::ui {

// The keys an amount box of the cashier's screens takes: digits, "," and ".", and the editing keys.
bool amountKeyAccepted(const QKeyEvent* key);

} // namespace drav::ui
