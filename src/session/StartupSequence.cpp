#include "session/StartupSequence.h"

#include "foundation/DatabasePaths.h"
#include "foundation/Formats.h"
#include "foundation/Settings.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace drav {

Roller systemRoller()
{
    return [](int lo, int hi) { return int(QRandomGenerator::global()->bounded(lo, hi + 1)); };
}

bool isOnlineCommandLine(const QString& commandLine)
{
    return commandLine.trimmed().toUpper() == QLatin1String("ONLINE");
}

QString clockCaption(const QString& versionText, const QTime& time)
{
    return QStringLiteral("Morvane Direct Selling System ") + versionText + QStringLiteral(" (")
        + formatTime(time, patterns::clockTime) + QLatin1Char(')');
}

StartupState runStartup(
    Settings& settings, const paths::ProgramFolders& folders, const QString& commandLine, const Roller& roll)
{
    StartupState state;
    state.commandLine = commandLine;

    // 2. Folders and the report database.
    state.folders = folders;
    state.reportDatabase = folders.reportDatabase();

    // 3. The start-up picture: one of two, by chance; the built-in one when the chosen file is missing.
    const int pictureRoll = roll(1, 100);
    const QString picture = paths::join(
        folders.dummyFolder(), pictureRoll < 51 ? QStringLiteral("lumo2.jpg") : QStringLiteral("lumo1.jpg"));
    if (QFileInfo(picture).isFile())
        state.startupPicture = picture;

    // 4. A fresh session: nobody logged in, no branch, no year.
    state.session = Session {};
    state.session.online = isOnlineCommandLine(commandLine);

    // 5 and 6. The two options read at start-up count any non-zero value as on.
    state.voiceOn = settings.option(SystemOption::AudioAssistant, OptionRead::AnyNonZero);
    state.session.duesCheckOnCash = settings.option(SystemOption::DuesCheckOnCash, OptionRead::AnyNonZero);

    // 7. The company header and the status bar's company line.
    state.company = CompanyHeader { settings.companyName(), settings.companyAddress(),
        settings.companyTelephone(), settings.companyTin() };
    state.companyLine = state.company.name;
    if (!state.company.address.isEmpty())
        state.companyLine
            += (state.companyLine.isEmpty() ? QString() : QStringLiteral(", ")) + state.company.address;

    // 8. The version text.
    state.versionText = programVersionText();
    state.session.versionText = state.versionText;

    // 9. The server folder and the database paths; whether the transaction database exists is the login's
    // business. Any argument on the command line means the company's share by default.
    ResolveDatabasePaths(settings, !commandLine.isEmpty(), QString(), QString(), state.session.paths);

    // 10 to 12. The main window's caption, colour, information area and the values of later screens.
    state.caption = QStringLiteral("Morvane Direct Selling System ") + state.versionText;
    state.windowColour = settings.color(QStringLiteral("MainForm"));
    state.matrixPicVisible = settings.matrixPicVisible();
    state.animateSpeed = settings.animateSpeed();
    state.numOfItems = settings.numOfItems();

    // 13. The menu in the logged-out state.
    state.grants = AssignAccess(0, 0);
    return state;
}

} // namespace drav
