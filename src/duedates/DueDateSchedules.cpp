/*
 * Builds and reads the due-date schedules of the library database. Each status code maps to one of
 * five tables. Each table holds consecutive date windows, and each window has a due date a fixed
 * number of days after the window's last day. Generation rewrites all five tables in one
 * transaction, and a look-up returns the due date of the window that holds a date.
 */
#include "duedates/DueDateSchedules.h"

#include "foundation/Database.h"
#include "foundation/Settings.h"

namespace drav {

namespace {
// Index t here matches monthIntervals[t] and IntervalSections[t], so SCHED uses the first
// interval, SCHED2 the second, and so on.
const char* const ScheduleTables[5] = { "SCHED", "SCHED2", "SCHED3", "SCHED4", "SCHED5" };
const char* const IntervalSections[5]
    = { "MonthInterval", "MonthInterval2", "MonthInterval3", "MonthInterval4", "MonthInterval5" };
} // namespace

ScheduleSettings readScheduleSettings(Settings& settings)
{
    ScheduleSettings s;
    s.weekInterval = settings.storedInterval(QStringLiteral("WeekInterval"), s.weekInterval);
    for (int i = 0; i < 5; ++i)
        s.monthIntervals[i]
            = settings.storedInterval(QString::fromLatin1(IntervalSections[i]), s.monthIntervals[i]);
    s.repetition = settings.storedInterval(QStringLiteral("Repetition"), s.repetition);
    return s;
}

QString scheduleTableForStatus(const QString& statCode)
{
    const QString code = statCode.trimmed();
    // Trimming lets a code stored with padding, such as " 1", still map to its table.
    if (code == QLatin1String("1"))
        return QStringLiteral("SCHED2");
    if (code == QLatin1String("6"))
        return QStringLiteral("SCHED3");
    if (code == QLatin1String("7"))
        return QStringLiteral("SCHED4");
    if (code == QLatin1String("8"))
        return QStringLiteral("SCHED5");
    return QStringLiteral("SCHED");
}

void generateDueDateSchedules(
    const QString& libraryDatabase, const QDate& start, const ScheduleSettings& settings)
{
    Database db(libraryDatabase);
    // If anything throws before commit, all five tables keep their old rows.
    Transaction tx(db);
    for (int t = 0; t < 5; ++t) {
        const std::string table = ScheduleTables[t];
        db.exec("DELETE FROM " + table);
        Query insert(db, "INSERT INTO " + table + " (date1, date2, duedate) VALUES (?, ?, ?)");
        QDate from = start;
        QDate to = from.addDays(settings.weekInterval);
        // With weekInterval 6 and a start of January 1, SCHED gets January 1 to 7 with a due date
        // 37 days later, February 13, then January 8 to 14, and so on for repetition windows.
        for (int i = 0; i < settings.repetition; ++i) {
            insert.bind(1, from).bind(2, to).bind(3, to.addDays(settings.monthIntervals[t]));
            insert.exec();
            insert.reset();
            // The next window starts the day after the last one ends, so the windows neither
            // overlap nor leave gaps.
            from = to.addDays(1);
            to = from.addDays(settings.weekInterval);
        }
    }
    tx.commit();
}

std::optional<QDate> scheduledDueDate(
    const QString& libraryDatabase, const QString& statCode, const QDate& date)
{
    Database db(libraryDatabase, Database::Mode::ReadOnly);
    Query q(db,
        "SELECT duedate FROM " + scheduleTableForStatus(statCode).toStdString()
            + " WHERE date1 <= ?1 AND date2 >= ?1 ORDER BY rowid LIMIT 1",
        date);
    if (q.next())
        return q.date(0);
    return std::nullopt;
}

} // namespace drav
