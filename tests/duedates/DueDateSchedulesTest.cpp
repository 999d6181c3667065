/*
 * These tests check that generateDueDateSchedules writes date windows and their due dates into the
 * SCHED tables of a fresh library. They check that scheduledDueDate picks a table by status code
 * and finds the window holding a date, and that readScheduleSettings writes missing defaults back
 * to the settings store. Each test gets its own newly created library file from SetupUp's fixture.
 */
#include "duedates/DueDateSchedules.h"

#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace drav;

namespace {

// Equality is defaulted so whole rows and lists can be compared with EXPECT_EQ.
struct Row
{
    QDate date1, date2, due;
    bool operator==(const Row&) const = default;
};

// Reads every window of one table, ordered by date1.
QList<Row> rows(const QString& library, const char* table)
{
    Database db(library, Database::Mode::ReadOnly);
    Query q(db, std::string("SELECT date1, date2, duedate FROM ") + table + " ORDER BY date1");
    QList<Row> out;
    while (q.next())
        out << Row { q.date(0), q.date(1), q.date(2) };
    return out;
}

class Schedules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        library = env.path(QStringLiteral("Holvard/KORBLIB.mdb"));
        schema::createDatabaseFile(library, schema::DbKind::Library);
    }
    test::TestEnvironment env;
    QString library;
};

} // namespace

// By default each window is a single day, and the SCHED due date falls 37 days after it. SCHED5
// uses 180 days.
TEST_F(Schedules, ThreeOneDayWindowsFromTheFirstOfMarch)
{
    ScheduleSettings settings;
    settings.repetition = 3;
    generateDueDateSchedules(library, QDate(2016, 3, 1), settings);
    const QList<Row> expected = {
        { QDate(2016, 3, 1), QDate(2016, 3, 1), QDate(2016, 4, 7) },
        { QDate(2016, 3, 2), QDate(2016, 3, 2), QDate(2016, 4, 8) },
        { QDate(2016, 3, 3), QDate(2016, 3, 3), QDate(2016, 4, 9) },
    };
    EXPECT_EQ(rows(library, "SCHED"), expected);
    EXPECT_EQ(rows(library, "SCHED5").first().due, QDate(2016, 3, 1).addDays(180));
}

// Six weeks are set as the interval in the second run, and each resulting window spans seven days.
// Only the two windows of the second run survive, so regeneration replaces the earlier ten. Status
// "1" reads SCHED2 and adds 45 days to the window's last day. A date before the first window, or
// one only the replaced run covered, has no due date.
TEST_F(Schedules, WeekLongWindowsShareOneDueDateAndRegenerationReplacesAll)
{
    ScheduleSettings settings;
    settings.repetition = 10;
    generateDueDateSchedules(library, QDate(2020, 1, 1), settings);
    settings.weekInterval = 6;
    settings.repetition = 2;
    generateDueDateSchedules(library, QDate(2026, 1, 5), settings);
    const QList<Row> sched2 = rows(library, "SCHED2");
    ASSERT_EQ(sched2.size(), 2);
    EXPECT_EQ(sched2.at(0), (Row { QDate(2026, 1, 5), QDate(2026, 1, 11), QDate(2026, 1, 11).addDays(45) }));
    EXPECT_EQ(sched2.at(1), (Row { QDate(2026, 1, 12), QDate(2026, 1, 18), QDate(2026, 1, 18).addDays(45) }));
    EXPECT_EQ(
        scheduledDueDate(library, QStringLiteral("1"), QDate(2026, 1, 9)), QDate(2026, 1, 11).addDays(45));
    EXPECT_EQ(scheduledDueDate(library, QStringLiteral("1"), QDate(2026, 1, 4)), std::nullopt);
    EXPECT_EQ(scheduledDueDate(library, QStringLiteral("1"), QDate(2020, 1, 1)), std::nullopt);
}

// Each known status maps to its own day count. Status "3", an empty status and "X" all fall back
// to 37 days.
TEST_F(Schedules, StatusCodeChoosesTheTable)
{
    ScheduleSettings settings;
    settings.repetition = 5;
    const QDate start(2026, 1, 1);
    generateDueDateSchedules(library, start, settings);
    const struct
    {
        const char* status;
        int days;
    } cases[] = { { "1", 45 }, { "2", 37 }, { "6", 60 }, { "7", 90 }, { "8", 180 }, { "3", 37 }, { "", 37 },
        { "X", 37 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(scheduledDueDate(library, QString::fromLatin1(c.status), start), start.addDays(c.days));
    }
}

// Only MonthInterval is stored beforehand. Reading fills the rest with defaults, such as 60 for
// the third interval and 2000 repetitions, and writes them into the store.
TEST_F(Schedules, MissingGeneratorSettingsAreStoredWithTheirDefaults)
{
    Settings settings;
    settings.writeNumber(QStringLiteral("MonthInterval"), QStringLiteral("Value"), 30);
    const ScheduleSettings read = readScheduleSettings(settings);
    EXPECT_EQ(read.monthIntervals[0], 30);
    EXPECT_EQ(read.monthIntervals[2], 60);
    EXPECT_EQ(read.repetition, 2000);
    EXPECT_EQ(
        settings.readText(QStringLiteral("MonthInterval3"), QStringLiteral("Value")), QStringLiteral("60"));
    EXPECT_EQ(
        settings.readText(QStringLiteral("WeekInterval"), QStringLiteral("Value")), QStringLiteral("0"));
}
