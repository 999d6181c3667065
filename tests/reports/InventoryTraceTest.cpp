/*
 * Checks the inventory trace, which writes into the report's tracer table the documents behind one
 * grid figure of Item at outlet Here for the fixture's First to Last period. fill() writes a fixed
 * set of documents, and trace() runs PutInventoryTrace for one movement. tracer() reads the table
 * back as sorted one-line texts, so whole traces compare as lists. Further tests tie the balance
 * trace to the inventory grid and cover empty traces, progress and stopping.
 */
#include "InventoryFixture.h"

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

const QString Item = u"10000011"_s;
const QString Here = u"900001"_s;
const QString Qc = u"130001"_s;
const QString Makati = u"130002"_s;

class InventoryTraceTest : public test::InventoryFixture
{
protected:
    // Before March: 5 delivered, 1 released and 1 returned. In March: 3 delivered, 2 transferred in, a
    // replacement of 1, 4 transferred out, 2 released and 1 returned; an unsubmitted release of 9 and another
    // item's delivery that no trace of the item shows.
    void fill()
    {
        stock("DR", u"000001"_s, Here, Qc, QDate(2026, 2, 10), Item, 5);
        tra(u"000002"_s, QDate(2026, 2, 20), { { Item, 1 }, { Item, -1 } });
        stock("DR", u"000003"_s, Here, Qc, QDate(2026, 3, 2), Item, 3);
        stock("STR", u"000004"_s, Here, Qc, QDate(2026, 3, 3), Item, 2);
        stock("REP", u"000005"_s, Here, Makati, QDate(2026, 3, 4), Item, 1);
        stock("STR", u"000006"_s, Makati, Here, QDate(2026, 3, 5), Item, 4);
        tra(u"000007"_s, QDate(2026, 3, 6), { { Item, 2 }, { Item, -1 } });
        tra(u"000008"_s, QDate(2026, 3, 7), { { Item, 9 } }, false);
        stock("DR", u"000009"_s, Here, Qc, QDate(2026, 3, 8), u"10000028"_s, 6);
    }
    // Each tracer row as "date docno | counterpart | column=quantity", sorted.
    QStringList tracer() const
    {
        // Checks every row's outlet name and item text, then keeps only the nonzero columns, so
        // each text names just the figure the row adds.
        Database db(files.reportDatabase, Database::Mode::ReadOnly);
        Query q(db,
            "SELECT dates, docno, outcode, areadesc, itemdesc, begbal, drqty, repqty, strtraqty, traqty FROM "
            "tracer");
        const char* columns[] = { "begbal", "drqty", "repqty", "strtraqty", "traqty" };
        QStringList rows;
        while (q.next()) {
            QString row = q.text(0) + u' ' + q.text(1) + u" | "_s + q.text(2);
            EXPECT_EQ(q.text(3), u"MAIN"_s);
            EXPECT_EQ(q.text(4), u"LIPSTICK ROSE RED"_s);
            for (int c = 0; c < 5; ++c)
                if (q.number(5 + c) != 0)
                    row += u" | "_s + QString::fromLatin1(columns[c]) + u'='
                        + QString::number(q.number(5 + c));
            rows << row;
        }
        // Sorting makes the comparison independent of the table's row order.
        rows.sort();
        return rows;
    }
    InventoryTraceResult trace(TraceMovement movement, const StatementProgress& progress = {})
    {
        return PutInventoryTrace(files, First, Last, Here, Item, movement, progress);
    }
};

} // namespace

TEST_F(InventoryTraceTest, EachColumnTracesItsDocuments)
{
    fill();
    const QStringList received { u"2026-03-02 DR #000003 | From: QUEZON CITY | drqty=3"_s,
        u"2026-03-03 STR #000004 | From: QUEZON CITY | drqty=2"_s,
        u"2026-03-06 TRA #000007 | SOMEONE (Returned Item) | drqty=1"_s };
    const QStringList replacements { u"2026-03-04 REP #000005 | MAKATI CITY | repqty=1"_s };
    const QStringList sent { u"2026-03-05 STR #000006 | To: MAKATI CITY | strtraqty=4"_s };
    const QStringList released { u"2026-03-06 TRA #000007 | SOMEONE | traqty=2"_s };
    // The balance trace holds every March row plus one forwarded row dated the day before the
    // period: the February delivery of 5, release of 1 and return of 1 net to begbal 5.
    QStringList balance = received + replacements + sent + released
        + QStringList { u"2026-02-28 BEG. BAL. | - FORWARDED BALANCE - | begbal=5"_s };
    balance.sort();
    // The beginning-balance trace lists the February documents one by one instead; the single
    // T.R.A. gives one returned row and one released row.
    const std::pair<TraceMovement, QStringList> cases[] = {
        { TraceMovement::BeginningBalance,
            { u"2026-02-10 DR #000001 | From: QUEZON CITY | drqty=5"_s,
                u"2026-02-20 TRA #000002 | SOMEONE (Returned Item) | drqty=1"_s,
                u"2026-02-20 TRA #000002 | SOMEONE | traqty=1"_s } },
        { TraceMovement::Received, received },
        { TraceMovement::Replacements, replacements },
        { TraceMovement::TransfersSent, sent },
        { TraceMovement::TraReleases, released },
        { TraceMovement::Balance, balance },
    };
    // Each trace replaces the tracer rows; the unsubmitted release of 9 and the other item's
    // delivery appear in none of them.
    for (const auto& [movement, expected] : cases) {
        SCOPED_TRACE(int(movement));
        const InventoryTraceResult result = trace(movement);
        QStringList sorted = expected;
        sorted.sort();
        EXPECT_EQ(tracer(), sorted);
        EXPECT_EQ(result.rows, expected.size());
    }
}

TEST_F(InventoryTraceTest, TheTraceAddsUpToTheInventoryBalance)
{
    fill();
    trace(TraceMovement::Balance);
    // Worked: 5 + 3 + 2 + 1 + 1 - 4 - 2 = 6, which must equal Item's balance on the grid; sorted
    // by name, the grid puts COLOGNE 100ML (10000028) first and Item second.
    const double traced
        = count(files.reportDatabase, "SELECT sum(begbal + drqty + repqty - strtraqty - traqty) FROM tracer");
    build();
    const QList<InventoryRow> rows
        = inventoryRows(files.reportDatabase, u"MAIN"_s, InventorySort::ItemName, false);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.value(0).itemCode, u"10000028"_s);
    EXPECT_EQ(rows.value(1).itemCode, Item);
    EXPECT_EQ(rows.value(1).balance, traced);
    EXPECT_EQ(traced, 5 + 3 + 2 + 1 + 1 - 4 - 2);
}

TEST_F(InventoryTraceTest, AnItemWithoutDocumentsTracesNothingAndEmptiesTheLastTrace)
{
    fill();
    EXPECT_GT(trace(TraceMovement::Balance).rows, 0);
    // 10000158 has no documents in fill(), so its trace writes no row and also clears the rows the
    // balance trace left.
    const InventoryTraceResult none
        = PutInventoryTrace(files, First, Last, Here, u"10000158"_s, TraceMovement::Balance);
    EXPECT_EQ(none.rows, 0);
    EXPECT_TRUE(tracer().isEmpty());
}

TEST_F(InventoryTraceTest, ProgressCountsStatementsAndAStopLeavesTracerEmpty)
{
    fill();
    QList<int> totals;
    // A replacements trace runs a single statement, so the callback is called once.
    trace(TraceMovement::Replacements, [&](int, int total) {
        totals << total;
        return true;
    });
    EXPECT_EQ(totals, QList<int> { 1 });
    totals.clear();
    trace(TraceMovement::Balance, [&](int, int total) {
        totals << total;
        return true;
    });
    // The balance trace calls the callback seven times.
    EXPECT_EQ(totals.size(), 7);
    const InventoryTraceResult stopped
        = trace(TraceMovement::Balance, [](int done, int) { return done < 2; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(tracer().isEmpty());
}
