#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>

namespace drav {
class Clock;
}

namespace drav::backup {

inline constexpr char DefaultBackupTime[] = "18:00";

// The time of day of Backup/Time ("HH:MM"); the default 18:00 for an empty or unreadable value.
QTime dailyBackupTime(const QString& text);

// The daily backup of the data server's service: once a day, when Backup/Time has come, a backup of the
// server folder (ServerPath) into Backup/Folder, keeping Backup/Keep of them. Without a folder there is no
// backup and one log line a day says so. A service started again after the day's backup does not repeat
// it (the last-backup record tells).
class DailyBackup
{
public:
    using Log = std::function<void(const QString& line)>;

    DailyBackup(const Clock& clock, Log log);

    // Looks at the settings and the clock and runs the backup when it is due. Called every half minute or
    // so by the service. Returns true when a backup was made.
    bool tick();

private:
    const Clock& m_clock;
    Log m_log;
    QDate m_lastRun;
    bool m_started = false;
};

} // namespace drav::backup
