#pragma once

#include "foundation/DatabasePaths.h"
#include "records/AccessLevel.h"

#include <QString>
#include <QStringList>

namespace drav {

// The values a login sets and every other part of the program reads, for one login.
struct Session
{
    bool loggedIn = false;
    bool online
        = false; // the company's central site ("ONLINE" on the command line): branch data is read-only
    QString userName; // as typed, cleaned
    QString realName;
    int level = 0; // 1..5
    QString userOutlet;
    QString nameCode; // the member code that stands for the user as encoder
    bool masterAccount = false;
    QString activeBranch;
    QString activeYear;
    QString areaCode; // the active branch's outlet code
    QString versionText; // the program's version text, with " (Mismatch)" after an accepted mismatch
    bool hasVersionRecord = false; // the transaction database has a VersionNo row
    DatabasePaths paths;
    QString encoderName; // display name of the member the name code stands for
    QString encoderStatus;
    // Up to three delivery alert numbers for the document screens; the first falls back to the deployment's
    // number when the library has none.
    QStringList alertNumbers;

    // Flags read from the System Options: dues checking on cash purchases (option 4, read at start-up and
    // when the option changes) and the window animation (option 14, read at login and when it changes).
    bool duesCheckOnCash = false;
    bool animateWindows = true;

    AccessLevel accessLevel() const { return AccessLevel(level); }
    bool supervisor() const { return accessLevel().atLeast(AccessLevel::Supervisor); }
    // The length limit of a chat message: 250 online, otherwise 248 less the length of the user outlet.
    int chatLengthLimit() const;
};

// "Screen View Only", "Viewing Access", "Encoder Access", "Supervisor", "Developer"; empty outside 1..5.
QString levelName(int level);

} // namespace drav
