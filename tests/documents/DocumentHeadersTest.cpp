/*
 * Tests DocumentHeaders, which checks, numbers, saves, loads and deletes the headers of T.R.A.,
 * D.R., S.T.R. and replacement documents against the branch fixture's databases. Each test builds
 * an entry with the tra() or stock() helper and passes it through a new headers() object. It then
 * checks the returned DocumentOutcome (status, message, number, field) and reads back what was
 * stored with load() or a direct count. Some tests edit the database directly to reach states the
 * screen cannot make: a submitted mark, posted lines, renamed or spoiled tables. The constructor's
 * three members supply a member without an upline, an active member with upline 000002, and a
 * member the tests treat as in-active.
 */
#include "documents/DocumentHeaders.h"

#include "BranchFixture.h"
#include "documents/DocumentRules.h"
#include "documents/LookupDescription.h"
#include "foundation/Database.h"
#include "support/FileFaults.h"

#include <functional>

using namespace drav;

namespace {

// The tests use this mark in three ways. Appended to recdesc, it makes load() report a document as
// submitted. Leading a document number, it reserves the record for online users. Leading an S.I.
// No., it is accepted only from an import onto a D.R.
const QString Submitted = QStringLiteral("\u00BA");

// Adds members to the fixture's library before each test so that party and upline lookups have
// data to find.
class DocumentHeadersTest : public test::BranchFixture
{
protected:
    // Member 000002 has no upline value, so it reaches the "member without upline" refusal. Member
    // 000003 names 000002 as its upline and is used by most T.R.A. tests. Member 000004 is refused
    // as in-active in InactiveMembersMayNotTakeNewTras. With "." as its third name part it loads
    // as "LIM, ROSA", with no initial.
    DocumentHeadersTest()
    {
        addMember(QStringLiteral("000002"), QStringLiteral("SANTOS"), QStringLiteral("MARIA"),
            QStringLiteral("CRUZ"), QStringLiteral("1"));
        addMember(QStringLiteral("000003"), QStringLiteral("TOMAS"), QStringLiteral("JUAN"),
            QStringLiteral("BAUTISTA"), QStringLiteral("2"), QStringLiteral("YES"), QStringLiteral("000002"));
        addMember(QStringLiteral("000004"), QStringLiteral("LIM"), QStringLiteral("ROSA"),
            QStringLiteral("."), QStringLiteral("2"), QStringLiteral("NO"), QStringLiteral("000002"));
    }

    // Each call builds a new DocumentHeaders over the fixture's session, settings, clock, prompter
    // and alert sender. Saved documents reach later calls only through the databases. Settings
    // changed during a test are passed in on the next call.
    DocumentHeaders headers() { return DocumentHeaders(session, settings, clock, prompter, alerts); }

    // The default member "3" is short on purpose. The first test expects it stored as "000003", so
    // the save pads the code. The long date form "March 5, 2026" and the 12-hour time check that
    // both are parsed into a QDate and QTime.
    static DocumentEntry tra(
        const QString& type = QStringLiteral("OTC"), const QString& member = QStringLiteral("3"))
    {
        DocumentEntry e;
        e.kind = RecordKind::Tra;
        e.date = QStringLiteral("March 5, 2026");
        e.outletCode = QStringLiteral("900001");
        e.partyCode = member;
        e.traType = type;
        e.time = QStringLiteral("09:15:30 AM");
        return e;
    }
    // Uses the numeric date form and fills the stock-only fields: S.I. No., remarks and a discount
    // typed as text. Callers pass an area code such as 130001 as the party for D.R. and S.T.R.,
    // and a member code for a replacement.
    static DocumentEntry stock(RecordKind kind, const QString& party)
    {
        DocumentEntry e;
        e.kind = kind;
        e.date = QStringLiteral("03/05/2026");
        e.outletCode = QStringLiteral("900001");
        e.partyCode = party;
        e.sino = QStringLiteral("SI-1001");
        e.remarks = QStringLiteral("first delivery");
        e.discount = QStringLiteral("2.5");
        return e;
    }
};

} // namespace

TEST_F(DocumentHeadersTest, ANewTraIsNumberedAndGetsItsUplineAndDueDate)
{
    // The first save into an empty TRA table receives number 000001. The test then checks that
    // every derived field was filled from the library: outlet name, member name with middle
    // initial, address, recruiter, status and first upline.
    const DocumentOutcome outcome = headers().SubmitTRA(tra());
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
    EXPECT_EQ(outcome.number, QStringLiteral("000001"));
    EXPECT_EQ(outcome.message,
        QStringLiteral(
            "T.R.A. No. 000001 (OTC) successfully saved. System\nwill now take you to the Item Editor. "
            "Thank you."));
    const std::optional<DocumentHeader> h = headers().load(RecordKind::Tra, QStringLiteral("000001"));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->date, QDate(2026, 3, 5));
    EXPECT_EQ(h->time, QTime(9, 15, 30));
    EXPECT_EQ(h->outletName, QStringLiteral("BRANCH, MAIN"));
    EXPECT_EQ(h->partyCode, QStringLiteral("000003"));
    EXPECT_EQ(h->partyName, QStringLiteral("TOMAS, JUAN B."));
    EXPECT_EQ(h->address, QStringLiteral("12 RIZAL ST."));
    EXPECT_EQ(h->recCode, QStringLiteral("000001"));
    EXPECT_EQ(h->recDesc, QStringLiteral("REYES, ANNA L."));
    EXPECT_EQ(h->statCode, QStringLiteral("2"));
    EXPECT_EQ(h->upCode, QStringLiteral("000002"));
    EXPECT_EQ(h->upDesc, QStringLiteral("SANTOS, MARIA C."));
    // Status 2 takes the 37-day schedule.
    EXPECT_EQ(h->dueDate, QDate(2026, 3, 5).addDays(37));
    // The raw column holds the time as 24-hour text without the AM suffix, while load() returns it
    // as a QTime.
    EXPECT_EQ(korbText("SELECT times FROM TRA"), QStringLiteral("09:15:30"));
    // A date inside the schedules shows no prompt; the next test shows the one prompt a date
    // outside them brings.
    EXPECT_TRUE(prompter.shown.isEmpty());

    // A second save takes the next number, 000002, so numbering continues from the highest number
    // stored.
    EXPECT_EQ(headers().SubmitTRA(tra()).number, QStringLiteral("000002"));
}

TEST_F(DocumentHeadersTest, ADateOutsideTheSchedulesWarnsAndTakesToday)
{
    DocumentEntry e = tra();
    // A 2030 date falls outside every due-date schedule, so the save still succeeds but warns once
    // and uses clock.today() as the due date.
    e.date = QStringLiteral("03/05/2030");
    const DocumentOutcome outcome = headers().SubmitTRA(e);
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
    EXPECT_EQ(prompter.shown,
        QStringList { QStringLiteral("Please setup Due Date library for new set of Schedules.\n"
                                     "Temporarily, system will set Today's date as the Due Date.") });
    EXPECT_EQ(headers().load(RecordKind::Tra, outcome.number)->dueDate, clock.today());
}

TEST_F(DocumentHeadersTest, CashTrasCarryACashNumberThatOtherTypesDrop)
{
    // A CSH save appends a cash number to the stored address. Here the first cash T.R.A. gets
    // 00000001 and the second gets 00000002.
    const QString number = headers().SubmitTRA(tra(QStringLiteral("CSH"))).number;
    EXPECT_EQ(headers().load(RecordKind::Tra, number)->address, QStringLiteral("12 RIZAL ST. - 00000001"));
    EXPECT_EQ(headers().SubmitTRA(tra(QStringLiteral("CSH"))).number, QStringLiteral("000002"));

    // Passing the existing number makes this an update. The lower-case "iou" is stored
    // upper-cased, and the non-cash type drops the cash suffix from the address.
    EXPECT_TRUE(headers().SubmitTRA(tra(QStringLiteral("iou")), number).done());
    EXPECT_EQ(headers().load(RecordKind::Tra, number)->address, QStringLiteral("12 RIZAL ST."));
    EXPECT_EQ(headers().load(RecordKind::Tra, number)->traType, QStringLiteral("IOU"));

    // Back to cash it takes the next cash number, not its old one.
    const DocumentOutcome back = headers().SubmitTRA(tra(QStringLiteral("CSH")), number);
    EXPECT_EQ(back.message,
        QStringLiteral(
            "T.R.A. No. 000001 (CSH) successfully updated. System\nwill now take you back to the viewing "
            "area. Thank you."));
    // Cash numbers 00000001 and 00000002 were used by the two earlier CSH saves, so the return to
    // cash draws 00000003.
    EXPECT_EQ(headers().load(RecordKind::Tra, number)->address, QStringLiteral("12 RIZAL ST. - 00000003"));
}

TEST_F(DocumentHeadersTest, SavingChangesWithdrawsTheSubmission)
{
    const QString number = headers().SubmitTRA(tra()).number;
    {
        Database db(session.paths.transactionDatabase);
        // The submitted state is set by appending the mark straight into the database, because no
        // save call in these tests sets it.
        db.exec("UPDATE TRA SET recdesc = recdesc || ? WHERE TRANo = ?", Submitted, number);
    }
    ASSERT_TRUE(headers().load(RecordKind::Tra, number)->submitted());
    // Re-saving the same number through SubmitTRA clears the mark, so an edited document has to be
    // submitted again.
    EXPECT_TRUE(headers().SubmitTRA(tra(), number).done());
    EXPECT_FALSE(headers().load(RecordKind::Tra, number)->submitted());
}

TEST_F(DocumentHeadersTest, InactiveMembersMayNotTakeNewTras)
{
    // The member code is given in full here; the in-active check refuses a new save before any row
    // is written, and points the cursor at the party field.
    const DocumentOutcome refused = headers().SubmitTRA(tra(QStringLiteral("OTC"), QStringLiteral("000004")));
    EXPECT_EQ(refused.message, QStringLiteral("Selected Member is already In-Active. Re-check entries."));
    EXPECT_EQ(refused.field, DocumentField::Party);
    EXPECT_EQ(korbCount("SELECT count(*) FROM TRA"), 0);

    // An existing T.R.A. of a member who became in-active can still be changed; the suffix is dropped.
    addTra(QStringLiteral("000009"), QStringLiteral("000004"), QStringLiteral("OTC"), QStringLiteral("X"));
    EXPECT_TRUE(headers()
                    .SubmitTRA(tra(QStringLiteral("OTC"), QStringLiteral("000004")), QStringLiteral("000009"))
                    .done());
    EXPECT_EQ(
        headers().load(RecordKind::Tra, QStringLiteral("000009"))->partyName, QStringLiteral("LIM, ROSA"));
}

TEST_F(DocumentHeadersTest, TraSavesAreRefusedWithTheScreensMessages)
{
    // Each case changes one field of an otherwise valid entry, so each refusal comes from the one
    // check that field triggers.
    struct Case
    {
        const char* name;
        std::function<void(DocumentEntry&)> change;
        QString message;
        std::optional<DocumentField> field;
    };
    // 777 and 123 exist in no library. Member 000002 has no upline rows, and upline 000001 is not
    // one of member 000003's uplines. Both upline cases therefore share one message that names the
    // member. The locked date 02/27/2026 falls on or before the lock day set below.
    const Case cases[] = {
        { "unknown outlet", [](DocumentEntry& e) { e.outletCode = QStringLiteral("123"); },
            QStringLiteral("Outlet Code not found in library database. Re-check entries."),
            DocumentField::Outlet },
        { "unknown member", [](DocumentEntry& e) { e.partyCode = QStringLiteral("777"); },
            QStringLiteral("Member Name not found in library database. Re-check entries."),
            DocumentField::Party },
        { "member without upline", [](DocumentEntry& e) { e.partyCode = QStringLiteral("000002"); },
            QStringLiteral(
                "Upline Code for: \n\nSANTOS, MARIA C.\n\nnot found in library database. Please input\n"
                "at least one upline in the Library Database."),
            DocumentField::Upline },
        { "upline not of the member", [](DocumentEntry& e) { e.uplineCode = QStringLiteral("000001"); },
            QStringLiteral(
                "Upline Code for: \n\nTOMAS, JUAN B.\n\nnot found in library database. Please input\n"
                "at least one upline in the Library Database."),
            DocumentField::Upline },
        { "bad time", [](DocumentEntry& e) { e.time = QStringLiteral("25:99"); },
            QStringLiteral("Only Time values are allowed here."), DocumentField::Time },
        { "locked date", [](DocumentEntry& e) { e.date = QStringLiteral("02/27/2026"); },
            QStringLiteral("Action Failed!!!\n\nDates on or before February 28, 2026 are already locked by "
                           "SUPERVISOR.\nPlease make a request to System Admins for any adjustment needed."),
            DocumentField::Date },
    };
    // The lock applies to every case, but only the "locked date" case moves the date into it; the
    // default date of March 5 is after it.
    lockUntil(QDate(2026, 2, 28));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentEntry e = tra();
        c.change(e);
        const DocumentOutcome outcome = headers().SubmitTRA(e);
        EXPECT_EQ(outcome.status, DocumentOutcome::Status::Refused);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.field, c.field);
    }
    // A refused save writes no header, so after all six cases the table is still empty.
    EXPECT_EQ(korbCount("SELECT count(*) FROM TRA"), 0);

    // The posting-type selector cancelled: nothing is saved and the cursor goes to the member.
    DocumentEntry cancelled = tra();
    // An empty type stands for the selector being closed without a choice, which returns Cancelled
    // instead of a refusal.
    cancelled.traType.clear();
    EXPECT_EQ(headers().SubmitTRA(cancelled).status, DocumentOutcome::Status::Cancelled);
    EXPECT_EQ(korbCount("SELECT count(*) FROM TRA"), 0);
}

TEST_F(DocumentHeadersTest, RightsFollowTheLevelAndTheKindsOption)
{
    // Option is the system option that the case turns on, with -1 for none. Refusal is the
    // expected message, or nullopt when the user may edit.
    struct Case
    {
        RecordKind kind;
        int level;
        int option;
        bool online;
        std::optional<QString> refusal;
    };
    const QString dr4
        = QStringLiteral("Only users with level access of 4\nand above can Add/Edit D.R. Entries.");
    // Reading the cases: T.R.A. needs level 3. Option 7 raises D.R. to level 4, option 8 does the
    // same for S.T.R. and option 9 for replacements. A level-2 user on a D.R. without option 7
    // still gets the level-4 D.R. message. An online user is refused even at level 5.
    const Case cases[] = {
        { RecordKind::Tra, 2, -1, false,
            QStringLiteral("Only users with level access of 3\nand above can Add/Edit T.R.A. Entries.") },
        { RecordKind::Tra, 3, -1, false, std::nullopt },
        { RecordKind::Dr, 3, 7, false, dr4 },
        { RecordKind::Dr, 3, -1, false, std::nullopt },
        { RecordKind::Dr, 2, -1, false, dr4 },
        { RecordKind::Str, 3, 8, false,
            QStringLiteral("Only users with level access of 4\nand above can Add/Edit S.T.R. Entries.") },
        { RecordKind::Rep, 3, 9, false,
            QStringLiteral("Only users with level access of 4\nand above Add/Edit Replacement. Entries.") },
        { RecordKind::Rep, 4, 9, false, std::nullopt },
        { RecordKind::Tra, 5, -1, true, QStringLiteral("Online users have READ-ONLY access only.") },
    };
    for (const Case& c : cases) {
        // Packs the case into one trace number. For example, a kind at level 3 with option 7 adds
        // 37 to the kind times 100, and level 2 with option -1 adds 19.
        SCOPED_TRACE(int(c.kind) * 100 + c.level * 10 + c.option);
        // Writes all three options on every case so one case's option cannot leak into the next;
        // option -1 turns all three off.
        for (int option : { 7, 8, 9 })
            settings.setSysOption(option, option == c.option);
        session.level = c.level;
        session.online = c.online;
        EXPECT_EQ(DocumentRules(session, settings).rightRefusal(c.kind), c.refusal);
    }
}

TEST_F(DocumentHeadersTest, StockDocumentsNameTheirPartiesFromTheLibrary)
{
    // Party 130001 is an area, and its library name becomes the D.R.'s party name.
    const DocumentOutcome dr = headers().SubmitDR(stock(RecordKind::Dr, QStringLiteral("130001")));
    ASSERT_TRUE(dr.done()) << dr.message.toStdString();
    EXPECT_EQ(dr.message,
        QStringLiteral(
            "D.R. No. 000001 successfully saved. System\nwill now take you to the Item Editor. Thank you."));
    std::optional<DocumentHeader> h = headers().load(RecordKind::Dr, dr.number);
    EXPECT_EQ(h->partyName, QStringLiteral("METRO MANILA, QUEZON CITY"));
    EXPECT_EQ(h->sino, QStringLiteral("SI-1001"));
    EXPECT_DOUBLE_EQ(h->discount, 2.5);

    DocumentEntry changed = stock(RecordKind::Dr, QStringLiteral("130002"));
    // 1500 is above the 999 limit that TheHeaderDiscountBoxKeepsOnlyDiscountsUpTo999 checks, so
    // the update stores a discount of 0.
    changed.discount = QStringLiteral("1500");
    EXPECT_TRUE(headers().SubmitDR(changed, dr.number).done());
    h = headers().load(RecordKind::Dr, dr.number);
    EXPECT_EQ(h->partyName, QStringLiteral("MAKATI CITY"));
    EXPECT_DOUBLE_EQ(h->discount, 0.0);

    // The same unknown party code gets different wording per kind: "Outlet Code (From)" on an
    // S.T.R. and "Source Code (From)" on a D.R.
    EXPECT_EQ(headers().SubmitSTR(stock(RecordKind::Str, QStringLiteral("555"))).message,
        QStringLiteral("Outlet Code (From) not found in library database. Re-check entries."));
    EXPECT_EQ(headers().SubmitDR(stock(RecordKind::Dr, QStringLiteral("555"))).message,
        QStringLiteral("Source Code (From) not found in library database. Re-check entries."));
    DocumentEntry noOutlet = stock(RecordKind::Str, QStringLiteral("130001"));
    noOutlet.outletCode.clear();
    // With an empty outlet the S.T.R. fails on its receiving side, the "(To)" message, even though
    // the party is valid.
    EXPECT_EQ(headers().SubmitSTR(noOutlet).message,
        QStringLiteral("Outlet Code (To) not found in library database. Re-check entries."));
    // All earlier S.T.R. attempts were refused without writing, so the first accepted one still
    // receives 000001.
    EXPECT_EQ(headers().SubmitSTR(stock(RecordKind::Str, QStringLiteral("130001"))).number,
        QStringLiteral("000001"));
}

TEST_F(DocumentHeadersTest, ANumberLookUpThatFailsRefusesWithTheKindsEmptyNumberMessage)
{
    // Saved before the loop so the replacement case passes its party check and fails only at the
    // number step. This row is also the one T.R.A. counted at the end.
    addTra(QStringLiteral("000001"), QStringLiteral("000003"), QStringLiteral("IOU"),
        QStringLiteral("ANNA") + Submitted); // a replacement needs a submitted I.O.U.
    const struct
    {
        RecordKind kind;
        const char* table;
        const char* message;
    } cases[] = {
        { RecordKind::Tra, "TRA", "T.R.A. No. field should not be empty or 000000. Re-check entries." },
        { RecordKind::Dr, "DR", "D.R. No. field should not be empty or 000000. Re-check entries." },
        { RecordKind::Str, "STR", "S.T.R. No. field should not be empty or 000000. Re-check entries." },
        { RecordKind::Rep, "REP", "REP. No. field should not be empty or 000000. Re-check entries." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string table = c.table;
        {
            // The engine can no longer read the kind's numbers (a damaged or foreign table).
            Database db(session.paths.transactionDatabase);
            // Renaming the kind's table makes the next-number query fail, so each kind's
            // empty-number refusal can be checked on its own.
            db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_UNREADABLE").arg(QLatin1String(c.table)));
        }
        // A replacement needs member 000003, who has the submitted I.O.U. above. D.R. and S.T.R.
        // take area 130001 as their party.
        DocumentEntry e = c.kind == RecordKind::Tra ? tra()
            : c.kind == RecordKind::Rep             ? stock(c.kind, QStringLiteral("000003"))
                                                    : stock(c.kind, QStringLiteral("130001"));
        // save() is the generic entry that chooses the kind's save from e.kind, so one loop covers
        // all four kinds.
        const DocumentOutcome outcome = headers().save(e);
        EXPECT_EQ(outcome.status, DocumentOutcome::Status::Refused);
        EXPECT_EQ(outcome.message, QString::fromLatin1(c.message));
        EXPECT_EQ(outcome.field, DocumentField::Number);
        Database db(session.paths.transactionDatabase);
        // Restores the table's name so the next case and the final counts see the original tables.
        db.execute(QStringLiteral("ALTER TABLE %1_UNREADABLE RENAME TO %1").arg(QLatin1String(c.table)));
    }
    // Only the T.R.A. added before the loop exists; none of the four refused saves wrote a header.
    EXPECT_EQ(korbCount("SELECT count(*) FROM TRA"), 1);
    EXPECT_EQ(korbCount("SELECT (SELECT count(*) FROM DR) + (SELECT count(*) FROM STR) + (SELECT count(*) "
                        "FROM REP)"),
        0);
}

TEST_F(DocumentHeadersTest, OnlyTheImportWritesAnSINumberBeginningWithTheSubmittedMark)
{
    const QString typedRefusal
        = QStringLiteral("Only imported D.R.s carry an S.I. No. beginning with \u00BA. Re-check entries.");
    // An S.I. No. that begins with the submitted mark; only the last case, an imported D.R., may
    // store it.
    const QString imported = Submitted + QStringLiteral("000123");
    const struct
    {
        const char* name;
        RecordKind kind;
        bool fromImport;
        bool done;
    } cases[] = {
        { "typed on a D.R.", RecordKind::Dr, false, false },
        { "typed on an S.T.R.", RecordKind::Str, false, false },
        { "an import makes D.R.s only", RecordKind::Str, true, false },
        { "the import of a T.R.A. as a D.R.", RecordKind::Dr, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentEntry e = stock(c.kind, QStringLiteral("130001"));
        e.sino = imported;
        // The imported flag tells the save that the entry comes from an import instead of the
        // screen.
        e.imported = c.fromImport;
        const DocumentOutcome outcome = headers().save(e);
        EXPECT_EQ(outcome.done(), c.done);
        if (!c.done) {
            EXPECT_EQ(outcome.message, typedRefusal);
            continue;
        }
        // Only the imported D.R. reaches this point; importedDr() reports it from the stored mark.
        const std::optional<DocumentHeader> h = headers().load(c.kind, outcome.number);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->sino, imported);
        EXPECT_TRUE(h->importedDr());

        // Its S.I. No. stays as the import wrote it, whatever the screen sends.
        DocumentEntry changed = stock(c.kind, QStringLiteral("130001"));
        changed.sino = QStringLiteral("SI-9");
        // The update sends "SI-9", yet the stored S.I. No. stays the imported one.
        ASSERT_TRUE(headers().save(changed, outcome.number).done());
        EXPECT_EQ(headers().load(c.kind, outcome.number)->sino, imported);
        // Saving changes is never an import: a typed mark stays refused on a D.R. of its own.
        DocumentEntry plain = stock(c.kind, QStringLiteral("130001"));
        // A second, ordinary D.R. is saved so there is a D.R. of its own to update with the mark.
        const DocumentOutcome own = headers().save(plain);
        ASSERT_TRUE(own.done());
        plain.sino = imported;
        plain.imported = true;
        // On an update the imported flag is not honoured, so the typed mark is refused even with
        // imported set.
        EXPECT_EQ(headers().save(plain, own.number).message, typedRefusal);
    }
    EXPECT_EQ(korbCount("SELECT count(*) FROM STR"), 0);
    // The imported D.R. and the plain one saved in that case; every S.T.R. case was refused.
    EXPECT_EQ(korbCount("SELECT count(*) FROM DR"), 2);
}

TEST_F(DocumentHeadersTest, ReplacementsGoOnlyToMembersWithASubmittedIou)
{
    const DocumentEntry rep = stock(RecordKind::Rep, QStringLiteral("000003"));
    // Member 000003 exists, but with no I.O.U. on record the replacement reports him as not found.
    EXPECT_EQ(headers().SubmitREP(rep).message,
        QStringLiteral("Member Name not found in library database. Re-check entries."));
    addTra(QStringLiteral("000001"), QStringLiteral("000003"), QStringLiteral("IOU"), QStringLiteral("ANNA"));
    EXPECT_FALSE(headers().SubmitREP(rep).done()) << "the I.O.U. is not submitted yet";
    {
        Database db(session.paths.transactionDatabase);
        // Marks every T.R.A. submitted, which here is only the one I.O.U. just added.
        db.exec("UPDATE TRA SET recdesc = recdesc || ?", Submitted);
    }
    const DocumentOutcome outcome = headers().SubmitREP(rep);
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
    EXPECT_EQ(headers().load(RecordKind::Rep, outcome.number)->partyName, QStringLiteral("TOMAS, JUAN B."));
}

TEST_F(DocumentHeadersTest, ReservedAndPostedDocumentsStayAsTheyAre)
{
    // A T.R.A. number that begins with the submitted mark is treated as reserved.
    addTra(
        QStringLiteral("\u00BA00007"), QStringLiteral("000003"), QStringLiteral("OTC"), QStringLiteral("X"));
    EXPECT_EQ(headers().SubmitTRA(tra(), QStringLiteral("\u00BA00007")).message,
        QStringLiteral("Only Online users can ACCESS this record."));

    addStockDocument("DR", "drno", QStringLiteral("000005"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("X"));
    // Adds one item line of 5 to D.R. 000005; setting it posted below makes the whole D.R.
    // unchangeable.
    addLine("DRDetails", "drno", QStringLiteral("000005"), QStringLiteral("10000011"), 5);
    {
        Database db(session.paths.transactionDatabase);
        db.exec("UPDATE DRDetails SET posted = 1");
    }
    EXPECT_EQ(
        headers().SubmitDR(stock(RecordKind::Dr, QStringLiteral("130001")), QStringLiteral("000005")).message,
        QStringLiteral("D.R. No. 000005 is already posted and can no longer be changed."));
    // The refused update left the S.I. No. as it was, so the stock entry's SI-1001 was never
    // written.
    EXPECT_EQ(korbText("SELECT sino FROM DR WHERE drno = '000005'"), QString());
}

TEST_F(DocumentHeadersTest, OnlyDocumentsWithoutItemsAreDeletedAndEveryDeletionIsLogged)
{
    addStockDocument("STR", "strno", QStringLiteral("000004"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("X"));
    // One item line is enough to refuse deletion until STRDetails is emptied below.
    addLine("STRDetails", "strno", QStringLiteral("000004"), QStringLiteral("10000011"), 1);
    EXPECT_EQ(headers().deleteDocument(RecordKind::Str, QStringLiteral("000004")).message,
        QStringLiteral("S.T.R. No. 000004 still has items. Remove all its items before deleting it."));

    {
        Database db(session.paths.transactionDatabase);
        db.exec("DELETE FROM STRDetails");
    }
    // The prompter answers No to the confirmation box, so the delete is cancelled and the S.T.R.
    // stays.
    prompter.boxAnswers = { false };
    EXPECT_EQ(headers().deleteDocument(RecordKind::Str, QStringLiteral("000004")).status,
        DocumentOutcome::Status::Cancelled);
    EXPECT_EQ(
        prompter.shown.last(), QStringLiteral("Do you really want to delete S.T.R. No. 000004 permanently?"));
    EXPECT_EQ(korbCount("SELECT count(*) FROM STR"), 1);

    // The empty middle number gets no alert, so only the first and third numbers appear in the
    // expected alerts.
    session.alertNumbers = { QStringLiteral("09170000001"), QString(), QStringLiteral("09170000003") };
    const DocumentOutcome deleted = headers().deleteDocument(RecordKind::Str, QStringLiteral("000004"));
    ASSERT_TRUE(deleted.done()) << deleted.message.toStdString();
    EXPECT_EQ(korbCount("SELECT count(*) FROM STR"), 0);
    // One line is both appended to the deletion log and sent as each alert's text.
    const QString line = QStringLiteral("MAIN 2026 STR# 000004 DELETED by ANNA on 03/10/26 10:00 AM.");
    EXPECT_EQ(deletionLog(), line + QLatin1Char('\n'));
    const QList<RecordingAlertSender::Alert> expected
        = { { QStringLiteral("09170000001"), line }, { QStringLiteral("09170000003"), line } };
    EXPECT_EQ(alerts.alerts(), expected);

    // A locked document cannot be deleted.
    addStockDocument("DR", "drno", QStringLiteral("000001"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("X"), QDate(2026, 1, 15));
    lockUntil(QDate(2026, 1, 31));
    // The D.R. dated January 15 is inside the lock up to January 31, so the delete is refused on
    // the date field.
    EXPECT_EQ(headers().deleteDocument(RecordKind::Dr, QStringLiteral("000001")).field, DocumentField::Date);
    EXPECT_EQ(korbCount("SELECT count(*) FROM DR"), 1);
}

TEST_F(DocumentHeadersTest, TheIouBalanceIsSubmittedIousLessSubmittedReplacements)
{
    addTra(QStringLiteral("000001"), QStringLiteral("000003"), QStringLiteral("IOU"),
        QStringLiteral("ANNA") + Submitted);
    // The submitted I.O.U. 000001 holds 2 x 100 on item 10000011 and 1 x 300 on item 10000158, for
    // 500 in all.
    addLine("TRADetails", "trano", QStringLiteral("000001"), QStringLiteral("10000011"), 2, 100);
    addLine("TRADetails", "trano", QStringLiteral("000001"), QStringLiteral("10000158"), 1, 300);
    // This second I.O.U. is not submitted, so its 9 x 100 is left out of the balance.
    addTra(QStringLiteral("000002"), QStringLiteral("000003"), QStringLiteral("IOU"), QStringLiteral("ANNA"));
    addLine("TRADetails", "trano", QStringLiteral("000002"), QStringLiteral("10000011"), 9, 100);
    {
        Database db(session.paths.transactionDatabase);
        // The expected figures fit a discount of 10 taken as a percent: 500 becomes 450, item
        // 10000011 becomes 180, and item 10000158 becomes 270.
        db.exec("UPDATE TRA SET discount = 10 WHERE TRANo = '000001'");
    }
    addStockDocument("REP", "drno", QStringLiteral("000001"), QStringLiteral("900001"),
        QStringLiteral("000003"), QStringLiteral("ANNA") + Submitted);
    // The submitted replacement returns 1 x 270 of item 10000158. That brings the balance to 450 -
    // 270 = 180, and that item's own line nets to 270 - 270 = 0.
    addLine("REPDetails", "drno", QStringLiteral("000001"), QStringLiteral("10000158"), 1, 270);

    EXPECT_DOUBLE_EQ(headers().iouBalance(QStringLiteral("000003")), 180.0);
    const IouBreakdown breakdown = headers().iouBreakdown(QStringLiteral("000003"));
    // 38 dashes separate the item lines from the total; only the 180 line of item 10000011 is
    // listed.
    const QStringList expected = { QStringLiteral("REGULAR - 180.00"), QString(38, QLatin1Char('-')),
        QStringLiteral("TOTAL I.O.U. >>> 180.00") };
    EXPECT_EQ(breakdown.lines, expected) << "the health line nets to zero and is skipped";
    // Member 000002 has no I.O.U., so the breakdown has no lines.
    EXPECT_TRUE(headers().iouBreakdown(QStringLiteral("000002")).empty());
}

// A damaged file is not a member or outlet not found, nor a lock somebody set: the save fails with the
// file's name and the engine's message, and nothing is saved.
TEST_F(DocumentHeadersTest, ADamagedFileFailsTheSaveWithItsCauseNotAsNotFoundOrLocked)
{
    const struct
    {
        const char* name;
        std::function<void()> spoil;
        std::function<DocumentOutcome()> save;
        QString message;
    } rows[] = {
        { "members page of the transaction database",
            [&] { test::spoilTable(session.paths.transactionDatabase, QStringLiteral("MEMBERS")); },
            [&] { return headers().SubmitTRA(tra()); },
            QStringLiteral("KORB.mdb is damaged: database disk image is malformed.") },
        { "half of the library", [&] { test::truncateToHalf(session.paths.libraryDatabase); },
            [&] { return headers().SubmitTRA(tra()); },
            QStringLiteral("KORBLIB.mdb is damaged: database disk image is malformed.") },
        { "half of the library, stock document", [&] { test::truncateToHalf(session.paths.libraryDatabase); },
            [&] { return headers().save(stock(RecordKind::Dr, QStringLiteral("130001"))); },
            QStringLiteral("KORBLIB.mdb is damaged: database disk image is malformed.") },
    };
    // Both files are copied before the loop and written back after each row, so every row spoils a
    // fresh, intact copy.
    const QByteArray korb = test::readFile(session.paths.transactionDatabase);
    const QByteArray library = test::readFile(session.paths.libraryDatabase);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.spoil();
        // dbErrorOf runs the save and returns the database error it raised. The expected text
        // names the damaged file with the engine's message, not a refusal.
        EXPECT_EQ(test::dbErrorOf([&] { row.save(); }), row.message) << "not saved, nor refused as not found";
        test::writeFile(session.paths.transactionDatabase, korb);
        test::writeFile(session.paths.libraryDatabase, library);
    }
    // No failing save left a T.R.A. or D.R. behind, so the failures are not partial writes.
    EXPECT_EQ(korbCount("SELECT count(*) FROM TRA"), 0);
    EXPECT_EQ(korbCount("SELECT count(*) FROM DR"), 0);
}

TEST_F(DocumentHeadersTest, TheSecondPartyIsReadWithWhatTheHeaderShowsBeside)
{
    // A T.R.A. member (a scanned card) brings his address, status and first upline.
    const PartyDetails member = headers().partyDetails(RecordKind::Tra, QStringLiteral("$000003XYZ"));
    EXPECT_EQ(member.code, QStringLiteral("000003"));
    EXPECT_EQ(member.name, QStringLiteral("TOMAS, JUAN B."));
    EXPECT_EQ(member.address, QStringLiteral("12 RIZAL ST."));
    EXPECT_EQ(member.statDesc, QStringLiteral("MEMBER"));
    EXPECT_EQ(member.statCode, QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(member.creditLimit.toDouble(), 5000);
    ASSERT_TRUE(member.upline.has_value());
    EXPECT_EQ(member.upline->code, QStringLiteral("000002"));
    // A T.R.A. member has no I.O.U. balance; only a replacement party gets one.
    EXPECT_FALSE(member.iouBalance.has_value());
    // Member code "2" pads to 000002, who has no upline rows.
    EXPECT_FALSE(headers().partyDetails(RecordKind::Tra, QStringLiteral("2")).upline.has_value())
        << "a member without upline rows proposes none";
    EXPECT_FALSE(headers().partyDetails(RecordKind::Tra, QStringLiteral("777")).found());

    // A D.R. source is an area of the library.
    const PartyDetails source = headers().partyDetails(RecordKind::Dr, QStringLiteral("130001"));
    // The expected name comes from the same area lookup, so the test follows the library instead
    // of a fixed string.
    EXPECT_EQ(source.name,
        LookupDescription(session.paths, QStringLiteral("130001"), LookupKind::Area).value_or(QString()));
    EXPECT_TRUE(source.found());
    EXPECT_FALSE(headers().partyDetails(RecordKind::Str, QStringLiteral("3")).found())
        << "a member code is no outlet";

    // A REP. member is offered only with a submitted I.O.U. T.R.A., and then with his I.O.U. balance.
    EXPECT_FALSE(headers().partyDetails(RecordKind::Rep, QStringLiteral("3")).found());
    addTra(QStringLiteral("000001"), QStringLiteral("000003"), QStringLiteral("IOU"),
        QStringLiteral("ANNA") + Submitted);
    // 2 x 100 on a submitted I.O.U. with no discount and no replacements gives the 200 balance
    // checked below.
    addLine("TRADetails", "trano", QStringLiteral("000001"), QStringLiteral("10000011"), 2, 100);
    const PartyDetails rep = headers().partyDetails(RecordKind::Rep, QStringLiteral("3"));
    EXPECT_EQ(rep.name, QStringLiteral("TOMAS, JUAN B."));
    ASSERT_TRUE(rep.iouBalance.has_value());
    EXPECT_DOUBLE_EQ(*rep.iouBalance, 200.0);
    EXPECT_TRUE(rep.address.isEmpty()) << "the third line of a REP. is the balance";
}

TEST_F(DocumentHeadersTest, TheHeaderDiscountBoxKeepsOnlyDiscountsUpTo999)
{
    // Each pair is typed text and expected box text. Non-numbers, negatives, empty text and
    // anything above 999 become 0.00; 999 itself is kept, and values show two decimals.
    const std::pair<const char*, const char*> cases[] = { { "1500", "0.00" }, { "abc", "0.00" },
        { "-1", "0.00" }, { "999", "999.00" }, { "999.01", "0.00" }, { "12.5", "12.50" }, { "", "0.00" } };
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(DocumentHeaders::headerDiscountText(QString::fromLatin1(typed)), QString::fromLatin1(shown))
            << typed;
}

TEST_F(DocumentHeadersTest, TheSelectorIsAskedOnceTheChecksPassAndItsChoiceIsSaved)
{
    // An empty type makes the save ask the chooser.
    DocumentEntry e = tra(QString());
    int asked = 0;
    QString nameAsked;
    qsizetype uplinesOffered = -1;
    // The chooser can change the entry it is given. Its type, upline and time replace the ones on
    // e, and returning false cancels the save.
    const DocumentHeaders::TypeChooser choose
        = [&](DocumentEntry& chosen, const QString& name, const QList<UplineRow>& uplines) {
              ++asked;
              nameAsked = name;
              uplinesOffered = uplines.size();
              chosen.traType = QStringLiteral("IOU");
              chosen.uplineCode = QStringLiteral("000002");
              chosen.time = QStringLiteral("02:30:00 PM");
              return true;
          };
    const DocumentOutcome saved = headers().save(e, {}, choose);
    ASSERT_TRUE(saved.done()) << saved.message.toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(nameAsked, QStringLiteral("TOMAS, JUAN B."));
    // Member 000003 has one upline row, 000002, so the chooser is offered one upline.
    EXPECT_EQ(uplinesOffered, 1);
    const std::optional<DocumentHeader> header = headers().load(RecordKind::Tra, saved.number);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->traType, QStringLiteral("IOU"));
    EXPECT_EQ(header->upCode, QStringLiteral("000002"));
    // The chooser's "02:30:00 PM" is stored and loaded as 14:30.
    EXPECT_EQ(header->time, QTime(14, 30));

    // A refused header never opens the selector; a cancelled selector saves nothing.
    DocumentEntry unknown = e;
    unknown.partyCode = QStringLiteral("777");
    // Member 777 is refused before the chooser is reached, so the count of calls stays at 1.
    EXPECT_FALSE(headers().save(unknown, {}, choose).done());
    EXPECT_EQ(asked, 1);
    const qint64 before = korbCount("SELECT count(*) FROM TRA");
    const DocumentOutcome cancelled = headers().save(
        e, {}, [](DocumentEntry&, const QString&, const QList<UplineRow>&) { return false; });
    EXPECT_EQ(cancelled.status, DocumentOutcome::Status::Cancelled);
    // A cancelled chooser leaves the cursor on the party field and the row count unchanged.
    EXPECT_EQ(cancelled.field, DocumentField::Party);
    EXPECT_EQ(korbCount("SELECT count(*) FROM TRA"), before);
}
