#pragma once

#include "reports/ui/DepForm.h"

namespace drav::ui {

class MainForm;

// Puts the expenses and deposits screen on the main window's entry 7 (F10 and the icon). The context must
// outlive the window.
void attachDepositScreen(MainForm& form, const DepositScreenContext& context);

// Opens the expenses and deposits screen over parent; a file that cannot be read is shown with its message.
void openDepositScreen(QWidget* parent, const DepositScreenContext& context);

// The cashier's "&Deposits Data Entry": the screen, refused for a user below level 4 whose outlet is not the
// active branch ("Your outlet is ... You are not allowed to Use this Option."). True when the screen opened.
bool openDepositScreenFromCashier(QWidget* parent, const DepositScreenContext& context);

} // namespace drav::ui
