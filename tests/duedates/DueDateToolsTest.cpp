/*
 * These tests check SetupDueDateSchedules, which asks for a starting date, refuses users below
 * level 5 and refuses when the library file is missing, then fills every schedule table. They also
 * check AssignDueDate, which writes a T.R.A.'s due date from its status and date, falling back to
 * today with a warning. Each test runs on a BranchFixture branch and reads results from its
 * library and transaction databases.
 */
#include "BranchFixture.h"
#include "duedates/AssignDueDate.h"
#include "duedates/SetupDueDateSchedules.h"
#include "foundation/Database.h"

#include <QFile>

using namespace drav;

namespace {

class DueDateTools : public test::BranchFixture
{
protected:
    // Counts the rows of one table in the branch's library database.
    qint64 rows(const char* table) const
    {
        return count(session.paths.libraryDatabase, std::string("SELECT count(*) FROM ") + table);
    }
};

} // namespace

// "02/30/2015" is not a real date, so it is refused with a message and the question is asked
// again. The second answer generates 3 windows in each of the five tables.
TEST_F(DueDateTools, TheStartingDateIsAskedUntilItIsADate)
{
    settings.writeNumber(QStringLiteral("Repetition"), QStringLiteral("Value"), 3);
    prompter.inputAnswers = { QStringLiteral("02/30/2015"), QStringLiteral("03/01/2016") };
    EXPECT_EQ(SetupDueDateSchedules(session, settings, clock, prompter), ScheduleSetupResult::Updated);
    const QStringList expected = { QStringLiteral("Enter Starting Date:"),
        QStringLiteral("Only Date values are allowed here."), QStringLiteral("Enter Starting Date:"),
        QStringLiteral("Due Dates Schedule successfully updated.") };
    EXPECT_EQ(prompter.shown, expected);
    for (const char* table : { "SCHED", "SCHED2", "SCHED3", "SCHED4", "SCHED5" })
        EXPECT_EQ(rows(table), 3) << table;
    EXPECT_EQ(text(session.paths.libraryDatabase,
                  "SELECT group_concat(duedate) FROM (SELECT duedate FROM SCHED ORDER BY date1)"),
        QStringLiteral("2016-04-07,2016-04-08,2016-04-09"));
    // The settings the generation used are in the store now, defaults included.
    EXPECT_EQ(settings.readNumber(QStringLiteral("MonthInterval3"), QStringLiteral("Value"), -1), 60);
    EXPECT_EQ(settings.readNumber(QStringLiteral("WeekInterval"), QStringLiteral("Value"), -1), 0);
}

// SCHED is emptied before each case, so its count reflects only that run. The trace label is level
// times 10 plus online, so 51 means level 5 online.
TEST_F(DueDateTools, LevelFiveRunsTheToolOnABranchAndOnline)
{
    settings.writeNumber(QStringLiteral("Repetition"), QStringLiteral("Value"), 2);
    const struct
    {
        int level;
        bool online;
        ScheduleSetupResult result;
    } cases[] = {
        { 5, false, ScheduleSetupResult::Updated },
        { 5, true, ScheduleSetupResult::Updated },
        { 4, false, ScheduleSetupResult::Refused },
        { 4, true, ScheduleSetupResult::Refused },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level * 10 + int(c.online));
        {
            Database lib(session.paths.libraryDatabase);
            lib.exec("DELETE FROM SCHED");
        }
        session.level = c.level;
        session.online = c.online;
        prompter.shown.clear();
        prompter.inputAnswers = { QStringLiteral("03/01/2016") };
        EXPECT_EQ(SetupDueDateSchedules(session, settings, clock, prompter), c.result);
        const bool updated = c.result == ScheduleSetupResult::Updated;
        EXPECT_EQ(rows("SCHED"), updated ? 2 : 0);
        EXPECT_EQ(prompter.shown.last(),
            updated ? QStringLiteral("Due Dates Schedule successfully updated.")
                    : QStringLiteral("Only users with level access of 5 can Setup Initial Due Dates."));
    }
}

// A blank answer cancels. Level 4 is refused before anything is written. Once the library file is
// deleted, even level 5 is refused, with a message naming the stored web address.
TEST_F(DueDateTools, AnEmptyAnswerLevelsBelowFiveAndAMissingLibraryChangeNothing)
{
    const qint64 before = rows("SCHED");
    prompter.inputAnswers = { QStringLiteral("  ") };
    EXPECT_EQ(SetupDueDateSchedules(session, settings, clock, prompter), ScheduleSetupResult::Cancelled);

    session.level = 4;
    EXPECT_EQ(SetupDueDateSchedules(session, settings, clock, prompter), ScheduleSetupResult::Refused);
    EXPECT_EQ(rows("SCHED"), before);

    session.level = 5;
    settings.writeText(
        QStringLiteral("Company"), QStringLiteral("WebAddress"), QStringLiteral("www.example.com"));
    QFile::remove(session.paths.libraryDatabase);
    prompter.shown.clear();
    EXPECT_EQ(SetupDueDateSchedules(session, settings, clock, prompter), ScheduleSetupResult::Refused);
    EXPECT_EQ(prompter.shown,
        QStringList {
            QStringLiteral("Library file not found. Please download\nthis file from www.example.com") });
}

// Both the long date form and MM/dd/yyyy are accepted. Status "5" and an empty status both use 37
// days, the same as status "2". Each result is also written to the TRA row's duedate, and none of
// these cases shows a message.
TEST_F(DueDateTools, AssignDueDateWritesTheWindowsDueDateOrToday)
{
    addMember(
        QStringLiteral("000002"), QStringLiteral("SANTOS"), QStringLiteral("MARIA"), QStringLiteral("CRUZ"));
    addTra(QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("OTC"), QStringLiteral("ANNA"));
    struct Case
    {
        const char* status;
        const char* date;
        QDate expected;
    } cases[] = {
        { "1", "September 22, 2025", QDate(2025, 9, 22).addDays(45) },
        { "2", "September 22, 2025", QDate(2025, 9, 22).addDays(37) },
        { "8", "09/22/2025", QDate(2025, 9, 22).addDays(180) },
        { "5", "September 22, 2025", QDate(2025, 9, 22).addDays(37) },
        { "", "January 1, 2025", QDate(2025, 2, 7) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(AssignDueDate(session.paths, QStringLiteral("000001"), QString::fromUtf8(c.date),
                      QString::fromUtf8(c.status), clock, prompter),
            c.expected);
        EXPECT_EQ(
            korbText("SELECT duedate FROM TRA WHERE TRANo = '000001'"), c.expected.toString(Qt::ISODate));
    }
    EXPECT_TRUE(prompter.shown.isEmpty());

    // Before the first window: a warning, and today is the due date.
    EXPECT_EQ(AssignDueDate(session.paths, QStringLiteral("000001"), QStringLiteral("December 31, 2024"),
                  QStringLiteral("2"), clock, prompter),
        clock.today());
    EXPECT_EQ(prompter.shown,
        QStringList { QStringLiteral("Please setup Due Date library for new set of Schedules.\n"
                                     "Temporarily, system will set Today's date as the Due Date.") });
}
