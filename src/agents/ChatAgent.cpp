/*
 * Runs one MorvChatFTP pass. It reads servpath.txt through HandOverFiles and gets the firewall
 * exemption. GetServerUpdate then fetches the library files into Temp, moves them into the server
 * folder's Holvard folder, and merges and compacts the branch's chat database. Steps record
 * problems in m_failures instead of ending the run. run turns that list into errorlog.txt and into
 * the outcome. update.txt is restarted at the start of each update and appended to after the
 * library step.
 */
#include "agents/ChatAgent.h"

#include "agents/ChatMerge.h"
#include "agents/Firewall.h"
#include "agents/FtpClient.h"
#include "agents/HandOverFiles.h"
#include "foundation/Compaction.h"
#include "foundation/FileModes.h"
#include "foundation/Paths.h"

#include <QFileInfo>

namespace drav::agents {

namespace {

using namespace Qt::StringLiterals;

} // namespace

ChatAgent::ChatAgent(AgentEnvironment environment)
    : m_env(std::move(environment))
    , m_log(m_env.installRoot, *m_env.clock)
{ }

// A null stop pointer means no stop can ever be requested.
bool ChatAgent::stopRequested() const
{
    return m_env.stop && m_env.stop->load();
}

QString ChatAgent::tempFolder() const
{
    return paths::findEntry(m_env.installRoot, paths::text(TempFolder));
}

RunOutcome ChatAgent::run(const QString& serverNumber)
{
    // Cleared, so a second call of run on the same object reports only its own failures.
    m_failures.clear();
    const ServerPathInfo serverPath = HandOverFiles(m_env.installRoot).GetServPathInfo();
    // The log names the two invalid cases apart: an empty value, or a value that names no server
    // folder.
    if (!serverPath.valid) {
        m_log.WriteToLog({ u"Chat Download failed on "_s + m_log.stamp() + u"."_s,
            serverPath.value.isEmpty() ? u"Server Path value is empty/blank."_s
                                       : u"Server Path = "_s + serverPath.value + u" is invalid."_s });
        return RunOutcome::InvalidServerPath;
    }
    if (!m_env.firewall->allowProgram(m_env.programFile, m_env.programName)) {
        m_log.WriteToLog({ u"Firewall exemption failed on "_s + m_log.stamp() + u"."_s });
        return RunOutcome::FirewallFailed;
    }

    // The steps' return values are not used here; what went wrong is read from m_failures instead.
    GetServerUpdate(serverPath.serverFolder, serverNumber);

    // A stop adds a failure line of its own, so a stopped run always writes errorlog.txt even when
    // no step failed.
    if (stopRequested())
        m_failures.append(u"The run was stopped before it finished."_s);
    if (!m_failures.isEmpty()) {
        m_log.WriteToLog(QStringList { u"Chat Download failed on "_s + m_log.stamp() + u"."_s } + m_failures);
        // Stopped takes precedence over DoneWithFailures when both apply.
        return stopRequested() ? RunOutcome::Stopped : RunOutcome::DoneWithFailures;
    }
    return RunOutcome::Done;
}

void ChatAgent::GetServerUpdate(const QString& serverFolder, const QString& serverNumber)
{
    m_log.startUpdate(u"Chat files latest update: "_s + m_log.stamp());
    // The FTP account is chosen from the settings by the server number of the command line.
    DownloadLibrary(serverFolder, chooseFtpAccount(*m_env.settings, serverNumber));
    // After a stop the chat merge and compaction are skipped.
    if (!stopRequested())
        GetChunkChat(serverFolder);
}

bool ChatAgent::DownloadLibrary(const QString& serverFolder, const FtpAccount& account)
{
    bool ok = true;
    const QString temp = tempFolder();
    const QString marker = paths::findEntry(temp, paths::text(TempMarkerFile));
    // The marker is written only when it is missing, and folders are made only in that case.
    if (!QFileInfo::exists(marker)) {
        filemodes::makeFolders(temp);
        AgentLog::writeLines(marker, { m_env.installRoot + u"Temp Folder Exists"_s }, false);
    }

    const std::unique_ptr<FtpClient> client = m_env.makeClient();
    // When the library folder cannot be opened nothing is fetched, but files already lying in Temp
    // are still moved by the loop below.
    if (!openRemoteFolder(*client, account, { paths::text(remote::LibraryRoot) })) {
        m_failures.append(u"The library files were not fetched: "_s + client->lastError());
        ok = false;
    } else {
        for (const LibraryFile& file : LibraryFiles) {
            // A stop ends the fetching early; the files fetched so far are still moved into
            // Holvard.
            if (stopRequested())
                break;
            if (!client->download(paths::text(file.remoteName), paths::join(temp, paths::text(file.localName)))) {
                m_failures.append(client->lastError());
                ok = false;
            }
        }
    }
    // The FTP session is closed before the local moves, which need no connection.
    client->close();

    // Only the fixed names leave the temporary folder, each to its own place in Holvard; whatever else lies
    // there (the marker, in any case, or a stray file) stays.
    const QString holvard = paths::ServerLayout(serverFolder).holvardFolder();
    for (const LibraryFile& file : LibraryFiles) {
        const QString fetched = paths::join(temp, paths::text(file.localName));
        if (!QFileInfo(fetched).isFile())
            continue;
        QString error;
        if (!paths::replaceFile(fetched, paths::findEntry(holvard, paths::text(file.localName)), error)) {
            m_failures.append(paths::text(file.localName) + u" could not be put into "_s + holvard + u": "_s + error);
            ok = false;
        }
    }
    // The library time is appended even when some files failed to arrive or move.
    m_log.WriteToUpdate(u"Library files latest download: "_s + m_log.stamp());
    return ok;
}

bool ChatAgent::GetChunkChat(const QString& serverFolder)
{
    const paths::ServerLayout layout(serverFolder);
    const QString branchChat = layout.chatDatabase();
    const QString companyChat = layout.holvardFile(paths::text(CompanyChatFile));
    // This is the file DownloadLibrary put into Holvard: chatter.mdb on the server arrives as
    // chatdown.mdb.
    if (!QFileInfo(companyChat).isFile()) {
        m_failures.append(u"No company chat file "_s + companyChat + u" to apply."_s);
        return false;
    }
    // A failed merge leaves the branch database as it was, so compaction is skipped too.
    const ChatMergeResult merged = mergeCompanyChat(branchChat, companyChat);
    if (!merged.ok) {
        m_failures.append(merged.error);
        return false;
    }
    // Every PC of the branch may have the chat database open: compact it in place, under the engine's lock.
    const CompactResult compacted = compactInPlace(branchChat);
    if (!compacted.ok) {
        m_failures.append(u"The chat database "_s + branchChat + u" was not compacted: "_s + compacted.error);
        return false;
    }
    return true;
}

} // namespace drav::agents
