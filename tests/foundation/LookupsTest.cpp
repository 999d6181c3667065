#include "foundation/Lookups.h"

#include "foundation/Database.h"
#include "foundation/LockDate.h"
#include "foundation/Schema.h"
#include "support/FileFaults.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace drav;

namespace {

struct Files
{
    QString korb, library, users;
};

Files makeFiles(const test::TestEnvironment& env)
{
    Files f { env.path(QStringLiteral("2026/KORB.mdb")), env.path(QStringLiteral("Holvard/KORBLIB.mdb")),
        env.path(QStringLiteral("Holvard/holvard.mdb")) };
    schema::createDatabaseFile(f.korb, schema::DbKind::Transaction, QStringLiteral("v5.1"));
    schema::createDatabaseFile(f.library, schema::DbKind::Library);
    schema::createDatabaseFile(f.users, schema::DbKind::Users);
    return f;
}

} // namespace

TEST(Lookups, SurchargeTakesTheFirstBracketHoldingTheAmount)
{
    test::TestEnvironment env;
    const Files f = makeFiles(env);
    {
        Database lib(f.library);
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
        EXPECT_DOUBLE_EQ(surchargePercent(f.library, c.amount, nullptr, {}), c.expected);
    }

    EXPECT_DOUBLE_EQ(surchargePercent(env.path(QStringLiteral("gone/KORBLIB.mdb")), 100.0, &prompter,
                         QStringLiteral("www.example.com")),
        0.0);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.first(),
        QStringLiteral("Library file not found. Please download\nthis file from www.example.com"));
}

TEST(Lookups, CompanyHeaderGoesIntoBothHeaderFiles)
{
    test::TestEnvironment env;
    const QString dummy = env.path(QStringLiteral("Systems/dummy"));
    QDir().mkpath(dummy);
    for (const char* file : { "temp1.mdb", "temp2.mdb" })
        schema::createDatabaseFile(
            dummy + QLatin1Char('/') + QString::fromLatin1(file), schema::DbKind::Headers);
    PutMyHeaders(dummy,
        CompanyHeader { QStringLiteral("MORVANE CORP."), QStringLiteral("1 RIZAL ST., O'HARA BLDG."),
            QStringLiteral("(02) 555-0100"), QStringLiteral("123-456-789") });
    for (const char* file : { "temp1.mdb", "temp2.mdb" }) {
        Database db(dummy + QLatin1Char('/') + QString::fromLatin1(file), Database::Mode::ReadOnly);
        Query q(db, "SELECT company, address, telnos, tinno FROM headers");
        ASSERT_TRUE(q.next()) << file;
        EXPECT_EQ(q.text(0), QStringLiteral("MORVANE CORP."));
        EXPECT_EQ(q.text(1), QStringLiteral("1 RIZAL ST., O'HARA BLDG."));
        EXPECT_EQ(q.text(3), QStringLiteral("123-456-789"));
    }
}

// A file that is there but cannot be read is no record not found: every look-up lets the fault through with
// the file's name, while a missing file still gives the look-up's empty value.
TEST(Lookups, ADamagedFileIsNeverReportedAsNotFound)
{
    test::TestEnvironment env;
    const Files f = makeFiles(env);
    test::spoilTable(f.library, QStringLiteral("SURCHARGE"));
    test::spoilTable(f.library, QStringLiteral("DUMMY"));
    const QString libDamaged = QStringLiteral("KORBLIB.mdb is damaged: database disk image is malformed.");
    const struct
    {
        const char* name;
        std::function<void()> lookUp;
        QString message;
    } rows[] = {
        { "surcharge", [&] { surchargePercent(f.library, 100.0, nullptr, {}); }, libDamaged },
        { "lock date", [&] { readLockDate(f.library, QStringLiteral("100201")); }, libDamaged },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DbError::Kind kind = DbError::Kind::Other;
        EXPECT_EQ(test::dbErrorOf(row.lookUp, &kind), row.message) << "not a record not found";
        EXPECT_EQ(kind, DbError::Kind::NotADatabase);
    }

    const QString gone = env.path(QStringLiteral("gone/KORB.mdb"));
    const LockDate missing = readLockDate(gone, QStringLiteral("100201"));
    EXPECT_EQ(missing.date, systemLockDate().date);
    EXPECT_EQ(missing.setBy, QStringLiteral("SYSTEM"));
}
