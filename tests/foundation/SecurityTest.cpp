/*
 * Checks the password and lock-date functions. It covers the legacy numeric hash formula, modern
 * argon2id hashes that are salted and can ask for a rehash, randomly generated passwords, and
 * lock-date rows stored in a library database. The lock-date tests write a row with writeLockDate,
 * then read it back with readLockDate or change it by hand through SQL on the DUMMY table. They
 * show that a hand-edited row, a missing row or a missing file all fall back to one far-future
 * date set by "SYSTEM".
 */
#include "foundation/Database.h"
#include "foundation/LockDate.h"
#include "foundation/PasswordHash.h"
#include "foundation/Schema.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace drav;

// The legacy hash folds the characters from left to right as h = (code + h*127) mod 16908799. For
// "ab", 'a' gives 97, then 'b' gives 98 + 97*127 = 12417.
TEST(LegacyPasswordHash, FollowsTheOldFormulaOverWindows1252Codes)
{
    const struct
    {
        QString password;
        qint32 expected;
    } cases[] = {
        { QString(), 0 },
        { QStringLiteral("a"), 97 },
        { QStringLiteral("ab"), 98 + 97 * 127 },
        // é is 233 and € is 128 in Windows-1252; a character the code page lacks counts as "?".
        { QStringLiteral("é"), 233 },
        { QStringLiteral("€"), 128 },
        { QStringLiteral("\u4e2d"), 63 },
        // Long enough to wrap around the modulus several times.
        { QStringLiteral("tivrelon"),
            [] {
                // The expected value is recomputed in 64-bit arithmetic, so h*127 cannot overflow
                // before the modulus is taken. Every letter here is ASCII, so the char codes equal
                // their Windows-1252 codes.
                qint64 h = 0;
                for (char c : std::string("tivrelon"))
                    h = (c + h * 127) % 16908799;
                return qint32(h);
            }() },
    };
    for (const auto& c : cases) {
        // Labels any failing expectation with the password of that case.
        SCOPED_TRACE(c.password.toStdString());
        EXPECT_EQ(legacyPasswordHash(c.password), c.expected);
    }
}

TEST(PasswordHash, ModernHashesVerifyAndNeverHoldThePassword)
{
    const QString hash = hashPassword(QStringLiteral("Secret-1"));
    // A modern hash carries the argon2id prefix, which is how verifyPassword can tell it from a
    // legacy decimal hash.
    EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$")));
    EXPECT_FALSE(hash.contains(QLatin1String("Secret-1")));
    EXPECT_NE(hash, hashPassword(QStringLiteral("Secret-1"))); // salted
    EXPECT_TRUE(verifyPassword(hash, QStringLiteral("Secret-1")).accepted);
    EXPECT_FALSE(verifyPassword(hash, QStringLiteral("secret-1")).accepted); // passwords are case-sensitive
    // A freshly made modern hash needs no upgrade, unlike the legacy rows in the next test.
    EXPECT_FALSE(verifyPassword(hash, QStringLiteral("Secret-1")).needsRehash);
}

TEST(PasswordHash, LegacyRowsAreAcceptedOnceAndFlaggedForRehash)
{
    // Legacy rows store the 32-bit hash as decimal text. verifyPassword accepts a matching
    // password but sets needsRehash so the caller can store a modern hash instead.
    const QString legacy = QString::number(legacyPasswordHash(QStringLiteral("tivrelon")));
    const PasswordCheck good = verifyPassword(legacy, QStringLiteral("tivrelon"));
    EXPECT_TRUE(good.accepted);
    EXPECT_TRUE(good.needsRehash);
    EXPECT_FALSE(verifyPassword(legacy, QStringLiteral("tivrelo")).accepted);
    EXPECT_TRUE(verifyPassword(QStringLiteral("0"), QString()).accepted); // the empty password hashes to 0
    // Stored text that is neither a modern hash nor a number is rejected, and so is an empty
    // stored hash.
    EXPECT_FALSE(verifyPassword(QStringLiteral("not a hash"), QStringLiteral("x")).accepted);
    EXPECT_FALSE(verifyPassword(QString(), QStringLiteral("x")).accepted);
}

TEST(PasswordHash, GeneratedPasswordsAreUsableAndDiffer)
{
    const QString a = generatePassword();
    // Twelve characters, all letters or digits. Two calls giving different results shows the
    // generator is not fixed.
    EXPECT_EQ(a.size(), 12);
    EXPECT_NE(a, generatePassword());
    for (const QChar c : a)
        EXPECT_TRUE(c.isLetterOrNumber());
}

class LockDateTest : public ::testing::Test
{
protected:
    // Each test gets a new library file built with the Library schema inside its own test
    // environment, so rows never carry over from one test to the next.
    void SetUp() override
    {
        library = env.path(QStringLiteral("Holvard/KORBLIB.mdb"));
        schema::createDatabaseFile(library, schema::DbKind::Library);
    }
    test::TestEnvironment env;
    QString library;
};

TEST_F(LockDateTest, AWrittenRowReadsBack)
{
    writeLockDate(library, QStringLiteral("900001"), QDate(2026, 11, 30), QStringLiteral("ADMIN1"));
    const LockDate lock = readLockDate(library, QStringLiteral("900001"));
    EXPECT_EQ(lock.date, QDate(2026, 11, 30));
    EXPECT_EQ(lock.setBy, QStringLiteral("ADMIN1"));
    EXPECT_EQ(lock.statusText(), QStringLiteral("Lock Date: 11/30/2026"));
    // A second write replaces the row rather than adding one.
    writeLockDate(library, QStringLiteral("900001"), QDate(2026, 12, 31), QStringLiteral("ADMIN2"));
    // The count must be exactly 1 after two writes to the same area, which shows that
    // writeLockDate replaces the row instead of adding a second one.
    Database db(library, Database::Mode::ReadOnly);
    Query q(db, "SELECT count(*) FROM DUMMY WHERE areacode = '900001'");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 1);
    EXPECT_EQ(readLockDate(library, QStringLiteral("900001")).date, QDate(2026, 12, 31));
}

TEST_F(LockDateTest, AHandEditedOrMissingRowLocksEverything)
{
    writeLockDate(library, QStringLiteral("900001"), QDate(2026, 11, 30), QStringLiteral("ADMIN1"));
    {
        Database db(library);
        // Overwrites the stored date text without updating its code. The inner scope ends the
        // writable Database before readLockDate opens the file again.
        db.exec("UPDATE DUMMY SET areadesc = '12/31/2020' WHERE areacode = '900001'");
    }
    const LockDate tampered = readLockDate(library, QStringLiteral("900001"));
    EXPECT_EQ(tampered.date, QDate(2050, 1, 1));
    EXPECT_EQ(tampered.setBy, QStringLiteral("SYSTEM"));
    // An area with no row and a library file that does not exist both give the same locked
    // fallback as a tampered row.
    EXPECT_EQ(readLockDate(library, QStringLiteral("130001")).date, QDate(2050, 1, 1));
    EXPECT_EQ(readLockDate(env.path(QStringLiteral("gone/KORBLIB.mdb")), QStringLiteral("900001")).setBy,
        QStringLiteral("SYSTEM"));
    // The code binds the date to its area: a row copied to another area does not count.
    EXPECT_NE(lockDateCode(QDate(2026, 11, 30), QStringLiteral("900001")),
        lockDateCode(QDate(2026, 11, 30), QStringLiteral("900002")));
}

TEST_F(LockDateTest, TheFirstDayOf2000TurnsLockingOff)
{
    writeLockDate(library, QStringLiteral("900001"), lockingDisabledDate(), QStringLiteral("SUPERVISOR"));
    const LockDate off = readLockDate(library, QStringLiteral("900001"));
    // Only the exact disabled date turns locking off and blanks the status text. The day after it
    // is an ordinary lock date.
    EXPECT_TRUE(off.disabled());
    EXPECT_TRUE(off.statusText().isEmpty());
    EXPECT_FALSE((LockDate { QDate(2000, 1, 2), QString() }).disabled());
}

TEST_F(LockDateTest, AnEmptyAreaCodeOnlyDeletes)
{
    {
        Database db(library);
        // Seeds a row whose area code is empty. Writing with an empty area must remove that row
        // and add nothing, so the table ends with zero rows.
        db.exec("INSERT INTO DUMMY (fdcode, fdname, areacode, areadesc) VALUES ('1', 'X', '', '01/01/2026')");
    }
    writeLockDate(library, QString(), QDate(2026, 5, 1), QStringLiteral("ADMIN1"));
    Database db(library, Database::Mode::ReadOnly);
    Query q(db, "SELECT count(*) FROM DUMMY");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer(0), 0);
}
