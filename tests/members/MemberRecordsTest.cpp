/*
 * Runs the member save, update, delete and view paths against the branch databases that
 * BranchFixture provides. Each test changes one thing, calls a MemberRecords built afresh from the
 * fixture's shared session, settings, clock, prompter and alerts, then checks the outcome's
 * status, message and focus field. It also reads back rows through korbCount and korbText.
 * Scripted prompter answers stand in for the yes/no dialogs, and the shown prompts are recorded
 * for comparison. Helper free functions for codes, duplicate names and the member view are tested
 * directly.
 */
#include "members/MemberRecords.h"

#include "BranchFixture.h"
#include "foundation/Database.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "members/MemberCodes.h"
#include "members/MemberView.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

using namespace drav;

namespace {

// Every test starts with member 000002, SANTOS, MARIA CRUZ of status 1, added on top of the
// fixture's base data. The default upline text of entry() points at this member.
class MemberRecordsTest : public test::BranchFixture
{
protected:
    MemberRecordsTest()
    {
        addMember(QStringLiteral("000002"), QStringLiteral("SANTOS"), QStringLiteral("MARIA"),
            QStringLiteral("CRUZ"), QStringLiteral("1"));
    }

    // Builds a new MemberRecords on each call from the fixture's objects, so a test may change
    // session.level, settings or prompter answers between calls and the next call works with the
    // changed values.
    MemberRecords records() { return MemberRecords(session, settings, clock, prompter, alerts); }

    // Returns an entry that saves when left unchanged. It uses status 2, whose library description
    // is MEMBER, outlet Main, and an upline in the 'NAME - CODE' form pointing at 000002. Tests
    // then change one field to provoke one refusal.
    MemberEntry entry(const QString& last, const QString& first, const QString& middle = {})
    {
        MemberEntry e = MemberEntry::forNewMember(clock.today());
        e.lastName = last;
        e.firstName = first;
        e.middleName = middle;
        e.statCode = QStringLiteral("2");
        e.outlet = QStringLiteral("Main");
        e.upline = QStringLiteral("SANTOS, MARIA C. - 000002");
        return e;
    }
};

} // namespace

TEST(MemberCodes, TheLowestFreeCodeIsTaken)
{
    test::TestEnvironment env;
    const QString path = env.path(QStringLiteral("KORB.mdb"));
    schema::createDatabaseFile(path, schema::DbKind::Transaction, QStringLiteral("v5.1"));
    struct Case
    {
        QStringList codes;
        QString expected;
    };
    // Each row lists the codes present before GetMemberID and the code it must return. For
    // example, 000001, 000002, 000004 and 000005 leave 000003 as the lowest gap, and 999999 alone
    // does not stop 000002 from being found.
    const Case cases[] = {
        { {}, QStringLiteral("000001") },
        { { QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000004"),
              QStringLiteral("000005") },
            QStringLiteral("000003") },
        { { QStringLiteral("000002"), QStringLiteral("000003") }, QStringLiteral("000001") },
        { { QStringLiteral("000001"), QStringLiteral("000002") }, QStringLiteral("000003") },
        // Codes that are not six digits never block a code.
        { { QStringLiteral("000001"), QStringLiteral("2"), QStringLiteral("X00002") },
            QStringLiteral("000002") },
        { { QStringLiteral("000001"), QStringLiteral("999999") }, QStringLiteral("000002") },
        // 000000 is no member's code: it neither fills a gap nor hides one.
        { { QStringLiteral("000000"), QStringLiteral("000001"), QStringLiteral("000003") },
            QStringLiteral("000002") },
        { { QStringLiteral("000000"), QStringLiteral("000001"), QStringLiteral("000002") },
            QStringLiteral("000003") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes.join(QLatin1Char(',')).toStdString());
        Database db(path);
        // Clearing MEMBERS first keeps the codes of an earlier row from hiding this row's gap.
        db.exec("DELETE FROM MEMBERS");
        for (const QString& code : c.codes)
            db.exec("INSERT INTO MEMBERS (IDNo, lastname) VALUES (?, 'X')", code);
        EXPECT_EQ(GetMemberID(db), c.expected);
    }

    // Every code in use: nothing is free.
    Database db(path);
    // A recursive CTE fills every code from 000001 to 999999. The NOT IN filter skips codes left
    // by the last row, so the table ends up holding all 999,999 codes.
    db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
            "INSERT OR IGNORE INTO MEMBERS (IDNo, lastname) SELECT printf('%06d', i), 'X' FROM n "
            "WHERE printf('%06d', i) NOT IN (SELECT IDNo FROM MEMBERS)");
    // With no code free, an empty string is returned rather than a code.
    EXPECT_EQ(GetMemberID(db), QString());
}

TEST(MemberCodes, PaddingAndScannedCards)
{
    // Digits are left-padded to six, so 123 becomes 000123. A leading '$' and any trailing letters
    // are dropped before padding, so $45 becomes 000045. A blank input yields an empty string.
    EXPECT_EQ(padMemberCode(QStringLiteral("123")), QStringLiteral("000123"));
    EXPECT_EQ(padMemberCode(QStringLiteral("$004521XYZ")), QStringLiteral("004521"));
    EXPECT_EQ(padMemberCode(QStringLiteral("$45")), QStringLiteral("000045"));
    EXPECT_EQ(padMemberCode(QStringLiteral(" ")), QString());
    EXPECT_TRUE(isMemberCode(QStringLiteral("000123")));
    EXPECT_FALSE(isMemberCode(QStringLiteral("00012A")));
}

TEST_F(MemberRecordsTest, DuplicateNamesCompareWithoutCase)
{
    addMember(QStringLiteral("000003"), QStringLiteral("PEÑA"), QStringLiteral("ANA"), QStringLiteral("."));
    Database db(session.paths.transactionDatabase);
    // CheckIDNo returns 2 when last, first and middle names all match, 1 when only last and first
    // match, and 0 otherwise. The match ignores case, including for Ñ, so 'peña, ana' matches
    // PEÑA, ANA.
    struct Case
    {
        const char* last;
        const char* first;
        const char* middle;
        int expected;
    } cases[] = {
        { "SANTOS", "MARIA", "CRUZ", 2 },
        { "santos", "maria", "cruz", 2 },
        { "SANTOS", "MARIA", "DIAZ", 1 },
        { "SANTOS", "MARIA", ".", 1 },
        { "SANTOS", "MARIO", "CRUZ", 0 },
        { "peña", "ana", ".", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        EXPECT_EQ(
            CheckIDNo(db, QString::fromUtf8(c.last), QString::fromUtf8(c.first), QString::fromUtf8(c.middle)),
            c.expected);
    }
    // An empty middle name never makes a full-name match.
    db.exec("UPDATE MEMBERS SET middlename = '' WHERE IDNo = '000002'");
    EXPECT_EQ(CheckIDNo(db, QStringLiteral("SANTOS"), QStringLiteral("MARIA"), QString()), 1);
}

TEST_F(MemberRecordsTest, ANewMemberIsStoredCleanedWithDetailsUplineAndPicture)
{
    // The last name has doubled and outer blanks, and the first name carries a '|'. Both are
    // cleaned on save, and the empty middle name is stored as '.'.
    MemberEntry e = entry(QStringLiteral("  dela   cruz "), QStringLiteral("jose|"), QString());
    // A birth date typed month.day.year with dots is read as 22 September 2001.
    e.birthDate = QStringLiteral("09.22.2001");
    e.address = QStringLiteral("St. Mary's Rd.");
    // A thousands comma is accepted in a credit amount, while an unreadable amount such as abc is
    // stored as 0.
    e.creditMax = QStringLiteral("12,500.50");
    e.creditMin = QStringLiteral("abc");
    e.smsNumber = QStringLiteral("(0917)555-1234");
    e.otherInformation[0] = QStringLiteral("likes 'red'");
    e.groupName = QStringLiteral("team a");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    e.picture = PictureChange::replace(picture);

    // The lowest free code here is 000003, so the new member must receive it.
    const MemberOutcome outcome = records().SaveNewMembers(e);
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
    EXPECT_EQ(outcome.idNo, QStringLiteral("000003"));
    EXPECT_TRUE(outcome.warnings.isEmpty());

    const std::optional<MemberRecord> m = records().load(QStringLiteral("000003"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->lastName, QStringLiteral("DELA CRUZ"));
    EXPECT_EQ(m->firstName, QStringLiteral("JOSE"));
    EXPECT_EQ(m->middleName, QStringLiteral("."));
    // Text is upper-cased, and apostrophes are stored as backticks, as in the address and the
    // first reserved field.
    EXPECT_EQ(m->address, QStringLiteral("ST. MARY`S RD."));
    // The status description MEMBER comes from status code 2 even though the entry gave only the
    // code.
    EXPECT_EQ(m->statDesc, QStringLiteral("MEMBER"));
    EXPECT_EQ(m->outlet, QStringLiteral("MAIN"));
    EXPECT_EQ(m->birthDate, QDate(2001, 9, 22));
    EXPECT_EQ(m->dateRegistered, clock.today());
    EXPECT_DOUBLE_EQ(m->creditMax.toDouble(), 12500.50);
    EXPECT_DOUBLE_EQ(m->creditMin.toDouble(), 0.0);
    EXPECT_EQ(m->telno, QStringLiteral("(0917)555-1234"));
    EXPECT_EQ(m->reserved[0], QStringLiteral("LIKES `RED`"));
    EXPECT_EQ(m->reserved[4], QStringLiteral("TEAM A"));
    EXPECT_EQ(m->active, QStringLiteral("YES"));
    EXPECT_EQ(m->uplineCode, QStringLiteral("000002"));
    // The upline link is written to xUplines together with the upline's last name and status
    // description, while the Uplines table stays empty.
    EXPECT_EQ(korbText("SELECT lastname || '/' || statdesc FROM xUplines WHERE IDNo = '000003'"),
        QStringLiteral("SANTOS/MEMBER"));
    EXPECT_EQ(korbCount("SELECT count(*) FROM Uplines"), 0);

    // Pictures go to the outlet's folder under the server layout, named by member code with a .jpg
    // extension and converted to JPEG at the original size.
    const QString folder
        = paths::ServerLayout(session.paths.serverFolder).picturesFolder(QStringLiteral("MAIN"));
    QImageReader reader(folder + QStringLiteral("/000003.jpg"));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(40, 30));
    // No signature file is made because the entry's signature was never set.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/000003x.jpg")));
}

TEST_F(MemberRecordsTest, AnEmptyOrUnreadableBirthDateBecomesToday)
{
    for (const QString& typed : { QString(), QStringLiteral("02/30/2015") }) {
        SCOPED_TRACE(typed.toStdString());
        // The last name carries the typed text's length, LIM0 and then LIM10, so the second save
        // is not refused as a duplicate of the first.
        MemberEntry e = entry(QStringLiteral("LIM") + QString::number(typed.size()), QStringLiteral("TOM"));
        // An empty date and a date that does not exist, 30 February, both must be stored as the
        // clock's date.
        e.birthDate = typed;
        const MemberOutcome outcome = records().SaveNewMembers(e);
        ASSERT_TRUE(outcome.done());
        EXPECT_EQ(records().load(outcome.idNo)->birthDate, clock.today());
    }
}

TEST_F(MemberRecordsTest, SavesAreRefusedWithTheScreensMessages)
{
    struct Case
    {
        const char* name;
        // Each row breaks one rule in an otherwise valid entry and gives the user level to save
        // at, plus the expected message and focus field.
        std::function<void(MemberEntry&)> change;
        int level;
        QString message;
        std::optional<MemberField> field;
    };
    const Case cases[] = {
        { "no last name", [](MemberEntry& e) { e.lastName = QStringLiteral("  "); }, 5,
            QStringLiteral("Lastname Field should not be empty."), MemberField::LastName },
        { "no first name", [](MemberEntry& e) { e.firstName.clear(); }, 5,
            QStringLiteral("Firstname Field should not be empty."), MemberField::FirstName },
        { "no status", [](MemberEntry& e) { e.statCode.clear(); }, 5,
            QStringLiteral("Status Field should not be empty."), MemberField::Status },
        { "status without description", [](MemberEntry& e) { e.statCode = QStringLiteral("9"); }, 5,
            QStringLiteral("Status Field should not be empty."), MemberField::Status },
        { "no outlet", [](MemberEntry& e) { e.outlet.clear(); }, 5,
            QStringLiteral("Outlet Field should not be empty."), MemberField::Outlet },
        { "no upline at level 3", [](MemberEntry& e) { e.upline.clear(); }, 3,
            QStringLiteral("Upline Field should not be empty."), MemberField::Upline },
        { "unknown upline", [](MemberEntry& e) { e.upline = QStringLiteral("000777"); }, 5,
            QStringLiteral("Upline 000777 not found in the Member Database. Re-check entries."),
            MemberField::Upline },
        { "reserved word", [](MemberEntry& e) { e.lastName = QStringLiteral("Ramos cancelled"); }, 5,
            QStringLiteral(
                "CANCELLED is a reserved word. You can not use it as Lastnames. Re-check entries."),
            MemberField::LastName },
        { "letters in the SMS number", [](MemberEntry& e) { e.smsNumber = QStringLiteral("0917-CALL-ME"); },
            5,
            QStringLiteral(
                "Auto SMS No. Field accepts only digits and ( ) , - . characters. Re-check entries."),
            MemberField::SmsNumber },
        { "blanks in the SMS number", [](MemberEntry& e) { e.smsNumber = QStringLiteral("0917 555 1234"); },
            5,
            QStringLiteral(
                "Auto SMS No. Field accepts only digits and ( ) , - . characters. Re-check entries."),
            MemberField::SmsNumber },
        { "blanks in the contact numbers",
            [](MemberEntry& e) { e.contact = QStringLiteral("(02) 8123-4567"); }, 5,
            QStringLiteral(
                "Contact Nos. Field accepts only digits and ( ) , - . characters. Re-check entries."),
            MemberField::Contact },
        { "level 2", [](MemberEntry&) {}, 2,
            QStringLiteral("Only users with level access of 4 and\nabove can Add/Edit Member Entries."),
            std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is set per row. Level 3 gets as far as the upline check, while level 2 is
        // refused with no field to focus.
        session.level = c.level;
        MemberEntry e = entry(QStringLiteral("GARCIA"), QStringLiteral("LUIS"));
        // A status code with no description, such as 9, is refused with the same message as an
        // empty status. Blanks in either phone field are refused like letters. 'cancelled'
        // anywhere in a last name is refused whatever its case.
        c.change(e);
        const MemberOutcome outcome = records().SaveNewMembers(e);
        EXPECT_EQ(outcome.status, MemberOutcome::Status::Refused);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.field, c.field);
    }
    // Both tables still hold only their two starting rows, so no refused save left a row behind.
    EXPECT_EQ(korbCount("SELECT count(*) FROM MEMBERS"), 2);
    EXPECT_EQ(korbCount("SELECT count(*) FROM MEMBERSExt"), 2);
}

TEST_F(MemberRecordsTest, TheMemberRightFollowsOptionSixAndTheOnlineMode)
{
    MemberEntry e = entry(QStringLiteral("GARCIA"), QStringLiteral("LUIS"));
    e.upline.clear();
    session.level = 4;
    // Without system option 6, level 4 may save a member who has no upline.
    EXPECT_TRUE(records().SaveNewMembers(e).done()) << "level 4 may add a member without an upline";

    // Once option 6 is on, level 3 is refused outright, even with an upline given.
    settings.setSysOption(6, true);
    session.level = 3;
    // A new last name avoids a duplicate-name prompt against the GARCIA, LUIS just saved.
    e.lastName = QStringLiteral("TORRES");
    // A bare code is accepted as the upline instead of the 'NAME - CODE' form.
    e.upline = QStringLiteral("000002");
    EXPECT_EQ(records().SaveNewMembers(e).message,
        QStringLiteral("Only users with level access of 4 and\nabove can Add/Edit Member Entries."));
    session.level = 5;
    // Online mode refuses the save even at level 5.
    session.online = true;
    EXPECT_EQ(
        records().SaveNewMembers(e).message, QStringLiteral("Online users have READ-ONLY access only."));
}

TEST_F(MemberRecordsTest, DuplicateNamesAreRefusedOrAskedAbout)
{
    // A full-name match is refused outright, with no prompt, even when typed in mixed case.
    const MemberOutcome same = records().SaveNewMembers(
        entry(QStringLiteral("Santos"), QStringLiteral("Maria"), QStringLiteral("Cruz")));
    EXPECT_EQ(same.status, MemberOutcome::Status::Refused);
    EXPECT_EQ(same.message,
        QStringLiteral("\nSystem can't save SANTOS, MARIA (CRUZ).\n\nMember is already recorded."));

    // The prompter hands out answers in order. Answer 2 cancels the save and puts focus on the
    // last name, and answer 1 lets the save go on.
    prompter.messageAnswers = { 2 };
    const MemberOutcome no
        = records().SaveNewMembers(entry(QStringLiteral("SANTOS"), QStringLiteral("MARIA")));
    EXPECT_EQ(no.status, MemberOutcome::Status::Cancelled);
    EXPECT_EQ(no.field, MemberField::LastName);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.first(),
        QStringLiteral("\nSANTOS, MARIA is already recorded.\n\nMiddlenames may differ though.\n"
                       "[YES] to continue and save Member.\n[NO] to check for double posting."));
    EXPECT_EQ(korbCount("SELECT count(*) FROM MEMBERS"), 2);

    prompter.messageAnswers = { 1 };
    EXPECT_TRUE(records().SaveNewMembers(entry(QStringLiteral("SANTOS"), QStringLiteral("MARIA"))).done());
    // After answer 1 the second SANTOS is saved, so two members share the last name.
    EXPECT_EQ(korbCount("SELECT count(*) FROM MEMBERS WHERE lastname = 'SANTOS'"), 2);
}

TEST_F(MemberRecordsTest, AnUpdateRewritesTheMemberAndKeepsOneUplineRow)
{
    addMember(QStringLiteral("000003"), QStringLiteral("TOMAS"), QStringLiteral("JUAN"), QStringLiteral("B"),
        QStringLiteral("2"), QStringLiteral("YES"), QStringLiteral("000002"));
    {
        Database db(session.paths.transactionDatabase);
        // Removing the extension row makes the update create one, which hasExtension then
        // confirms.
        db.exec("DELETE FROM MEMBERSExt WHERE IDNo = '000003'");
    }
    MemberEntry e = MemberEntry::fromRecord(*records().load(QStringLiteral("000003")));
    // fromRecord rebuilds the upline text in the 'NAME - CODE' form from the stored upline code.
    EXPECT_EQ(e.upline, QStringLiteral("SANTOS, MARIA C. - 000002"));
    e.address = QStringLiteral("new address");
    e.email = QStringLiteral("juan@example.com");
    e.active = QStringLiteral("NO");
    // Changing the upline must replace the existing xUplines row rather than add a second one.
    e.upline = QStringLiteral("REYES, ANNA L. - 000001");

    const MemberOutcome outcome = records().UpdateOldMembers(QStringLiteral("000003"), e);
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
    // Because the names are unchanged, the duplicate check has nothing to ask about.
    EXPECT_TRUE(prompter.shown.isEmpty()) << "the names did not change, so nothing is asked";
    const std::optional<MemberRecord> m = records().load(QStringLiteral("000003"));
    EXPECT_EQ(m->address, QStringLiteral("NEW ADDRESS"));
    EXPECT_EQ(m->active, QStringLiteral("NO"));
    EXPECT_TRUE(m->hasExtension);
    EXPECT_EQ(m->email, QStringLiteral("JUAN@EXAMPLE.COM"));
    EXPECT_EQ(korbCount("SELECT count(*) FROM xUplines WHERE IDNo = '000003'"), 1);
    EXPECT_EQ(m->uplineCode, QStringLiteral("000001"));

    // Renaming onto another member's full name is refused with the member's previous name.
    e = MemberEntry::fromRecord(*m);
    e.lastName = QStringLiteral("SANTOS");
    e.firstName = QStringLiteral("MARIA");
    e.middleName = QStringLiteral("CRUZ");
    // The refusal quotes the member's stored name in view form alongside the new name.
    EXPECT_EQ(records().UpdateOldMembers(QStringLiteral("000003"), e).message,
        QStringLiteral("\nSystem can't update TOMAS, JUAN (B) to SANTOS, MARIA (CRUZ).\n\n"
                       "That Member is already recorded."));
    // Every level needs an upline when changing a member, and nobody is his own upline.
    e = MemberEntry::fromRecord(*m);
    e.upline.clear();
    EXPECT_EQ(records().UpdateOldMembers(QStringLiteral("000003"), e).message,
        QStringLiteral("Upline Field should not be empty."));
    e.upline = QStringLiteral("000003");
    // Naming the member as his own upline is refused with focus on the upline field.
    EXPECT_EQ(records().UpdateOldMembers(QStringLiteral("000003"), e).field, MemberField::Upline);
}

TEST_F(MemberRecordsTest, CancelledRecordsCannotBeEdited)
{
    // A last name containing CANCELLED marks the record as cancelled, so even an unchanged update
    // is refused.
    addMember(QStringLiteral("000004"), QStringLiteral("ROXAS CANCELLED"), QStringLiteral("A"),
        QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("YES"), QStringLiteral("000002"));
    const MemberEntry e = MemberEntry::fromRecord(*records().load(QStringLiteral("000004")));
    EXPECT_EQ(records().UpdateOldMembers(QStringLiteral("000004"), e).message,
        QStringLiteral("Record is already CANCELLED. Editing is not allowed anymore."));
}

TEST_F(MemberRecordsTest, DeletingAMemberLogsAndAlertsAndRemovesThePictures)
{
    addMember(QStringLiteral("000003"), QStringLiteral("TOMAS"), QStringLiteral("JUAN"), QStringLiteral("B"),
        QStringLiteral("2"), QStringLiteral("YES"), QStringLiteral("000002"));
    {
        Database lib(session.paths.libraryDatabase);
        // Alerts for deletions go to the areadesc numbers of the two DEL rows. The APP row gets
        // none, and neither does the lowercase 'del' row, whose number is NONE.
        lib.exec(
            "INSERT INTO SETUPTRA (tralow, trahigh, areacode, areadesc) VALUES (1, 2, 'DEL', '09171112222'), "
            "(3, 4, 'APP', '09990000000'), (5, 6, 'del', 'NONE'), (7, 8, 'DEL', '09183334444')");
    }
    const QString folder
        = paths::ServerLayout(session.paths.serverFolder).picturesFolder(QStringLiteral("MAIN"));
    test::writeFile(folder + QStringLiteral("/000003.jpg"), "x");
    test::writeFile(folder + QStringLiteral("/000003x.jpg"), "x");

    // Answer 3 declines the confirmation, so the delete is cancelled and the member stays.
    prompter.messageAnswers = { 3 };
    EXPECT_EQ(records().deleteMember(QStringLiteral("000003")).status, MemberOutcome::Status::Cancelled);
    EXPECT_EQ(prompter.shown.last(),
        QStringLiteral("\nDo you really want\nto DELETE the record of...\n\nTOMAS, JUAN (B)?"));
    EXPECT_EQ(korbCount("SELECT count(*) FROM MEMBERS WHERE IDNo = '000003'"), 1);

    prompter.messageAnswers = { 1 };
    // Answer 1 confirms, so the member's rows in MEMBERS, MEMBERSExt and xUplines must all be
    // removed.
    const MemberOutcome outcome = records().deleteMember(QStringLiteral("000003"));
    ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
    EXPECT_EQ(korbCount("SELECT count(*) FROM MEMBERS WHERE IDNo = '000003'"), 0);
    EXPECT_EQ(korbCount("SELECT count(*) FROM MEMBERSExt WHERE IDNo = '000003'"), 0);
    EXPECT_EQ(korbCount("SELECT count(*) FROM xUplines WHERE IDNo = '000003'"), 0);
    // The same line goes to the deletion log, ending in a newline, and is also the text of each
    // alert.
    const QString line = QStringLiteral("MAIN 2026 ID# 000003 DELETED by ANNA on 03/10/26 10:00 AM.");
    EXPECT_EQ(deletionLog(), line + QLatin1Char('\n'));
    const QList<RecordingAlertSender::Alert> expected
        = { { QStringLiteral("09171112222"), line }, { QStringLiteral("09183334444"), line } };
    EXPECT_EQ(alerts.alerts(), expected);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/000003.jpg")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/000003x.jpg")));
}

TEST_F(MemberRecordsTest, MembersWithLedgerRecordsAreKept)
{
    {
        Database db(session.paths.transactionDatabase);
        // An OFR row whose paycode is the member code counts as a ledger record.
        db.exec("INSERT INTO OFR (orno, paycode, amount) VALUES ('00000001', '000002', 100)");
    }
    prompter.messageAnswers = { 1 };
    // The confirmation is answered yes, so the refusal comes from the ledger check rather than
    // from the user.
    const MemberOutcome outcome = records().deleteMember(QStringLiteral("000002"));
    EXPECT_EQ(outcome.status, MemberOutcome::Status::Refused);
    EXPECT_EQ(outcome.message,
        QStringLiteral("\nSANTOS, MARIA (CRUZ)\nhas Ledger Records already.\nDelete action failed."));
    EXPECT_EQ(korbCount("SELECT count(*) FROM MEMBERS WHERE IDNo = '000002'"), 1);
    // A refused delete writes no log line and sends no alert.
    EXPECT_TRUE(deletionLog().isEmpty());
    EXPECT_TRUE(alerts.alerts().isEmpty());
}

TEST_F(MemberRecordsTest, DeletingAndRenamingNameTheMemberAsTheMemberViewDoes)
{
    const struct
    {
        const char* code;
        const char* last;
        const char* first;
        const char* middle;
        const char* actives;
        const char* shown;
    } cases[] = {
        { "000010", "TOMAS", "JUAN", "BAUTISTA", "YES", "TOMAS, JUAN (BAUTISTA)" },
        // In-active members are named without the suffix the documents add.
        { "000011", "LIM", "ROSA", "GO", "NO", "LIM, ROSA (GO)" },
        { "000012", "DIAZ", "PEDRO", ".", "YES", "DIAZ, PEDRO" },
        { "000013", "ACME TRADING", ".", ".", "YES", "ACME TRADING" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const QString code = QString::fromLatin1(c.code);
        const QString shown = QString::fromLatin1(c.shown);
        addMember(code, QString::fromLatin1(c.last), QString::fromLatin1(c.first),
            QString::fromLatin1(c.middle), QStringLiteral("2"), QString::fromLatin1(c.actives),
            QStringLiteral("000002"));
        {
            Database db(session.paths.transactionDatabase);
            // A Rebates row keyed by fdcode also counts as a ledger record. Each delete is
            // therefore refused after the confirmation, and the member remains for the rename
            // check below.
            db.exec("INSERT INTO Rebates (fdcode) VALUES (?)", code);
        }
        prompter.shown.clear();
        prompter.messageAnswers = { 1 };
        const MemberOutcome deletion = records().deleteMember(code);
        // value(0) returns an empty string when nothing was shown, so a missing prompt fails the
        // comparison instead of crashing.
        EXPECT_EQ(prompter.shown.value(0),
            QStringLiteral("\nDo you really want\nto DELETE the record of...\n\n") + shown + u'?');
        EXPECT_EQ(deletion.status, MemberOutcome::Status::Refused);
        EXPECT_EQ(deletion.message,
            u'\n' + shown + QStringLiteral("\nhas Ledger Records already.\nDelete action failed."));

        MemberEntry e = MemberEntry::fromRecord(*records().load(code));
        e.lastName = QStringLiteral("SANTOS");
        e.firstName = QStringLiteral("MARIA");
        e.middleName = QStringLiteral("CRUZ");
        EXPECT_EQ(records().UpdateOldMembers(code, e).message,
            QStringLiteral("\nSystem can't update ") + shown
                + QStringLiteral(" to SANTOS, MARIA (CRUZ).\n\nThat Member is already recorded."));
    }
}

TEST_F(MemberRecordsTest, TheChosenStatusDescriptionIsSavedWithoutReadingTheLibrary)
{
    addMember(QStringLiteral("000003"), QStringLiteral("TOMAS"), QStringLiteral("JUAN"), QStringLiteral("B"),
        QStringLiteral("2"), QStringLiteral("YES"), QStringLiteral("000002"));
    const struct
    {
        const char* name;
        const char* first;
        std::function<void()> library;
    } cases[] = {
        { "the status was retired from the library", "LUIS",
            [this] {
                Database lib(session.paths.libraryDatabase);
                lib.exec("DELETE FROM STATCODE WHERE statcode = '2'");
            } },
        { "the library is missing", "PEDRO", [this] { QFile::remove(session.paths.libraryDatabase); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The library changes build on each other: the second row runs after status 2 has been
        // deleted, and then the whole library file is removed.
        c.library();
        MemberEntry added = entry(QStringLiteral("GARCIA"), QString::fromLatin1(c.first));
        // The description is given in mixed case and stored upper-cased, and the stored status
        // code stays 2.
        added.statDesc = QStringLiteral("Member");
        const MemberOutcome outcome = records().SaveNewMembers(added);
        ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
        EXPECT_EQ(records().load(outcome.idNo)->statDesc, QStringLiteral("MEMBER"));
        EXPECT_EQ(records().load(outcome.idNo)->statCode, QStringLiteral("2"));

        // Changing a member keeps the status shown on the screen.
        MemberEntry changed = MemberEntry::fromRecord(*records().load(QStringLiteral("000003")));
        changed.address = QString::fromLatin1(c.name);
        const MemberOutcome update = records().UpdateOldMembers(QStringLiteral("000003"), changed);
        ASSERT_TRUE(update.done()) << update.message.toStdString();
        // The update keeps the loaded status description and saves the new address, upper-cased.
        EXPECT_EQ(records().load(QStringLiteral("000003"))->address, QString::fromLatin1(c.name).toUpper());
    }
    // A status given by its code alone needs the library for its description.
    EXPECT_EQ(records().SaveNewMembers(entry(QStringLiteral("REYES"), QStringLiteral("ANA"))).field,
        MemberField::Status);
}

TEST_F(MemberRecordsTest, TheMemberViewSpellsOutTheRecord)
{
    {
        Database db(session.paths.transactionDatabase);
        // The extension row gets a birth date and two of the three first reserved fields, with
        // reserved2 left unset.
        db.exec("UPDATE MEMBERSExt SET bdate = '2025-12-01', reserved1 = 'A', reserved3 = 'C' WHERE IDNo = "
                "'000002'");
    }
    const QString pictures = env.path(QStringLiteral("pictures"));
    // From 2025-12-01 to the clock's date, 2026-03-10, is three whole months and some days, so the
    // age reads in months.
    MemberView view = memberView(*records().load(QStringLiteral("000002")), pictures, clock.today());
    EXPECT_EQ(view.value(QStringLiteral("Member Name:")), QStringLiteral("SANTOS, MARIA (CRUZ)"));
    EXPECT_EQ(view.value(QStringLiteral("Age:")), QStringLiteral("3 Months old"));
    EXPECT_EQ(view.value(QStringLiteral("Birthdate:")), QStringLiteral("December 1, 2025"));
    EXPECT_EQ(view.value(QStringLiteral("Credit Max:")), QStringLiteral("5,000.00"));
    // Reserved2 adds nothing, so only A and C are joined with ', '.
    EXPECT_EQ(view.value(QStringLiteral("Other Info: ")), QStringLiteral("A, C"));
    // No picture file exists in the given folder, so the picture path is empty.
    EXPECT_TRUE(view.picturePath.isEmpty());

    addMember(
        QStringLiteral("000005"), QStringLiteral("ACME TRADING"), QStringLiteral("."), QStringLiteral("."));
    view = memberView(*records().load(QStringLiteral("000005")), pictures, clock.today());
    EXPECT_EQ(view.value(QStringLiteral("Member Name:")), QStringLiteral("ACME TRADING"));
    EXPECT_EQ(view.value(QStringLiteral("Gender:")), QStringLiteral("N/A"));
    {
        Database db(session.paths.transactionDatabase);
        db.exec("DELETE FROM MEMBERSExt WHERE IDNo = '000002'");
    }
    view = memberView(*records().load(QStringLiteral("000002")), pictures, clock.today());
    // Without an extension row the birth date is shown as not encoded.
    EXPECT_EQ(view.value(QStringLiteral("Birthdate:")), QStringLiteral("<Not Encoded>"));
}

// The credit limit lies between 0.00 and 999,999,999.99 to the centavo; both credit amounts are stored to the
// centavo; an amount whose centavos a double cannot carry is refused as too large.
TEST_F(MemberRecordsTest, CreditAmountsAreKeptToTheCentavoWithinTheirRange)
{
    const QString outOfRange = QStringLiteral(
        "Credit (Max) Field accepts only amounts from 0.00 up to 999,999,999.99. Re-check entries.");
    const QString tooLarge = QStringLiteral("Amount too large. Amounts go up to 9,999,999,999,999.99 only.");
    // Amounts are rounded half away from zero to the centavo: 1.005 gives 1.01, 2.675 gives 2.68,
    // and -150.255 gives -150.26. The range check applies after rounding. For example,
    // 999,999,999.994 rounds into range, while 999,999,999.995 rounds to 1,000,000,000.00 and is
    // refused. -0.004 rounds to zero and is kept. Only the minimum credit may be negative, and a
    // huge maximum is reported as out of range rather than as too large.
    const struct
    {
        const char* creditMax;
        const char* creditMin;
        QString refusal; // empty: saved
        std::optional<MemberField> field;
        const char* stored; // credits|credits2
    } cases[] = {
        { "1.005", "2.675", {}, {}, "1.01|2.68" },
        { "999,999,999.99", "0", {}, {}, "999999999.99|0.0" },
        { "999,999,999.994", "0", {}, {}, "999999999.99|0.0" },
        { "-0.004", "0", {}, {}, "0.0|0.0" },
        { "0", "-150.255", {}, {}, "0.0|-150.26" },
        { "-0.01", "0", outOfRange, MemberField::CreditMax, nullptr },
        { "(5,000.00)", "0", outOfRange, MemberField::CreditMax, nullptr },
        { "999,999,999.995", "0", outOfRange, MemberField::CreditMax, nullptr },
        { "1000000000", "0", outOfRange, MemberField::CreditMax, nullptr },
        { "100000000000000000", "0", outOfRange, MemberField::CreditMax, nullptr },
        { "5000", "100000000000000000", tooLarge, MemberField::CreditMin, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.creditMax);
        {
            Database db(session.paths.transactionDatabase);
            // Clearing the last row's GARCIA and its orphaned extension row lets each row save
            // afresh and read back a single row.
            db.exec("DELETE FROM MEMBERS WHERE lastname = 'GARCIA'");
            db.exec("DELETE FROM MEMBERSExt WHERE IDNo NOT IN (SELECT IDNo FROM MEMBERS)");
        }
        MemberEntry e = entry(QStringLiteral("GARCIA"), QStringLiteral("LUIS"));
        e.creditMax = QString::fromLatin1(c.creditMax);
        e.creditMin = QString::fromLatin1(c.creditMin);
        const MemberOutcome outcome = records().SaveNewMembers(e);
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(outcome.done()) << outcome.message.toStdString();
            EXPECT_EQ(korbText("SELECT credits || '|' || credits2 FROM MEMBERS WHERE lastname = 'GARCIA'"),
                QString::fromLatin1(c.stored));
        } else {
            EXPECT_EQ(outcome.status, MemberOutcome::Status::Refused);
            EXPECT_EQ(outcome.message, c.refusal);
            EXPECT_EQ(outcome.field, c.field);
            EXPECT_EQ(korbCount("SELECT count(*) FROM MEMBERS WHERE lastname = 'GARCIA'"), 0);
        }
    }

    // An update is held to the same range.
    MemberEntry e = MemberEntry::fromRecord(*records().load(QStringLiteral("000002")));
    // An update is refused without an upline, so one is set to let the credit check decide the
    // outcome.
    e.upline = QStringLiteral("REYES, ANNA L. - 000001");
    e.creditMax = QStringLiteral("-1");
    const MemberOutcome refused = records().UpdateOldMembers(QStringLiteral("000002"), e);
    EXPECT_EQ(refused.message, outOfRange);
    // 7,500.125 rounds up to 7500.13, the same as on a new save.
    e.creditMax = QStringLiteral("7,500.125");
    ASSERT_TRUE(records().UpdateOldMembers(QStringLiteral("000002"), e).done());
    EXPECT_EQ(korbText("SELECT credits FROM MEMBERS WHERE IDNo = '000002'"), QStringLiteral("7500.13"));
}
