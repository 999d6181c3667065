#pragma once

#include <QString>

namespace drav::filemodes {

// Who may read what the programs create. The branch's databases hold members' accounts and password hashes:
// their owner and the owner's group (the users of the branch's share) may use them, nobody else. Every
// program calls restrictNewFiles() first thing; the database layer and the folder helper below also take
// others' rights away themselves, so a file made by any caller (a test, a tool linked against the core) is
// no more open than one made by a program.

// Adds "no rights for others" to the process's file creation mask, keeping whatever else the user's mask
// takes away. Returns the mask that was in force before.
unsigned restrictNewFiles();

// Takes every right of others away from an existing file or folder. False when the mode cannot be changed.
bool removeOthersAccess(const QString& path);

// Gives path the rights of model, less others' rights: a file that replaces another (a compacted copy)
// keeps what the branch's users could do with the one it replaces.
bool takeRightsOf(const QString& model, const QString& path);

// Makes a folder and the missing folders above it; every folder it had to make loses others' rights. True
// when the folder exists afterwards.
bool makeFolders(const QString& path);

// The same, but a folder it makes is its owner's alone (rwx------). For work private to one user.
bool makePrivateFolders(const QString& path);

} // namespace drav::filemodes
