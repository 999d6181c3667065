/*
 * Tests ReceiptStore on the OFR table of the fresh transaction database StoreFixture opens for
 * each test. One receipt number may own several rows. find answers with the first stored one,
 * while update and remove act on all of them and return how many they touched. Numbers are ranked
 * by their last eight characters. Further tests cover an attached database reached by alias, a
 * dropped table raising DbError, and a member's receipt list.
 */
#include "records/ReceiptStore.h"

#include "StoreFixture.h"
#include "foundation/DbError.h"

using namespace drav;

namespace {

class ReceiptStoreTest : public test::StoreFixture
{
protected:
    // Only the number and amount vary. The other fields get distinct values, with fractional
    // surcharge and promptz amounts, so a swapped or rounded column shows in expectSame.
    static Receipt receipt(const QString& number, double amount)
    {
        Receipt r;
        r.orno = number;
        r.dates = QDate(2026, 3, 9);
        r.tracode = QStringLiteral("2");
        r.tradesc = QStringLiteral("IOU");
        r.paycode = QStringLiteral("000002");
        r.paydesc = QStringLiteral("SANTOS, MARIA C.");
        r.amount = Money::fromDouble(amount);
        r.surcharge = Money::fromDouble(12.5);
        r.reccode = QStringLiteral("000001");
        r.recdesc = QStringLiteral("ANNA");
        r.remarks = QStringLiteral("first");
        r.areacode = QStringLiteral("900001");
        r.areadesc = QStringLiteral("MAIN, NORTH");
        r.charpay = QStringLiteral("CASH");
        r.duedate = QDate(2026, 4, 1);
        r.times = QTime(10, 15, 30);
        r.promptz = Money::fromDouble(3.25);
        r.dateposted = QDate(2026, 3, 10);
        return r;
    }

    // One EXPECT_EQ per field, so a failure message names the field that differs.
    void expectSame(const Receipt& a, const Receipt& b)
    {
        EXPECT_EQ(a.orno, b.orno);
        EXPECT_EQ(a.dates, b.dates);
        EXPECT_EQ(a.tracode, b.tracode);
        EXPECT_EQ(a.tradesc, b.tradesc);
        EXPECT_EQ(a.paycode, b.paycode);
        EXPECT_EQ(a.paydesc, b.paydesc);
        EXPECT_EQ(a.amount, b.amount);
        EXPECT_EQ(a.surcharge, b.surcharge);
        EXPECT_EQ(a.reccode, b.reccode);
        EXPECT_EQ(a.recdesc, b.recdesc);
        EXPECT_EQ(a.remarks, b.remarks);
        EXPECT_EQ(a.areacode, b.areacode);
        EXPECT_EQ(a.areadesc, b.areadesc);
        EXPECT_EQ(a.charpay, b.charpay);
        EXPECT_EQ(a.duedate, b.duedate);
        EXPECT_EQ(a.times, b.times);
        EXPECT_EQ(a.promptz, b.promptz);
        EXPECT_EQ(a.dateposted, b.dateposted);
    }
};

} // namespace

TEST_F(ReceiptStoreTest, AStoredReceiptReadsBackFieldByField)
{
    ReceiptStore store(*db);
    const Receipt written = receipt(QStringLiteral("00000007"), 500);
    store.insert(written);
    const std::optional<Receipt> read = store.find(QStringLiteral("00000007"));
    ASSERT_TRUE(read.has_value());
    expectSame(*read, written);
    EXPECT_FALSE(store.find(QStringLiteral("00000008")).has_value());
}

TEST_F(ReceiptStoreTest, TheFirstStoredRowAnswersForANumberAndEditsReachEveryRow)
{
    ReceiptStore store(*db);
    store.insert(receipt(QStringLiteral("00000007"), 500));
    store.insert(receipt(QStringLiteral("00000007"), 20));
    store.insert(receipt(QStringLiteral("00000009"), 30));
    // Two rows share 00000007, and the one inserted first, for 500, answers.
    EXPECT_DOUBLE_EQ(store.find(QStringLiteral("00000007"))->amount.toDouble(), 500);
    const QList<QVariantMap> rows = store.storedRows(QStringLiteral("00000007"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[1].value(QStringLiteral("amount")).toDouble(), 20);
    // In the raw row the due date reads as ISO text.
    EXPECT_EQ(rows[0].value(QStringLiteral("duedate")).toString(), QStringLiteral("2026-04-01"));

    // In order: amount, surcharge (an empty Money, read back as 0), date, due date, charpay,
    // remarks.
    const ReceiptEdit edit { Money::fromDouble(450), Money {}, QDate(2026, 3, 8), QDate(2026, 5, 1),
        QStringLiteral("CHECK"), QStringLiteral("changed") };
    EXPECT_EQ(store.update(QStringLiteral("00000007"), edit), 2);
    const Receipt changed = *store.find(QStringLiteral("00000007"));
    EXPECT_DOUBLE_EQ(changed.amount.toDouble(), 450);
    EXPECT_DOUBLE_EQ(changed.surcharge.toDouble(), 0);
    EXPECT_EQ(changed.dates, QDate(2026, 3, 8));
    EXPECT_EQ(changed.duedate, QDate(2026, 5, 1));
    EXPECT_EQ(changed.charpay, QStringLiteral("CHECK"));
    EXPECT_EQ(changed.remarks, QStringLiteral("changed"));
    EXPECT_EQ(changed.paycode, QStringLiteral("000002")) << "what the editor does not touch stays";
    EXPECT_DOUBLE_EQ(store.find(QStringLiteral("00000009"))->amount.toDouble(), 30);

    EXPECT_EQ(store.remove(QStringLiteral("00000007")), 2);
    EXPECT_FALSE(store.find(QStringLiteral("00000007")).has_value());
    EXPECT_TRUE(store.storedRows(QStringLiteral("00000007")).isEmpty());
    // Both rows of 00000007 are gone and only 00000009 is left.
    EXPECT_EQ(count("SELECT count(*) FROM OFR"), 1);
}

TEST_F(ReceiptStoreTest, NumbersAreRankedByTheirLastEightCharacters)
{
    struct Case
    {
        QStringList stored;
        std::optional<qint64> highest;
        std::optional<qint64> freeBelowTop;
    };
    // The free number is the first unused one counting down from the highest stored. 12 gives 11,
    // since AB00000012 ranks as 12. With 99999999 and 99999998 taken it is 99999997. With 2 and 1
    // both taken there is none.
    const Case cases[] = {
        { {}, std::nullopt, std::nullopt },
        { { QStringLiteral("00000003"), QStringLiteral("AB00000012"), QStringLiteral("00000005") }, 12, 11 },
        { { QStringLiteral("99999999"), QStringLiteral("99999998"), QStringLiteral("00000004") }, 99999999,
            99999997 },
        { { QStringLiteral("00000001"), QStringLiteral("00000002") }, 2, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.join(u',').toStdString());
        // The fixture's database lives for the whole test, so each case clears OFR first.
        db->execute(QStringLiteral("DELETE FROM OFR"));
        ReceiptStore store(*db);
        for (const QString& number : c.stored)
            store.insert(receipt(number, 1));
        EXPECT_EQ(store.highestNumber(), c.highest);
        EXPECT_EQ(store.highestFreeNumberBelow(99999999), c.freeBelowTop);
    }
}

TEST_F(ReceiptStoreTest, AnAttachedDatabaseIsReachedThroughItsAlias)
{
    // The second database is attached under the same alias the store is given next, so the insert
    // lands in other.OFR.
    attachAnother(QStringLiteral("other"));
    ReceiptStore other(*db, QStringLiteral("other"));
    other.insert(receipt(QStringLiteral("00000021"), 75));
    EXPECT_TRUE(other.find(QStringLiteral("00000021")).has_value());
    EXPECT_EQ(other.highestNumber(), 21);
    // A store without the alias reads the main file's OFR and must not see the row.
    EXPECT_FALSE(ReceiptStore(*db).find(QStringLiteral("00000021")).has_value());
    EXPECT_EQ(count("SELECT count(*) FROM other.OFR"), 1);
}

TEST_F(ReceiptStoreTest, AnEngineFaultIsNotTakenForAMissingReceipt)
{
    // With OFR gone, reads and writes must throw DbError rather than return empty or nothing.
    db->execute(QStringLiteral("DROP TABLE OFR"));
    ReceiptStore store(*db);
    EXPECT_THROW(store.find(QStringLiteral("00000007")), DbError);
    EXPECT_THROW(store.highestNumber(), DbError);
    EXPECT_THROW(store.insert(receipt(QStringLiteral("00000007"), 1)), DbError);
}

TEST_F(ReceiptStoreTest, MemberReceiptsListEachNumberOnceNewestFirst)
{
    ReceiptStore store(*db);
    struct Row
    {
        const char* orno;
        QDate date;
        QTime time;
        const char* member;
    };
    // The expected order is newest date and time first, with each number once: 00000002 (9 March,
    // 11:00), then 00000001 (9:00), then 00000003 (8 March). 00000004 belongs to another member.
    const Row rows[] = {
        { "00000001", QDate(2026, 3, 9), QTime(9, 0), "000002" },
        { "00000002", QDate(2026, 3, 9), QTime(11, 0), "000002" },
        { "00000002", QDate(2026, 3, 9), QTime(11, 0), "000002" }, // a second row of the same P.R.
        { "00000003", QDate(2026, 3, 8), QTime(15, 0), "000002" },
        { "00000004", QDate(2026, 3, 10), QTime(8, 0), "000009" },
    };
    for (const Row& row : rows) {
        Receipt r = receipt(QString::fromLatin1(row.orno), 10);
        r.dates = row.date;
        r.times = row.time;
        r.paycode = QString::fromLatin1(row.member);
        store.insert(r);
    }
    QStringList numbers;
    for (const ReceiptListRow& row : store.memberReceipts(QStringLiteral("000002"))) {
        numbers << row.orno;
        EXPECT_EQ(row.duedate, QDate(2026, 4, 1));
        EXPECT_EQ(row.tradesc, QStringLiteral("IOU"));
    }
    EXPECT_EQ(numbers,
        (QStringList { QStringLiteral("00000002"), QStringLiteral("00000001"), QStringLiteral("00000003") }));
    EXPECT_TRUE(store.memberReceipts(QStringLiteral("000005")).isEmpty());
}
