#pragma once

#include "foundation/DatabasePaths.h"

#include <QString>

namespace drav {

// The values a login sets and every other part of the program reads, for one login.
struct Session {
    bool loggedIn = false;
    bool online = false; // the company's central site ("ONLINE" on the command line): branch data is read-only
    QString userName;    // as typed, cleaned
    QString realName;
    int level = 0; // 1..5
    QString userOutlet;
    QString nameCode; // the member code that stands for the user as encoder
    bool masterAccount = false;
    QString activeBranch;
    QString activeYear;
    QString areaCode; // the active branch's outlet code
    QString versionText;
    DatabasePaths paths;

    bool supervisor() const { return level >= 4; }
    // The length limit of a chat message: 250 online, otherwise 248 less the length of the user outlet.
    int chatLengthLimit() const;
};

// "Screen View Only", "Viewing Access", "Encoder Access", "Supervisor", "Developer"; empty outside 1..5.
QString levelName(int level);

} // namespace drav
