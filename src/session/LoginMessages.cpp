/*
 * Builds the message boxes of the login and quit flow as Prompter::Message values; showing them is
 * left to the caller. Most are single-button boxes made by single, and several fix their own
 * caption and width. The two quit prompts instead set two or three buttons and a starting focus,
 * and the first of them also sets stacking.
 */
#include "session/LoginMessages.h"

namespace drav::loginMessages {

namespace {

// Sets only the text, one button caption and the width; every other Message field keeps its
// default.
Prompter::Message single(const QString& text, const QString& button, int width)
{
    Prompter::Message message;
    message.text = text;
    message.buttons = 1;
    message.caption1 = button;
    message.width = width;
    return message;
}

} // namespace

Prompter::Message blankUserName()
{
    return single(QStringLiteral("\n\nYou must type a Username first\nbefore you can try to login."),
        QStringLiteral("Okay, I will type my Username now."), 5700);
}

Prompter::Message notRecognised(const QString& userName)
{
    return single(QStringLiteral("\nSorry ") + userName
            + QStringLiteral(".\n\nYour Username or Password\nis not recognized by the server."),
        QStringLiteral("Okay, I will try again."), 3800);
}

// The body is fixed, but the caller chooses the button caption and the width.
Prompter::Message dataServerFailure(const QString& button, int width)
{
    return single(QStringLiteral("\nData Server Connection failure.\nPlease contact system administrator.\n"
                                 "Use nMap for diagnostics."),
        button, width);
}

Prompter::Message serverFailure(const QString& branch)
{
    // The branch name forms its own first line, above the fixed failure text.
    return single(QStringLiteral("\n") + branch
            + QStringLiteral("\nServer Connection failure.\nPlease contact system administrator.\n"
                             "Use nMap for diagnostics."),
        QStringLiteral("Okay, I will do that immediately."), 5500);
}

Prompter::Message versionMismatch(const QString& branch, const QString& year, const QString& finding,
    const QString& versionText, const QString& databaseVersion, const QString& button)
{
    // For example, branch North and year Y give the heading line "North Y Database". The finding
    // comes next, verbatim, followed by one line each for the program version and the database
    // version.
    return single(QStringLiteral("\n") + branch + QLatin1Char(' ') + year + QStringLiteral(" Database\n")
            + finding + QStringLiteral("\n\nDravenle Version: ") + versionText
            + QStringLiteral("\nDatabase Version: ") + databaseVersion,
        button, 5500);
}

Prompter::Message databaseUnavailable(const QString& branch, const QString& year, const QString& problem)
{
    // The problem text is placed verbatim below a blank line under the heading.
    return single(
        QStringLiteral("\n") + branch + QLatin1Char(' ') + year + QStringLiteral(" Database\n\n") + problem,
        QStringLiteral("Okay, I will try again later."), 5500);
}

Prompter::Message levelTooLow(const QString& userName, int level)
{
    // The level is shown as a decimal number followed by a full stop.
    return single(QStringLiteral("\nSorry ") + userName + QStringLiteral(".\n\nYour Level Access is only ")
            + QString::number(level) + QLatin1Char('.'),
        QStringLiteral("Okay, I will try again."), 3800);
}

// No text is set, so this box shows only its three stacked buttons, with focus starting on the
// first.
Prompter::Message quitOrSwitch()
{
    Prompter::Message message;
    message.buttons = 3;
    message.focused = 1;
    message.stack = true;
    message.width = 5100;
    message.caption1 = QStringLiteral("I want to Quit this program.");
    message.caption2 = QStringLiteral("I want to Switch User.");
    message.caption3 = QStringLiteral("ESC = Cancel");
    return message;
}

Prompter::Message reallyQuit()
{
    Prompter::Message message;
    message.text = QStringLiteral("\n\nDo you really want to QUIT\nthis program and say goodbye?");
    message.buttons = 2;
    // Focus starts on the second caption, the cancel one, rather than on quitting.
    message.focused = 2;
    message.width = 3400;
    message.caption1 = QStringLiteral("Yes, I want to Quit.");
    message.caption2 = QStringLiteral("ESC = Cancel");
    return message;
}

} // namespace drav::loginMessages
