/*
 * Exercises the exchange core functions directly on database files built on disk: library import
 * and export, the inventory override, the user database import, the head office's per-outlet
 * document export with its branch-side import, and the repair of a wrong import. The fixture
 * builds document headers and item lines with fixed values and writes them through the record
 * stores into transaction-layout files. Each test then calls one exchange function and checks the
 * outcome's done flag, its message and its kept copy, and reads the resulting files back with SQL.
 * The fixed clock makes the name of every kept copy known in advance. CleanWrongTest reuses the
 * fixture and feeds the repair's questions from a scripted prompter.
 */
#include "ExchangeFiles.h"
#include "exchange/CleanWrongImport.h"
#include "exchange/DocumentExchange.h"
#include "exchange/InventoryOverride.h"
#include "exchange/LibraryExchange.h"
#include "exchange/UserDatabaseImport.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/PasswordHash.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "records/DocumentStore.h"
#include "records/ItemLine.h"
#include "records/TraStore.h"
#include "session/CheckPass.h"
#include "session/Session.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace drav;
using namespace drav::exchange;
using schema::DbKind;

namespace {

// A number that starts with this mark makes an override document, which the override import
// replaces. A recDesc that ends with it makes a submitted document, which the document export
// sends out.
const QString Mark = QStringLiteral("\u00BA");

// Google Test builds a new fixture for each test, so every test gets its own TestEnvironment. The
// three paths follow a branch's server layout, so the exchange functions find the library, the
// users and the transaction files where the tests put them.
class ExchangeImportTest : public ::testing::Test
{
protected:
    // Creates an empty file with the transaction layout. Both the branch's own file and incoming
    // override files are made this way.
    void makeKorb(const QString& path) { test::makeFile(path, static_cast<int>(DbKind::Transaction)); }

    // Only the number, the address and recDesc vary between T.R.A.s. The address is what the TRA
    // table's nameadd column holds, as the override test reads back. Every T.R.A. carries the same
    // outlet code, so the document export cannot route T.R.A.s by outlet code.
    static DocumentHeader tra(const QString& number, const QString& address, const QString& recDesc)
    {
        DocumentHeader h;
        h.kind = RecordKind::Tra;
        h.number = number;
        h.date = QDate(2026, 12, 1);
        h.time = QTime(9, 0);
        h.outletCode = QStringLiteral("000001");
        h.outletName = QStringLiteral("PURCHASING");
        h.partyCode = QStringLiteral("000123");
        h.partyName = QStringLiteral("SANTOS, MARIA");
        h.address = address;
        h.recDesc = recDesc;
        h.traType = QStringLiteral("IOU");
        return h;
    }

    // The destination outlet goes in outletCode. For stock documents, the document export matches
    // this code against the outlets table: STR 000100 sent to 000012 ends up in that outlet's
    // file.
    static DocumentHeader stockDocument(
        RecordKind kind, const QString& number, const QString& toCode, const QString& recDesc)
    {
        DocumentHeader h;
        h.kind = kind;
        h.number = number;
        h.date = QDate(2026, 12, 1);
        h.outletCode = toCode;
        h.outletName = QStringLiteral("BACOLOD");
        h.partyCode = QStringLiteral("000001");
        h.partyName = QStringLiteral("PURCHASING");
        h.recDesc = recDesc;
        return h;
    }

    // Gross and net are both qty times price with no discount. For example, line(item, 2, 50)
    // carries 100 in each, which the repair test relies on.
    static ItemLine line(const QString& item, double qty, double price)
    {
        ItemLine l;
        l.itemCode = item;
        l.itemDesc = QStringLiteral("LOTION");
        l.priceCode = QStringLiteral("001");
        l.price = Money::fromDouble(price);
        l.priceDesc = QStringLiteral("RETAIL");
        l.qty = qty;
        l.grossAmount = Money::fromDouble(qty * price);
        l.netAmount = Money::fromDouble(qty * price);
        return l;
    }

    // A T.R.A.'s header goes through TraStore and its lines through a DocumentStore of the Tra
    // kind. The Database lives only for this call, so nothing stays open while the exchange
    // function works on the file.
    void addTra(const QString& file, const DocumentHeader& header, const QList<ItemLine>& lines)
    {
        Database db(file);
        TraStore(db).insert(header);
        DocumentStore store(db, RecordKind::Tra);
        for (const ItemLine& l : lines)
            store.insertLine(header.number, l);
    }

    // Unlike T.R.A.s, a stock document's header is written by the same DocumentStore as its lines,
    // opened for the header's own kind.
    void addStockDocument(const QString& file, const DocumentHeader& header, const QList<ItemLine>& lines)
    {
        Database db(file);
        DocumentStore store(db, header.kind);
        store.insertHeader(header);
        for (const ItemLine& l : lines)
            store.insertLine(header.number, l);
    }

    test::TestEnvironment env;
    // The kept copies are named from this fixed moment. That is what makes a suffix like
    // ".before-import-…-101500" predictable.
    FixedClock clock { QDateTime(QDate(2026, 12, 13), QTime(10, 15)) };
    QString library = env.path(QStringLiteral("server/Holvard/KORBLIB.mdb"));
    QString users = env.path(QStringLiteral("server/Holvard/holvard.mdb"));
    QString korb = env.path(QStringLiteral("server/DataServ/MAIN/2026/KORB.mdb"));
};

} // namespace

// The chosen file has a SURCHARGE row that the branch's library lacks. After the import the
// library holds that row and only the new item, so every table, surcharges included, is replaced
// and none is merged.
TEST_F(ExchangeImportTest, LibraryImportReplacesEveryTableAndKeepsTheOldLibraryBeside)
{
    test::makeLibrary(library, QStringLiteral("00000001"), QStringLiteral("OLD LOTION"));
    const QString chosen = env.path(QStringLiteral("downloads/morvlib.exe"));
    test::makeLibrary(chosen, QStringLiteral("00000002"), QStringLiteral("NEW SOAP"));
    test::runOn(
        chosen, QStringLiteral("INSERT INTO SURCHARGE (minn, maxx, surpercent) VALUES (0, 1000, 0.02)"));

    // Argument order is source file, then target library, then the clock used to name the kept
    // copy.
    const ExchangeOutcome outcome = importLibrary(chosen, library, clock);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, QStringLiteral("Importing of Library Database successful."));
    EXPECT_EQ(test::textIn(library, QStringLiteral("SELECT group_concat(itemname) FROM ITEMS")),
        QStringLiteral("NEW SOAP"));
    EXPECT_EQ(
        test::countIn(library, QStringLiteral("SELECT count(*) FROM ITEMPRICES WHERE itemcode = '00000002'")),
        1);
    EXPECT_EQ(test::countIn(library, QStringLiteral("SELECT count(*) FROM SURCHARGE")), 1);

    // The old library survives under the library's name plus ".before-import-" and the clock's
    // moment, and the outcome reports that exact path.
    const QString kept = library + QStringLiteral(".before-import-20261213-101500");
    EXPECT_EQ(outcome.keptCopy, kept);
    EXPECT_EQ(test::textIn(kept, QStringLiteral("SELECT group_concat(itemname) FROM ITEMS")),
        QStringLiteral("OLD LOTION"));
}

// With no library in place, nothing needs keeping, so keptCopy stays empty. The chosen file still
// exists afterwards, so it is copied rather than moved, and no file with a ".part" suffix remains
// beside the new library.
TEST_F(ExchangeImportTest, ABranchWithoutALibraryInstallsTheFile)
{
    const QString chosen = env.path(QStringLiteral("downloads/morvlib.exe"));
    test::makeLibrary(chosen, QStringLiteral("00000002"), QStringLiteral("NEW SOAP"));
    ASSERT_FALSE(QFileInfo::exists(library));

    const ExchangeOutcome outcome = importLibrary(chosen, library, clock);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.keptCopy.isEmpty());
    EXPECT_EQ(
        test::textIn(library, QStringLiteral("SELECT itemname FROM ITEMS")), QStringLiteral("NEW SOAP"));
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_FALSE(QFileInfo::exists(library + QStringLiteral(".part")));
}

TEST_F(ExchangeImportTest, ALibraryThatFailsHalfWayLeavesTheOldLibraryWhole)
{
    test::makeLibrary(library, QStringLiteral("00000001"), QStringLiteral("OLD LOTION"));
    // Two types under one code: the copy of TYPEZ, the last table, fails after every other table was
    // replaced.
    const QString chosen = env.path(QStringLiteral("downloads/morvlib.exe"));
    test::makeLibrary(chosen, QStringLiteral("00000002"), QStringLiteral("NEW SOAP"));
    // Dropping the unique index is what lets a second row with an existing type code into the
    // incoming file.
    test::runOn(chosen,
        QStringLiteral("DROP INDEX TYPEZ_typecode_unique; "
                       "INSERT INTO TYPEZ (typecode, typedesc) VALUES ('01', 'TWIN')"));

    // The failed import must roll back every table it had already replaced. The old items, the
    // single TYPEZ row and the old price row all have to be present, and the message must say the
    // library was not changed.
    const ExchangeOutcome outcome = importLibrary(chosen, library, clock);
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("The library was not changed")))
        << outcome.message.toStdString();
    EXPECT_EQ(test::textIn(library, QStringLiteral("SELECT group_concat(itemname) FROM ITEMS")),
        QStringLiteral("OLD LOTION"));
    EXPECT_EQ(test::countIn(library, QStringLiteral("SELECT count(*) FROM TYPEZ")), 1);
    EXPECT_EQ(
        test::countIn(library, QStringLiteral("SELECT count(*) FROM ITEMPRICES WHERE itemcode = '00000001'")),
        1);
}

// The third argument is the download site named in the refusal. When the library is missing, the
// export refuses and does not create the target.
TEST_F(ExchangeImportTest, LibraryExportWritesACopyOrSaysTheLibraryIsMissing)
{
    const QString target = env.path(QStringLiteral("Systems/dummy/export.mdb"));
    ExchangeOutcome outcome = exportLibrary(library, target, QStringLiteral("www.example.test"));
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message,
        QStringLiteral("Library file not found. Please download\nthis file from www.example.test"));
    EXPECT_FALSE(QFileInfo::exists(target));

    test::makeLibrary(library);
    // An older export already at the target is replaced: afterwards the target holds the library's
    // item, not this text.
    test::writeFile(target, "an older export");
    outcome = exportLibrary(library, target, QStringLiteral("www.example.test"));
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, QStringLiteral("Exporting of Library Database successful."));
    EXPECT_EQ(
        test::textIn(target, QStringLiteral("SELECT itemname FROM ITEMS")), QStringLiteral("LOTION 100ML"));
    // What a branch exports, another branch can import.
    const QString other = env.path(QStringLiteral("other/Holvard/KORBLIB.mdb"));
    test::makeLibrary(other, QStringLiteral("00000009"), QStringLiteral("SOMETHING ELSE"));
    EXPECT_TRUE(importLibrary(target, other, clock).done);
    EXPECT_EQ(
        test::textIn(other, QStringLiteral("SELECT itemname FROM ITEMS")), QStringLiteral("LOTION 100ML"));
}

// The branch holds a marked T.R.A., an ordinary T.R.A. 000050 and a marked DR. The chosen file
// holds a different marked T.R.A. and its own ordinary 000050.
TEST_F(ExchangeImportTest, TheOverrideReplacesOnlyTheOverrideDocuments)
{
    makeKorb(korb);
    addTra(korb, tra(Mark + QStringLiteral("00001"), QStringLiteral("OLD OPENING"), QStringLiteral("ANNA")),
        { line(QStringLiteral("00000001"), 5, 10) });
    addTra(korb, tra(QStringLiteral("000050"), QStringLiteral("A SALE"), QStringLiteral("ANNA")),
        { line(QStringLiteral("00000001"), 1, 10) });
    addStockDocument(korb,
        stockDocument(
            RecordKind::Dr, Mark + QStringLiteral("00009"), QStringLiteral("000012"), QStringLiteral("ANNA")),
        { line(QStringLiteral("00000001"), 7, 10) });

    const QString chosen = env.path(QStringLiteral("downloads/main-inv.exe"));
    makeKorb(chosen);
    // The incoming file lacks these two tables and is still accepted.
    test::runOn(chosen, QStringLiteral("DROP TABLE xUplines; DROP TABLE VersionNo"));
    addTra(chosen, tra(Mark + QStringLiteral("00002"), QStringLiteral("NEW OPENING"), QStringLiteral("HO")),
        { line(QStringLiteral("00000001"), 9, 10), line(QStringLiteral("00000002"), 3, 20) });
    // The file's ordinary document would collide with the branch's own numbering: it stays out.
    addTra(
        chosen, tra(QStringLiteral("000050"), QStringLiteral("HEAD OFFICE COPY"), QStringLiteral("HO")), {});

    // After the import, only the branch's 000050 and the file's marked T.R.A. remain, in that
    // order by TRANo, because the digit sorts before the mark. The old marked T.R.A. and its line
    // are gone.
    const ExchangeOutcome outcome = importOverride(chosen, korb, clock);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, QStringLiteral("Importing of Inventory Override successful."));
    EXPECT_EQ(test::textIn(korb,
                  QStringLiteral("SELECT group_concat(TRANo || ':' || nameadd, ';') FROM "
                                 "(SELECT * FROM TRA ORDER BY TRANo)")),
        QStringLiteral("000050:A SALE;") + Mark + QStringLiteral("00002:NEW OPENING"));
    EXPECT_EQ(
        test::countIn(korb, QStringLiteral("SELECT count(*) FROM TRADetails WHERE trano = '000050'")), 1);
    // 3 = the one line kept for 000050 + the two lines of the new marked T.R.A.
    EXPECT_EQ(test::countIn(korb, QStringLiteral("SELECT count(*) FROM TRADetails")), 3);
    // The marked DR is removed even though the incoming file brings no DR documents: every
    // override document of the branch is cleared.
    EXPECT_EQ(test::countIn(korb, QStringLiteral("SELECT count(*) FROM DR")), 0);
    EXPECT_EQ(test::countIn(korb, QStringLiteral("SELECT count(*) FROM DRDetails")), 0);
    // Like the library import, the override keeps the previous transaction file under the
    // clock-stamped suffix.
    EXPECT_TRUE(QFileInfo::exists(korb + QStringLiteral(".before-import-20261213-101500")));

    // A missing transaction file gives this message, with the file name in upper case.
    EXPECT_EQ(importOverride(chosen, env.path(QStringLiteral("none/KORB.mdb")), clock).message,
        QStringLiteral("Sorry, KORB.MDB file not found"));
}

// The branch's file holds a user that the incoming file lacks. After the import that user remains
// only in the kept copy.
TEST_F(ExchangeImportTest, TheUserDatabaseIsReplacedAndOldHashesStillLogIn)
{
    test::makeFile(users, static_cast<int>(DbKind::Users));
    test::runOn(
        users, QStringLiteral("INSERT INTO logger (username, password, levels) VALUES ('GONE', 'x', 1)"));
    const QString chosen = env.path(QStringLiteral("downloads/holvard.exe"));
    test::makeFile(chosen, static_cast<int>(DbKind::Users));
    {
        Database db(chosen);
        // The incoming user's password is stored as the legacy hash written out as a decimal
        // number.
        db.exec("INSERT INTO logger (username, realname, password, levels, namecode, outlet) VALUES (?, ?, "
                "?, ?, ?, ?)",
            QStringLiteral("OLDTIMER"), QStringLiteral("BEN TOMAS"),
            QString::number(legacyPasswordHash(QStringLiteral("tivrelon"))), 3, QStringLiteral("000004"),
            QStringLiteral("MAIN"));
    }

    const ExchangeOutcome outcome = importUserDatabase(chosen, users, clock);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_EQ(outcome.message, QStringLiteral("Importing of Offline Users Database successful."));
    EXPECT_EQ(test::countIn(
                  outcome.keptCopy, QStringLiteral("SELECT count(*) FROM logger WHERE username = 'GONE'")),
        1);
    EXPECT_EQ(test::countIn(users, QStringLiteral("SELECT count(*) FROM logger WHERE username = 'GONE'")), 0);

    Settings settings;
    Session session;
    // The name is typed in lower case while it is stored in upper case, and it still logs in with
    // the old password, taking level 3 from the file.
    EXPECT_EQ(CheckPass(users, settings, QStringLiteral("oldtimer"), QStringLiteral("tivrelon"), session),
        PassResult::Good);
    EXPECT_EQ(session.level, 3);
    // After the import and this login, the stored password is in the modern hash form.
    EXPECT_TRUE(isModernHash(test::textIn(users, QStringLiteral("SELECT password FROM logger"))));
}

// Outlet 000012 has a branch address, so its file is named after that address in capitals. Outlet
// 000013 has none and is named after its description. The name derived for outlet 000014 is
// refused, so no file is written for it, and the message names its code.
TEST_F(ExchangeImportTest, TheHeadOfficeExportsEachOutletsSubmittedDocuments)
{
    makeKorb(korb);
    test::makeFile(users, static_cast<int>(DbKind::Users));
    test::runOn(users,
        QStringLiteral("INSERT INTO outlets (codes, descriptions, branchadd) VALUES "
                       "('000012', 'Bacolod', 'BACOLOD CITY'), ('000013', 'Iloilo', ''), "
                       "('000014', '../../escape', '')"));
    // Only documents whose recDesc ends with the mark are submitted and exported. The unmarked STR
    // 000101 and T.R.A. 000201 stay out.
    const QString submitted = QStringLiteral("ANNA") + Mark;
    addStockDocument(korb,
        stockDocument(RecordKind::Str, QStringLiteral("000100"), QStringLiteral("000012"), submitted),
        { line(QStringLiteral("00000001"), 4, 10) });
    addStockDocument(korb,
        stockDocument(
            RecordKind::Str, QStringLiteral("000101"), QStringLiteral("000012"), QStringLiteral("ANNA")),
        { line(QStringLiteral("00000001"), 1, 10) });
    // Every T.R.A. carries the same outlet code, so each reaches an outlet through its address
    // text, whatever the letter case. The Bacolod address goes to the Bacolod file and "Jaro,
    // ILOILO" to the Iloilo file.
    addTra(korb, tra(QStringLiteral("000200"), QStringLiteral("12 Lacson St., Bacolod City"), submitted),
        { line(QStringLiteral("00000002"), 2, 20) });
    addTra(korb, tra(QStringLiteral("000201"), QStringLiteral("Iloilo"), QStringLiteral("ANNA")), {});
    addTra(korb, tra(QStringLiteral("000202"), QStringLiteral("Jaro, ILOILO"), submitted), {});

    const QString out = env.path(QStringLiteral("server/Holvard/STRPort"));
    QStringList progress;
    const ExchangeOutcome outcome
        = exportDocuments(korb, users, out, [&](const QString& step) { progress << step; });
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.startsWith(
        QStringLiteral("Finished Exporting TRA/STR Database to Morvane Website.")));
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("000014"))) << outcome.message.toStdString();

    const QString bacolod = out + QStringLiteral("/BACOLOD CITY-imp.exe");
    const QString iloilo = out + QStringLiteral("/ILOILO-imp.exe");
    ASSERT_TRUE(QFileInfo::exists(bacolod));
    ASSERT_TRUE(QFileInfo::exists(iloilo));
    // Exactly two files: the refused outlet name writes nothing in the folder or anywhere under
    // it.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(test::textIn(bacolod, QStringLiteral("SELECT group_concat(strno) FROM STR")),
        QStringLiteral("000100"));
    EXPECT_EQ(test::countIn(bacolod, QStringLiteral("SELECT count(*) FROM STRDetails")), 1);
    EXPECT_EQ(test::textIn(bacolod, QStringLiteral("SELECT group_concat(TRANo) FROM TRA")),
        QStringLiteral("000200"));
    EXPECT_EQ(test::countIn(bacolod, QStringLiteral("SELECT count(*) FROM TRADetails")), 1);
    EXPECT_EQ(test::textIn(iloilo, QStringLiteral("SELECT group_concat(TRANo) FROM TRA")),
        QStringLiteral("000202"));
    EXPECT_EQ(test::countIn(iloilo, QStringLiteral("SELECT count(*) FROM STR")), 0);
    EXPECT_TRUE(progress.contains(QStringLiteral("BACOLOD - 000100")));
    EXPECT_EQ(progress.last(), QStringLiteral("FINISHED"));

    // What the head office writes, the branch takes in.
    const QString working = env.path(QStringLiteral("Systems/dummy/strport.mdb"));
    // The exported file must be accepted by the branch-side import, which copies its T.R.A. into
    // the working file.
    const ExchangeOutcome imported = importDocuments(bacolod, working);
    ASSERT_TRUE(imported.done) << imported.message.toStdString();
    EXPECT_EQ(imported.message, QStringLiteral("Importing of TRA/STR File successful."));
    EXPECT_EQ(test::textIn(working, QStringLiteral("SELECT group_concat(TRANo) FROM TRA")),
        QStringLiteral("000200"));
}

// The branch address, when present, wins over the description, and the chosen name is upper-cased.
// Any name with a path separator, a leading dot, a drive colon, a double dot or no text gives an
// empty result, which callers treat as a refusal.
TEST_F(ExchangeImportTest, ImportFileNamesStayPlainNames)
{
    EXPECT_EQ(
        importFileName(QStringLiteral("Bacolod"), QStringLiteral("")), QStringLiteral("BACOLOD-imp.exe"));
    EXPECT_EQ(importFileName(QStringLiteral("Bacolod"), QStringLiteral("bacolod city")),
        QStringLiteral("BACOLOD CITY-imp.exe"));
    for (const char* bad : { "../x", "a/b", "a\\b", ".hidden", "", "c:x", "x..y" })
        EXPECT_TRUE(importFileName(QString::fromUtf8(bad), {}).isEmpty()) << bad;
}

namespace {

// A single repair scenario. The four expected values are what the two T.R.A.s hold after the
// scripted answers.
struct CleanCase
{
    const char* name;
    QList<int> answers; // 1 Yes, 2 No, 3 Cancel, one per question asked
    int linesLeftOn300;
    double netsOf300;
    int linesLeftOn301;
    double netsOf301;
};

// Adds the parameter interface to the import fixture, so each repair case gets fresh files and
// paths.
class CleanWrongTest : public ExchangeImportTest, public ::testing::WithParamInterface<CleanCase>
{
};

} // namespace

// Each T.R.A. starts with a wrong line (30) and a right one (100), and its nets are set to 130.
// The first question offers 130 − 30 = 100 as the old net. Yes removes the wrong line and sets
// nets to 100, and No keeps both lines at 130. Cancel stops before the next question, so later
// T.R.A.s keep everything.
TEST_P(CleanWrongTest, TheAnswerDecidesEachTra)
{
    const CleanCase& c = GetParam();
    makeKorb(korb);
    // Two T.R.A.s each holding a right line and one that came from the wrong file; nets include both.
    const ItemLine right = line(QStringLiteral("00000001"), 2, 50); // 100
    const ItemLine wrong = line(QStringLiteral("00000009"), 1, 30); // 30
    for (const QString& number : { QStringLiteral("000300"), QStringLiteral("000301") }) {
        addTra(korb, tra(number, QStringLiteral("BACOLOD"), QStringLiteral("ANNA")), { wrong, right });
        Database db(korb);
        // addTra does not set nets, so they are written here to include the wrong line as well.
        TraStore(db).setNets(number, Money::fromDouble(130));
    }
    // 000999 exists only in the wrong file. There is no branch T.R.A. for it to repair.
    const QString wrongFile = env.path(QStringLiteral("downloads/main-imp.exe"));
    test::makeFile(wrongFile, static_cast<int>(DbKind::StrPort));
    for (const QString& number :
        { QStringLiteral("000300"), QStringLiteral("000301"), QStringLiteral("000999") })
        addTra(wrongFile, tra(number, QStringLiteral("X"), QStringLiteral("HO")), { wrong });

    test::ScriptedPrompter prompter;
    for (const int answer : c.answers)
        prompter.messageAnswers << answer;
    const ExchangeOutcome outcome = cleanWrongImport(wrongFile, korb, prompter);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.message, QStringLiteral("Finished Cleaning the TRA Table."));
    ASSERT_FALSE(prompter.shown.isEmpty());
    // The question shows the number, the old net (current minus the wrong lines) and the current
    // net, in pesos with two decimals.
    EXPECT_EQ(prompter.shown.first(),
        QStringLiteral("TRA No.: 000300 needs confirmation.\n\n    Detected Old Net Amount = P100.00\n"
                       "    Current Net Amount = P130.00\n\nDo you want to USE the Old Net Amount?"));

    Database db(korb, Database::Mode::ReadOnly);
    DocumentStore lines(db, RecordKind::Tra);
    TraStore tras(db);
    EXPECT_EQ(lines.lines(QStringLiteral("000300")).size(), c.linesLeftOn300);
    EXPECT_DOUBLE_EQ(tras.find(QStringLiteral("000300"))->nets.toDouble(), c.netsOf300);
    EXPECT_EQ(lines.lines(QStringLiteral("000301")).size(), c.linesLeftOn301);
    EXPECT_DOUBLE_EQ(tras.find(QStringLiteral("000301"))->nets.toDouble(), c.netsOf301);
}

// Test names use the case's index, because the case names contain spaces.
INSTANTIATE_TEST_SUITE_P(Answers, CleanWrongTest,
    ::testing::Values(CleanCase { "yes to both", { 1, 1 }, 1, 100, 1, 100 },
        CleanCase { "no to the first", { 2, 1 }, 2, 130, 1, 100 },
        CleanCase { "cancel stops before the second", { 3 }, 2, 130, 2, 130 }),
    [](const ::testing::TestParamInfo<CleanCase>& info) { return std::to_string(info.index); });

// The stop callback is asked before each outlet. "++asked > 1" answers no for the first outlet and
// yes for the second, so only the first outlet's file is written.
TEST_F(ExchangeImportTest, AStoppedExportKeepsTheFilesWrittenAndWritesNoMore)
{
    makeKorb(korb);
    test::makeFile(users, static_cast<int>(DbKind::Users));
    test::runOn(users,
        QStringLiteral("INSERT INTO outlets (codes, descriptions, branchadd) VALUES "
                       "('000012', 'Bacolod', ''), ('000013', 'Iloilo', ''), ('000014', 'Cebu', '')"));
    addTra(korb, tra(QStringLiteral("000200"), QStringLiteral("Bacolod"), QStringLiteral("ANNA") + Mark), {});
    const QString out = env.path(QStringLiteral("server/Holvard/STRPort"));

    // Asked before each outlet: the stop comes before the second one.
    int asked = 0;
    QStringList progress;
    const ExchangeOutcome outcome = exportDocuments(
        korb, users, out, [&](const QString& step) { progress << step; }, [&] { return ++asked > 1; });
    EXPECT_FALSE(outcome.done);
    // The stopped message lists each file written before the stop, and done is false.
    EXPECT_EQ(outcome.message,
        QStringLiteral("The export was stopped.\nFiles written before the stop: BACOLOD-imp.exe"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList { QStringLiteral("BACOLOD-imp.exe") });
    EXPECT_EQ(test::textIn(out + QStringLiteral("/BACOLOD-imp.exe"), QStringLiteral("SELECT TRANo FROM TRA")),
        QStringLiteral("000200"));
    EXPECT_FALSE(progress.contains(QStringLiteral("FINISHED")));

    // A stop before the first outlet writes nothing.
    QDir(out).removeRecursively();
    // The progress callback may be empty. A stop before the first outlet gives a different
    // message, and the folder stays empty.
    const ExchangeOutcome none = exportDocuments(korb, users, out, {}, [] { return true; });
    EXPECT_FALSE(none.done);
    EXPECT_EQ(none.message, QStringLiteral("The export was stopped. No file was written."));
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
}
