/*
 * Decides on each tick whether the day's backup is due and, once the configured time of day has
 * passed, backs up the server folder into the configured folder. The date of the last run is kept
 * in memory. At the first tick it is taken from the server folder's last-backup record, so a
 * restart on the same day does not repeat a backup that was already made.
 */
#include "backup/DailyBackup.h"

#include "backup/ServerBackup.h"
#include "foundation/Clock.h"
#include "foundation/Settings.h"

namespace drav::backup {

using namespace Qt::StringLiterals;

QTime dailyBackupTime(const QString& text)
{
    const QTime time = QTime::fromString(text.trimmed(), u"HH:mm"_s);
    if (time.isValid())
        return time;
    // A one-digit hour such as "6:30" fails "HH:mm" and is read here; any other text falls back to
    // 18:00.
    const QTime single = QTime::fromString(text.trimmed(), u"H:mm"_s);
    return single.isValid() ? single : QTime::fromString(QString::fromLatin1(DefaultBackupTime), u"HH:mm"_s);
}

DailyBackup::DailyBackup(const Clock& clock, Log log)
    : m_clock(clock)
    , m_log(std::move(log))
{ }

bool DailyBackup::tick()
{
    const Settings settings;
    const QDateTime now = m_clock.now();
    const QTime at
        = dailyBackupTime(settings.readText(u"Backup"_s, u"Time"_s, QString::fromLatin1(DefaultBackupTime)));
    const QString server = settings.serverPath();
    // Checking the record only at the first tick means later ticks trust m_lastRun alone. A record
    // from before the configured time does not count as today's backup.
    if (!m_started) {
        m_started = true;
        // A backup of today at or after the time was this service's before it was started again.
        if (const std::optional<LastBackup> last = server.isEmpty() ? std::nullopt : readLastBackup(server);
            last && last->when.date() == now.date() && last->when.time() >= at)
            m_lastRun = now.date();
    }
    // Example: with the time 18:00, a tick at 17:59 returns at once. The first tick at or after
    // 18:00 marks the day and runs the backup.
    if (now.time() < at || m_lastRun == now.date())
        return false;
    // The day is marked before the checks below, so a missing folder or a failed backup is logged
    // once and not tried again until the next day.
    m_lastRun = now.date();

    const QString folder = settings.readText(u"Backup"_s, u"Folder"_s).trimmed();
    if (folder.isEmpty()) {
        m_log(u"No daily backup: the setting Backup/Folder names no folder."_s);
        return false;
    }
    if (server.isEmpty()) {
        m_log(u"No daily backup: no server folder is set."_s);
        return false;
    }
    BackupRequest request;
    request.serverFolder = server;
    request.destination = folder;
    request.moment
        = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    request.keep = settings.readNumber(u"Backup"_s, u"Keep"_s, DefaultKeep);
    const BackupOutcome outcome = backupServerFolder(request);
    if (!outcome.ok) {
        m_log(u"The daily backup failed: "_s + outcome.error);
        return false;
    }
    m_log(u"Daily backup made: "_s + outcome.folder + u" ("_s + QString::number(outcome.files) + u" files, "_s
        + sizeText(outcome.bytes) + u")"_s);
    return true;
}

} // namespace drav::backup
