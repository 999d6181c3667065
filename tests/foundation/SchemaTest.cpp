/*
 * Checks that schema::createDatabaseFile lays out each DbKind with its tables and columns in
 * order, seeds only the version and header rows and refuses an existing file. It also checks that
 * schema::upgrade and schema::verify bring an older transaction file up to the layout and report
 * what differs. Further tests cover column order for whole row copies between kinds, which number
 * columns are unique and ignore case, which columns default to zero, and whether highest number
 * queries use their expression indexes. Parameterised tests take small case structs, each printed
 * by its own PrintTo in failure messages.
 */
#include "foundation/Schema.h"

#include "../support/TestEnvironment.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"

#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using drav::Database;
using drav::DbError;
using drav::Query;
using drav::schema::DbKind;

// Readable failure messages for texts and lists of texts.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Splits a layout string into column names. SkipEmptyParts drops the empty pieces that doubled or
// trailing blanks would leave.
QStringList words(const char* spaceSeparated)
{
    return QString::fromUtf8(spaceSeparated).split(u' ', Qt::SkipEmptyParts);
}

// Wraps a table or column name in double quotes so SQL reads it as an identifier.
QString quoted(const QString& identifier)
{
    return u'"' + identifier + u'"';
}

// Statement text for Query, which takes UTF-8.
std::string sql(const QString& text)
{
    return text.toStdString();
}

qint64 rowCount(Database& db, const QString& table)
{
    Query query(db, sql(u"SELECT count(*) FROM "_s + quoted(table)));
    // count(*) always yields one row, so next() is called without checking its result.
    query.next();
    return query.integer(0);
}

// Upper cases and sorts the names, so two lists compare equal when they hold the same tables in
// any case and order.
QStringList upper(QStringList names)
{
    for (QString& name : names)
        name = name.toUpper();
    names.sort();
    return names;
}

// --- The layout of every kind of file, written out from the table descriptions --------------------------

using ExpectedTables = std::vector<std::pair<const char*, const char*>>;

// Tables of a transaction file in layout order, each with its columns in order. Position matters:
// StrPort takes entries 4, 5, 8 and 9 (TRA, TRADetails, STR, STRDetails) and the upgrade test
// reads entry 4 as TRA, so inserting or moving an entry changes those cases.
const ExpectedTables TransactionLayout {
    { "MEMBERS",
        "IDNo lastname firstname middlename sex statcode statdesc address address2 outlet telno datereg "
        "dateci "
        "credits credits2 percentdown remarks actives pic1 pic2 Landline streetno" },
    { "MEMBERSExt", "IDNo bdate contact email reserved1 reserved2 reserved3 reserved4 reserved5" },
    { "Uplines", "IDNo IDNo2 lastname firstname middlename statdesc" },
    { "xUplines", "IDNo IDNo2 lastname firstname middlename statdesc" },
    { "TRA",
        "TRANo Dates times OutCode outdesc NameCode namedesc nameadd reccode recdesc StatCode tratype upcode "
        "updesc discount discount2 discount3 duedate nets prompt dateposted posted" },
    { "TRADetails",
        "trano itemcode itemdesc pricecode price pricedesc qty grossamount discount netamount posted" },
    { "DR",
        "drno sino dates tocode todesc fromcode fromdesc reccode recdesc remarks discount dateposted "
        "posted" },
    { "DRDetails",
        "drno itemcode itemdesc pricecode price pricedesc qty grossamount discount netamount posted" },
    { "STR",
        "strno sino dates tocode todesc fromcode fromdesc reccode recdesc remarks discount dateposted "
        "posted" },
    { "STRDetails",
        "strno itemcode itemdesc pricecode price pricedesc qty grossamount discount netamount posted" },
    { "REP",
        "drno sino dates tocode todesc fromcode fromdesc reccode recdesc remarks discount dateposted "
        "posted" },
    { "REPDetails",
        "drno itemcode itemdesc pricecode price pricedesc qty grossamount discount netamount posted" },
    { "OFR",
        "orno dates tracode tradesc paycode paydesc amount surcharge reccode recdesc remarks areacode "
        "areadesc "
        "charpay duedate times promptz dateposted" },
    { "Rebates", "fdcode discamount" },
    { "DEPOSITS", "dates bank amamount pmamount" },
    { "VersionNo", "versionno" },
};

// Shared by the Library and Export kinds, which are expected to have the same layout.
const ExpectedTables LibraryLayout {
    { "AREA", "codes description description2" },
    { "DESCZ", "desccode descdesc" },
    { "DISCOUNT", "types orders min max discount" },
    { "DUMMY", "fdcode fdname areacode areadesc" },
    { "ITEMPRICES", "itemcode pricecode pricedesc date1 date2 price" },
    { "ITEMS", "itemcode itemname desccode itemdesc typecode itemtype" },
    { "SCHED", "date1 date2 duedate" },
    { "SCHED2", "date1 date2 duedate" },
    { "SCHED3", "date1 date2 duedate" },
    { "SCHED4", "date1 date2 duedate" },
    { "SCHED5", "date1 date2 duedate" },
    { "SETUPTRA", "tralow trahigh areacode areadesc" },
    { "STATCODE", "statcode statdesc" },
    { "SURCHARGE", "minn maxx surpercent" },
    { "TYPEZ", "typecode typedesc" },
};

// One kind's expected layout, named by label in test names and failure messages.
struct LayoutCase
{
    DbKind kind;
    const char* label;
    bool onlyTheseTables; // the file holds exactly these tables (exchange files are validated that way)
    // Pairs of table name and space separated column list. Only the listed tables are checked
    // unless onlyTheseTables is set.
    ExpectedTables tables;
};

void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.label;
}

// One case per kind. Report alone is checked without onlyTheseTables, so it may hold tables beyond
// those listed, such as TRA, TRADetails and STRDetails, which the copy cases below write into.
const std::vector<LayoutCase> LayoutCases {
    { DbKind::Transaction, "Transaction", true, TransactionLayout },
    { DbKind::Companion, "Companion", true, { { "begbal", "paycode amount amount2" } } },
    { DbKind::Library, "Library", true, LibraryLayout },
    { DbKind::Export, "Export", true, LibraryLayout },
    { DbKind::Users, "Users", true,
        { { "logger", "username realname password levels namecode outlet" },
            { "outlets", "codes descriptions branchname branchadd branchtel branchtinno" } } },
    { DbKind::Chat, "Chat", true, { { "CHATZ", "autoid datez userz messagez" }, { "ONLINEZ", "userz" } } },
    { DbKind::Sms, "Sms", true, { { "members", "idno clientname telno smsdate duedate amount encoder" } } },
    { DbKind::Report, "Report", false,
        { { "DR",
              "drno sino dates tocode todesc fromcode fromdesc reccode recdesc remarks discount dateposted "
              "posted" },
            { "DRDetails",
                "drno itemcode itemdesc pricecode price pricedesc qty grossamount discount netamount "
                "posted" },
            { "STR",
                "strno sino dates tocode todesc fromcode fromdesc reccode recdesc remarks discount "
                "dateposted posted" },
            { "OFR",
                "orno dates tracode tradesc paycode paydesc amount surcharge reccode recdesc remarks "
                "areacode "
                "areadesc charpay duedate times promptz dateposted" },
            { "ITEMS", "itemcode itemname desccode itemdesc typecode itemtype" },
            { "journal", "months duedate credits payment promptdisc paid" },
            { "journal2", "dates duedate credits" }, { "journaltemp", "months duedate credits" },
            { "payjournal", "months duedate credits payment promptdisc" }, { "payment", "duedate payment" },
            { "payment2", "duedate payment" }, { "prompt", "months prompts" },
            { "tra1", "FID FDName Address FDNumber Location TRANo Dates Times" },
            { "tra2", "FID Pages FSCode Description Types QTY Price Amount Discount Net" },
            { "tra4",
                "fid ycl total discount invoiceamt pab ati cab aclao sop1 sop2 sop3 sop4 sop5 sop6 sop7 "
                "sop11 sop12 "
                "sop13 sop14 sop15 sop16 sop17 pd1 pd2 pd3 pd4 pd5 pd6 pd7" },
            { "dailyrep", "names address dates times controlno amount1 amount2 amount3 amount4 months" },
            { "otc",
                "fdcode fdname typecode typename areacode areadesc dates trano discamount payment "
                "surcharge" },
            { "approved",
                "field1 field2 field3 field4 field5 field6 num1 num2 num3 num4 num5 field7 field8" },
            { "inventory",
                "areacode areadesc itemcode itemdesc desccode descdesc typecode typetype begbal drqty "
                "strdrqty "
                "repqty strtraqty traqty" },
            { "tracer",
                "dates docno outcode areacode areadesc itemcode itemdesc desccode descdesc typecode typetype "
                "begbal "
                "drqty repqty strtraqty traqty" },
            { "deptemp", "dayz bank amount" },
            { "manage2", "dates cash checks amamount pmamount ambank pmbank ranger" },
            { "manage", "dates cash checks amamount pmamount ambank pmbank ranger" },
            { "duedates", "member outlet duedate credits payment" } } },
    { DbKind::Downline, "Downline", true,
        { { "downline", "code name code2 name2 amount percent range1 range2" } } },
    { DbKind::Rankings, "Rankings", true,
        { { "topdets", "areaz headz datez topnoz statuz typez productz" },
            { "temps", "areaz memberz amountzz" }, { "topsales", "areaz memberz amountz" } } },
    { DbKind::Headers, "Headers", true, { { "headers", "company address telnos tinno" } } },
    { DbKind::StrPort, "StrPort", true,
        { TransactionLayout[4], TransactionLayout[5], TransactionLayout[8], TransactionLayout[9] } },
};

class SchemaLayoutTest : public testing::TestWithParam<LayoutCase>
{
protected:
    drav::test::TestEnvironment env;
};

TEST_P(SchemaLayoutTest, NewFileHoldsEveryTableAndColumnInOrder)
{
    // Each case gets its own file named after its label.
    const LayoutCase& c = GetParam();
    const QString path = env.path(u"dummy/"_s + QString::fromUtf8(c.label) + u".mdb"_s);
    drav::schema::createDatabaseFile(path, c.kind, u"v5.1.0"_s);

    Database db(path);
    QStringList expectedNames;
    for (const auto& [name, columns] : c.tables) {
        const QString table = QString::fromUtf8(name);
        expectedNames << table;
        ASSERT_TRUE(db.tableExists(table)) << name;
        // The columns must match in order as well as by name, since whole row copies pair columns
        // by position.
        EXPECT_EQ(db.columnNames(table), words(columns)) << name;
    }
    if (c.onlyTheseTables) {
        // Table names are compared regardless of case and order.
        EXPECT_EQ(upper(db.tableNames()), upper(expectedNames));
    }
    // A fresh file carries the current layout version, and verify finds nothing to report.
    EXPECT_EQ(db.userVersion(), drav::schema::LayoutVersion);
    EXPECT_EQ(drav::schema::verify(db, c.kind), QStringList());
}

// Test names come from the labels, so each label must be unique and valid as a test name.
INSTANTIATE_TEST_SUITE_P(AllKinds, SchemaLayoutTest, testing::ValuesIn(LayoutCases),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.label); });

// Fails for any kind in allKinds that has no entry in LayoutCases, so a new kind needs a layout
// case here.
TEST(SchemaLayout, EveryKindIsCovered)
{
    std::vector<DbKind> covered;
    for (const LayoutCase& c : LayoutCases)
        covered.push_back(c.kind);
    for (DbKind kind : drav::schema::allKinds())
        EXPECT_TRUE(std::find(covered.begin(), covered.end(), kind) != covered.end())
            << drav::schema::kindName(kind).toStdString();
}

// --- Seed rows ---------------------------------------------------------------------------------------------

TEST(SchemaSeed, OnlyTheVersionRowAndTheHeaderRowAreSeeded)
{
    drav::test::TestEnvironment env;
    for (DbKind kind : drav::schema::allKinds()) {
        // The numeric value of the kind gives each kind a file of its own.
        const QString path = env.path(u"seed/%1.mdb"_s.arg(int(kind)));
        drav::schema::createDatabaseFile(path, kind, u"v5.1.0"_s);
        Database db(path);
        for (const drav::schema::Table& table : drav::schema::tables(kind)) {
            // Only the transaction VersionNo table and the Headers kind's headers table get a row;
            // every other table starts empty.
            const bool seeded = (kind == DbKind::Transaction && table.name == u"VersionNo")
                || (kind == DbKind::Headers && table.name == u"headers");
            EXPECT_EQ(rowCount(db, table.name), seeded ? 1 : 0)
                << drav::schema::kindName(kind).toStdString() << " " << table.name.toStdString();
        }
        if (kind == DbKind::Transaction) {
            Query version(db, "SELECT versionno FROM VersionNo");
            ASSERT_TRUE(version.next());
            // The version text is stored exactly as given, in lower case.
            EXPECT_EQ(version.text(0), u"v5.1.0"_s);
        }
        if (kind == DbKind::Headers) {
            Query header(db, "SELECT company, address, telnos, tinno FROM headers");
            ASSERT_TRUE(header.next());
            // All four header columns hold empty text rather than NULL.
            for (int column = 0; column < 4; ++column) {
                EXPECT_FALSE(header.isNull(column)) << column;
                EXPECT_EQ(header.text(column), QString()) << column;
            }
        }
    }
}

TEST(SchemaSeed, EmptyVersionTextMakesADatabaseWithoutVersionRecord)
{
    drav::test::TestEnvironment env;
    const QString path = env.path(u"old/KORB.mdb"_s);
    // An empty version text leaves VersionNo empty, yet verify reports nothing, so a file without
    // a version record is a valid layout.
    drav::schema::createDatabaseFile(path, DbKind::Transaction, QString());
    Database db(path);
    EXPECT_EQ(rowCount(db, u"VersionNo"_s), 0);
    EXPECT_TRUE(drav::schema::verify(db, DbKind::Transaction).isEmpty());
}

TEST(SchemaSeed, ExistingFileIsNeverOverwritten)
{
    drav::test::TestEnvironment env;
    const QString path = env.path(u"2024/KORB.mdb"_s);
    drav::schema::createDatabaseFile(path, DbKind::Transaction, u"v5.1.0"_s);
    {
        Database db(path);
        // A row written into the first file shows whether the second call touched it.
        db.exec("INSERT INTO MEMBERS (IDNo, lastname) VALUES (?, ?)", u"000001"_s, u"DELA CRUZ"_s);
    }
    // Creating over an existing file throws DbError, and the member row is still there afterwards.
    EXPECT_THROW(drav::schema::createDatabaseFile(path, DbKind::Transaction, u"v5.1.0"_s), DbError);
    Database db(path);
    EXPECT_EQ(rowCount(db, u"MEMBERS"_s), 1);
}

TEST(SchemaSeed, PathWithBlankAndNonAsciiLettersWorks)
{
    drav::test::TestEnvironment env;
    const QString path = env.path(u"DataServ/Parañaque Sur/2024/KORB.mdb"_s);
    // Makes sure the path really holds a blank and a letter above ASCII before anything is
    // created.
    ASSERT_TRUE(path.contains(u' '));
    ASSERT_TRUE(std::any_of(path.cbegin(), path.cend(), [](QChar ch) { return ch.unicode() > 127; }));

    drav::schema::createDatabaseFile(path, DbKind::Transaction, u"v5.1.0"_s);
    ASSERT_TRUE(QFileInfo::exists(path));
    // verify runs here on a connection opened read-only.
    Database db(path, Database::Mode::ReadOnly);
    EXPECT_EQ(drav::schema::verify(db, DbKind::Transaction), QStringList());
}

// --- Whole-row copies between files ------------------------------------------------------------------------

struct CopyCase
{
    // Rows of sourceTable in a file of sourceKind are copied into targetTable in a file of
    // targetKind.
    DbKind sourceKind;
    const char* sourceTable;
    DbKind targetKind;
    const char* targetTable;
};

void PrintTo(const CopyCase& c, std::ostream* out)
{
    *out << c.sourceTable << " -> " << drav::schema::kindName(c.targetKind).toStdString() << " "
         << c.targetTable;
}

class SchemaCopyTest : public testing::TestWithParam<CopyCase>
{
protected:
    drav::test::TestEnvironment env;
};

// "INSERT INTO x SELECT *" pairs columns by position, so each value must land in the column of its name.
TEST_P(SchemaCopyTest, SelectStarCopyKeepsEveryValueInItsColumn)
{
    const CopyCase& c = GetParam();
    const QString source = env.path(u"source.mdb"_s);
    const QString target = env.path(u"target.mdb"_s);
    drav::schema::createDatabaseFile(source, c.sourceKind, u"v5.1.0"_s);
    drav::schema::createDatabaseFile(target, c.targetKind, u"v5.1.0"_s);

    Database db(source);
    const QString from = QString::fromUtf8(c.sourceTable);
    const QString to = QString::fromUtf8(c.targetTable);
    const QStringList columns = db.columnNames(from);
    ASSERT_FALSE(columns.isEmpty());
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << u"?"_s;
    QStringList quotedColumns;
    for (const QString& column : columns)
        quotedColumns << quoted(column);
    Query insert(db,
        sql(u"INSERT INTO "_s + quoted(from) + u" ("_s + quotedColumns.join(u", "_s) + u") VALUES ("_s
            + marks.join(u", "_s) + u')'));
    // Each column gets the text value of followed by its own name, so a value that lands in
    // another column shows which positions were shifted. Binding indexes start at 1.
    for (int i = 0; i < columns.size(); ++i)
        insert.bind(i + 1, u"value of "_s + columns[i]);
    insert.exec();

    // The target file is attached as schema dst so one statement can read main and write dst.
    db.attach(target, u"dst"_s);
    // A differing column count makes this statement fail; a differing order shows up in the reads
    // below.
    db.execute(u"INSERT INTO dst."_s + quoted(to) + u" SELECT * FROM main."_s + quoted(from));
    for (const QString& column : columns) {
        Query read(db, sql(u"SELECT "_s + quoted(column) + u" FROM dst."_s + quoted(to)));
        ASSERT_TRUE(read.next()) << column.toStdString();
        EXPECT_EQ(read.text(0), u"value of "_s + column);
    }
}

// Uplines to xUplines stays within the transaction kind but goes from the source file to a second
// file.
INSTANTIATE_TEST_SUITE_P(ReportsExchangeAndConversion, SchemaCopyTest,
    testing::Values(CopyCase { DbKind::Transaction, "DR", DbKind::Report, "DR" },
        CopyCase { DbKind::Transaction, "DRDetails", DbKind::Report, "DRDetails" },
        CopyCase { DbKind::Transaction, "STR", DbKind::Report, "STR" },
        CopyCase { DbKind::Transaction, "STRDetails", DbKind::Report, "STRDetails" },
        CopyCase { DbKind::Transaction, "TRA", DbKind::Report, "TRA" },
        CopyCase { DbKind::Transaction, "TRADetails", DbKind::Report, "TRADetails" },
        CopyCase { DbKind::Transaction, "OFR", DbKind::Report, "OFR" },
        CopyCase { DbKind::Transaction, "TRA", DbKind::StrPort, "TRA" },
        CopyCase { DbKind::Transaction, "TRADetails", DbKind::StrPort, "TRADetails" },
        CopyCase { DbKind::Transaction, "STR", DbKind::StrPort, "STR" },
        CopyCase { DbKind::Transaction, "STRDetails", DbKind::StrPort, "STRDetails" },
        CopyCase { DbKind::Transaction, "Uplines", DbKind::Transaction, "xUplines" },
        CopyCase { DbKind::Library, "ITEMS", DbKind::Report, "ITEMS" },
        CopyCase { DbKind::Library, "ITEMPRICES", DbKind::Export, "ITEMPRICES" },
        CopyCase { DbKind::Library, "DISCOUNT", DbKind::Export, "DISCOUNT" }));

// --- Upgrading older files ---------------------------------------------------------------------------------

class SchemaUpgradeTest : public testing::Test
{
protected:
    // A transaction database of an older layout: fewer columns, fewer tables, no version record, and an
    // upline in the old upline table.
    Database makeOldTransactionDatabase()
    {
        // Built directly, without createDatabaseFile, so user_version stays 0 and only three
        // tables exist.
        Database db(path, Database::Mode::Create);
        db.execute(u"CREATE TABLE TRA (TRANo TEXT, Dates TEXT);"
                   "CREATE TABLE VersionNo (versionno TEXT);"
                   "CREATE TABLE Uplines (IDNo TEXT, IDNo2 TEXT);"_s);
        db.exec("INSERT INTO TRA (TRANo, Dates) VALUES (?, ?)", u"000007"_s, u"2024-01-02"_s);
        db.exec("INSERT INTO Uplines (IDNo, IDNo2) VALUES (?, ?)", u"000002"_s, u"000001"_s);
        return db;
    }

    drav::test::TestEnvironment env;
    // Declared after env, so env is constructed first and path can use it; swapping the two
    // members would call path on an env not yet constructed.
    const QString path = env.path(u"DataServ/Branch Ñ/2019/KORB.mdb"_s);
};

TEST_F(SchemaUpgradeTest, AddsTablesAndColumnsWithoutTouchingRows)
{
    Database db = makeOldTransactionDatabase();
    // A file made outside the schema code has layout version 0.
    ASSERT_EQ(db.userVersion(), 0);

    drav::schema::upgrade(db, DbKind::Transaction);

    EXPECT_EQ(drav::schema::verify(db, DbKind::Transaction), QStringList());
    EXPECT_EQ(db.userVersion(), drav::schema::LayoutVersion);
    // The old columns keep their places; the new ones follow in layout order.
    EXPECT_EQ(db.columnNames(u"TRA"_s), words(TransactionLayout[4].second));

    Query tra(db, "SELECT TRANo, Dates, nets, posted FROM TRA");
    ASSERT_TRUE(tra.next());
    EXPECT_EQ(tra.text(0), u"000007"_s);
    EXPECT_EQ(tra.text(1), u"2024-01-02"_s);
    // The new column nets reads NULL in the old row, while posted reads 0.
    EXPECT_TRUE(tra.isNull(2));
    EXPECT_EQ(tra.integer(3), 0);
    EXPECT_FALSE(tra.next());

    // The missing version record keeps telling that the old upline table is the one in use.
    for (const drav::schema::Table& table : drav::schema::tables(DbKind::Transaction)) {
        // Only the tables that held rows in the old file hold rows now; upgrade inserts no version
        // record and no other rows.
        const qint64 expected = (table.name == u"TRA" || table.name == u"Uplines") ? 1 : 0;
        EXPECT_EQ(rowCount(db, table.name), expected) << table.name.toStdString();
    }
}

TEST_F(SchemaUpgradeTest, RunningItAgainChangesNothing)
{
    Database db = makeOldTransactionDatabase();
    drav::schema::upgrade(db, DbKind::Transaction);
    // The second upgrade must find nothing left to do on a current file.
    drav::schema::upgrade(db, DbKind::Transaction);
    EXPECT_EQ(drav::schema::verify(db, DbKind::Transaction), QStringList());
    EXPECT_EQ(rowCount(db, u"TRA"_s), 1);
    // Still no version record after two upgrades.
    EXPECT_EQ(rowCount(db, u"VersionNo"_s), 0);

    // The central site opens branch files read-only; a current file must pass there too.
    Database readOnly(path, Database::Mode::ReadOnly);
    EXPECT_NO_THROW(drav::schema::upgrade(readOnly, DbKind::Transaction));
}

TEST_F(SchemaUpgradeTest, DuplicateNumbersStopTheUpgradeAndLeaveTheFileAsItWas)
{
    Database db = makeOldTransactionDatabase();
    // A second TRA row with the same number, which a unique index on TRANo cannot accept.
    db.exec("INSERT INTO TRA (TRANo, Dates) VALUES (?, ?)", u"000007"_s, u"2024-01-03"_s);

    try {
        drav::schema::upgrade(db, DbKind::Transaction);
        FAIL() << "upgrade accepted two T.R.A.s numbered 000007";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Constraint);
        EXPECT_TRUE(e.message().contains(u"TRA"_s)) << e.message().toStdString();
    }
    // The file keeps version 0, no MEMBERS table and only the two old TRA columns, so none of the
    // upgrade's earlier steps remain.
    EXPECT_EQ(db.userVersion(), 0);
    EXPECT_FALSE(db.tableExists(u"MEMBERS"_s));
    EXPECT_EQ(db.columnNames(u"TRA"_s), words("TRANo Dates"));
}

TEST_F(SchemaUpgradeTest, NeverLowersANewerLayoutVersion)
{
    drav::schema::createDatabaseFile(path, DbKind::Transaction, u"v5.1.0"_s);
    Database db(path);
    // The file now claims a layout newer than this program's and lacks the prompt column.
    db.setUserVersion(drav::schema::LayoutVersion + 1);
    db.execute(u"ALTER TABLE TRA DROP COLUMN prompt"_s);
    drav::schema::upgrade(db, DbKind::Transaction);
    // upgrade puts the missing column back, yet leaves the newer version number in place.
    EXPECT_TRUE(db.columnNames(u"TRA"_s).contains(u"prompt"_s));
    EXPECT_EQ(db.userVersion(), drav::schema::LayoutVersion + 1);
}

// --- Verification ------------------------------------------------------------------------------------------

TEST(SchemaVerify, ReportsMissingTablesColumnsIndexesAndVersions)
{
    drav::test::TestEnvironment env;
    const QString path = env.path(u"2024/KORB.mdb"_s);
    drav::schema::createDatabaseFile(path, DbKind::Transaction, u"v5.1.0"_s);
    Database db(path);
    // Removes a column, a table and an index and resets the version: one problem of each kind
    // verify reports.
    db.execute(u"ALTER TABLE TRA DROP COLUMN prompt; DROP TABLE VersionNo; DROP INDEX TRA_TRANo_unique;"_s);
    db.setUserVersion(0);

    QStringList problems = drav::schema::verify(db, DbKind::Transaction);
    // Sorted because the test does not rely on the order of verify's messages.
    problems.sort();
    // The texts name version 0 and current layout 1, so they hold only while LayoutVersion is 1.
    EXPECT_EQ(problems,
        QStringList(
            { u"layout version 0 is older than the current layout 1"_s, u"missing index TRA_TRANo_unique"_s,
                u"missing table VersionNo"_s, u"table TRA: missing column prompt"_s }));

    // upgrade repairs all four problems at once.
    drav::schema::upgrade(db, DbKind::Transaction);
    EXPECT_EQ(drav::schema::verify(db, DbKind::Transaction), QStringList());

    // With LayoutVersion 1 the version becomes 2, and verify then reports only that the file is
    // newer than the program knows.
    db.setUserVersion(drav::schema::LayoutVersion + 1);
    EXPECT_EQ(drav::schema::verify(db, DbKind::Transaction),
        QStringList({ u"layout version 2 is newer than this program knows (1): a Dravenle newer than v5.1 is "
                      "needed to change it"_s }));
}

// --- Unique numbers ----------------------------------------------------------------------------------------

struct NumberCase
{
    DbKind kind;
    const char* table;
    const char* column;
    // Whether a second row with the same value must be refused.
    bool unique;
};

void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << c.table << "." << c.column;
}

class SchemaNumberTest : public testing::TestWithParam<NumberCase>
{
protected:
    void SetUp() override
    {
        drav::schema::createDatabaseFile(path, GetParam().kind, u"v5.1.0"_s);
        // Opened only after createDatabaseFile has made the file, so it is held by pointer and set
        // here.
        db = std::make_unique<Database>(path);
    }

    void insert(const QString& value)
    {
        const NumberCase& c = GetParam();
        // The value is passed to the Query with the statement and bound to its single placeholder.
        Query query(*db,
            sql(u"INSERT INTO "_s + quoted(QString::fromUtf8(c.table)) + u" ("_s
                + quoted(QString::fromUtf8(c.column)) + u") VALUES (?)"_s),
            value);
        query.exec();
    }

    drav::test::TestEnvironment env;
    const QString path = env.path(u"numbers.mdb"_s);
    std::unique_ptr<Database> db;
};

TEST_P(SchemaNumberTest, SecondRowWithTheSameNumber)
{
    insert(u"000123"_s);
    // A number with a letter prefix, used below to show that comparison ignores case.
    insert(u"AB000124"_s);
    if (GetParam().unique) {
        try {
            insert(u"000123"_s);
            FAIL() << "a second row numbered 000123 was stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Constraint);
        }
        // Numbers compare without regard to case, as everywhere else.
        EXPECT_THROW(insert(u"ab000124"_s), DbError);
        // Both refused inserts left no row behind.
        EXPECT_EQ(rowCount(*db, QString::fromUtf8(GetParam().table)), 2);
    } else {
        // Columns without a unique rule accept the repeat, giving three rows.
        insert(u"000123"_s);
        EXPECT_EQ(rowCount(*db, QString::fromUtf8(GetParam().table)), 3);
    }
}

TEST_P(SchemaNumberTest, EmptyNumbersMayRepeat)
{
    // Two rows given QString() as their number are both kept, even where the column is unique.
    insert(QString());
    insert(QString());
    EXPECT_EQ(rowCount(*db, QString::fromUtf8(GetParam().table)), 2);
}

INSTANTIATE_TEST_SUITE_P(Numbers, SchemaNumberTest,
    testing::Values(NumberCase { DbKind::Transaction, "TRA", "TRANo", true },
        NumberCase { DbKind::Transaction, "DR", "drno", true },
        NumberCase { DbKind::Transaction, "STR", "strno", true },
        NumberCase { DbKind::Transaction, "REP", "drno", true },
        NumberCase { DbKind::Transaction, "MEMBERS", "IDNo", true },
        // One P.R. number may cover several payment lines.
        NumberCase { DbKind::Transaction, "OFR", "orno", false },
        NumberCase { DbKind::Library, "ITEMS", "itemcode", true },
        NumberCase { DbKind::Library, "AREA", "codes", true },
        // A duplicate user name may be created on purpose after a question.
        NumberCase { DbKind::Users, "logger", "username", false }));

// --- Column behaviour --------------------------------------------------------------------------------------

struct DefaultCase
{
    DbKind kind;
    const char* table;
    const char* writtenColumn;
    const char* zeroColumns; // columns a row leaves unwritten that must read 0
};

void PrintTo(const DefaultCase& c, std::ostream* out)
{
    *out << c.table;
}

class SchemaDefaultTest : public testing::TestWithParam<DefaultCase>
{
protected:
    drav::test::TestEnvironment env;
};

TEST_P(SchemaDefaultTest, UnwrittenColumnsReadZero)
{
    const DefaultCase& c = GetParam();
    const QString path = env.path(u"defaults.mdb"_s);
    drav::schema::createDatabaseFile(path, c.kind, u"v5.1.0"_s);
    Database db(path);
    const QString table = quoted(QString::fromUtf8(c.table));
    // Writes 5 into writtenColumn only, leaving every column in zeroColumns to its default.
    db.exec(sql(u"INSERT INTO "_s + table + u" ("_s + quoted(QString::fromUtf8(c.writtenColumn))
                + u") VALUES (?)"_s),
        5);
    for (const QString& column : words(c.zeroColumns)) {
        Query read(db, sql(u"SELECT "_s + quoted(column) + u" FROM "_s + table));
        ASSERT_TRUE(read.next());
        // Each unwritten column must hold 0, not NULL.
        EXPECT_FALSE(read.isNull(0)) << column.toStdString();
        EXPECT_EQ(read.number(0), 0.0) << column.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Defaults, SchemaDefaultTest,
    testing::Values(DefaultCase { DbKind::Report, "journal", "credits", "payment promptdisc paid" },
        DefaultCase { DbKind::Report, "payjournal", "credits", "payment promptdisc" },
        DefaultCase { DbKind::Report, "inventory", "drqty", "begbal strdrqty repqty strtraqty traqty" },
        DefaultCase { DbKind::Report, "tracer", "traqty", "begbal drqty repqty strtraqty" },
        DefaultCase { DbKind::Transaction, "TRADetails", "qty", "posted" },
        DefaultCase { DbKind::Transaction, "DR", "discount", "posted" }));

// Equality on member names and on tratype ignores case: dela Cruz is found as DELA CRUZ, and CSH
// as csh.
TEST(SchemaColumns, TextComparesWithoutRegardToCase)
{
    drav::test::TestEnvironment env;
    const QString path = env.path(u"2024/KORB.mdb"_s);
    drav::schema::createDatabaseFile(path, DbKind::Transaction, u"v5.1.0"_s);
    Database db(path);
    db.exec("INSERT INTO MEMBERS (IDNo, lastname) VALUES (?, ?)", u"000001"_s, u"dela Cruz"_s);
    db.exec("INSERT INTO TRA (TRANo, tratype) VALUES (?, ?)", u"000001"_s, u"CSH"_s);
    Query member(db, "SELECT count(*) FROM MEMBERS WHERE lastname = ?", u"DELA CRUZ"_s);
    ASSERT_TRUE(member.next());
    EXPECT_EQ(member.integer(0), 1);
    Query cash(db, "SELECT count(*) FROM TRA WHERE tratype = ?", u"csh"_s);
    ASSERT_TRUE(cash.next());
    EXPECT_EQ(cash.integer(0), 1);
}

// The numbering looks up the highest number through the expression index instead of sorting every row.
TEST(SchemaColumns, HighestNumberQueriesUseTheirIndex)
{
    drav::test::TestEnvironment env;
    const QString path = env.path(u"2024/KORB.mdb"_s);
    drav::schema::createDatabaseFile(path, DbKind::Transaction, u"v5.1.0"_s);
    Database db(path);
    // Each query takes the numeric value of the last six characters, or the last eight for OFR and
    // cash TRA, so AB000124 counts as 124. Each statement is paired with the index it should use;
    // SQLite uses an expression index only when the query's expression matches the index's.
    const std::vector<std::pair<const char*, const char*>> queries {
        { "SELECT CAST(substr(TRANo, -6) AS INTEGER) FROM TRA ORDER BY CAST(substr(TRANo, -6) AS INTEGER) "
          "DESC "
          "LIMIT 1",
            "TRA_TRANo_value" },
        { "SELECT CAST(substr(drno, -6) AS INTEGER) FROM DR ORDER BY CAST(substr(drno, -6) AS INTEGER) DESC "
          "LIMIT 1",
            "DR_drno_value" },
        { "SELECT CAST(substr(strno, -6) AS INTEGER) FROM STR ORDER BY CAST(substr(strno, -6) AS INTEGER) "
          "DESC "
          "LIMIT 1",
            "STR_strno_value" },
        { "SELECT CAST(substr(drno, -6) AS INTEGER) FROM REP ORDER BY CAST(substr(drno, -6) AS INTEGER) DESC "
          "LIMIT 1",
            "REP_drno_value" },
        { "SELECT CAST(substr(orno, -8) AS INTEGER) FROM OFR ORDER BY CAST(substr(orno, -8) AS INTEGER) DESC "
          "LIMIT 1",
            "OFR_orno_value" },
        { "SELECT CAST(substr(nameadd, -8) AS INTEGER) FROM TRA WHERE tratype = 'CSH' "
          "ORDER BY CAST(substr(nameadd, -8) AS INTEGER) DESC LIMIT 1",
            "TRA_cash_value" },
    };
    for (const auto& [statement, index] : queries) {
        // EXPLAIN QUERY PLAN returns one row per plan step, with its description in column 3.
        Query plan(db, std::string("EXPLAIN QUERY PLAN ") + statement);
        QString details;
        while (plan.next())
            details += plan.text(3) + u'\n';
        // The named index must appear, and no TEMP B-TREE may, since that would mean SQLite sorts
        // the rows itself.
        EXPECT_TRUE(details.contains(QString::fromUtf8(index))) << statement << "\n" << details.toStdString();
        EXPECT_FALSE(details.contains(u"TEMP B-TREE"_s)) << statement << "\n" << details.toStdString();
    }
}

} // namespace
