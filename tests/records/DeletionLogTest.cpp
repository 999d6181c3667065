/*
 * Tests the deletion log. ReadWriteSpy appends one formatted line per deleted record to a text
 * file and reports whether the write succeeded, and deletionLogLine builds that line. Each line
 * names the branch, year, a tag for the record kind, the number, the user and a 12-hour timestamp
 * with a two-digit year.
 */
#include "records/DeletionLog.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace drav;
using namespace Qt::StringLiterals;

TEST(DeletionLog, AppendsOneLinePerDeletion)
{
    test::TestEnvironment env;
    const QString log = env.path(u"Holvard/indirect.tmp"_s);
    const QDateTime evening(QDate(2026, 12, 12), QTime(21, 5));
    // 21:05 is written as 09:05 PM on 12/12/26. The second call appends a line rather than
    // replacing the file.
    ASSERT_TRUE(ReadWriteSpy(log, u"MAIN"_s, u"2026"_s, RecordKind::Tra, u"000123"_s, u"ANNA"_s, evening));
    ASSERT_TRUE(ReadWriteSpy(log, u"MAIN"_s, u"2026"_s, RecordKind::Member, u"000045"_s, u"ANNA"_s,
        QDateTime(QDate(2026, 1, 2), QTime(9, 30))));
    EXPECT_EQ(QString::fromUtf8(test::readFile(log)),
        u"MAIN 2026 TRA# 000123 DELETED by ANNA on 12/12/26 09:05 PM.\n"
        "MAIN 2026 ID# 000045 DELETED by ANNA on 01/02/26 09:30 AM.\n"_s);
    // Passing the environment's root folder as the log path makes the write fail and return false.
    EXPECT_FALSE(ReadWriteSpy(env.root(), u"MAIN"_s, u"2026"_s, RecordKind::Tra, u"1"_s, u"ANNA"_s, evening))
        << "a folder cannot be written as the log";
}

TEST(DeletionLog, EveryKindIsNamedByItsTag)
{
    const QDateTime evening(QDate(2026, 12, 12), QTime(21, 5));
    const struct
    {
        RecordKind kind;
        const char* line;
    } cases[] = {
        { RecordKind::Tra, "B 2026 TRA# 1 DELETED by U on 12/12/26 09:05 PM." },
        { RecordKind::Dr, "B 2026 DR# 1 DELETED by U on 12/12/26 09:05 PM." },
        { RecordKind::Str, "B 2026 STR# 1 DELETED by U on 12/12/26 09:05 PM." },
        { RecordKind::Rep, "B 2026 REP# 1 DELETED by U on 12/12/26 09:05 PM." },
        { RecordKind::Member, "B 2026 ID# 1 DELETED by U on 12/12/26 09:05 PM." },
    };
    // Every tag is the kind's own name in capitals except Member, which is logged as ID#.
    for (const auto& c : cases)
        EXPECT_EQ(
            deletionLogLine(u"B"_s, u"2026"_s, c.kind, u"1"_s, u"U"_s, evening), QString::fromLatin1(c.line));
}
