#pragma once

#include "foundation/Settings.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace drav {

// Every question or notice the system puts to a person goes through this interface. The programs show
// real dialogs; tests script the answers; dravctl answers from its command-line flags.
class Prompter
{
public:
    enum class Icon { Information, Warning, Question };

    // The program's own message window. buttons is 1, 2 or 3; returns 0 for the single button, 1..3 for
    // the button pressed, 3 for Escape.
    struct Message
    {
        QString text;
        int buttons = 1;
        int focused = 1;
        QString caption1;
        QString caption2;
        QString caption3;
        int width = 0; // twips; 0 = the window's choice
        bool stack = false;
        bool keepPictures = true;
    };

    virtual ~Prompter() = default;

    virtual int showMessage(const Message& message) = 0;
    // The standard message box with the company title line. Returns true for OK/Yes.
    virtual bool messageBox(Icon icon, const QString& text, bool yesNo = false, bool defaultNo = false) = 0;
    // The standard input box; nullopt when cancelled.
    virtual std::optional<QString> inputBox(
        const QString& prompt, const QString& title, const QString& defaultText)
        = 0;

    // The colour chooser, started with a 0x00BBGGRR colour; nullopt when cancelled. A prompter without
    // one (dravctl, most test prompters) cancels, which leaves the screen as it was.
    virtual std::optional<int> chooseColor(int current)
    {
        Q_UNUSED(current);
        return std::nullopt;
    }
    // The font chooser (screen fonts, sizes 8 to 28), started with the control's font; nullopt when
    // cancelled.
    virtual std::optional<FontSetting> chooseFont(const FontSetting& current)
    {
        Q_UNUSED(current);
        return std::nullopt;
    }
};

} // namespace drav
