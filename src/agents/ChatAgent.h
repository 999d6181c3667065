#pragma once

#include "agents/AgentEnvironment.h"
#include "agents/AgentLog.h"

#include <QString>
#include <QStringList>

namespace drav::agents {

// One run of MorvChatFTP: fetches the company's library texts and master chat database, puts the texts into
// the server folder's Holvard folder, replaces the branch's chat rows with the company's, compacts the
// branch's chat database and logs the time.
//
// Files are fetched into the installation root's Temp folder and only the fixed names below ever leave it;
// the branch's chat database stays in place (the branch's PCs have it open) and is compacted in place.
class ChatAgent
{
public:
    struct LibraryFile
    {
        const char16_t* remoteName; // in DRAVENLIB/
        const char16_t* localName; // in Temp/, then Holvard/
    };
    static constexpr LibraryFile LibraryFiles[] = {
        { u"adtext.txt", u"adtext.txt" },
        { u"misvismorvane.txt", u"misvismorvane.txt" },
        { u"textmorvane.txt", u"textmorvane.txt" },
        { u"chatter.mdb", u"chatdown.mdb" },
    };
    static constexpr char16_t TempFolder[] = u"Temp";
    static constexpr char16_t TempMarkerFile[] = u"tempmark.txt";
    static constexpr char16_t CompanyChatFile[] = u"chatdown.mdb";

    explicit ChatAgent(AgentEnvironment environment);

    // Steps 2 to 7 of a run with the server number of the command line (the lock is the program's).
    RunOutcome run(const QString& serverNumber);

    // Steps 4 to 7 for a server folder that was found valid.
    void GetServerUpdate(const QString& serverFolder, const QString& serverNumber);

    // Fetches the library texts and the company's chat database into Temp and moves them into Holvard
    // (`DownloadLibrary`). False when any of them could not be fetched or moved.
    bool DownloadLibrary(const QString& serverFolder, const FtpAccount& account);

    // Replaces the branch's chat rows with those of Holvard/chatdown.mdb (`GetUpdateChat`) and compacts the
    // branch's chat database in place (together `GetChunkChat`).
    bool GetChunkChat(const QString& serverFolder);

    // The temporary folder of the downloads: installation root + Temp.
    QString tempFolder() const;

    const QStringList& failures() const { return m_failures; }

private:
    bool stopRequested() const;

    AgentEnvironment m_env;
    AgentLog m_log;
    QStringList m_failures;
};

} // namespace drav::agents
