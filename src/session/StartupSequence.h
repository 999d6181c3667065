#pragma once

#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "session/AssignAccess.h"
#include "session/Session.h"

#include <QString>
#include <QTime>
#include <functional>

namespace drav {

class Settings;

// A random whole number from lo to hi inclusive. The programs roll real dice; tests fix the throws.
using Roller = std::function<int(int lo, int hi)>;
Roller systemRoller();

// What the main program knows once it has started, before anybody logs in (steps 2 to 13 of the start-up;
// step 1, the single-instance check, is the program's own).
struct StartupState
{
    QString commandLine; // "" on a branch, "ONLINE" at the company's central site
    paths::ProgramFolders folders;
    QString reportDatabase;
    QString startupPicture; // dummy/lumo1.jpg or lumo2.jpg; empty when the chosen one is missing
    bool voiceOn = false; // System Option 15
    CompanyHeader company;
    QString companyLine; // the company line of the status bar
    QString versionText;
    QString caption; // "Morvane Direct Selling System " and the version text
    int windowColour = 0;
    bool matrixPicVisible = true;
    int animateSpeed = 1500;
    int numOfItems = 21;
    MenuGrants grants; // the logged-out state
    Session session; // reset, with the resolved paths and the dues checking flag
};

// Runs the start-up steps in order. The settings' server folder is stored with its default when empty.
StartupState runStartup(
    Settings& settings, const paths::ProgramFolders& folders, const QString& commandLine, const Roller& roll);

// True for the company's central site: "ONLINE" in any letter case.
bool isOnlineCommandLine(const QString& commandLine);

// The caption of the main window in "ONLINE" mode, refreshed every 15 seconds: the caption with the time.
QString clockCaption(const QString& versionText, const QTime& time);

} // namespace drav
