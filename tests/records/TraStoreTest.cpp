/*
 * Tests TraStore, which reads and writes T.R.A. header rows of the TRA table as DocumentHeader
 * values. It covers the full round trip and the single-field setters. It covers member queries
 * ordered by date and time or by stored order. It covers the submitted and held marks carried at
 * the end of recDesc and cash receipt numbers read from the trailing digits of the address. It
 * also covers a store bound to an attached database alias, and DbError raised for a missing table
 * rather than an empty answer. The fixture helper tra() fills every other field with fixed values,
 * so each test varies only what it checks.
 */
#include "records/TraStore.h"

#include "StoreFixture.h"
#include "foundation/DbError.h"
#include "records/DocumentStore.h"

using namespace drav;

namespace {

// A recDesc ending in this mark is read as submitted. A trailing "*" after it marks the T.R.A. as
// held, which the tests below treat as not submitted.
const QString Submitted = QStringLiteral("\u00BA");

class TraStoreTest : public test::StoreFixture
{
protected:
    // Builds a complete Tra header with fixed outlet, party, address, up and due-date fields. The
    // discounts and nets are left at the DocumentHeader defaults, which the round trip reads back
    // as 0.
    static DocumentHeader tra(const QString& number, const QString& member, const QString& type,
        const QString& recDesc, const QDate& date = QDate(2026, 3, 2), const QTime& time = QTime(9, 30, 15))
    {
        DocumentHeader h;
        h.kind = RecordKind::Tra;
        h.number = number;
        h.date = date;
        h.time = time;
        h.outletCode = QStringLiteral("900001");
        h.outletName = QStringLiteral("MAIN, NORTH");
        h.partyCode = member;
        h.partyName = QStringLiteral("SANTOS, MARIA C.");
        h.address = QStringLiteral("12 Rizal St.");
        h.recCode = QStringLiteral("000001");
        h.recDesc = recDesc;
        h.statCode = QStringLiteral("2");
        h.traType = type;
        h.upCode = QStringLiteral("000003");
        h.upDesc = QStringLiteral("REYES, JUAN");
        h.dueDate = QDate(2026, 4, 1);
        return h;
    }
};

} // namespace

TEST_F(TraStoreTest, AHeaderIsWrittenReadAndRewrittenFieldByField)
{
    TraStore store(*db);
    const DocumentHeader written = tra(
        QStringLiteral("000100"), QStringLiteral("000002"), QStringLiteral("IOU"), QStringLiteral("ANNA"));
    store.insert(written);
    std::optional<DocumentHeader> read = store.find(QStringLiteral("000100"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->kind, RecordKind::Tra);
    EXPECT_EQ(read->number, written.number);
    EXPECT_EQ(read->date, written.date);
    EXPECT_EQ(read->time, written.time);
    EXPECT_EQ(read->outletCode, written.outletCode);
    EXPECT_EQ(read->outletName, written.outletName);
    EXPECT_EQ(read->partyCode, written.partyCode);
    EXPECT_EQ(read->partyName, written.partyName);
    EXPECT_EQ(read->address, written.address);
    EXPECT_EQ(read->recCode, written.recCode);
    EXPECT_EQ(read->recDesc, written.recDesc);
    EXPECT_EQ(read->statCode, written.statCode);
    EXPECT_EQ(read->traType, written.traType);
    EXPECT_EQ(read->upCode, written.upCode);
    EXPECT_EQ(read->upDesc, written.upDesc);
    EXPECT_EQ(read->dueDate, written.dueDate);
    EXPECT_DOUBLE_EQ(read->discount, 0);
    EXPECT_DOUBLE_EQ(read->discount2, 0);
    EXPECT_DOUBLE_EQ(read->discount3, 0);
    // An unknown number gives an empty optional, not an exception.
    EXPECT_FALSE(store.find(QStringLiteral("000101")).has_value());
    // The generic reader of the four kinds reads the same row.
    EXPECT_EQ(DocumentStore(*db, RecordKind::Tra).header(QStringLiteral("000100"))->upDesc, written.upDesc);

    DocumentHeader changed = *read;
    changed.traType = QStringLiteral("CSH");
    changed.address = QStringLiteral("12 Rizal St. - 00000001");
    changed.time = QTime(11, 0, 0);
    // update answers with the count of rows it changed: 1 for the single number here.
    EXPECT_EQ(store.update(changed), 1);
    read = store.find(QStringLiteral("000100"));
    EXPECT_EQ(read->traType, QStringLiteral("CSH"));
    EXPECT_EQ(read->address, changed.address);
    EXPECT_EQ(read->time, QTime(11, 0, 0));

    // setDueDate rewrites only the due date. The other changes made through update above remain.
    store.setDueDate(QStringLiteral("000100"), QDate(2026, 5, 15));
    EXPECT_EQ(store.find(QStringLiteral("000100"))->dueDate, QDate(2026, 5, 15));
}

TEST_F(TraStoreTest, SetNetsChangesOnlyTheNamedTra)
{
    TraStore store(*db);
    store.insert(
        tra(QStringLiteral("000100"), QStringLiteral("000002"), QStringLiteral("IOU"), QStringLiteral("A")));
    store.insert(
        tra(QStringLiteral("000101"), QStringLiteral("000002"), QStringLiteral("IOU"), QStringLiteral("A")));
    // setNets answers with the rows it changed. Here 000100 becomes 1234.5, 000101 stays 0, and an
    // unknown number changes 0 rows.
    EXPECT_EQ(store.setNets(QStringLiteral("000100"), Money::fromDouble(1234.5)), 1);
    EXPECT_DOUBLE_EQ(store.find(QStringLiteral("000100"))->nets.toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(store.find(QStringLiteral("000101"))->nets.toDouble(), 0);
    EXPECT_EQ(store.setNets(QStringLiteral("000999"), Money::fromDouble(1)), 0);
}

TEST_F(TraStoreTest, AMembersNewestAndFirstTraAreFoundByDateAndByStoredOrder)
{
    TraStore store(*db);
    const QString member = QStringLiteral("000002");
    // newestOfMember picks by date, then time: 000001 (3/5 at 16:00) beats 000003 (3/5 at 8:00)
    // and 000002 (3/1). firstOfMember gives 000003, the first inserted, though its number is not
    // the lowest. Member 000004's later T.R.A. of 3/9 takes part in neither query.
    store.insert(tra(QStringLiteral("000003"), member, QStringLiteral("OTC"), QStringLiteral("ANNA"),
        QDate(2026, 3, 5), QTime(8, 0)));
    store.insert(tra(QStringLiteral("000001"), member, QStringLiteral("IOU"), QStringLiteral("ANNA"),
        QDate(2026, 3, 5), QTime(16, 0)));
    store.insert(tra(QStringLiteral("000002"), member, QStringLiteral("IOU"), QStringLiteral("ANNA"),
        QDate(2026, 3, 1), QTime(18, 0)));
    store.insert(tra(QStringLiteral("000009"), QStringLiteral("000004"), QStringLiteral("IOU"),
        QStringLiteral("ANNA"), QDate(2026, 3, 9)));
    EXPECT_EQ(store.newestOfMember(member)->number, QStringLiteral("000001"));
    EXPECT_EQ(store.firstOfMember(member)->number, QStringLiteral("000003"));
    EXPECT_TRUE(store.namesMember(member));
    // A member with no T.R.A. gives empty optionals and false.
    EXPECT_FALSE(store.newestOfMember(QStringLiteral("000005")).has_value());
    EXPECT_FALSE(store.firstOfMember(QStringLiteral("000005")).has_value());
    EXPECT_FALSE(store.namesMember(QStringLiteral("000005")));
}

TEST_F(TraStoreTest, TheNewestDueDateCountsOnlyTrasDueByTheDate)
{
    TraStore store(*db);
    const QString member = QStringLiteral("000002");
    // Inserts a submitted OTC T.R.A. for the member, with its own date, time and due date.
    auto add = [&](const char* number, const QDate& date, const QTime& time, const QDate& due) {
        DocumentHeader h
            = tra(QString::fromLatin1(number), member, QStringLiteral("OTC"), Submitted, date, time);
        h.dueDate = due;
        store.insert(h);
    };
    add("000001", QDate(2026, 2, 1), QTime(9, 0), QDate(2026, 3, 1));
    add("000002", QDate(2026, 2, 20), QTime(8, 0), QDate(2026, 3, 15));
    add("000003", QDate(2026, 2, 20), QTime(17, 0), QDate(2026, 3, 20));
    add("000004", QDate(2026, 3, 1), QTime(9, 0), QDate(2026, 4, 15));
    struct Case
    {
        QDate dueBy;
        std::optional<QDate> expected;
    };
    // Only T.R.A.s due on or before dueBy count. Up to 3/15, 000001 and 000002 qualify, and the
    // newer of the two, 000002 (2/20 at 8:00), gives 3/15. Up to 3/20, 000003 (2/20 at 17:00) also
    // qualifies and wins, giving 3/20. Up to 12/31, 000004 of 3/1 gives 4/15. Before 3/1, none
    // qualify.
    const Case cases[] = {
        { QDate(2026, 2, 28), std::nullopt },
        { QDate(2026, 3, 1), QDate(2026, 3, 1) },
        { QDate(2026, 3, 15), QDate(2026, 3, 15) }, // the newer T.R.A. of the same day is not due yet
        { QDate(2026, 3, 20), QDate(2026, 3, 20) }, // the later time of the same day wins
        { QDate(2026, 12, 31), QDate(2026, 4, 15) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.newestDueDateOfMember(member, c.dueBy), c.expected)
            << c.dueBy.toString().toStdString();
    EXPECT_FALSE(store.newestDueDateOfMember(QStringLiteral("000005"), QDate(2026, 12, 31)).has_value());
}

TEST_F(TraStoreTest, OnlySubmittedTrasAnswerTheCashiersQuestions)
{
    TraStore store(*db);
    const QString member = QStringLiteral("000002");
    // The type is in lower case, yet this submitted T.R.A. still counts as cash in
    // submittedCashSales.
    DocumentHeader cash = tra(QStringLiteral("000001"), member, QStringLiteral("csh"),
        QStringLiteral("ANNA") + Submitted, QDate(2026, 3, 10));
    store.insert(cash);
    // This one lacks the submitted mark, so its nets are left out of the sum.
    DocumentHeader openCash = tra(
        QStringLiteral("000002"), member, QStringLiteral("CSH"), QStringLiteral("ANNA"), QDate(2026, 3, 10));
    store.insert(openCash);
    DocumentHeader iou
        = tra(QStringLiteral("000003"), member, QStringLiteral("IOU"), QStringLiteral("ANNA") + Submitted);
    iou.dueDate = QDate(2026, 6, 1);
    store.insert(iou);
    // Held, and owned by another member, 000004. That member therefore has no submitted I.O.U. and
    // no submitted due date.
    DocumentHeader heldIou = tra(QStringLiteral("000004"), QStringLiteral("000004"), QStringLiteral("IOU"),
        QStringLiteral("ANNA") + Submitted + QStringLiteral("*"));
    store.insert(heldIou);
    // Both cash T.R.A.s get 250 directly, so the sum of 250 (not 500) shows that only the
    // submitted one is counted.
    db->exec("UPDATE TRA SET nets = 250 WHERE TRANo IN ('000001', '000002')");

    EXPECT_DOUBLE_EQ(store.submittedCashSales(QDate(2026, 3, 10)).toDouble(), 250);
    EXPECT_DOUBLE_EQ(store.submittedCashSales(QDate(2026, 3, 11)).toDouble(), 0);
    EXPECT_TRUE(store.memberHasSubmittedIou(member));
    EXPECT_FALSE(store.memberHasSubmittedIou(QStringLiteral("000004"))) << "a held I.O.U. is not submitted";
    EXPECT_TRUE(store.memberHasSubmittedDueDate(member, QDate(2026, 6, 1)));
    EXPECT_FALSE(store.memberHasSubmittedDueDate(member, QDate(2026, 7, 1)));
    // The submitted cash T.R.A. keeps tra()'s 4/1 due date and the I.O.U. has 6/1, so the latest
    // is 6/1.
    EXPECT_EQ(store.latestSubmittedDueDate(member), QDate(2026, 6, 1));
    EXPECT_FALSE(store.latestSubmittedDueDate(QStringLiteral("000004")).has_value());
}

TEST_F(TraStoreTest, TheHeldMarkComesAndGoesAlone)
{
    TraStore store(*db);
    store.insert(tra(QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("IOU"),
        QStringLiteral("ANNA") + Submitted));
    struct Step
    {
        bool held;
        bool changed;
        QString recDesc;
    };
    // setHeld answers whether recDesc changed. It appends or removes a single "*" after the mark,
    // and asking for the state already held changes nothing.
    const Step steps[] = {
        { false, false, QStringLiteral("ANNA") + Submitted },
        { true, true, QStringLiteral("ANNA") + Submitted + QStringLiteral("*") },
        { true, false, QStringLiteral("ANNA") + Submitted + QStringLiteral("*") },
        { false, true, QStringLiteral("ANNA") + Submitted },
    };
    for (const Step& s : steps) {
        EXPECT_EQ(store.setHeld(QStringLiteral("000001"), s.held), s.changed);
        EXPECT_EQ(store.find(QStringLiteral("000001"))->recDesc, s.recDesc);
    }
}

TEST_F(TraStoreTest, CashNumbersComeFromCashTrasAlone)
{
    TraStore store(*db);
    // With no T.R.A. stored there is no cash number.
    EXPECT_FALSE(store.highestCashNumber().has_value());
    DocumentHeader cash = tra(QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("CSH"), {});
    cash.address = QStringLiteral("12 Rizal St. - 00000041");
    store.insert(cash);
    DocumentHeader other = tra(QStringLiteral("000002"), QStringLiteral("000002"), QStringLiteral("OTC"), {});
    other.address = QStringLiteral("Unit 12345678");
    store.insert(other);
    // Only CSH rows are read: the OTC address ends in a larger number, yet the answer is 41, taken
    // from the trailing digits of the cash address.
    EXPECT_EQ(store.highestCashNumber(), 41);
    // With only 41 in use, the free number below 99999999 comes out as 40.
    EXPECT_EQ(store.highestFreeCashNumberBelow(99999999), 40);
}

TEST_F(TraStoreTest, TheJournalsAttachedDatabaseIsReachedThroughItsAlias)
{
    // The store built with the "korb" alias writes to korb.TRA. The store built without an alias
    // reads the main TRA and never sees that row.
    attachAnother(QStringLiteral("korb"));
    TraStore attached(*db, QStringLiteral("korb"));
    attached.insert(tra(
        QStringLiteral("000100"), QStringLiteral("000002"), QStringLiteral("IOU"), QStringLiteral("ANNA")));
    EXPECT_TRUE(attached.find(QStringLiteral("000100")).has_value());
    EXPECT_TRUE(attached.setHeld(QStringLiteral("000100"), true));
    EXPECT_FALSE(TraStore(*db).find(QStringLiteral("000100")).has_value());
    // This recDesc had no submitted mark, and setHeld still appended the "*".
    EXPECT_EQ(count("SELECT count(*) FROM korb.TRA WHERE recdesc = 'ANNA*'"), 1);
}

TEST_F(TraStoreTest, AnEngineFaultIsNotTakenForAMissingTra)
{
    // With the table gone, every query must throw DbError, so an engine fault is never mistaken
    // for "no such T.R.A." or "no such member".
    db->execute(QStringLiteral("DROP TABLE TRA"));
    TraStore store(*db);
    EXPECT_THROW(store.find(QStringLiteral("000001")), DbError);
    EXPECT_THROW(store.newestOfMember(QStringLiteral("000002")), DbError);
    EXPECT_THROW(store.namesMember(QStringLiteral("000002")), DbError);
    EXPECT_THROW(store.latestSubmittedDueDate(QStringLiteral("000002")), DbError);
}

TEST_F(TraStoreTest, SubmittedReceiptNumbersOfAMember)
{
    TraStore store(*db);
    struct Row
    {
        const char* number;
        const char* member;
        const char* type;
        const char* address;
        bool submitted;
    };
    // Receipts come only from submitted T.R.A.s of the member. 000004 is excluded as unsubmitted
    // and 000005 as another member's.
    const Row rows[] = {
        { "000001", "000002", "CSH", "RIZAL ST. 00000017", true },
        { "000002", "000002", "IOU", "RIZAL ST.", true },
        { "000003", "000002", "CSH", "RIZAL ST. 00000009", true },
        { "000004", "000002", "CSH", "RIZAL ST. 00000030", false }, // not submitted
        { "000005", "000004", "CSH", "RIZAL ST. 00000040", true }, // another member
    };
    for (const Row& row : rows) {
        DocumentHeader h = tra(QString::fromLatin1(row.number), QString::fromLatin1(row.member),
            QString::fromLatin1(row.type), QStringLiteral("ANNA") + (row.submitted ? Submitted : QString()));
        h.address = QString::fromLatin1(row.address);
        store.insert(h);
    }
    // Flattens each (receipt number, T.R.A. number) pair into "receipt/T.R.A." for comparison.
    const auto lines = [&store](const QString& member, bool cashOnly) {
        QStringList out;
        for (const auto& [number, tra] : store.submittedReceipts(member, cashOnly))
            out << number + u'/' + tra;
        return out;
    };
    const QString member = QStringLiteral("000002");
    // With cashOnly set, only CSH rows appear, and each receipt number is the trailing digits of
    // the address.
    EXPECT_EQ(lines(member, true),
        (QStringList { QStringLiteral("00000017/000001"), QStringLiteral("00000009/000003") }));
    // Without cashOnly, the I.O.U. is included, every receipt number equals its T.R.A. number, and
    // the list runs from the highest T.R.A. number down.
    EXPECT_EQ(lines(member, false),
        (QStringList { QStringLiteral("000003/000003"), QStringLiteral("000002/000002"),
            QStringLiteral("000001/000001") }));
    EXPECT_TRUE(lines(QStringLiteral("000009"), false).isEmpty());
}
