/*
 * Tests surchargePercent, which looks up the surpercent of the SURCHARGE bracket whose minn to
 * maxx range holds an amount, read from a library file. Amounts outside every bracket give 0. A
 * missing file gives 0 and shows one message through the prompter. A damaged table throws a
 * DbError of kind NotADatabase instead.
 */
#include "records/SurchargeStore.h"

#include "StoreFiles.h"
#include "foundation/Database.h"
#include "support/FileFaults.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace drav;

TEST(SurchargeStore, TheFirstBracketHoldingTheAmountGivesThePercent)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    {
        // The inner scope closes this connection before surchargePercent opens the same file
        // itself.
        Database lib(f.library);
        // The two brackets leave a gap between 999.99 and 1000, and nothing covers amounts above
        // 4999.99 or at zero.
        lib.exec("INSERT INTO SURCHARGE (minn, maxx, surpercent) VALUES (0.01, 999.99, 0.02)");
        lib.exec("INSERT INTO SURCHARGE (minn, maxx, surpercent) VALUES (1000, 4999.99, 0.03)");
    }
    test::ScriptedPrompter prompter;
    const struct
    {
        double amount;
        double expected;
    } cases[] = { { 0.01, 0.02 }, { 999.99, 0.02 }, { 1000.0, 0.03 }, { 4999.99, 0.03 }, { 5000.0, 0.0 },
        { 0.0, 0.0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_DOUBLE_EQ(
            surchargePercent(f.library, c.amount, &prompter, QStringLiteral("www.example.com")), c.expected);
    }
    // A file that is present never prompts.
    EXPECT_TRUE(prompter.shown.isEmpty());

    // An amount due computed from several lines is judged to the centavo: its binary noise must not drop it
    // into the gap between two brackets or below the first.
    const struct
    {
        const char* sum;
        double amount;
        double expected;
    } computed[] = { { "866.18 + 40.03 + 93.79", 866.18 + 40.03 + 93.79, 0.03 }, // 999.9999999999999
        { "0.03 - 0.02", 0.03 - 0.02, 0.02 } }; // 0.009999999999999998
    for (const auto& c : computed) {
        SCOPED_TRACE(c.sum);
        // No prompter and no site are passed here; the file is present, so each call is still
        // expected to succeed.
        EXPECT_DOUBLE_EQ(surchargePercent(f.library, c.amount, nullptr, {}), c.expected);
    }

    // The folder does not exist, so the lookup gives 0 and exactly one message, which names the
    // site that was passed in.
    EXPECT_DOUBLE_EQ(surchargePercent(env.path(QStringLiteral("gone/KORBLIB.mdb")), 100.0, &prompter,
                         QStringLiteral("www.example.com")),
        0.0);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.first(),
        QStringLiteral("Library file not found. Please download\nthis file from www.example.com"));
}

TEST(SurchargeStore, ADamagedTableIsNeverReportedAsNotFound)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    test::spoilTable(f.library, QStringLiteral("SURCHARGE"));
    // The kind starts as Other, so the check below only passes if dbErrorOf actually writes
    // NotADatabase into it.
    DbError::Kind kind = DbError::Kind::Other;
    EXPECT_EQ(test::dbErrorOf([&] { surchargePercent(f.library, 100.0, nullptr, {}); }, &kind),
        QStringLiteral("KORBLIB.mdb is damaged: database disk image is malformed."));
    EXPECT_EQ(kind, DbError::Kind::NotADatabase);
}
