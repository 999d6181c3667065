#pragma once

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
};

} // namespace drav
