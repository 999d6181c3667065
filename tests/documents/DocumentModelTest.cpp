/*
 * Checks the document model without a screen: how the next document and cash numbers are derived
 * from what a transaction database holds, whether lookups by number use an index, how the
 * submission and held marks are added to and removed from recdesc, how an address gains or loses
 * its cash number with the posting type, and when the lock rules refuse a date. The fixture
 * creates a fresh transaction database file for each test. Its helpers open their own Database on
 * that file, so each insert or read stands apart from any connection a test holds.
 */
#include "documents/DocumentNumbering.h"
#include "documents/DocumentRules.h"
#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "records/DocumentMarks.h"
#include "support/QStringPrinter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace drav;

namespace {

// The submission mark appended to recdesc; expected texts are built from it, and from a trailing
// "*" that marks a held document.
const QString Submitted = QStringLiteral("\u00BA");

class DocumentModel : public ::testing::Test
{
protected:
    DocumentModel()
    {
        // Each test gets its own file under the test environment, created with the transaction
        // schema, so TRA, DR, STR, REP and MEMBERS exist but start empty.
        path = env.path(QStringLiteral("KORB.mdb"));
        schema::createDatabaseFile(path, schema::DbKind::Transaction, QStringLiteral("v5.1"));
    }
    // Inserts a T.R.A. header with only the four columns the cash-number and mark tests read; the
    // default recdesc carries no mark, so a fresh row is neither submitted nor held.
    void insertTra(const QString& number, const QString& type = QStringLiteral("OTC"),
        const QString& address = {}, const QString& recdesc = QStringLiteral("ANNA"))
    {
        Database db(path);
        db.exec("INSERT INTO TRA (TRANo, tratype, nameadd, recdesc) VALUES (?, ?, ?, ?)", number, type,
            address, recdesc);
    }
    QString recdesc(const QString& number)
    {
        Database db(path);
        Query q(db, "SELECT recdesc FROM TRA WHERE TRANo = ?", number);
        return q.next() ? q.text(0) : QStringLiteral("<none>");
    }

    test::TestEnvironment env;
    QString path;
};

} // namespace

TEST_F(DocumentModel, NumbersFollowTheHighestLastSixDigits)
{
    struct Case
    {
        const char* name;
        QStringList numbers;
        QString expected;
    };
    // Worked cases: "AB000077" counts as 77 by its last six digits, so the next is 000078 despite
    // 000041. At the top nothing follows 999999, so the highest free number below is taken: 999998
    // when 999999 and 999997 are used, and 999997 when 999999 and 999998 are used but 999996 is
    // not.
    const Case cases[] = {
        { "empty table", {}, QStringLiteral("000001") },
        { "next after the highest", { QStringLiteral("000041"), QStringLiteral("000007") },
            QStringLiteral("000042") },
        { "a prefix does not count", { QStringLiteral("AB000077"), QStringLiteral("000041") },
            QStringLiteral("000078") },
        { "the highest free below the top",
            { QStringLiteral("999999"), QStringLiteral("999997"), QStringLiteral("000001") },
            QStringLiteral("999998") },
        { "a run at the top",
            { QStringLiteral("999999"), QStringLiteral("999998"), QStringLiteral("999996") },
            QStringLiteral("999997") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reopens the database and empties TRA, so the cases never see one another's
        // rows.
        Database db(path);
        db.exec("DELETE FROM TRA");
        for (const QString& n : c.numbers)
            db.exec("INSERT INTO TRA (TRANo) VALUES (?)", n);
        EXPECT_EQ(NextDocumentNumber(db, RecordKind::Tra), c.expected);
    }

    // Every number in use gives none, which the save refuses.
    Database db(path);
    db.exec("DELETE FROM DR");
    // A recursive query fills DR with every six-digit number from 000001 to 999999, leaving no
    // free number.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
            "INSERT INTO DR (drno) SELECT printf('%06d', i) FROM n");
    // With every number in use the result is an empty string, which isUsableDocumentNumber refuses
    // just as it refuses 000000.
    EXPECT_EQ(NextDocumentNumber(db, RecordKind::Dr), QString());
    EXPECT_FALSE(isUsableDocumentNumber(QString()));
    EXPECT_FALSE(isUsableDocumentNumber(QStringLiteral("000000")));
    // REP is counted on its own table, so the full DR table leaves its first number at 000001.
    EXPECT_EQ(NextDocumentNumber(db, RecordKind::Rep), QStringLiteral("000001"));
}

TEST_F(DocumentModel, LookUpsByNumberUseAnIndex)
{
    Database db(path);
    // Each statement is a lookup by a document or member number; column 3 of EXPLAIN QUERY PLAN
    // holds the detail text, and only a plan that uses an index contains "USING INDEX".
    for (const char* statement : { "SELECT * FROM TRA WHERE TRANo = ?", "SELECT * FROM DR WHERE drno = ?",
             "SELECT * FROM STR WHERE strno = ?", "SELECT * FROM REP WHERE drno = ?",
             "SELECT * FROM MEMBERS WHERE IDNo = ?" }) {
        SCOPED_TRACE(statement);
        Query plan(db, std::string("EXPLAIN QUERY PLAN ") + statement);
        QString details;
        while (plan.next())
            details += plan.text(3);
        EXPECT_TRUE(details.contains(QLatin1String("USING INDEX"))) << details.toStdString();
    }
}

TEST_F(DocumentModel, CashNumbersCountOnlyCashTras)
{
    {
        Database db(path);
        // With no T.R.A. rows the first cash number is eight digits long: 00000001.
        EXPECT_EQ(NextCashNumber(db), QStringLiteral("00000001"));
    }
    // Only CSH rows count: the OTC row ends its address in 00009999, yet the next number is
    // 00000042, one past the highest cash suffix, 00000041.
    insertTra(QStringLiteral("000001"), QStringLiteral("CSH"), QStringLiteral("RIZAL ST. - 00000041"));
    insertTra(QStringLiteral("000002"), QStringLiteral("OTC"), QStringLiteral("LUNA ST. - 00009999"));
    insertTra(QStringLiteral("000003"), QStringLiteral("CSH"), QStringLiteral("MABINI ST. - 00000007"));
    Database db(path);
    EXPECT_EQ(NextCashNumber(db), QStringLiteral("00000042"));
    // Once the top cash numbers 99999999 and 99999998 are taken, the next is the highest free one
    // below, 99999997, the same rule as for document numbers.
    db.exec("UPDATE TRA SET nameadd = 'X - 99999999' WHERE TRANo = '000003'");
    db.exec("UPDATE TRA SET nameadd = 'X - 99999998' WHERE TRANo = '000001'");
    EXPECT_EQ(NextCashNumber(db), QStringLiteral("99999997"));
}

TEST(CashAddress, TheTypeAddsOrStripsTheCashNumber)
{
    // Counts calls to the number source, so the test can show a number is drawn only when the
    // address gains one.
    int asked = 0;
    const auto next = [&asked] {
        ++asked;
        return QStringLiteral("00000042");
    };
    // Worked cases: CSH without a suffix trims the address and appends " - " and a new number; CSH
    // with a suffix keeps it and draws none; any other type strips the suffix; eight digits
    // without the " - " separator are no cash number, so they stay and CSH still appends one.
    struct Case
    {
        const char* address;
        const char* type;
        const char* expected;
    } cases[] = {
        { " 12 Rizal St. ", "CSH", "12 Rizal St. - 00000042" },
        { "12 Rizal St. - 00000007", "CSH", "12 Rizal St. - 00000007" },
        { "12 Rizal St. - 00000007", "OTC", "12 Rizal St." },
        { "12 Rizal St. - 00000007", "IOU", "12 Rizal St." },
        { "Unit 12345678", "OTC", "Unit 12345678" },
        { "Unit 12345678", "CSH", "Unit 12345678 - 00000042" },
        { "12345678", "OTC", "12345678" },
        { "12 Rizal St.", "IOU", "12 Rizal St." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(addressForType(QString::fromUtf8(c.address), QString::fromUtf8(c.type), next),
            QString::fromUtf8(c.expected));
    }
    // Exactly two cases append a number, so the source must have been called twice.
    EXPECT_EQ(asked, 2) << "a cash number is taken only when one is added";
}

TEST_F(DocumentModel, MarksAreAppendedOnceAndWithdrawnAlone)
{
    // IsSubmitted needs the mark at the very end; with "*" after it the text counts as held and no
    // longer as submitted.
    EXPECT_TRUE(IsSubmitted(QStringLiteral("ANNA") + Submitted));
    EXPECT_FALSE(IsSubmitted(QStringLiteral("ANNA") + Submitted + QStringLiteral("*")));
    EXPECT_TRUE(IsHeld(QStringLiteral("ANNA") + Submitted + QStringLiteral("*")));

    insertTra(QStringLiteral("000001"));
    insertTra(QStringLiteral("000002"), QStringLiteral("OTC"), {},
        QStringLiteral("ANNA") + Submitted + QStringLiteral("*"));
    Database db(path);
    // The second call finds the mark already present and returns false, so the mark is never
    // doubled.
    EXPECT_TRUE(MarkSubmitted(db, RecordKind::Tra, QStringLiteral("000001")));
    EXPECT_FALSE(MarkSubmitted(db, RecordKind::Tra, QStringLiteral("000001")));
    EXPECT_EQ(recdesc(QStringLiteral("000001")), QStringLiteral("ANNA") + Submitted);
    // A held document, mark followed by "*", can be neither marked again nor withdrawn through
    // these calls.
    EXPECT_FALSE(MarkSubmitted(db, RecordKind::Tra, QStringLiteral("000002")));
    EXPECT_FALSE(WithdrawSubmission(db, RecordKind::Tra, QStringLiteral("000002")));

    // The account computation releases a held T.R.A. by removing the "*" alone.
    EXPECT_TRUE(setHeld(db, QStringLiteral("000002"), false));
    EXPECT_EQ(recdesc(QStringLiteral("000002")), QStringLiteral("ANNA") + Submitted);
    // setHeld reports whether it changed the text: restoring the "*" succeeds once, and a second
    // request reports no change.
    EXPECT_TRUE(setHeld(db, QStringLiteral("000002"), true));
    EXPECT_FALSE(setHeld(db, QStringLiteral("000002"), true));
    EXPECT_EQ(recdesc(QStringLiteral("000002")), QStringLiteral("ANNA") + Submitted + QStringLiteral("*"));

    // Withdrawing removes the mark alone and restores the plain recdesc; with no mark left, a
    // second withdrawal returns false.
    EXPECT_TRUE(WithdrawSubmission(db, RecordKind::Tra, QStringLiteral("000001")));
    EXPECT_EQ(recdesc(QStringLiteral("000001")), QStringLiteral("ANNA"));
    EXPECT_FALSE(WithdrawSubmission(db, RecordKind::Tra, QStringLiteral("000001")));

    // MarkSubmitted looks in the table of the kind it is given: the STR row is marked, while DR
    // has no row with that number, so the call returns false.
    db.exec("INSERT INTO STR (strno, recdesc) VALUES ('000005', 'ANNA')");
    EXPECT_TRUE(MarkSubmitted(db, RecordKind::Str, QStringLiteral("000005")));
    EXPECT_FALSE(MarkSubmitted(db, RecordKind::Dr, QStringLiteral("000005")));
}

TEST(LockRules, DatesOnOrBeforeTheLockDateAndOutsideItsMonthAreRefused)
{
    // The lock covers dates up to and including its date; with strict set, a date must also fall
    // in the month after it, as the month message states.
    const LockDate lock { QDate(2026, 2, 28), QStringLiteral("MARK") };
    const QString locked
        = QStringLiteral("Action Failed!!!\n\nDates on or before February 28, 2026 are already "
                         "locked by MARK.\nPlease make a request to System Admins for any "
                         "adjustment needed.");
    const QString month
        = QStringLiteral("Action Failed!!!\n\nAllowable Dates should only fall under the month of "
                         "March 2026.\nPlease make a request to System Admins for any adjustment "
                         "needed.");
    struct Case
    {
        QDate date;
        bool strict;
        std::optional<QString> expected;
    };
    // The lock date itself gets the lock message; the first and last days of the following month
    // pass when strict; a later month is refused with the month message only when strict; an
    // invalid QDate is treated as locked.
    const Case cases[] = {
        { QDate(2026, 2, 28), false, locked },
        { QDate(2026, 3, 1), true, std::nullopt },
        { QDate(2026, 3, 31), true, std::nullopt },
        { QDate(2026, 4, 1), true, month },
        { QDate(2027, 3, 5), true, month },
        { QDate(2026, 4, 1), false, std::nullopt },
        { QDate(), false, locked },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DocumentRules::lockRefusal(lock, c.date, c.strict), c.expected);
    }
    // With locking off the month rule does not apply either.
    EXPECT_EQ(
        DocumentRules::lockRefusal({ lockingDisabledDate(), QStringLiteral("X") }, QDate(2026, 7, 1), true),
        std::nullopt);
    // systemLockDate() refuses even a date decades past the others here.
    EXPECT_TRUE(DocumentRules::lockRefusal(systemLockDate(), QDate(2049, 12, 31), false).has_value());
}
