/*
 * Exercises LibrarySetup against a library database and a transaction database that each test
 * creates in its own TestEnvironment folder. The fixture seeds two description codes, two type
 * codes, four items and one area. Each test then builds LibrarySetup objects through setup(),
 * which passes a user level, a master flag and a ScriptedPrompter. The prompter's queued
 * boxAnswers and inputAnswers answer the questions in the order they are asked, and its shown list
 * records every text put to the user. Tests check the SetupOutcome result and message, then read
 * the database back through text() to confirm what was written or kept.
 */
#include "library/LibrarySetup.h"

#include "foundation/Database.h"
#include "foundation/Schema.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace drav;
using Result = SetupOutcome::Result;

namespace {

// Every test gets a new fixture object, so each one starts from freshly created files holding only
// the rows seeded in the constructor.
class LibrarySetupTest : public ::testing::Test
{
protected:
    // Both files exist and hold their seed rows before any LibrarySetup is built. The transaction
    // file is created with a version string, and the delete tests write usage rows into it.
    LibrarySetupTest()
    {
        // The items' itemdesc and itemtype columns repeat the texts of their codes. The rename and
        // pick tests compare against these copies. All four items use type 01, so type 02 is
        // unused.
        schema::createDatabaseFile(library, schema::DbKind::Library);
        schema::createDatabaseFile(korb, schema::DbKind::Transaction, QStringLiteral("v5.1"));
        // The Database object lives only for this constructor, so no connection from the seeding
        // is held while the tests run.
        Database db(library);
        db.execute(QStringLiteral(
            "INSERT INTO DESCZ (desccode, descdesc) VALUES ('01', 'LOTION'), ('02', 'SOAP');"
            "INSERT INTO TYPEZ (typecode, typedesc) VALUES ('01', 'COSMETICS'), ('02', 'FOOD');"
            "INSERT INTO ITEMS (itemcode, itemname, desccode, itemdesc, typecode, itemtype) VALUES "
            "('00000001', 'ALOE LOTION', '01', 'LOTION', '01', 'COSMETICS'),"
            "('00000002', 'MILK SOAP', '02', 'SOAP', '01', 'COSMETICS'),"
            "('99999980', 'SPECIAL', '01', 'LOTION', '01', 'COSMETICS'),"
            "('00000077', 'DISCOUNT', '01', 'LOTION', '01', 'COSMETICS');"
            "INSERT INTO AREA (codes, description, description2) VALUES ('000012', 'BACOLOD', 'NEGROS')"));
    }

    // Defaults to a level-5 user that is not the master account. Each call returns a new
    // LibrarySetup over the same two files. Calls chained on separate setup() results therefore
    // see each other's work only through the database.
    LibrarySetup setup(int level = 5, bool master = false)
    {
        return LibrarySetup(library, korb, LibraryUser { level, master }, prompter);
    }

    // Opens the library read-only and returns the first column of the first row as text, or an
    // empty QString when the query yields no row. Counts come back as digit strings such as "1".
    QString text(const char* sql)
    {
        Database db(library, Database::Mode::ReadOnly);
        Query q(db, sql);
        return q.next() ? q.text(0) : QString();
    }

    // env is declared before library and korb because members are initialised in declaration
    // order, and both paths are computed from env.path().
    test::TestEnvironment env;
    QString library = env.path(QStringLiteral("Holvard/KORBLIB.mdb"));
    QString korb = env.path(QStringLiteral("2026/KORB.mdb"));
    test::ScriptedPrompter prompter;
};

} // namespace

TEST_F(LibrarySetupTest, CodesArePaddedOnTheLeftToTheirWidths)
{
    // padCode trims spaces and left-pads with zeros to the width (" 7 " at width 2 becomes "07").
    // A code already longer than the width comes back unchanged, and an empty code becomes all
    // zeros.
    EXPECT_EQ(LibrarySetup::padCode(QStringLiteral("12"), 6), QStringLiteral("000012"));
    EXPECT_EQ(LibrarySetup::padCode(QStringLiteral(" 7 "), 2), QStringLiteral("07"));
    EXPECT_EQ(LibrarySetup::padCode(QStringLiteral("123456789"), 8), QStringLiteral("123456789"));
    EXPECT_EQ(LibrarySetup::padCode(QString(), 3), QStringLiteral("000"));

    // "12" is padded to "000012", which matches the seeded BACOLOD row. The save therefore
    // replaces that row's texts, and the count stays at 1.
    EXPECT_TRUE(
        setup().saveArea({ QStringLiteral("12"), QStringLiteral("TALISAY"), QStringLiteral("NEG") }).done());
    EXPECT_EQ(text("SELECT count(*) FROM AREA"), QStringLiteral("1")); // 000012 was updated, not added
    EXPECT_EQ(text("SELECT description FROM AREA WHERE codes = '000012'"), QStringLiteral("TALISAY"));
    // "7" is stored as "000007". lookupArea pads its argument the same way, so "7" finds that row
    // and reports it as existing.
    EXPECT_TRUE(setup().saveArea({ QStringLiteral("7"), QStringLiteral("BAGO"), QString() }).done());
    EXPECT_EQ(text("SELECT description FROM AREA WHERE codes = '000007'"), QStringLiteral("BAGO"));
    EXPECT_EQ(setup().lookupArea(QStringLiteral("7")).status(), QStringLiteral("Existed..."));
    EXPECT_EQ(setup().lookupArea(QStringLiteral("8")).status(), QStringLiteral("Available..."));
}

TEST_F(LibrarySetupTest, EveryAddBoxRefusesWithItsOwnMessage)
{
    // Each case pairs one invalid save with the exact refusal text it must produce.
    struct Case
    {
        std::function<SetupOutcome(LibrarySetup&)> save;
        const char* message;
    };
    const QList<Case> cases {
        { [](LibrarySetup& s) {
             // "0" pads to "000000", which is refused the same way as an empty code.
             return s.saveArea({ QStringLiteral("0"), QStringLiteral("X"), {} });
         },
            "Area Code should not be empty or 000000. Re-check entries." },
        { [](LibrarySetup& s) {
             return s.saveArea({ QString(), QStringLiteral("X"), {} });
         },
            "Area Code should not be empty or 000000. Re-check entries." },
        { [](LibrarySetup& s) {
             // A description of only spaces counts as empty, so the description is trimmed before
             // it is checked.
             return s.saveArea({ QStringLiteral("5"), QStringLiteral("  "), {} });
         },
            "Barangay/Town/City field should not be empty. Re-check entries." },
        { [](LibrarySetup& s) {
             return s.saveItem({ QStringLiteral("00000000"), QStringLiteral("X"), QStringLiteral("1"), {},
                 QStringLiteral("1"), {} });
         },
            "Item Code should not be empty or 000000. Re-check entries." },
        { [](LibrarySetup& s) {
             return s.saveItem(
                 { QStringLiteral("5"), QString(), QStringLiteral("1"), {}, QStringLiteral("1"), {} });
         },
            "Item Name field should not be empty. Re-check entries." },
        { [](LibrarySetup& s) {
             // Desc code "9" becomes "09", which DESCZ does not hold. The item is refused, not
             // saved with a dangling code.
             return s.saveItem({ QStringLiteral("5"), QStringLiteral("X"), QStringLiteral("9"), {},
                 QStringLiteral("1"), {} });
         },
            "Desc. Code not found in Library Database. Re-check entries." },
        { [](LibrarySetup& s) {
             return s.saveItem({ QStringLiteral("5"), QStringLiteral("X"), QStringLiteral("1"), {},
                 QStringLiteral("9"), {} });
         },
            "Type Code not found in Library Database. Re-check entries." },
        { [](LibrarySetup& s) {
             // For two-character list codes, "00" is the all-zero code. It gets the same "empty or
             // 000000" wording as the other code fields.
             return s.saveListCode(CodeList::Descriptions, { QStringLiteral("00"), QStringLiteral("X") });
         },
            "Desc. Code should not be empty or 000000. Re-check entries." },
        { [](LibrarySetup& s) {
             return s.saveListCode(CodeList::Descriptions, { QStringLiteral("3"), QString() });
         },
            "Desc. Description field should not be empty. Re-check entries." },
        { [](LibrarySetup& s) {
             return s.saveListCode(CodeList::Types, { QString(), QStringLiteral("X") });
         },
            "Type Code should not be empty or 000000. Re-check entries." },
        { [](LibrarySetup& s) {
             return s.saveListCode(CodeList::Types, { QStringLiteral("3"), QStringLiteral(" ") });
         },
            "Type Description field should not be empty. Re-check entries." },
    };
    // Concatenates the four table counts into one string, e.g. "1"+"4"+"2"+"2" = "1422". Comparing
    // it after the loop shows that no refused save wrote a row.
    const QString before = text("SELECT count(*) FROM AREA") + text("SELECT count(*) FROM ITEMS")
        + text("SELECT count(*) FROM DESCZ") + text("SELECT count(*) FROM TYPEZ");
    for (const Case& c : cases) {
        // A fresh LibrarySetup per case keeps one case's state from affecting the next.
        LibrarySetup s = setup();
        const SetupOutcome outcome = c.save(s);
        // The expected message is streamed into the failure output so that a failing case can be
        // identified.
        EXPECT_EQ(outcome.result, Result::Refused) << c.message;
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(text("SELECT count(*) FROM AREA") + text("SELECT count(*) FROM ITEMS")
            + text("SELECT count(*) FROM DESCZ") + text("SELECT count(*) FROM TYPEZ"),
        before);
}

TEST_F(LibrarySetupTest, AnItemCopiesTheTextsOfItsCodes)
{
    // "42" is stored as "00000042", and the apostrophe in the name is replaced by a backquote. The
    // desc and type texts are copied from DESCZ and TYPEZ: code 02 gives SOAP and FOOD.
    ASSERT_TRUE(setup()
                    .saveItem({ QStringLiteral("42"), QStringLiteral("Nut's Bar"), QStringLiteral("2"), {},
                        QStringLiteral("2"), {} })
                    .done());
    EXPECT_EQ(
        text("SELECT itemname || '|' || desccode || '|' || itemdesc || '|' || typecode || '|' || itemtype "
             "FROM ITEMS WHERE itemcode = '00000042'"),
        QStringLiteral("Nut`s Bar|02|SOAP|02|FOOD"));
    EXPECT_EQ(setup().listText(CodeList::Types, QStringLiteral("2")), QStringLiteral("FOOD"));
    // listText returns "UNKNOWN" for a code missing from the list.
    EXPECT_EQ(setup().listText(CodeList::Types, QStringLiteral("9")), QStringLiteral("UNKNOWN"));

    // pickItemCode sets the item's desc code and also copies the matching text, so the row goes
    // from 02/SOAP to 01/LOTION.
    ASSERT_TRUE(setup()
                    .pickItemCode(QStringLiteral("00000042"), CodeList::Descriptions, QStringLiteral("01"))
                    .done());
    EXPECT_EQ(text("SELECT desccode || itemdesc FROM ITEMS WHERE itemcode = '00000042'"),
        QStringLiteral("01LOTION"));
}

// A level-4 user is refused every area action and the TRA-range tab, but may still open the Items
// tab.
TEST_F(LibrarySetupTest, AreasNeedLevel5AndTheRangesTabToo)
{
    LibrarySetup encoder = setup(4);
    const SetupOutcome add = encoder.saveArea({ QStringLiteral("5"), QStringLiteral("X"), {} });
    EXPECT_EQ(add.message, QStringLiteral("Only Users with Level Access of 5 can use this option."));
    EXPECT_EQ(encoder.deleteArea(QStringLiteral("000012")).result, Result::Refused);
    EXPECT_EQ(encoder.mayOpen(LibraryTab::TraRanges).message,
        QStringLiteral("You have No Right to access TRA# Per Area."));
    // The range's area must already exist. Adding a range does not add an AREA row, so the area
    // count stays at 1.
    EXPECT_EQ(encoder.addTraRange({ 0, 1, 100, QStringLiteral("000012"), QStringLiteral("NONE") }).result,
        Result::Refused);
    EXPECT_TRUE(encoder.mayOpen(LibraryTab::Items).done());
    EXPECT_TRUE(setup(5).mayOpen(LibraryTab::TraRanges).done());
    EXPECT_TRUE(setup(5).addTraRange({ 0, 1, 100, QStringLiteral("000012"), QStringLiteral("NONE") }).done());
    EXPECT_EQ(setup(5).traRanges().size(), 1);
    EXPECT_EQ(text("SELECT count(*) FROM AREA"), QStringLiteral("1"));
}

// The two inserts make item 00000001 and area 000012 appear in transaction documents. Desc 02 and
// type 01 are in use because seeded items carry them.
TEST_F(LibrarySetupTest, CodesThatDocumentsOrItemsUseAreNeverDeleted)
{
    {
        Database db(korb);
        db.execute(QStringLiteral("INSERT INTO DRDetails (drno, itemcode) VALUES ('000001', '00000001');"
                                  "INSERT INTO TRA (TRANo, OutCode) VALUES ('000001', '000012')"));
    }
    // Whatever the level, and before any question is asked.
    LibrarySetup master = setup(5, true);
    EXPECT_EQ(master.deleteItem(QStringLiteral("00000001")).message,
        QStringLiteral("You can not delete Item Code 00000001.\nIt is being used by the system already."));
    EXPECT_EQ(master.deleteArea(QStringLiteral("000012")).message,
        QStringLiteral("You can not delete Area Code 000012.\nIt is being used by the system already."));
    EXPECT_EQ(master.deleteListCode(CodeList::Descriptions, QStringLiteral("02")).message,
        QStringLiteral("You can not delete Desc. Code 02.\nIt is being used by the system already."));
    EXPECT_EQ(master.deleteListCode(CodeList::Types, QStringLiteral("01")).message,
        QStringLiteral("You can not delete Type Code 01.\nIt is being used by the system already."));
    // The in-use checks run before any confirmation, so no question is shown for these refusals.
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(text("SELECT count(*) FROM ITEMS"), QStringLiteral("4"));

    // A free code is deleted after the question, with its prices; No keeps it.
    {
        Database db(library);
        // A price row for the free item shows that deleting an item also removes its ITEMPRICES
        // rows.
        db.execute(QStringLiteral("INSERT INTO ITEMPRICES (itemcode, pricecode) VALUES ('00000002', '001')"));
    }
    // A No to the confirmation gives Declined and leaves the item in place.
    prompter.boxAnswers << false;
    EXPECT_EQ(master.deleteItem(QStringLiteral("00000002")).result, Result::Declined);
    EXPECT_EQ(prompter.shown.last(),
        QStringLiteral("Do you really want to delete Item Code 00000002 permanently?"));
    EXPECT_EQ(text("SELECT count(*) FROM ITEMS WHERE itemcode = '00000002'"), QStringLiteral("1"));
    prompter.boxAnswers << true;
    EXPECT_TRUE(master.deleteItem(QStringLiteral("00000002")).done());
    EXPECT_EQ(text("SELECT count(*) FROM ITEMS WHERE itemcode = '00000002'"), QStringLiteral("0"));
    EXPECT_EQ(text("SELECT count(*) FROM ITEMPRICES"), QStringLiteral("0"));
    prompter.boxAnswers << true;
    // Type 02 is used by no item, so after a Yes it is deleted and TYPEZ goes from 2 rows to 1.
    EXPECT_TRUE(master.deleteListCode(CodeList::Types, QStringLiteral("02")).done());
    EXPECT_EQ(text("SELECT count(*) FROM TYPEZ"), QStringLiteral("1"));
}

// Items 99999980 and 00000077 can be changed only by the master account. Level 5 alone is not
// enough.
TEST_F(LibrarySetupTest, TheTwoProtectedItemsAreForTheMasterAccountOnly)
{
    const QString noRight = QStringLiteral("Sorry, you have no right to EDIT this Code.");
    LibrarySetup supervisor = setup(5);
    EXPECT_EQ(supervisor.deleteItem(QStringLiteral("99999980")).message, noRight);
    EXPECT_EQ(supervisor.deleteItem(QStringLiteral("00000077")).message, noRight);
    EXPECT_EQ(supervisor.changeItemName(QStringLiteral("00000077")).message, noRight);
    EXPECT_EQ(supervisor
                  .saveItem({ QStringLiteral("99999980"), QStringLiteral("X"), QStringLiteral("1"), {},
                      QStringLiteral("1"), {} })
                  .message,
        noRight);
    // trimApostrophes is also refused for a non-master user, with the same message.
    EXPECT_EQ(supervisor.trimApostrophes().message, noRight);
    EXPECT_EQ(text("SELECT itemname FROM ITEMS WHERE itemcode = '99999980'"), QStringLiteral("SPECIAL"));

    // For the master account, the rename takes one text answer, then one confirmation.
    prompter.inputAnswers << QStringLiteral("SPECIAL LINE");
    prompter.boxAnswers << true;
    EXPECT_TRUE(setup(5, true).changeItemName(QStringLiteral("99999980")).done());
    EXPECT_EQ(text("SELECT itemname FROM ITEMS WHERE itemcode = '99999980'"), QStringLiteral("SPECIAL LINE"));
}

// A rename consumes one input answer, then a Yes/No for the change, then a Yes/No for copying the
// text into the items. The prompter records three texts: the input prompt and both questions.
TEST_F(LibrarySetupTest, ARenameAsksTwiceAndCascadesOnlyWhenAsked)
{
    // No to the cascade: the items keep their copy.
    prompter.inputAnswers << QStringLiteral("BODY LOTION");
    prompter.boxAnswers << true << false;
    ASSERT_TRUE(setup().changeListText(CodeList::Descriptions, QStringLiteral("01")).done());
    // shown[0] is the input prompt, so the confirmation and cascade questions sit at indexes 1 and
    // 2.
    ASSERT_EQ(prompter.shown.size(), 3);
    EXPECT_EQ(
        prompter.shown[1], QStringLiteral("Do you really want to Change:\nLOTION\ninto...\nBODY LOTION?"));
    EXPECT_EQ(prompter.shown[2],
        QStringLiteral("Do you want to CASCADE the New Description:\nBODY LOTION\n"
                       "...to all Items with Desc Code equal to 01?"));
    EXPECT_EQ(text("SELECT descdesc FROM DESCZ WHERE desccode = '01'"), QStringLiteral("BODY LOTION"));
    // Without the cascade, items keep their old copy of the description even though DESCZ has
    // changed.
    EXPECT_EQ(text("SELECT itemdesc FROM ITEMS WHERE itemcode = '00000001'"), QStringLiteral("LOTION"));

    // Yes to the cascade of a type.
    prompter.inputAnswers << QStringLiteral("BEAUTY");
    prompter.boxAnswers << true << true;
    ASSERT_TRUE(setup().changeListText(CodeList::Types, QStringLiteral("01")).done());
    EXPECT_TRUE(prompter.shown.last().contains(QStringLiteral("Type Code equal to 01?")));
    // All four items have type 01, so after the cascade the distinct itemtype values collapse to
    // BEAUTY.
    EXPECT_EQ(text("SELECT group_concat(DISTINCT itemtype) FROM ITEMS"), QStringLiteral("BEAUTY"));

    // An unchanged or empty answer, or No to the change, does nothing.
    prompter.inputAnswers << QStringLiteral("BEAUTY") << QString() << QStringLiteral("OTHER");
    prompter.boxAnswers << false;
    EXPECT_EQ(setup().changeListText(CodeList::Types, QStringLiteral("01")).result, Result::Declined);
    EXPECT_EQ(setup().changeListText(CodeList::Types, QStringLiteral("01")).result, Result::Declined);
    EXPECT_EQ(setup().changeListText(CodeList::Types, QStringLiteral("01")).result, Result::Declined);
    EXPECT_EQ(text("SELECT typedesc FROM TYPEZ WHERE typecode = '01'"), QStringLiteral("BEAUTY"));

    prompter.inputAnswers << QStringLiteral("VISAYAS");
    prompter.boxAnswers << true;
    // Description2 is the area's second text, and its prompt asks for a Province. That prompt is
    // checked one before last, because the confirmation comes after it.
    ASSERT_TRUE(setup().changeAreaText(QStringLiteral("000012"), AreaColumn::Description2).done());
    EXPECT_TRUE(
        prompter.shown[prompter.shown.size() - 2].startsWith(QStringLiteral("Enter New Province for:")));
    EXPECT_EQ(text("SELECT description || ',' || description2 FROM AREA"), QStringLiteral("BACOLOD,VISAYAS"));
}

TEST_F(LibrarySetupTest, PricesAreCheckedAndEndDatesMoveForEveryItemOfThePriceCode)
{
    LibrarySetup s = setup();
    // Month 13 and day 45 fail the date check, so the price is refused before anything is written.
    EXPECT_EQ(s.savePrice(QStringLiteral("00000001"),
                   { 0, QStringLiteral("1"), QStringLiteral("RETAIL"), QStringLiteral("13/45/2026"),
                       QStringLiteral("12/31/2026"), QStringLiteral("10") })
                  .message,
        QStringLiteral("Only date formats [mm/dd/yyyy] or [mm-dd-yyyy] are allowed here."));
    EXPECT_EQ(s.savePrice(QStringLiteral("00000001"),
                   { 0, QStringLiteral("1"), QStringLiteral("RETAIL"), QStringLiteral("01/01/2026"),
                       QStringLiteral("12/31/2026"), QStringLiteral("ten") })
                  .message,
        QStringLiteral("Only numeric values are allowed here."));
    // Price code "1" is padded to "001", and the dash form of the date is accepted as well as the
    // slash form.
    for (const char* item : { "00000001", "00000002" })
        ASSERT_TRUE(s.savePrice(QString::fromLatin1(item),
                         { 0, QStringLiteral("1"), QStringLiteral("RETAIL"), QStringLiteral("01-01-2026"),
                             QStringLiteral("06/30/2026"), QStringLiteral("125.50") })
                        .done());
    ASSERT_TRUE(s.savePrice(QStringLiteral("00000001"),
                     { 0, QStringLiteral("002"), QStringLiteral("MEMBER"), QStringLiteral("01/01/2026"),
                         QStringLiteral("06/30/2026"), QStringLiteral("99") })
                    .done());
    // prices() returns the rows for one item with "001" first. The price text "125.50" reads back
    // as the number 125.5.
    const QList<ItemPriceRow> prices = s.prices(QStringLiteral("00000001"));
    ASSERT_EQ(prices.size(), 2);
    EXPECT_EQ(prices[0].code, QStringLiteral("001"));
    EXPECT_DOUBLE_EQ(prices[0].price.toDouble(), 125.5);

    // "31/12/2026" has month 31, so the new date is refused after the prompt shows the old end
    // date in long form.
    prompter.inputAnswers << QStringLiteral("31/12/2026");
    EXPECT_EQ(s.changeEndDates(QStringLiteral("001"), QDate(2026, 6, 30)).message,
        QStringLiteral("Invalid Date value. Please enter a valid one."));
    EXPECT_EQ(prompter.shown.last(),
        QStringLiteral("Price Code:  001\n\nEnter New Date for Ending Dates Equal to:\nJune 30, 2026"));
    // A valid date followed by a Yes moves the end date.
    prompter.inputAnswers << QStringLiteral("12/31/2026");
    prompter.boxAnswers << true;
    ASSERT_TRUE(s.changeEndDates(QStringLiteral("001"), QDate(2026, 6, 30)).done());
    EXPECT_EQ(prompter.shown.last(),
        QStringLiteral("Do you really want to UPDATE Ending Dates Equal to:\nJune 30, 2026\n         to\n"
                       "December 31, 2026?"));
    // Dates are stored as yyyy-MM-dd. Both items' price-code-001 rows move from 2026-06-30 to
    // 2026-12-31, while item 00000001's 002 row keeps 2026-06-30 because only the given price code
    // changes.
    EXPECT_EQ(text("SELECT group_concat(itemcode || pricecode || date2, ' ') FROM "
                   "(SELECT * FROM ITEMPRICES ORDER BY itemcode, pricecode)"),
        QStringLiteral("00000001001") + QStringLiteral("2026-12-31 00000001002")
            + QStringLiteral("2026-06-30 ") + QStringLiteral("00000002001") + QStringLiteral("2026-12-31"));

    // Removing asks twice.
    prompter.boxAnswers << true << false;
    EXPECT_EQ(s.removePrice(prices[1].rowId).result, Result::Declined);
    prompter.boxAnswers << true << true;
    // prices[1] is the 002 row, so after removal only the 001 row remains for item 00000001.
    EXPECT_TRUE(s.removePrice(prices[1].rowId).done());
    EXPECT_EQ(s.prices(QStringLiteral("00000001")).size(), 1);
}
