/*
 * Tests MemberStore against empty branch databases that StoreFiles creates in each test's own
 * folder. Each test opens the transaction file as a Database, wraps it in a MemberStore, and
 * checks what the store's calls write and read back. Besides plain member rows, the tests cover
 * the details table, upline links whose table follows the version record, free-code allocation,
 * name clash counts, and the list and search lines. Some tests seed rows with raw SQL so they can
 * fill columns the store never writes. Free functions that open a file by path are checked too,
 * including that a damaged file raises DbError instead of looking empty.
 */
#include "records/MemberStore.h"

#include "StoreFiles.h"
#include "foundation/Database.h"
#include "support/FileFaults.h"

#include <functional>
#include <gtest/gtest.h>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// Sets only the code and the three name parts. Every other field keeps MemberRow's default, so
// each test sets just what it checks.
MemberRow member(const QString& code, const QString& last, const QString& first, const QString& middle)
{
    MemberRow r;
    r.code = code;
    r.lastName = last;
    r.firstName = first;
    r.middleName = middle;
    return r;
}

} // namespace

TEST(MemberStore, InsertedMemberReadsBackColumnByColumn)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database korb(f.korb);
    MemberStore members(korb);
    // Every field gets a distinct non-default value, so a column that is dropped, swapped or
    // defaulted on the way to the table and back fails one of the checks below.
    MemberRow r = member(u"000007"_s, u"CRUZ"_s, u"ANA"_s, u"REYES"_s);
    r.sex = u"FEMALE"_s;
    r.statCode = u"6"_s;
    r.statDesc = u"DEALER"_s;
    r.address = u"1 RIZAL ST."_s;
    r.address2 = u"CEBU"_s;
    r.outlet = u"100201"_s;
    r.telno = u"09171234567"_s;
    r.dateRegistered = QDate(2026, 3, 4);
    r.dateCI = QDate(2026, 3, 5);
    // The fractional amounts 15000.5 and 100.25 check that cents survive storage, not just whole
    // units.
    r.creditMax = Money::fromDouble(15000.5);
    r.creditMin = Money::fromDouble(100.25);
    r.percentDown = 10;
    r.remarks = u"NOTE"_s;
    r.active = u"YES"_s;
    members.insert(r);

    const auto read = members.find(u"000007"_s);
    ASSERT_TRUE(read);
    // Each pair is the read value first, then the written one. One loop then checks all thirteen
    // text columns the same way.
    const QString texts[][2] = { { read->code, r.code }, { read->lastName, r.lastName },
        { read->firstName, r.firstName }, { read->middleName, r.middleName }, { read->sex, r.sex },
        { read->statCode, r.statCode }, { read->statDesc, r.statDesc }, { read->address, r.address },
        { read->address2, r.address2 }, { read->outlet, r.outlet }, { read->telno, r.telno },
        { read->remarks, r.remarks }, { read->active, r.active } };
    for (const auto& t : texts)
        EXPECT_EQ(t[0], t[1]);
    EXPECT_EQ(read->dateRegistered, r.dateRegistered);
    EXPECT_EQ(read->dateCI, r.dateCI);
    EXPECT_EQ(read->creditMax, r.creditMax);
    EXPECT_EQ(read->creditMin, r.creditMin);
    EXPECT_DOUBLE_EQ(read->percentDown, r.percentDown);
    EXPECT_TRUE(members.exists(u"000007"_s));
    EXPECT_FALSE(members.exists(u"000008"_s));
    // A code with no row gives an empty optional rather than an error.
    EXPECT_EQ(members.find(u"000008"_s), std::nullopt);

    r.lastName = u"SANTOS"_s;
    r.creditMax = Money::fromDouble(20000);
    // update is keyed by code and returns the number of rows changed. That is 1 here, and 0 below
    // for a code with no row: nothing is inserted.
    EXPECT_EQ(members.update(r), 1);
    EXPECT_EQ(members.find(u"000007"_s)->lastName, u"SANTOS"_s);
    EXPECT_DOUBLE_EQ(members.find(u"000007"_s)->creditMax.toDouble(), 20000.0);
    EXPECT_EQ(members.update(member(u"000008"_s, u"X"_s, u"Y"_s, u""_s)), 0) << "no such member";
}

TEST(MemberStore, DetailsAreInsertedOrReplaced)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database korb(f.korb);
    MemberStore members(korb);
    EXPECT_EQ(members.details(u"000001"_s), std::nullopt);
    // Fields in order are birth date, contact, email, and five reserved texts. The fifth reserved
    // text is changed below to show a replace keeps every slot.
    MemberDetailsRow d { QDate(1990, 5, 6), u"MOTHER"_s, u"ana@example.com"_s,
        { u"R1"_s, u"R2"_s, u"R3"_s, u"R4"_s, u"GROUP"_s } };
    members.writeDetails(u"000001"_s, d, true); // nothing stored yet: inserted
    d.contact = u"FATHER"_s;
    d.reserved[4] = u"OTHER GROUP"_s;
    // The second write with the flag true replaces the row the first one made. The raw COUNT below
    // proves there is still one row, not two.
    members.writeDetails(u"000001"_s, d, true);
    const auto read = members.details(u"000001"_s);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->birthDate, QDate(1990, 5, 6));
    EXPECT_EQ(read->contact, u"FATHER"_s);
    EXPECT_EQ(read->email, u"ana@example.com"_s);
    EXPECT_EQ(read->reserved, d.reserved);
    Query count(korb, "SELECT COUNT(*) FROM MEMBERSExt WHERE IDNo = '000001'");
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.integer(0), 1);
}

// A database with a version record keeps its upline links in xUplines, an older one in Uplines.
TEST(MemberStore, UplineLinksLiveInTheTableTheDatabaseUses)
{
    // Runs once with and once without a version record. The record the schema wrote is deleted
    // first, and the store is built only after VersionNo is set.
    for (const bool versioned : { true, false }) {
        SCOPED_TRACE(versioned);
        test::TestEnvironment env;
        const test::StoreFiles f(env);
        Database korb(f.korb);
        korb.exec("DELETE FROM VersionNo");
        if (versioned)
            korb.exec("INSERT INTO VersionNo (versionno) VALUES ('v5.1')");
        MemberStore members(korb);
        const QString table = versioned ? u"xUplines"_s : u"Uplines"_s;
        EXPECT_EQ(members.uplineTable(), table);
        members.setUpline(u"000002"_s, { u"000001"_s, u"CRUZ"_s, u"ANA"_s, u"R"_s, u"DEALER"_s });
        // The second setUpline replaces the first link, so one row remains and it names the later
        // upline, 000003.
        members.setUpline(u"000002"_s, { u"000003"_s, u"REYES"_s, u"BEN"_s, u""_s, u"MANAGER"_s });
        const QList<UplineRow> links = members.uplines(u"000002"_s);
        ASSERT_EQ(links.size(), 1) << "a member has one upline link";
        EXPECT_EQ(links[0].code, u"000003"_s);
        EXPECT_EQ(links[0].statDesc, u"MANAGER"_s);
        EXPECT_EQ(members.upline(u"000002"_s)->lastName, u"REYES"_s);
        // Counts rows straight in the chosen table to show the link went there and nowhere else.
        Query q(korb, "SELECT COUNT(*) FROM " + table.toStdString());
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.integer(0), 1);
    }
}

TEST(MemberStore, SeveralUplineLinksComeByLastName)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database korb(f.korb);
    MemberStore members(korb);
    const QString table = members.uplineTable();
    // Raw inserts get round setUpline's one-link rule. Each IDNo2 is the last name plus how many
    // links existed before it, giving REYES0, CRUZ1 and REYES2.
    for (const char* last : { "REYES", "CRUZ", "REYES" })
        korb.exec("INSERT INTO " + table.toStdString() + " (IDNo, IDNo2, lastname) VALUES ('000009', ?, ?)",
            QString::fromLatin1(last) + QString::number(members.uplines(u"000009"_s).size()),
            QString::fromLatin1(last));
    QStringList codes;
    for (const UplineRow& r : members.uplines(u"000009"_s))
        codes << r.code;
    // Sorted by last name, CRUZ1 comes first and the two REYES rows follow as REYES0 then REYES2.
    // upline() answers with the first of that list, and nothing for a member with no links.
    EXPECT_EQ(codes, (QStringList { u"CRUZ1"_s, u"REYES0"_s, u"REYES2"_s }));
    EXPECT_EQ(members.upline(u"000009"_s)->code, u"CRUZ1"_s);
    EXPECT_EQ(members.upline(u"000010"_s), std::nullopt);
}

TEST(MemberStore, RemoveTakesTheDetailsAndUplineLinksAlong)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database korb(f.korb);
    MemberStore members(korb);
    for (const QString& code : { u"000001"_s, u"000002"_s }) {
        members.insert(member(code, u"CRUZ"_s, code, u""_s));
        // Empty details are still a row: details() finds it for the member that is kept.
        members.writeDetails(code, {}, false);
        members.setUpline(code, { u"000009"_s, u"X"_s, u"Y"_s, u""_s, u""_s });
    }
    // Removing one member must also clear its details and upline link while the second member's
    // three rows stay.
    members.remove(u"000001"_s);
    EXPECT_FALSE(members.exists(u"000001"_s));
    EXPECT_EQ(members.details(u"000001"_s), std::nullopt);
    EXPECT_EQ(members.upline(u"000001"_s), std::nullopt);
    EXPECT_TRUE(members.exists(u"000002"_s));
    EXPECT_TRUE(members.details(u"000002"_s));
    EXPECT_TRUE(members.upline(u"000002"_s));
}

// The search starts at 000001 and takes the first unused six-digit code. 000000, ABC and the
// five-digit 12345 are not counted. A lone 999999 still leaves 000001 free.
TEST(MemberStore, LowestFreeCodeFillsGaps)
{
    const struct
    {
        const char* name;
        QStringList stored;
        const char* expected;
    } cases[] = {
        { "empty", {}, "000001" },
        { "no gap", { u"000001"_s, u"000002"_s }, "000003" },
        { "a gap", { u"000001"_s, u"000003"_s }, "000002" },
        { "first free", { u"000002"_s }, "000001" },
        { "zero and others ignored", { u"000000"_s, u"000001"_s, u"ABC"_s, u"12345"_s }, "000002" },
        { "full", { u"999999"_s }, "000001" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEnvironment env;
        const test::StoreFiles f(env);
        Database korb(f.korb);
        MemberStore members(korb);
        for (const QString& code : c.stored)
            members.insert(member(code, u"X"_s, code, u""_s));
        EXPECT_EQ(members.lowestFreeCode(), QString::fromLatin1(c.expected));
    }
}

// The count is 0 when last and first name differ, 1 when they match, and 2 when a non-empty middle
// name also matches. Comparison ignores case, including Ñ against ñ. CRUZ BEN with both middles
// empty stays at 1.
TEST(MemberStore, NameClashComparesWithoutCaseAndNeedsAMiddleNameForAFullMatch)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database korb(f.korb);
    MemberStore members(korb);
    members.insert(member(u"000001"_s, u"PEÑA"_s, u"ANA"_s, u"REYES"_s));
    members.insert(member(u"000002"_s, u"CRUZ"_s, u"BEN"_s, u""_s));
    const struct
    {
        const char* last;
        const char* first;
        const char* middle;
        int expected;
    } cases[] = {
        { "peña", "ana", "reyes", 2 },
        { "PEÑA", "ANA", "SANTOS", 1 },
        { "CRUZ", "BEN", "", 1 },
        { "CRUZ", "ANA", "", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(members.nameClash(
                      QString::fromUtf8(c.last), QString::fromUtf8(c.first), QString::fromUtf8(c.middle)),
            c.expected);
    }
}

// Rows are inserted out of code order so that the sort is what the checks see.
TEST(MemberStore, NameListsByCodeAndByStatus)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database korb(f.korb);
    MemberStore members(korb);
    const struct
    {
        const char* code;
        const char* last;
        const char* status;
    } stored[] = { { "000003", "ABAD", "3" }, { "000001", "ZAMORA", "4" }, { "000002", "CRUZ", "5" } };
    for (const auto& s : stored) {
        MemberRow r = member(QString::fromLatin1(s.code), QString::fromLatin1(s.last), u"A"_s, u"B"_s);
        r.statCode = QString::fromLatin1(s.status);
        members.insert(r);
    }
    const auto codesOf = [](const QList<MemberRow>& rows) {
        QStringList codes;
        for (const MemberRow& r : rows)
            codes << r.code;
        return codes;
    };
    EXPECT_EQ(codesOf(members.namesByCode()), (QStringList { u"000001"_s, u"000002"_s, u"000003"_s }));
    EXPECT_EQ(
        codesOf(members.namesWithStatus({ u"3"_s, u"4"_s })), (QStringList { u"000003"_s, u"000001"_s }));
    EXPECT_EQ(codesOf(members.namesWithStatus({ u"5"_s })), QStringList { u"000002"_s });
    EXPECT_TRUE(members.namesWithStatus({}).isEmpty());
}

// Each member is referenced from a different table and column: TRA.NameCode, OFR.paycode,
// REP.fromcode and Rebates.fdcode. A row in any one of them counts.
TEST(MemberStore, AMemberWithAnyLedgerRecordHasLedgerRecords)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database korb(f.korb);
    korb.exec("INSERT INTO TRA (TRANo, NameCode) VALUES ('000001', '000001')");
    korb.exec("INSERT INTO OFR (orno, paycode) VALUES ('00000001', '000002')");
    korb.exec("INSERT INTO REP (drno, fromcode) VALUES ('000001', '000003')");
    korb.exec("INSERT INTO Rebates (fdcode, discamount) VALUES ('000004', 150)");
    const MemberStore members(korb);
    for (const QString& code : { u"000001"_s, u"000002"_s, u"000003"_s, u"000004"_s })
        EXPECT_TRUE(members.hasLedgerRecords(code)) << code.toStdString();
    EXPECT_FALSE(members.hasLedgerRecords(u"000005"_s));
}

// storedRows gives a table name with an optional raw row for MEMBERS, MEMBERSExt and the upline
// table, in that order. A raw row holds columns MemberRow never set, such as streetno. A table
// without a row gives an empty optional.
TEST(MemberStore, StoredRowsGiveEveryColumnOfEachTable)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database korb(f.korb);
    MemberStore members(korb);
    members.insert(member(u"000001"_s, u"CRUZ"_s, u"ANA"_s, u""_s));
    members.writeDetails(u"000001"_s, { QDate(1990, 1, 2), u"C"_s, u"E"_s, {} }, false);
    const auto rows = members.storedRows(u"000001"_s);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].first, u"MEMBERS"_s);
    ASSERT_TRUE(rows[0].second);
    EXPECT_EQ(rows[0].second->value(u"lastname"_s).toString(), u"CRUZ"_s);
    EXPECT_TRUE(rows[0].second->contains(u"streetno"_s));
    EXPECT_EQ(rows[1].first, u"MEMBERSExt"_s);
    ASSERT_TRUE(rows[1].second);
    EXPECT_EQ(rows[1].second->value(u"contact"_s).toString(), u"C"_s);
    EXPECT_EQ(rows[2].first, members.uplineTable());
    EXPECT_FALSE(rows[2].second) << "no upline link";
}

TEST(MemberStore, ReadsTheTransactionFileThroughItsAlias)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    {
        Database korb(f.korb);
        MemberRow r = member(u"000001"_s, u"CRUZ"_s, u"ANA"_s, u""_s);
        r.creditMax = Money::fromDouble(500);
        MemberStore(korb).insert(r);
    }
    Database users(f.users);
    users.attach(f.korb, u"korb"_s);
    // Given the alias, the store reaches its tables through the attached file. The 500 credit
    // limit coming back shows the row is the one inserted above.
    const auto read = MemberStore(users, u"korb"_s).find(u"000001"_s);
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->creditMax.toDouble(), 500.0);
}

TEST(MemberStore, StatusCodeAndSmsAddresseeFromTheFile)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    {
        Database korb(f.korb);
        // The rows are written raw, so telno and streetno hold text the store would never format.
        korb.exec(
            "INSERT INTO MEMBERS (IDNo, lastname, firstname, middlename, sex, telno, streetno, statcode) "
            "VALUES ('000001', 'SANTOS', 'MARIA', 'LOPEZ', 'FEMALE', '+63 917-123-4567', '', '6')");
        korb.exec("INSERT INTO MEMBERS (IDNo, lastname, firstname, middlename, sex, telno, streetno) "
                  "VALUES ('000002', 'CRUZ', '.', '.', 'male', 'none', '0917-555-0101')");
    }
    // These free functions open the file by path themselves. An unknown member gives nothing, as
    // does a missing file below, without throwing.
    EXPECT_EQ(memberStatCode(f.korb, u"000001"_s), u"6"_s);
    EXPECT_EQ(memberStatCode(f.korb, u"000003"_s), std::nullopt);
    const SmsAddressee maria = MemberSmsAddressee(f.korb, u"000001"_s);
    // The number comes out as digits only, with no plus sign, spaces or dashes.
    EXPECT_EQ(maria.number, u"63917123456"_s);
    // FEMALE gives Ms., and the middle name shrinks to an initial with a dot.
    EXPECT_EQ(maria.name, u"Ms. MARIA L. SANTOS"_s);
    const SmsAddressee cruz = MemberSmsAddressee(f.korb, u"000002"_s);
    // Lower-case male still gives Mr. A first and middle name of '.' are left out entirely.
    EXPECT_EQ(cruz.name, u"Mr. CRUZ"_s);
    // telno holds no digits, so the number is taken from streetno.
    EXPECT_EQ(cruz.number, u"09175550101"_s);
    const SmsAddressee nobody = MemberSmsAddressee(f.korb, u"000003"_s);
    EXPECT_TRUE(nobody.number.isEmpty());
    EXPECT_TRUE(nobody.name.isEmpty());
    const QString gone = env.path(u"gone/KORB.mdb"_s);
    EXPECT_EQ(memberStatCode(gone, u"000001"_s), std::nullopt);
    EXPECT_TRUE(MemberSmsAddressee(gone, u"000001"_s).name.isEmpty());
}

// A file that is there but cannot be read is no member not found: every look-up lets the fault through.
TEST(MemberStore, ADamagedTableIsNeverReportedAsNotFound)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    {
        Database korb(f.korb);
        korb.exec("INSERT INTO MEMBERS (IDNo, lastname, statcode) VALUES ('000007', 'CRUZ', '6')");
    }
    test::spoilTable(f.korb, u"MEMBERS"_s);
    // Wraps a store call so every row opens the damaged file afresh, read-only. call is captured
    // by value because the parameter it comes from ends with this call.
    const auto onStore = [&](const std::function<void(MemberStore&)>& call) {
        return [&f, call] {
            Database korb(f.korb, Database::Mode::ReadOnly);
            MemberStore members(korb);
            call(members);
        };
    };
    const struct
    {
        const char* name;
        std::function<void()> lookUp;
    } rows[] = {
        { "find", onStore([](MemberStore& m) { m.find(u"000007"_s); }) },
        { "exists", onStore([](MemberStore& m) { m.exists(u"000007"_s); }) },
        { "names", onStore([](MemberStore& m) { m.namesByCode(); }) },
        { "status code", [&] { memberStatCode(f.korb, u"000007"_s); } },
        { "SMS addressee", [&] { MemberSmsAddressee(f.korb, u"000007"_s); } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DbError::Kind kind = DbError::Kind::Other;
        // Every look-up, through the store or the free functions, must throw DbError naming the
        // file, with kind NotADatabase, instead of answering not found.
        EXPECT_EQ(
            test::dbErrorOf(row.lookUp, &kind), u"KORB.mdb is damaged: database disk image is malformed."_s);
        EXPECT_EQ(kind, DbError::Kind::NotADatabase);
    }
}

TEST(MemberStore, ListLinesAsTheSearchAndPickerShowThem)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database korb(f.korb);
    MemberStore members(korb);
    MemberRow ana = member(u"000001"_s, u"CRUZ"_s, u"ANA"_s, u"REYES"_s);
    ana.active = u"YES"_s;
    ana.dateRegistered = QDate(2026, 3, 4);
    members.insert(ana);
    MemberRow ben = member(u"000002"_s, u"PEÑA"_s, u"BEN"_s, u"."_s);
    ben.active = u"NO"_s;
    members.insert(ben);
    korb.exec(
        "INSERT INTO TRA (TRANo, NameCode, tratype, recdesc) VALUES ('000009', '000002', 'IOU', 'ANNAº')");

    const struct
    {
        const char* text;
        QStringList expected;
    } searches[] = {
        { "", { u"CRUZ, ANA (REYES) - 000001"_s, u"PEÑA, BEN (.) - 000002"_s } },
        { "cru", { u"CRUZ, ANA (REYES) - 000001"_s } },
        { "peña", { u"PEÑA, BEN (.) - 000002"_s } },
        { "CRUZ, ANA (R", { u"CRUZ, ANA (REYES) - 000001"_s } },
        { "002", { u"PEÑA, BEN (.) - 000002"_s } },
        { "03/04/2026", { u"CRUZ, ANA (REYES) - 03/04/2026 - 000001"_s } },
        { "X%", {} },
    };
    for (const auto& c : searches) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(members.searchLines(QString::fromUtf8(c.text)), c.expected);
    }
    EXPECT_EQ(members.pickerLines({}, std::nullopt),
        (QStringList { u"CRUZ, ANA (REYES) - 000001"_s, u"PEÑA, BEN (.) - (IN-ACTIVE) - 000002"_s }));
    EXPECT_EQ(members.pickerLines(u"ana"_s, std::nullopt), QStringList { u"CRUZ, ANA (REYES) - 000001"_s });
    EXPECT_EQ(members.pickerLines({}, u"º"_s), QStringList { u"PEÑA, BEN (.) - (IN-ACTIVE) - 000002"_s });
    EXPECT_TRUE(members.pickerLines({}, u"*"_s).isEmpty());

    QStringList codes;
    for (const NamedCode& row : members.lookupList(LookupListOrder::CodeDescending))
        codes << row.code;
    EXPECT_EQ(codes, (QStringList { u"000002"_s, u"000001"_s }));
    // A lookup row's name is the line without the code: LAST, FIRST (MIDDLE).
    EXPECT_EQ(members.lookupList(LookupListOrder::Default).first().name, u"CRUZ, ANA (REYES)"_s);
}

// A real middle name adds its initial and a dot. A middle of '.' or none at all adds nothing, and
// an unknown code gives no name.
TEST(MemberStore, StatementNameTakesTheMiddleInitial)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database korb(f.korb);
    korb.exec("INSERT INTO MEMBERS (IDNo, lastname, firstname, middlename) VALUES ('000001', 'CRUZ', 'ANA', "
              "'REYES')");
    korb.exec(
        "INSERT INTO MEMBERS (IDNo, lastname, firstname, middlename) VALUES ('000002', 'CRUZ', 'BEN', '.')");
    korb.exec("INSERT INTO MEMBERS (IDNo, lastname, firstname) VALUES ('000003', 'CRUZ', 'CARLA')");
    const MemberStore members(korb);
    const struct
    {
        const char* code;
        std::optional<QString> expected;
    } cases[] = {
        { "000001", u"CRUZ, ANA R."_s },
        { "000002", u"CRUZ, BEN"_s },
        { "000003", u"CRUZ, CARLA"_s },
        { "000004", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(members.statementName(QString::fromLatin1(c.code)), c.expected) << c.code;
}

TEST(MemberStore, ApprovalListIsByNameOrOneMember)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database korb(f.korb);
    MemberStore members(korb);
    MemberRow limited = member(u"000003"_s, u"SANTOS"_s, u"ADA"_s, u"."_s);
    limited.creditMax = Money::fromDouble(20000);
    limited.telno = u"555-0101"_s;
    members.insert(limited);
    members.insert(member(u"000001"_s, u"CRUZ"_s, u"BEN"_s, u"LIM"_s));
    members.insert(member(u"000002"_s, u"CRUZ"_s, u"BEN"_s, u"ABAD"_s));
    QStringList codes;
    for (const MemberRow& row : members.approvalList())
        codes << row.code;
    // Sorted by last, first, then middle name: CRUZ BEN ABAD (000002) before CRUZ BEN LIM (000001)
    // before SANTOS.
    EXPECT_EQ(codes, (QStringList { u"000002"_s, u"000001"_s, u"000003"_s }));
    // With a code, only that member is returned, with full fields such as credit limit and phone.
    // An unknown code gives an empty list.
    const QList<MemberRow> one = members.approvalList(u"000003"_s);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one.first().lastName, u"SANTOS"_s);
    EXPECT_EQ(one.first().creditMax.toDouble(), 20000.0);
    EXPECT_EQ(one.first().telno, u"555-0101"_s);
    EXPECT_TRUE(members.approvalList(u"000009"_s).isEmpty());
}

TEST(MemberStore, CashierListNamesByLastFirstAndMiddleName)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database korb(f.korb);
    MemberStore members(korb);
    members.insert(member(u"000003"_s, u"SANTOS"_s, u"ADA"_s, u"."_s));
    members.insert(member(u"000001"_s, u"CRUZ"_s, u"BEN"_s, u"LIM"_s));
    members.insert(member(u"000002"_s, u"CRUZ"_s, u"BEN"_s, u"ABAD"_s));
    QStringList lines;
    for (const NamedCode& row : members.cashierList())
        lines << row.name + u'|' + row.code;
    EXPECT_EQ(
        lines, (QStringList { u"CRUZ, BEN A.|000002"_s, u"CRUZ, BEN L.|000001"_s, u"SANTOS, ADA|000003"_s }));
}
