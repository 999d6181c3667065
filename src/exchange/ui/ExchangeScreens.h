#pragma once

#include "exchange/ExchangeMenu.h"
#include "exchange/ui/ExchangeFileChooser.h"

#include <QString>

class QMenu;
class QWidget;

namespace drav {
class Clock;
class Prompter;
class Settings;
struct Session;
} // namespace drav

namespace drav::ui {

// What the exchange entries work with: the login's session (its files, branch, year and level), the
// settings (the folder last used), the clock, the prompter for every question and notice, the file chooser
// and the program folder (its dummy folder holds the working copies).
struct ExchangeScreenContext
{
    const Session& session;
    Settings& settings;
    const Clock& clock;
    Prompter& prompter;
    ExchangeFileChooser& chooser;
    QString programFolder;
};

// The rules' view of the session.
exchange::ExchangeContext exchangeContextOf(const Session& session, const Clock& clock);

// Adds the exchange entries the rules show for this login to the cashier's Utilities menu; each runs over
// the menu's window.
void addExchangeEntries(QMenu& utilities, const ExchangeScreenContext& context);

// Runs an entry: its refusal, the file choice, the questions, the work with its progress window and the
// outcome's message. Nothing chosen ends it without a word.
void runExchangeEntry(exchange::ExchangeEntry entry, const ExchangeScreenContext& context, QWidget* parent);

// The file an entry asks for (the entries that read a file): title, filter and proposed name after the
// active branch, opening in the folder last used for exchange files (the download folder at first).
ExchangeFileChooser::Request exchangeFileRequest(
    exchange::ExchangeEntry entry, const ExchangeScreenContext& context);

} // namespace drav::ui
