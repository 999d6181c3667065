#include "foundation/Lookups.h"

#include "foundation/Database.h"
#include "foundation/LockDate.h"
#include "foundation/Schema.h"
#include "support/FileFaults.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace drav;

namespace {

struct Files
{
    QString korb, library, users;
};

Files makeFiles(const test::TestEnvironment& env)
{
    Files f { env.path(QStringLiteral("2026/KORB.mdb")), env.path(QStringLiteral("Holvard/KORBLIB.mdb")),
        env.path(QStringLiteral("Holvard/holvard.mdb")) };
    schema::createDatabaseFile(f.korb, schema::DbKind::Transaction, QStringLiteral("v5.1"));
    schema::createDatabaseFile(f.library, schema::DbKind::Library);
    schema::createDatabaseFile(f.users, schema::DbKind::Users);
    return f;
}

} // namespace

TEST(Lookups, StatusAndItemTypeOrEmpty)
{
    test::TestEnvironment env;
    const Files f = makeFiles(env);
    {
        Database korb(f.korb);
        korb.exec("INSERT INTO MEMBERS (IDNo, lastname, statcode) VALUES ('000007', 'CRUZ', '6')");
        Database lib(f.library);
        lib.exec(
            "INSERT INTO ITEMS (itemcode, itemname, itemtype) VALUES ('10000011', 'LIPSTICK', 'REGULAR')");
    }
    EXPECT_EQ(memberStatCode(f.korb, QStringLiteral("000007")), QStringLiteral("6"));
    EXPECT_EQ(memberStatCode(f.korb, QStringLiteral("000008")), std::nullopt);
    EXPECT_EQ(itemType(f.library, QStringLiteral("10000011")), QStringLiteral("REGULAR"));
    EXPECT_EQ(itemType(f.library, QStringLiteral("99999999")), std::nullopt);
    EXPECT_EQ(
        itemType(env.path(QStringLiteral("nowhere/KORBLIB.mdb")), QStringLiteral("10000011")), std::nullopt);
}

TEST(Lookups, SurchargeTakesTheFirstBracketHoldingTheAmount)
{
    test::TestEnvironment env;
    const Files f = makeFiles(env);
    {
        Database lib(f.library);
        lib.exec("INSERT INTO SURCHARGE (minn, maxx, surpercent) VALUES (0.01, 999.99, 0.02)");
        lib.exec("INSERT INTO SURCHARGE (minn, maxx, surpercent) VALUES (1000, 4999.99, 0.03)");
    }
    test::ScriptedPrompter prompter;
    const struct
    {
        double amount;
        double expected;
    } cases[] = { { 0.01, 0.02 }, { 999.99, 0.02 }, { 1000.0, 0.03 }, { 4999.99, 0.03 }, { 5000.0, 0.0 },
        { 0.0, 0.0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_DOUBLE_EQ(
            surchargePercent(f.library, c.amount, &prompter, QStringLiteral("www.example.com")), c.expected);
    }
    EXPECT_TRUE(prompter.shown.isEmpty());

    // An amount due computed from several lines is judged to the centavo: its binary noise must not drop it
    // into the gap between two brackets or below the first.
    const struct
    {
        const char* sum;
        double amount;
        double expected;
    } computed[] = { { "866.18 + 40.03 + 93.79", 866.18 + 40.03 + 93.79, 0.03 }, // 999.9999999999999
        { "0.03 - 0.02", 0.03 - 0.02, 0.02 } }; // 0.009999999999999998
    for (const auto& c : computed) {
        SCOPED_TRACE(c.sum);
        EXPECT_DOUBLE_EQ(surchargePercent(f.library, c.amount, nullptr, {}), c.expected);
    }

    EXPECT_DOUBLE_EQ(surchargePercent(env.path(QStringLiteral("gone/KORBLIB.mdb")), 100.0, &prompter,
                         QStringLiteral("www.example.com")),
        0.0);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.first(),
        QStringLiteral("Library file not found. Please download\nthis file from www.example.com"));
}

TEST(Lookups, AMemberWithAnyLedgerRecordIsInUse)
{
    test::TestEnvironment env;
    const Files f = makeFiles(env);
    {
        Database korb(f.korb);
        korb.exec("INSERT INTO TRA (TRANo, NameCode) VALUES ('000001', '000001')");
        korb.exec("INSERT INTO OFR (orno, paycode) VALUES ('00000001', '000002')");
        korb.exec("INSERT INTO REP (drno, fromcode) VALUES ('000001', '000003')");
        korb.exec("INSERT INTO Rebates (fdcode, discamount) VALUES ('000004', 150)");
    }
    for (const char* code : { "000001", "000002", "000003", "000004" })
        EXPECT_TRUE(memberInUse(f.korb, QString::fromLatin1(code))) << code;
    EXPECT_FALSE(memberInUse(f.korb, QStringLiteral("000005")));
}

TEST(Lookups, BranchAreaCodeMatchesAddressBeforeDescription)
{
    test::TestEnvironment env;
    const Files f = makeFiles(env);
    {
        Database users(f.users);
        users.exec(
            "INSERT INTO outlets (codes, descriptions, branchadd) VALUES ('100001', 'Parañaque', 'OTHER')");
        users.exec("INSERT INTO outlets (codes, descriptions, branchadd) VALUES ('100002', 'SOMEWHERE', "
                   "'parañaque')");
        users.exec("INSERT INTO outlets (codes, descriptions, branchadd) VALUES ('100003', 'CEBU', 'X')");
    }
    EXPECT_EQ(branchAreaCode(f.users, QStringLiteral("PARAÑAQUE")), QStringLiteral("100002"));
    EXPECT_EQ(branchAreaCode(f.users, QStringLiteral("cebu")), QStringLiteral("100003"));
    EXPECT_EQ(branchAreaCode(f.users, QStringLiteral("DAVAO")), std::nullopt);
}

TEST(Lookups, OutletListIsRebuiltFromTheAreas)
{
    test::TestEnvironment env;
    const Files f = makeFiles(env);
    {
        Database users(f.users);
        users.exec("INSERT INTO outlets (codes, descriptions) VALUES ('OLD', 'STALE')");
        Database lib(f.library);
        lib.exec("INSERT INTO AREA (codes, description, description2) VALUES ('130001', 'QUEZON CITY', "
                 "'METRO MANILA')");
    }
    EXPECT_FALSE(refreshOutletList(f.users, env.path(QStringLiteral("gone/KORBLIB.mdb"))));
    ASSERT_TRUE(refreshOutletList(f.users, f.library));
    Database users(f.users, Database::Mode::ReadOnly);
    Query q(users, "SELECT codes, descriptions, branchname, branchadd, branchtel, branchtinno FROM outlets");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(0), QStringLiteral("130001"));
    EXPECT_EQ(q.text(1), QStringLiteral("QUEZON CITY"));
    EXPECT_EQ(q.text(2), QStringLiteral("METRO MANILA"));
    EXPECT_EQ(q.text(3), QStringLiteral("QUEZON CITY"));
    EXPECT_TRUE(q.text(4).isEmpty());
    EXPECT_TRUE(q.text(5).isEmpty());
    EXPECT_FALSE(q.next());
}

TEST(Lookups, DeletionLogAppendsOneLinePerDeletion)
{
    test::TestEnvironment env;
    const QString log = env.path(QStringLiteral("Holvard/indirect.tmp"));
    const QDateTime evening(QDate(2026, 12, 12), QTime(21, 5));
    ASSERT_TRUE(ReadWriteSpy(log, QStringLiteral("MAIN"), QStringLiteral("2026"), DeletedRecord::Tra,
        QStringLiteral("000123"), QStringLiteral("ANNA"), evening));
    ASSERT_TRUE(ReadWriteSpy(log, QStringLiteral("MAIN"), QStringLiteral("2026"), DeletedRecord::Member,
        QStringLiteral("000045"), QStringLiteral("ANNA"), QDateTime(QDate(2026, 1, 2), QTime(9, 30))));
    EXPECT_EQ(QString::fromUtf8(test::readFile(log)),
        QStringLiteral("MAIN 2026 TRA# 000123 DELETED by ANNA on 12/12/26 09:05 PM.\n"
                       "MAIN 2026 ID# 000045 DELETED by ANNA on 01/02/26 09:30 AM.\n"));
    EXPECT_TRUE(deletionLogLine(QStringLiteral("B"), QStringLiteral("2026"), DeletedRecord::Rep,
        QStringLiteral("1"), QStringLiteral("U"), evening)
                    .contains(QLatin1String(" REP# 1 ")));
}

TEST(Lookups, CompanyHeaderGoesIntoBothHeaderFiles)
{
    test::TestEnvironment env;
    const QString dummy = env.path(QStringLiteral("Systems/dummy"));
    QDir().mkpath(dummy);
    for (const char* file : { "temp1.mdb", "temp2.mdb" })
        schema::createDatabaseFile(
            dummy + QLatin1Char('/') + QString::fromLatin1(file), schema::DbKind::Headers);
    PutMyHeaders(dummy,
        CompanyHeader { QStringLiteral("MORVANE CORP."), QStringLiteral("1 RIZAL ST., O'HARA BLDG."),
            QStringLiteral("(02) 555-0100"), QStringLiteral("123-456-789") });
    for (const char* file : { "temp1.mdb", "temp2.mdb" }) {
        Database db(dummy + QLatin1Char('/') + QString::fromLatin1(file), Database::Mode::ReadOnly);
        Query q(db, "SELECT company, address, telnos, tinno FROM headers");
        ASSERT_TRUE(q.next()) << file;
        EXPECT_EQ(q.text(0), QStringLiteral("MORVANE CORP."));
        EXPECT_EQ(q.text(1), QStringLiteral("1 RIZAL ST., O'HARA BLDG."));
        EXPECT_EQ(q.text(3), QStringLiteral("123-456-789"));
    }
}

TEST(Lookups, SmsAddresseeComesFromTheMemberRow)
{
    test::TestEnvironment env;
    const Files f = makeFiles(env);
    {
        Database korb(f.korb);
        korb.exec("INSERT INTO MEMBERS (IDNo, lastname, firstname, middlename, sex, telno, streetno) "
                  "VALUES ('000001', 'SANTOS', 'MARIA', 'LOPEZ', 'FEMALE', '+63 917-123-4567', '')");
        korb.exec("INSERT INTO MEMBERS (IDNo, lastname, firstname, middlename, sex, telno, streetno) "
                  "VALUES ('000002', 'CRUZ', '.', '.', 'male', 'none', '0917-555-0101')");
    }
    const SmsAddressee maria = MemberSmsAddressee(f.korb, QStringLiteral("000001"));
    EXPECT_EQ(maria.number, QStringLiteral("63917123456"));
    EXPECT_EQ(maria.name, QStringLiteral("Ms. MARIA L. SANTOS"));
    const SmsAddressee cruz = MemberSmsAddressee(f.korb, QStringLiteral("000002"));
    EXPECT_EQ(cruz.name, QStringLiteral("Mr. CRUZ"));
    EXPECT_EQ(cruz.number, QStringLiteral("09175550101"));
    const SmsAddressee nobody = MemberSmsAddressee(f.korb, QStringLiteral("000003"));
    EXPECT_TRUE(nobody.number.isEmpty());
    EXPECT_TRUE(nobody.name.isEmpty());
}

// A file that is there but cannot be read is no record not found: every look-up lets the fault through with
// the file's name, while a missing file still gives the look-up's empty value.
TEST(Lookups, ADamagedFileIsNeverReportedAsNotFound)
{
    test::TestEnvironment env;
    const Files f = makeFiles(env);
    {
        Database korb(f.korb);
        korb.exec("INSERT INTO MEMBERS (IDNo, lastname, statcode) VALUES ('000007', 'CRUZ', '6')");
    }
    test::spoilTable(f.korb, QStringLiteral("MEMBERS"));
    test::spoilTable(f.library, QStringLiteral("ITEMS"));
    test::spoilTable(f.library, QStringLiteral("SURCHARGE"));
    test::spoilTable(f.library, QStringLiteral("DUMMY"));
    test::spoilTable(f.users, QStringLiteral("outlets"));
    const QString korbDamaged = QStringLiteral("KORB.mdb is damaged: database disk image is malformed.");
    const QString libDamaged = QStringLiteral("KORBLIB.mdb is damaged: database disk image is malformed.");
    const struct
    {
        const char* name;
        std::function<void()> lookUp;
        QString message;
    } rows[] = {
        { "status code", [&] { memberStatCode(f.korb, QStringLiteral("000007")); }, korbDamaged },
        { "item type", [&] { itemType(f.library, QStringLiteral("10000011")); }, libDamaged },
        { "surcharge", [&] { surchargePercent(f.library, 100.0, nullptr, {}); }, libDamaged },
        { "lock date", [&] { readLockDate(f.library, QStringLiteral("100201")); }, libDamaged },
        { "area code", [&] { branchAreaCode(f.users, QStringLiteral("MAIN")); },
            QStringLiteral("holvard.mdb is damaged: database disk image is malformed.") },
        { "SMS addressee", [&] { MemberSmsAddressee(f.korb, QStringLiteral("000007")); }, korbDamaged },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DbError::Kind kind = DbError::Kind::Other;
        EXPECT_EQ(test::dbErrorOf(row.lookUp, &kind), row.message) << "not a record not found";
        EXPECT_EQ(kind, DbError::Kind::NotADatabase);
    }

    const QString gone = env.path(QStringLiteral("gone/KORB.mdb"));
    EXPECT_EQ(memberStatCode(gone, QStringLiteral("000007")), std::nullopt);
    EXPECT_EQ(branchAreaCode(gone, QStringLiteral("MAIN")), std::nullopt);
    EXPECT_TRUE(MemberSmsAddressee(gone, QStringLiteral("000007")).name.isEmpty());
    const LockDate missing = readLockDate(gone, QStringLiteral("100201"));
    EXPECT_EQ(missing.date, systemLockDate().date);
    EXPECT_EQ(missing.setBy, QStringLiteral("SYSTEM"));
}
