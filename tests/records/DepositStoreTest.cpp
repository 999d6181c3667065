/*
 * Tests DepositStore over the DEPOSITS table, where each row keeps its amount in amamount or
 * pmamount according to its batch. Rows go in through insert and come back per year, month and
 * batch through batchEntries. They are removed by matching date, batch, bank and amount, and
 * parseDepositBatch and depositBatchText convert a batch to and from text.
 */
#include "records/DepositStore.h"

#include "StoreFixture.h"

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

class DepositStoreTest : public test::StoreFixture
{
protected:
    // The store works on the fixture's main database; StoresWorkThroughAnAttachedFile shows one
    // built on an attached alias.
    DepositStoreTest()
        : store(*db)
    { }

    void add(const QDate& date, const QString& bank, DepositBatch batch, double amount)
    {
        store.insert({ date, bank, batch, Money::fromDouble(amount) });
    }

    // "day bank amount" of each entry, to compare whole lists at once.
    static QStringList lines(const QList<DepositEntry>& entries)
    {
        QStringList out;
        // Amounts print with two decimals, so 100.5 reads 100.50 and a lost centavo would show.
        for (const DepositEntry& e : entries)
            out << QString::number(e.date.day()) + u' ' + e.bank + u' '
                    + QString::number(e.amount.toDouble(), 'f', 2);
        return out;
    }

    DepositStore store;
};

} // namespace

TEST_F(DepositStoreTest, AnEntryFillsOnlyTheAmountOfItsBatch)
{
    // 1500.254 is kept as 1500.25, and the other batch's column stays NULL rather than zero.
    add(QDate(2026, 3, 3), u"BDO"_s, DepositBatch::Am, 1500.254);
    add(QDate(2026, 3, 3), u"LIGHT BILL"_s, DepositBatch::Pm, -20);
    Query q(*db, "SELECT dates, bank, amamount, pmamount FROM DEPOSITS ORDER BY rowid");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), u"2026-03-03"_s);
    EXPECT_EQ(q.text(1), u"BDO"_s);
    EXPECT_DOUBLE_EQ(q.number(2), 1500.25); // to the centavo
    EXPECT_TRUE(q.isNull(3));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.isNull(2));
    EXPECT_DOUBLE_EQ(q.number(3), -20);
    EXPECT_FALSE(q.next());
}

TEST_F(DepositStoreTest, ABatchListHoldsTheMonthOfTheYearInOrder)
{
    add(QDate(2026, 3, 4), u"BPI"_s, DepositBatch::Am, 300);
    add(QDate(2026, 3, 3), u"BPI"_s, DepositBatch::Am, 200);
    add(QDate(2026, 3, 3), u"BPI"_s, DepositBatch::Am, 100);
    add(QDate(2026, 3, 3), u"ALLOWANCE"_s, DepositBatch::Am, 50);
    add(QDate(2026, 3, 31), u"BDO"_s, DepositBatch::Am, -75);
    // Not listed: another batch, the months around, another year, and a row written with both amounts
    // empty by hand.
    add(QDate(2026, 3, 3), u"BDO"_s, DepositBatch::Pm, 999);
    add(QDate(2026, 2, 28), u"BDO"_s, DepositBatch::Am, 999);
    add(QDate(2026, 4, 1), u"BDO"_s, DepositBatch::Am, 999);
    add(QDate(2025, 3, 3), u"BDO"_s, DepositBatch::Am, 999);
    // The ZERO row holds 0 in amamount and is left out of the AM list as well, so a zero amount is
    // not listed either.
    db->exec("INSERT INTO DEPOSITS (dates, bank, amamount) VALUES ('2026-03-05', 'ZERO', 0)");
    db->exec("INSERT INTO DEPOSITS (dates, bank) VALUES ('2026-03-05', 'EMPTY')");

    // Entries sort by day, then bank, then amount. BPI 200 was inserted before BPI 100 yet lists
    // after it, and the negative amount is kept.
    EXPECT_EQ(lines(store.batchEntries(2026, 3, DepositBatch::Am)),
        (QStringList { u"3 ALLOWANCE 50.00"_s, u"3 BPI 100.00"_s, u"3 BPI 200.00"_s, u"4 BPI 300.00"_s,
            u"31 BDO -75.00"_s }));
    EXPECT_EQ(lines(store.batchEntries(2026, 3, DepositBatch::Pm)), QStringList { u"3 BDO 999.00"_s });
    EXPECT_TRUE(store.batchEntries(2026, 5, DepositBatch::Am).isEmpty());
}

TEST_F(DepositStoreTest, RemovingTakesEveryRowOfThatDateBatchBankAndAmount)
{
    add(QDate(2026, 3, 3), u"BPI"_s, DepositBatch::Am, 100);
    add(QDate(2026, 3, 3), u"BPI"_s, DepositBatch::Am, 100);
    add(QDate(2026, 3, 3), u"BPI"_s, DepositBatch::Am, 100.5); // another amount
    add(QDate(2026, 3, 3), u"BPI"_s, DepositBatch::Pm, 100); // another batch
    add(QDate(2026, 3, 4), u"BPI"_s, DepositBatch::Am, 100); // another day
    add(QDate(2026, 3, 3), u"BDO"_s, DepositBatch::Am, 100); // another bank

    // The bank matches regardless of case, and both identical rows go at once, so the count is 2.
    // Repeating the call finds nothing and returns 0.
    EXPECT_EQ(store.remove({ QDate(2026, 3, 3), u"bpi"_s, DepositBatch::Am, Money::fromDouble(100) }), 2);
    EXPECT_EQ(count("SELECT count(*) FROM DEPOSITS"), 4);
    EXPECT_EQ(lines(store.batchEntries(2026, 3, DepositBatch::Am)),
        (QStringList { u"3 BDO 100.00"_s, u"3 BPI 100.50"_s, u"4 BPI 100.00"_s }));
    EXPECT_EQ(store.remove({ QDate(2026, 3, 3), u"BPI"_s, DepositBatch::Am, Money::fromDouble(100) }), 0);
}

TEST_F(DepositStoreTest, StoresWorkThroughAnAttachedFile)
{
    // Under the korb alias, inserts and reads touch korb.DEPOSITS only.
    attachAnother(u"korb"_s);
    DepositStore attached(*db, u"korb"_s);
    attached.insert({ QDate(2026, 3, 3), u"BPI"_s, DepositBatch::Pm, Money::fromDouble(10) });
    EXPECT_EQ(count("SELECT count(*) FROM korb.DEPOSITS"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM main.DEPOSITS"), 0);
    EXPECT_EQ(attached.batchEntries(2026, 3, DepositBatch::Pm).size(), 1);
}

TEST(DepositBatchText, ReadsTheTwoBatchesOnly)
{
    const struct
    {
        QString text;
        std::optional<DepositBatch> batch;
    } cases[] = {
        { u"AM"_s, DepositBatch::Am },
        { u" pm "_s, DepositBatch::Pm },
        { u"Am"_s, DepositBatch::Am },
        { u"A"_s, std::nullopt },
        { u"AMPM"_s, std::nullopt },
        { QString(), std::nullopt },
    };
    // Input is trimmed and case is ignored, but only AM or PM as a whole word parses. One letter,
    // both together, or an empty string give nullopt.
    for (const auto& c : cases)
        EXPECT_EQ(parseDepositBatch(c.text), c.batch) << c.text.toStdString();
    EXPECT_EQ(depositBatchText(DepositBatch::Am), u"AM"_s);
    EXPECT_EQ(depositBatchText(DepositBatch::Pm), u"PM"_s);
}
