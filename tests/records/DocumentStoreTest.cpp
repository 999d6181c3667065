/*
 * Tests DocumentStore, which keeps the headers and item lines of the four record kinds, each kind
 * in the tables documentTables names for it. The fixture builds fixed headers and lines.
 * DocumentListTest stores three documents per kind whose numbers, dates, parties and outlets each
 * sort differently, so every order can be told apart. Other tests cover line order and sums, the
 * posted state read from lines, stock totals from submitted documents only, submission marks and
 * numbering through an attached database, and DbError thrown by a broken table.
 */
#include "records/DocumentStore.h"

#include "StoreFixture.h"
#include "foundation/DbError.h"
#include "records/DocumentMarks.h"
#include "records/SearchPattern.h"
#include "records/TraStore.h"

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// Appended to recDesc, this mark makes a document count as submitted; the stock totals and
// IsSubmitted both depend on it.
const QString Submitted = QStringLiteral("\u00BA");

class DocumentStoreTest : public test::StoreFixture
{
protected:
    // A header with every field filled and distinct, dated March 2 with outlet 900001 and discount
    // 5, so a round trip shows which column each field lands in.
    static DocumentHeader stockHeader(RecordKind kind, const QString& number, const QString& recDesc)
    {
        DocumentHeader h;
        h.kind = kind;
        h.number = number;
        h.date = QDate(2026, 3, 2);
        h.outletCode = QStringLiteral("900001");
        h.outletName = QStringLiteral("MAIN, NORTH");
        h.partyCode = QStringLiteral("130001");
        h.partyName = QStringLiteral("WAREHOUSE");
        h.recCode = QStringLiteral("000001");
        h.recDesc = recDesc;
        h.remarks = QStringLiteral("by truck");
        h.discount = 5;
        h.sino = QStringLiteral("SI-1");
        return h;
    }

    // The quantity sets the amounts: gross is qty times 100 and net is qty times 90. So qty 3
    // gives 300 and 270, and a negative qty gives negative amounts.
    static ItemLine line(const QString& item, double qty, bool posted = false)
    {
        ItemLine l;
        l.itemCode = item;
        l.itemDesc = QStringLiteral("LIPSTICK ROSE RED");
        l.priceCode = QStringLiteral("001");
        l.price = Money::fromDouble(100);
        l.priceDesc = QStringLiteral("MEMBER PRICE");
        l.qty = qty;
        l.grossAmount = Money::fromDouble(qty * 100);
        l.discount = 10;
        l.netAmount = Money::fromDouble(qty * 90);
        l.posted = posted;
        return l;
    }
};

// The kinds whose headers DocumentStore writes directly; AllKinds adds Tra, whose headers go
// through TraStore.
const RecordKind StockKinds[] = { RecordKind::Dr, RecordKind::Str, RecordKind::Rep };
const RecordKind AllKinds[] = { RecordKind::Tra, RecordKind::Dr, RecordKind::Str, RecordKind::Rep };

// Three documents of a kind for its lists: the source (or, for an S.T.R., the receiving outlet the search
// shows) and the list's own name column differ, so that a list reading the wrong column shows it.
class DocumentListTest : public DocumentStoreTest
{
protected:
    struct Row
    {
        const char* number;
        QDate date;
        const char* party; // namedesc or fromdesc
        const char* outlet; // outdesc or todesc
        const char* tag; // tratype or sino
    };

    // The tag goes into traType for a T.R.A. and into sino for the others, matching the field each
    // kind shows in brackets.
    void store(RecordKind kind)
    {
        // By number the order is 1-2-3, by date 2-3-1, by party 2-1-3 and by outlet 3-1-2.
        const Row rows[] = {
            { "000001", QDate(2026, 3, 3), "BETA", "OUT B", "IOU" },
            { "000002", QDate(2026, 3, 1), "ALPHA", "OUT C", "" },
            { "000003", QDate(2026, 3, 2), "CHARLIE", "OUT A", "OTC" },
        };
        for (const Row& r : rows) {
            DocumentHeader h = stockHeader(kind, QString::fromLatin1(r.number), QStringLiteral("ANNA"));
            h.date = r.date;
            h.partyName = QString::fromLatin1(r.party);
            h.outletName = QString::fromLatin1(r.outlet);
            if (kind == RecordKind::Tra) {
                h.traType = QString::fromLatin1(r.tag);
                TraStore(*db).insert(h);
            } else {
                h.sino = QString::fromLatin1(r.tag);
                DocumentStore(*db, kind).insertHeader(h);
            }
        }
    }
};

} // namespace

TEST_F(DocumentListTest, TheListIsInTheOrderAskedForWithTheKindsNameAndTag)
{
    struct Case
    {
        DocumentListOrder order;
        int limit;
        QStringList numbers;
    };
    // Default lists the highest number first, and limit 0 means no limit. Date and Name sort on
    // the header date and the party column for every kind, S.T.R. included.
    const Case cases[] = {
        { DocumentListOrder::Default, 0, { u"000003"_s, u"000002"_s, u"000001"_s } },
        { DocumentListOrder::Default, 2, { u"000003"_s, u"000002"_s } },
        { DocumentListOrder::Number, 0, { u"000001"_s, u"000002"_s, u"000003"_s } },
        { DocumentListOrder::Date, 0, { u"000002"_s, u"000003"_s, u"000001"_s } },
        { DocumentListOrder::Name, 0, { u"000002"_s, u"000001"_s, u"000003"_s } },
    };
    for (const RecordKind kind : AllKinds) {
        SCOPED_TRACE(documentTables(kind).word);
        // Each kind writes to its own tables, so storing three documents per pass does not add to
        // the previous kind's lists.
        store(kind);
        DocumentStore documents(*db, kind);
        for (const Case& c : cases) {
            SCOPED_TRACE(int(c.order));
            QStringList numbers;
            for (const DocumentListRow& row : documents.list(c.order, c.limit))
                numbers << row.number;
            EXPECT_EQ(numbers, c.numbers);
        }
        const QList<DocumentListRow> rows = documents.list(DocumentListOrder::Number);
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0].date, QDate(2026, 3, 3));
        // A T.R.A. shows its type; the others their S.I. number, even an empty one.
        EXPECT_EQ(rows[0].name, u"BETA (IOU)"_s);
        EXPECT_EQ(rows[1].name, u"ALPHA ()"_s);
        EXPECT_EQ(rows[2].name, u"CHARLIE (OTC)"_s);
    }
}

TEST_F(DocumentListTest, SearchLinesShowTheSearchedNameAndMatchNameNumberOrSino)
{
    for (const RecordKind kind : AllKinds) {
        SCOPED_TRACE(documentTables(kind).word);
        store(kind);
        DocumentStore documents(*db, kind);
        const bool str = kind == RecordKind::Str;
        const bool tra = kind == RecordKind::Tra;
        // By the searched name, then number: the S.T.R. is searched by its receiving outlet.
        const QStringList all = str
            ? QStringList { u"OUT A - 000003"_s, u"OUT B - 000001"_s, u"OUT C - 000002"_s }
            : QStringList { u"ALPHA - 000002"_s, u"BETA - 000001"_s, u"CHARLIE - 000003"_s };
        EXPECT_EQ(documents.searchLines(), all);
        // searchLinesOn keeps only documents of that date and puts the date, as MM/dd/yyyy,
        // between name and number.
        EXPECT_EQ(documents.searchLinesOn(QDate(2026, 3, 2)),
            QStringList { str ? u"OUT A - 03/02/2026 - 000003"_s : u"CHARLIE - 03/02/2026 - 000003"_s });
        EXPECT_TRUE(documents.searchLinesOn(QDate(2026, 3, 4)).isEmpty());

        struct Case
        {
            QString text;
            QStringList lines;
        };
        const Case cases[] = {
            // Part of the number.
            { u"0002"_s, { str ? u"OUT C - 000002"_s : u"ALPHA - 000002"_s } },
            // Part of the name, in any case; a matching line of a kind with an S.I. number shows it.
            { str ? u"ut a"_s : u"harl"_s,
                { str         ? u"OUT A (OTC) - 000003"_s
                        : tra ? u"CHARLIE - 000003"_s
                              : u"CHARLIE (OTC) - 000003"_s } },
            // The S.I. number matches all but a T.R.A.
            { u"IOU"_s,
                tra ? QStringList {}
                    : QStringList { str ? u"OUT B (IOU) - 000001"_s : u"BETA (IOU) - 000001"_s } },
            // A typed % is taken literally.
            { u"%"_s, {} },
        };
        // searchPatternFor builds the pattern from the typed text, which is why % matches only
        // itself.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            EXPECT_EQ(documents.searchLinesMatching(searchPatternFor(c.text)), c.lines);
        }
    }
}

TEST_F(DocumentListTest, NumberDateAndPartyOfOneDocument)
{
    for (const RecordKind kind : AllKinds) {
        SCOPED_TRACE(documentTables(kind).word);
        store(kind);
        DocumentStore documents(*db, kind);
        // The name is the receiving outlet for an S.T.R. and the party for the others, as in the
        // search lines rather than the list's party column.
        const std::optional<DocumentListRow> row = documents.numberDateAndParty(QStringLiteral("000003"));
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->number, QStringLiteral("000003"));
        EXPECT_EQ(row->date, QDate(2026, 3, 2));
        EXPECT_EQ(row->name, kind == RecordKind::Str ? u"OUT A"_s : u"CHARLIE"_s);
        EXPECT_FALSE(documents.numberDateAndParty(QStringLiteral("000004")).has_value());
    }
}

namespace { } // namespace

TEST_F(DocumentStoreTest, AStockHeaderIsWrittenReadAndRewrittenUnderItsKindsTables)
{
    // Each stock kind gets its own store; the counts after the loop show each kind wrote exactly
    // one row to its own table.
    for (const RecordKind kind : StockKinds) {
        SCOPED_TRACE(documentTables(kind).word);
        DocumentStore store(*db, kind);
        const DocumentHeader written = stockHeader(kind, QStringLiteral("000010"), QStringLiteral("ANNA"));
        store.insertHeader(written);
        std::optional<DocumentHeader> read = store.header(QStringLiteral("000010"));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->kind, kind);
        EXPECT_EQ(read->number, written.number);
        EXPECT_EQ(read->date, written.date);
        EXPECT_EQ(read->outletCode, written.outletCode);
        EXPECT_EQ(read->outletName, written.outletName);
        EXPECT_EQ(read->partyCode, written.partyCode);
        EXPECT_EQ(read->partyName, written.partyName);
        EXPECT_EQ(read->recCode, written.recCode);
        EXPECT_EQ(read->recDesc, written.recDesc);
        EXPECT_EQ(read->remarks, written.remarks);
        EXPECT_DOUBLE_EQ(read->discount, written.discount);
        EXPECT_EQ(read->sino, written.sino);
        // A new header without lines is not posted.
        EXPECT_FALSE(read->posted);
        EXPECT_FALSE(store.header(QStringLiteral("000011")).has_value());

        DocumentHeader changed = *read;
        changed.partyName = QStringLiteral("OTHER SOURCE");
        changed.discount = 0;
        // updateHeader returns the number of rows changed, one here.
        EXPECT_EQ(store.updateHeader(changed), 1);
        EXPECT_EQ(store.header(QStringLiteral("000010"))->partyName, QStringLiteral("OTHER SOURCE"));
        EXPECT_DOUBLE_EQ(store.header(QStringLiteral("000010"))->discount, 0);
    }
    EXPECT_EQ(count("SELECT count(*) FROM DR"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM STR WHERE strno = '000010'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM REP"), 1);
}

TEST_F(DocumentStoreTest, LinesKeepTheirOrderAndAnswerForTheirDocumentAlone)
{
    // Each kind's item table is separate, so the same document numbers are reused on every pass.
    for (const RecordKind kind : { RecordKind::Tra, RecordKind::Dr, RecordKind::Str, RecordKind::Rep }) {
        SCOPED_TRACE(documentTables(kind).word);
        DocumentStore store(*db, kind);
        store.insertLine(QStringLiteral("000001"), line(QStringLiteral("10000011"), 3));
        store.insertLine(QStringLiteral("000001"), line(QStringLiteral("10000012"), -1));
        store.insertLine(QStringLiteral("000002"), line(QStringLiteral("10000011"), 7));

        const QList<ItemLine> lines = store.lines(QStringLiteral("000001"));
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0].itemCode, QStringLiteral("10000011"));
        EXPECT_EQ(lines[0].itemDesc, QStringLiteral("LIPSTICK ROSE RED"));
        EXPECT_EQ(lines[0].priceCode, QStringLiteral("001"));
        EXPECT_EQ(lines[0].priceDesc, QStringLiteral("MEMBER PRICE"));
        EXPECT_DOUBLE_EQ(lines[0].price.toDouble(), 100);
        EXPECT_DOUBLE_EQ(lines[0].qty, 3);
        EXPECT_DOUBLE_EQ(lines[0].grossAmount.toDouble(), 300);
        EXPECT_DOUBLE_EQ(lines[0].discount, 10);
        EXPECT_DOUBLE_EQ(lines[0].netAmount.toDouble(), 270);
        EXPECT_EQ(lines[1].itemCode, QStringLiteral("10000012"));
        // Row ids grow with insertion, and lines() without a column returns them in that order.
        EXPECT_LT(lines[0].rowId, lines[1].rowId);

        // The sums include the negative line. Quantity is 3 + -1 = 2, gross is 300 - 100 = 200 and
        // net is 270 - 90 = 180, while a document with no lines has a count of 0.
        const LineSums sums = store.lineSums(QStringLiteral("000001"));
        EXPECT_EQ(sums.count, 2);
        EXPECT_DOUBLE_EQ(sums.qty, 2);
        EXPECT_DOUBLE_EQ(sums.gross.toDouble(), 200);
        EXPECT_DOUBLE_EQ(sums.net.toDouble(), 180);
        EXPECT_EQ(store.lineSums(QStringLiteral("000009")).count, 0);

        // The last argument asks for a negative quantity: 10000011 has only +3 and 10000012 only
        // -1.
        EXPECT_TRUE(store.hasLineWithSign(QStringLiteral("000001"), QStringLiteral("10000011"), false));
        EXPECT_FALSE(store.hasLineWithSign(QStringLiteral("000001"), QStringLiteral("10000011"), true));
        EXPECT_TRUE(store.hasLineWithSign(QStringLiteral("000001"), QStringLiteral("10000012"), true));

        EXPECT_EQ(store.removeLine(QStringLiteral("000002"), lines[0].rowId), 0)
            << "a row id of another document removes nothing";
        EXPECT_EQ(store.removeLine(QStringLiteral("000001"), lines[0].rowId), 1);
        EXPECT_EQ(store.lines(QStringLiteral("000001")).size(), 1);
        // removeLines returns how many rows it took, the one remaining line here, and leaves
        // 000002's line in place.
        EXPECT_EQ(store.removeLines(QStringLiteral("000001")), 1);
        EXPECT_FALSE(store.hasLines(QStringLiteral("000001")));
        EXPECT_TRUE(store.hasLines(QStringLiteral("000002")));
    }
}

TEST_F(DocumentStoreTest, LinesAreReadInTheOrderOfAGridColumn)
{
    DocumentStore store(*db, RecordKind::Dr);
    const struct
    {
        const char* code;
        const char* desc;
        double qty;
    } rows[] = { { "10000028", "MASCARA", 5 }, { "10000011", "LIPSTICK", -1 }, { "10000158", "CREAM", 5 },
        { "10000012", "BLUSH", 2 } };
    for (const auto& r : rows) {
        ItemLine l = line(QString::fromLatin1(r.code), r.qty);
        l.itemDesc = QString::fromLatin1(r.desc);
        store.insertLine(QStringLiteral("000001"), l);
    }
    // A line of another document, with the lowest quantity, must not appear in any ordering.
    store.insertLine(QStringLiteral("000002"), line(QStringLiteral("10000001"), -9));
    const auto codes = [&](LineColumn column) {
        QStringList out;
        for (const ItemLine& l : store.lines(QStringLiteral("000001"), column))
            out << l.itemCode;
        return out.join(QLatin1Char(' '));
    };
    // By description the order is BLUSH, CREAM, LIPSTICK, MASCARA. By quantity, -1 and 2 come
    // before the two 5s.
    EXPECT_EQ(codes(LineColumn::ItemCode), QStringLiteral("10000011 10000012 10000028 10000158"));
    EXPECT_EQ(codes(LineColumn::ItemDesc), QStringLiteral("10000012 10000158 10000011 10000028"));
    // Equal quantities keep the order they were entered in.
    EXPECT_EQ(codes(LineColumn::Qty), QStringLiteral("10000011 10000012 10000028 10000158"));
}

TEST_F(DocumentStoreTest, ADocumentIsPostedWhenItsFirstLineArrivedPosted)
{
    DocumentStore store(*db, RecordKind::Dr);
    store.insertHeader(stockHeader(RecordKind::Dr, QStringLiteral("000001"), QStringLiteral("ANNA")));
    store.insertLine(QStringLiteral("000001"), line(QStringLiteral("10000011"), 1));
    EXPECT_FALSE(store.header(QStringLiteral("000001"))->posted);
    // Setting posted on the line alone flips the header's posted flag, so the header takes its
    // posted state from its lines.
    db->exec("UPDATE DRDetails SET posted = 1");
    EXPECT_TRUE(store.header(QStringLiteral("000001"))->posted);
    EXPECT_TRUE(store.lines(QStringLiteral("000001"))[0].posted);

    // remove deletes the header and its lines together.
    store.remove(QStringLiteral("000001"));
    EXPECT_FALSE(store.header(QStringLiteral("000001")).has_value());
    EXPECT_FALSE(store.hasLines(QStringLiteral("000001")));
}

TEST_F(DocumentStoreTest, OnlySubmittedDocumentsCountTowardsStock)
{
    struct Case
    {
        RecordKind kind;
        DocumentStore::Side side;
        double expected; // of the submitted document to the branch (5) and the one from it (2)
    };
    // Side To counts submitted documents whose outlet code is 900001, and Side From those whose
    // party code is. S.T.R. is checked both ways.
    const Case cases[] = {
        { RecordKind::Dr, DocumentStore::Side::To, 5 },
        { RecordKind::Str, DocumentStore::Side::To, 5 },
        { RecordKind::Rep, DocumentStore::Side::From, 2 },
        { RecordKind::Str, DocumentStore::Side::From, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(documentTables(c.kind).word);
        DocumentStore store(*db, c.kind);
        DocumentHeader in = stockHeader(c.kind, QStringLiteral("000001"), QStringLiteral("ANNA") + Submitted);
        DocumentHeader out
            = stockHeader(c.kind, QStringLiteral("000002"), QStringLiteral("ANNA") + Submitted);
        std::swap(out.outletCode, out.partyCode);
        DocumentHeader open = stockHeader(c.kind, QStringLiteral("000003"), QStringLiteral("ANNA"));
        store.insertHeader(in);
        store.insertHeader(out);
        store.insertHeader(open);
        store.insertLine(in.number, line(QStringLiteral("10000011"), 5));
        store.insertLine(out.number, line(QStringLiteral("10000011"), 2));
        // Neither the unsubmitted document's 50 nor the other item's 70 may reach either total.
        store.insertLine(open.number, line(QStringLiteral("10000011"), 50));
        store.insertLine(in.number, line(QStringLiteral("10000012"), 70));
        EXPECT_DOUBLE_EQ(
            store.submittedQuantity(c.side, QStringLiteral("900001"), QStringLiteral("10000011")),
            c.expected);
        // Both tables are emptied after each case because S.T.R. appears twice and would otherwise
        // count the previous case's documents.
        db->execute(
            QStringLiteral("DELETE FROM %1; DELETE FROM %2")
                .arg(QLatin1String(store.tables().headerTable), QLatin1String(store.tables().itemTable)));
    }
}

TEST_F(DocumentStoreTest, MarksAndNumbersWorkThroughAnAttachedDatabase)
{
    attachAnother(QStringLiteral("korb"));
    DocumentStore attached(*db, RecordKind::Str, QStringLiteral("korb"));
    attached.insertHeader(stockHeader(RecordKind::Str, QStringLiteral("AB000041"), QStringLiteral("ANNA")));
    attached.insertHeader(stockHeader(RecordKind::Str, QStringLiteral("000007"), QStringLiteral("ANNA")));
    // Marking an already marked document returns false. Withdrawing the submission restores
    // recDesc without the mark.
    EXPECT_TRUE(attached.markSubmitted(QStringLiteral("000007")));
    EXPECT_FALSE(attached.markSubmitted(QStringLiteral("000007")));
    EXPECT_TRUE(IsSubmitted(attached.header(QStringLiteral("000007"))->recDesc));
    EXPECT_TRUE(attached.withdrawSubmission(QStringLiteral("000007")));
    EXPECT_EQ(attached.header(QStringLiteral("000007"))->recDesc, QStringLiteral("ANNA"));
    // AB000041 is read as 41, so leading letters do not stop the number from counting.
    EXPECT_EQ(attached.highestNumber(), 41);
    EXPECT_EQ(attached.highestFreeNumberBelow(999999), 40);
    EXPECT_FALSE(DocumentStore(*db, RecordKind::Str).highestNumber().has_value())
        << "the main database's S.T.R.s are another table";

    // storedHeader and storedLines return raw column maps keyed by column name, with the date as
    // ISO text; an unknown number gives nullopt.
    const std::optional<QVariantMap> stored = attached.storedHeader(QStringLiteral("000007"));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->value(QStringLiteral("strno")).toString(), QStringLiteral("000007"));
    EXPECT_EQ(stored->value(QStringLiteral("dates")).toString(), QStringLiteral("2026-03-02"));
    EXPECT_FALSE(attached.storedHeader(QStringLiteral("000008")).has_value());
    attached.insertLine(QStringLiteral("000007"), line(QStringLiteral("10000011"), 2));
    const QList<QVariantMap> lines = attached.storedLines(QStringLiteral("000007"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value(QStringLiteral("itemcode")).toString(), QStringLiteral("10000011"));
}

TEST_F(DocumentStoreTest, AnEngineFaultIsNotTakenForAMissingDocument)
{
    // With the REP tables dropped, each read throws DbError instead of answering that the document
    // is missing.
    db->execute(QStringLiteral("DROP TABLE REP; DROP TABLE REPDetails"));
    DocumentStore store(*db, RecordKind::Rep);
    EXPECT_THROW(store.header(QStringLiteral("000001")), DbError);
    EXPECT_THROW(store.hasLines(QStringLiteral("000001")), DbError);
    EXPECT_THROW(store.lines(QStringLiteral("000001")), DbError);
    EXPECT_THROW(store.highestNumber(), DbError);
}

TEST_F(DocumentStoreTest, AReceivedLineKeepsItsPostingStateWhereATypedLineDoesNot)
{
    DocumentStore store(*db, RecordKind::Dr);
    // insertReceivedLine keeps the posted flag and the amounts it is given, while insertLine
    // writes the line unposted even when it was marked posted.
    store.insertReceivedLine(QStringLiteral("000001"), line(QStringLiteral("10000011"), 3, true));
    store.insertReceivedLine(QStringLiteral("000002"), line(QStringLiteral("10000011"), 3, false));
    store.insertLine(QStringLiteral("000003"), line(QStringLiteral("10000011"), 3, true));
    EXPECT_TRUE(store.lines(QStringLiteral("000001")).first().posted);
    EXPECT_DOUBLE_EQ(store.lines(QStringLiteral("000001")).first().netAmount.toDouble(), 270);
    EXPECT_FALSE(store.lines(QStringLiteral("000002")).first().posted);
    EXPECT_FALSE(store.lines(QStringLiteral("000003")).first().posted);
}
