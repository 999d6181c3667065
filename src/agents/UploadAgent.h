#pragma once

#include "agents/AgentEnvironment.h"
#include "agents/AgentLog.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace drav::agents {

// One run of MorvaneFTP: sends the branch's three databases of the current and the previous year and the
// members' new pictures to the company's FTP server, and logs the time.
//
// The databases are never read as files while the main program may be writing them: each is copied with the
// engine's online backup into a private folder of this run (see makeUploadCopy), checked, sent, and the
// folder removed whatever happened; a copy the engine finds damaged is never sent, so the company keeps its
// last good copy. Private folders of crashed runs are swept at the start of a run.
//
// A picture is "new" when it changed after the picture marker; the marker only moves on when every new
// picture has arrived, so pictures a failed run could not send are sent by the next one.
class UploadAgent
{
public:
    static constexpr char16_t PictureMarkerFile[] = u"marker.txt";

    // workParent is the folder under which each run makes its private folder for the temporary copies.
    UploadAgent(AgentEnvironment environment, QString workParent);

    // Steps 2 to 8 of a run for the branch named on the command line (the lock and the empty command line
    // are the program's). Writes errorlog.txt when the server folder is not valid, when the firewall
    // registration fails and when any transfer failed.
    RunOutcome run(const QString& branch);

    // Steps 6 to 8 for a server folder that was found valid: both years' databases, then the pictures, then
    // the "Server files latest upload: " line.
    void GetServerUpdate(const QString& serverFolder, const QString& branch, const QString& serverNumber);

    // Sends the three databases of one year (`UploadDatabase`; `UploadDatabaseB` is the same for the
    // previous year) into DRAVENLE/<branch>/<year>/. A database missing in the year folder is skipped, and a
    // year folder without any of them needs no connection at all. False when something that was there
    // could not be sent.
    bool UploadDatabase(
        const QString& serverFolder, const QString& branch, const QString& year, const FtpAccount& account);

    // Sends the .JPG pictures changed after the marker into DRAVENLE/<branch>/Pictures/ (connecting only
    // when there is one) and, when all of them arrived, writes the marker. Appends the "Picture files latest
    // upload: " line to update.txt.
    bool UploadPictures(const QString& serverFolder, const QString& branch, const FtpAccount& account);

    // The pictures of a folder that are due: regular files (no links, no folders) whose name ends in ".JPG"
    // in any case and, when there is a limit, whose modification time in whole seconds is later than it.
    static QStringList picturesToSend(const QString& picturesFolder, const std::optional<QDateTime>& limit);

    // What failed in this run, one line each, as errorlog.txt shows it after its first line.
    const QStringList& failures() const { return m_failures; }

private:
    bool stopRequested() const;

    AgentEnvironment m_env;
    QString m_workParent;
    AgentLog m_log;
    QStringList m_failures;
};

} // namespace drav::agents
