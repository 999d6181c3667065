#pragma once

#include <QString>
#include <QStringList>

namespace drav::launcher {

// The share of the server folder on the branch's network and the access of the branch's users to it.
class FolderSharing
{
public:
    static constexpr char ShareName[] = "MORVANE$";
    static constexpr char ShareRemark[] = "MORVANE OFFLINE SERVER";
    static constexpr char AccessGroup[] = "morvane";

    virtual ~FolderSharing() = default;
    // Shares the folder as MORVANE$. False when it could not be shared; howToShare() then says what to do.
    virtual bool share(const QString& folder) = 0;
    // Lets the branch's users read and write everything in the folder.
    virtual bool grantAccess(const QString& folder) = 0;
    // What the status area tells the user when the folder could not be shared.
    virtual QString howToShare(const QString& folder) const;
};

// Samba's user shares (`net usershare`) and the group `morvane`: the folder tree is given to the group,
// made group-writable, and its folders setgid so that files made later belong to the group too. Nothing is
// ever opened to every user of the machine.
class SambaFolderSharing : public FolderSharing
{
public:
    bool share(const QString& folder) override;
    bool grantAccess(const QString& folder) override;
    // True when Samba's net program is installed.
    static bool available();
};

// Records the calls, for tests and for runs that must not touch the machine's shares.
class RecordingFolderSharing : public FolderSharing
{
public:
    bool share(const QString& folder) override
    {
        shared << folder;
        return shareSucceeds;
    }
    bool grantAccess(const QString& folder) override
    {
        granted << folder;
        return true;
    }
    QStringList shared;
    QStringList granted;
    bool shareSucceeds = true;
};

} // namespace drav::launcher
