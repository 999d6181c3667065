/*
 * Exercises the Database, Query and Transaction wrappers on files made inside a TestEnvironment
 * folder. It covers how failed opens are classified, values bound rather than pasted into SQL, and
 * how amounts, dates and nulls are read back. It also covers case-insensitive text including ñ,
 * rollback and locking for immediate and deferred transactions, and attached files. Most tests
 * build their table through makeDb, whose text columns compare without regard to case and whose
 * amount column is REAL.
 */
#include "foundation/Database.h"
#include "foundation/Formats.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace drav;

namespace {

Database makeDb(const QString& path)
{
    Database db(path, Database::Mode::Create);
    // The NOCASE collation on code and name is what lets the later tests match 'a1' against 'A1'.
    db.execute(
        QStringLiteral("CREATE TABLE t (code TEXT COLLATE NOCASE, name TEXT COLLATE NOCASE, amount REAL)"));
    return db;
}

int count(Database& db, const char* sql)
{
    Query q(db, sql);
    // -1 when the query yields no row, so a failure never looks like a real count.
    return q.next() ? int(q.integer(0)) : -1;
}

} // namespace

TEST(Database, MissingAndForeignFilesAreReportedByKind)
{
    test::TestEnvironment env;
    try {
        // An ordinary open of a path that does not exist must throw Missing; the check at the end
        // confirms no file was made.
        Database db(env.path(QStringLiteral("none.mdb")));
        FAIL() << "opened a missing file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Missing);
    }
    // An unfinished upload or any other file that is not a database.
    const QString text = env.path(QStringLiteral("half copied.mdb"));
    // The text is repeated 20 times, so the failure cannot come from the file merely being short,
    // and the message must name the file.
    test::writeFile(
        text, QByteArray("this is not a database, just some text that is long enough ").repeated(20));
    try {
        Database db(text);
        FAIL() << "opened a text file as a database";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotADatabase);
        EXPECT_TRUE(e.message().contains(QStringLiteral("half copied.mdb")));
    }
    // A missing file is never created by an ordinary open.
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("none.mdb"))));
}

TEST(Database, ValuesAreBoundNeverSpliced)
{
    test::TestEnvironment env;
    Database db = makeDb(env.path(QStringLiteral("korb.mdb")));
    // Pasted into the statement, this value would close the string and drop the table; bound, it
    // must come back verbatim and t must still exist.
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    db.exec("INSERT INTO t (code, name, amount) VALUES (?, ?, ?)", QStringLiteral("001"), hostile, 12.5);
    Query q(db, "SELECT name, amount FROM t WHERE code = ?", QStringLiteral("001"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("name"), hostile);
    EXPECT_DOUBLE_EQ(q.number("amount"), 12.5);
    // Asking for "T" finds table t, so the table lookup ignores case.
    EXPECT_TRUE(db.tableExists(QStringLiteral("T")));
}

// Amounts are read to the centavo whatever the column holds, and written as the centavos they are.
TEST(Database, AmountsAreReadAndWrittenToTheCentavo)
{
    test::TestEnvironment env;
    Database db = makeDb(env.path(QStringLiteral("korb.mdb")));
    // Each case stores a value and gives the cents money() must yield. The five-term sum is
    // 4,999.999999999999 as a double and must round to 500000, not truncate to 499999. The half
    // cases round away from zero, to 18593 and -268. Padded text is parsed, so 12.345 gives 1235.
    // NULL reads as 0, and 1e300 is capped at 999999999999999.
    const struct
    {
        const char* code;
        QVariant stored;
        qint64 cents;
    } cases[] = {
        { "sum", 619.14 + 1549.15 + 1455.81 + 1301.37 + 74.53, 500000 }, // 4,999.999999999999
        { "half", 185.925, 18593 },
        { "negative", -2.675, -268 },
        { "text", QStringLiteral(" 12.345 "), 1235 },
        { "empty", QVariant(), 0 },
        { "beyond", 1e300, qint64(999999999999999) },
    };
    for (const auto& c : cases)
        db.exec("INSERT INTO t (code, amount) VALUES (?, ?)", QString::fromLatin1(c.code), c.stored);
    for (const auto& c : cases) {
        Query q(db, "SELECT amount FROM t WHERE code = ?", QString::fromLatin1(c.code));
        ASSERT_TRUE(q.next()) << c.code;
        // The accessor by index and the accessor by name must agree on every case.
        EXPECT_EQ(q.money(0).cents(), c.cents) << c.code;
        EXPECT_EQ(q.money("amount").cents(), c.cents) << c.code;
    }

    // Money bound as a parameter is stored as a REAL of cents divided by 100: -123456 cents is
    // read back as -1234.56 with type real.
    db.exec("INSERT INTO t (code, amount) VALUES ('written', ?)", Money::fromCents(-123456));
    Query written(db, "SELECT amount, typeof(amount) FROM t WHERE code = 'written'");
    ASSERT_TRUE(written.next());
    EXPECT_EQ(written.number(0), -1234.56);
    EXPECT_EQ(written.text(1), QStringLiteral("real"));
}

TEST(Database, TextComparesWithoutRegardToCaseIncludingEnye)
{
    test::TestEnvironment env;
    Database db = makeDb(env.path(QStringLiteral("korb.mdb")));
    db.exec("INSERT INTO t (code, name) VALUES ('A1', 'Peña')");
    // Comparing the lower-case 'a1' finds the row stored as 'A1' through the column's NOCASE
    // collation.
    EXPECT_EQ(count(db, "SELECT count(*) FROM t WHERE code = 'a1'"), 1);
    // ucase must upper-case ñ as well as ASCII letters, so "Peña" becomes "PEÑA".
    Query q(db, "SELECT ucase(name) FROM t");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), QStringLiteral("PEÑA"));
    Query match(db, "SELECT count(*) FROM t WHERE ucase(name) = ?", QStringLiteral("PEÑA"));
    ASSERT_TRUE(match.next());
    EXPECT_EQ(match.integer(0), 1);
}

TEST(Database, TransactionRollsBackUnlessCommitted)
{
    // Every step runs once for each begin mode, each in a fresh folder.
    for (const Begin begin : { Begin::Immediate, Begin::Deferred }) {
        SCOPED_TRACE(begin == Begin::Immediate ? "immediate" : "deferred");
        test::TestEnvironment env;
        const QString path = env.path(QStringLiteral("korb.mdb"));
        Database db = makeDb(path);
        {
            Transaction tx(db, begin);
            db.exec("INSERT INTO t (code) VALUES ('1')");
            db.exec("INSERT INTO t (code) VALUES ('2')");
            // Leaves the scope without commit, as an exception would.
        }
        // Leaving scope without commit undid both inserts.
        EXPECT_EQ(count(db, "SELECT count(*) FROM t"), 0);
        try {
            Transaction tx(db, begin);
            db.exec("INSERT INTO t (code) VALUES ('1')");
            // The second insert names a table that does not exist, so exec throws before commit,
            // and the first insert must be undone too.
            db.exec("INSERT INTO missing_table (code) VALUES ('2')");
            tx.commit();
        } catch (const DbError&) { }
        EXPECT_EQ(count(db, "SELECT count(*) FROM t"), 0);
        {
            Transaction tx(db, begin);
            db.exec("INSERT INTO t (code) VALUES ('1')");
            tx.commit();
        }
        // A separate read-only connection shows the committed row reached the file and is not only
        // visible to the connection that wrote it.
        Database other(path, Database::Mode::ReadOnly);
        EXPECT_EQ(count(other, "SELECT count(*) FROM t"), 1);
    }
}

// An immediate transaction holds the write lock from its start; a deferred one that has only read leaves it
// to another writer.
TEST(Database, OnlyAnImmediateTransactionLocksBeforeItWrites)
{
    struct Case
    {
        Begin begin;
        bool secondWriterRefused;
    };
    // In each case the first connection begins in the given mode and only reads, and then a second
    // connection tries to begin.
    for (const Case& c : { Case { Begin::Immediate, true }, Case { Begin::Deferred, false } }) {
        SCOPED_TRACE(c.begin == Begin::Immediate ? "immediate" : "deferred");
        test::TestEnvironment env;
        const QString path = env.path(QStringLiteral("korb.mdb"));
        Database first = makeDb(path);
        Transaction reading(first, c.begin);
        EXPECT_EQ(count(first, "SELECT count(*) FROM t"), 0);
        Database second(path);
        // A zero busy timeout makes a conflicting begin fail at once instead of waiting.
        second.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
        bool refused = false;
        try {
            // Begun in its default mode, this transaction must fail at its start with Busy when
            // the first holds the write lock, and must succeed after the first has begun deferred
            // and only read.
            Transaction tx(second);
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Busy);
            refused = true;
        }
        EXPECT_EQ(refused, c.secondWriterRefused);
    }
}

TEST(Database, ASecondWriterWaitsThenFailsAsBusyWhileTheFirstHoldsTheLock)
{
    test::TestEnvironment env;
    const QString path = env.path(QStringLiteral("korb.mdb"));
    Database first = makeDb(path);
    // The first connection holds its transaction and has already written, so it owns the write
    // lock.
    Transaction hold(first);
    first.exec("INSERT INTO t (code) VALUES ('1')");
    Database second(path);
    second.execute(QStringLiteral("PRAGMA busy_timeout = 50")); // keep the test short
    try {
        Transaction tx(second);
        FAIL() << "two writers held the lock at once";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Busy);
    }
}

TEST(Database, AttachedFilesTakeCopiesAndJoins)
{
    test::TestEnvironment env;
    Database lib = makeDb(env.path(QStringLiteral("lib/KORBLIB.mdb")));
    lib.exec("INSERT INTO t (code, name) VALUES ('10000011', 'LIPSTICK')");
    Database rep = makeDb(env.path(QStringLiteral("rep/dumrep.mdb")));
    // Attaching under the schema name lib puts both main.t and lib.t on one connection, which the
    // copy and the join below use.
    rep.attach(lib.path(), QStringLiteral("lib"));
    rep.exec("INSERT INTO main.t (code, name) SELECT code, name FROM lib.t");
    Query q(rep, "SELECT m.name FROM main.t m JOIN lib.t l ON l.code = m.code");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), QStringLiteral("LIPSTICK"));
    // Attaching a file that does not exist must throw.
    EXPECT_THROW(rep.attach(env.path(QStringLiteral("absent.mdb")), QStringLiteral("x")), DbError);
}

TEST(Database, ReadsConvertTypesTheWayScreensNeedThem)
{
    test::TestEnvironment env;
    Database db = makeDb(env.path(QStringLiteral("korb.mdb")));
    // A QDate is bound into the text column code, and a null into name.
    db.exec("INSERT INTO t (code, name, amount) VALUES (?, ?, ?)", QDate(2026, 3, 1), QVariant(), 1500.0);
    Query q(db, "SELECT code, name, amount FROM t");
    ASSERT_TRUE(q.next());
    // The date is stored as yyyy-MM-dd text, which date() parses back. The REAL 1500.0 reads as
    // the text "1500" without a trailing ".0".
    EXPECT_EQ(q.text("code"), QStringLiteral("2026-03-01"));
    EXPECT_EQ(q.date("code"), QDate(2026, 3, 1));
    EXPECT_TRUE(q.isNull("name"));
    EXPECT_EQ(q.text("amount"), QStringLiteral("1500"));
    // An unknown column name throws instead of reading as empty.
    EXPECT_THROW(q.text("nosuchcolumn"), DbError);
}
