#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace drav {

class Settings;

// The generator's settings: window width in days, days from a window's last day to its due date for each of
// the five schedule tables, and how many windows each table receives.
struct ScheduleSettings
{
    int weekInterval = 0;
    std::array<int, 5> monthIntervals { 37, 45, 60, 90, 180 };
    int repetition = 2000;
};

// Reads the generator settings, storing the default of each one that is not set yet.
ScheduleSettings readScheduleSettings(Settings& settings);

// The schedule table used for a member status code: "1" SCHED2, "6" SCHED3, "7" SCHED4, "8" SCHED5, anything
// else SCHED.
QString scheduleTableForStatus(const QString& statCode);

// Replaces all five schedule tables of the library, in one transaction, with windows starting on start.
void generateDueDateSchedules(
    const QString& libraryDatabase, const QDate& start, const ScheduleSettings& settings);

// The due date of a purchase made on date by a member of the given status; nullopt when no window holds it.
std::optional<QDate> scheduledDueDate(
    const QString& libraryDatabase, const QString& statCode, const QDate& date);

} // namespace drav
