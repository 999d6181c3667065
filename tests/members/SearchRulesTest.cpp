/*
 * Checks the member search rules. The pure rules come first: how the search box keys move through
 * a result list whose row 0 is the count line, when Enter lists or opens, and how type-ahead grids
 * edit the typed text and pick a row. The rest runs on a branch fixture that gives session paths
 * and adds members and documents. It checks the ordering and warnings of the look-up lists, a
 * missing or damaged library, literal handling of quotes and wildcards in RecordSearch, the
 * caption tables, and the item look-up's sorting and filter.
 */
#include "BranchFixture.h"
#include "foundation/Database.h"
#include "members/ItemLookupList.h"
#include "members/MemberLookupLists.h"
#include "members/MemberLookups.h"
#include "members/RecordSearch.h"
#include "members/SearchListKeys.h"
#include "support/FileFaults.h"

#include <QFile>

using namespace drav;

namespace {

// Builds the expected QStringList from UTF-8 literals, so that the cases below stay one line each.
QStringList strings(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace

// ---- Moving through a result list -------------------------------------------------------------------

struct MoveCase
{
    ListKey key;
    // Row -1 means no selection and row 0 is the count line, so with lines = 4 the matches are
    // rows 1 to 3.
    int current;
    int lines; // the count line included
    // An expected row of -1 means the key leaves the list; selectsText tells whether the search
    // box text is then selected.
    int row;
    bool selectsText;
};

class ListMoves : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(ListMoves, FollowTheSearchBoxKeys)
{
    const MoveCase c = GetParam();
    const ListMove move = moveInList(c.key, c.current, c.lines);
    EXPECT_EQ(move.row, c.row);
    EXPECT_EQ(move.selectSearchText, c.selectsText);
}

// Trace for the fourth case: Down from row 3 of 4 lines is past the last match, so the result is
// row -1 with the search text selected. PageDown and PageUp go to the last and first match, never
// to the count line.
INSTANTIATE_TEST_SUITE_P(SearchBox, ListMoves,
    ::testing::Values(
        // Down: no selection and the count line go to the first match; the last line leaves the list.
        MoveCase { ListKey::Down, -1, 4, 1, false }, MoveCase { ListKey::Down, 0, 4, 1, false },
        MoveCase { ListKey::Down, 1, 4, 2, false }, MoveCase { ListKey::Down, 3, 4, -1, true },
        // Up: no selection goes to the last line; the first match and the count line leave the list.
        MoveCase { ListKey::Up, -1, 4, 3, false }, MoveCase { ListKey::Up, 3, 4, 2, false },
        MoveCase { ListKey::Up, 1, 4, -1, true }, MoveCase { ListKey::Up, 0, 4, -1, true },
        MoveCase { ListKey::PageDown, 1, 4, 3, false }, MoveCase { ListKey::PageUp, 3, 4, 1, false },
        // A single match: Down from it leaves the list at once.
        MoveCase { ListKey::Down, 1, 2, -1, true },
        // An empty list has nothing to select.
        MoveCase { ListKey::Down, -1, 0, -1, false }, MoveCase { ListKey::Up, -1, 0, -1, false }));

// enterListsEverything is true only for (true, false). In enterInSearchBox, a count of 0 gives
// NothingListed, and a selection of -1 or the count line gives ShowList. A false first argument
// also gives ShowList, even with row 2 selected. Only true with a match selected opens the line.
TEST(SearchBoxEnter, ShowsTheListBeforeOpeningALine)
{
    EXPECT_TRUE(enterListsEverything(true, false));
    EXPECT_FALSE(enterListsEverything(true, true));
    EXPECT_FALSE(enterListsEverything(false, false));
    EXPECT_EQ(enterInSearchBox(true, 0, -1), EnterAction::NothingListed);
    EXPECT_EQ(enterInSearchBox(true, 3, -1), EnterAction::ShowList);
    EXPECT_EQ(enterInSearchBox(true, 3, 0), EnterAction::ShowList);
    EXPECT_EQ(enterInSearchBox(false, 3, 2), EnterAction::ShowList);
    EXPECT_EQ(enterInSearchBox(true, 3, 2), EnterAction::OpenLine);
}

// ---- Type-ahead grids ---------------------------------------------------------------------------------

struct TypedCase
{
    const char* before;
    int key;
    const char* keyText;
    // An empty optional means the key is not a type-ahead key, and the grid leaves it to its
    // normal handling.
    std::optional<const char*> after;
};

class TypeAhead : public ::testing::TestWithParam<TypedCase>
{
};

TEST_P(TypeAhead, KeysEditTheTypedText)
{
    const TypedCase c = GetParam();
    const auto after = typeAheadText(QString::fromUtf8(c.before), c.key, QString::fromUtf8(c.keyText));
    ASSERT_EQ(after.has_value(), c.after.has_value());
    if (after) {
        EXPECT_EQ(*after, QString::fromUtf8(*c.after));
    }
}

// Letters, digits, space, apostrophe, backslash and asterisk are appended. Backspace drops the
// last character and leaves empty text empty. Delete clears all of the text. F5, '!' and Left are
// not handled.
INSTANTIATE_TEST_SUITE_P(Grid, TypeAhead,
    ::testing::Values(TypedCase { "SA", Qt::Key_N, "n", "SAN" }, TypedCase { "", Qt::Key_7, "7", "7" },
        TypedCase { "DE", Qt::Key_Space, " ", "DE " }, TypedCase { "A", Qt::Key_Apostrophe, "'", "A'" },
        TypedCase { "A", Qt::Key_Backslash, "\\", "A\\" }, TypedCase { "A", Qt::Key_Asterisk, "*", "A*" },
        TypedCase { "SAN", Qt::Key_Backspace, "", "SA" }, TypedCase { "", Qt::Key_Backspace, "", "" },
        TypedCase { "SAN", Qt::Key_Delete, "", "" }, TypedCase { "SA", Qt::Key_F5, "", std::nullopt },
        TypedCase { "SA", Qt::Key_Exclam, "!", std::nullopt },
        TypedCase { "SA", Qt::Key_Left, "", std::nullopt }));

// Matching is by prefix and ignores case: "senior m" finds row 3. Empty text picks row 0 unless
// the list is empty, where it gives -1 like a text that matches nothing.
TEST(TypeAheadRow, GoesToTheFirstRowStartingWithTheText)
{
    const QStringList values = { QStringLiteral("DEALER"), QStringLiteral("MEMBER"),
        QStringLiteral("SENIOR DEALER"), QStringLiteral("SENIOR MEMBER") };
    EXPECT_EQ(typeAheadRow(values, QString()), 0);
    EXPECT_EQ(typeAheadRow(values, QStringLiteral("SENIOR")), 2);
    EXPECT_EQ(typeAheadRow(values, QStringLiteral("senior m")), 3);
    EXPECT_EQ(typeAheadRow(values, QStringLiteral("DEALERS")), -1);
    // Typed wildcards are plain characters.
    EXPECT_EQ(typeAheadRow(values, QStringLiteral("S*")), -1);
    EXPECT_EQ(typeAheadRow({}, QString()), -1);
}

// ---- The member screen's look-up lists -----------------------------------------------------------------

namespace {

class LookupListsTest : public test::BranchFixture
{
protected:
    // Each row is flattened to "name|code" so that order and codes are checked together. The host
    // passed here is the one a missing-library warning names, as the test further down shows.
    QStringList names(MemberLookup list, LookupOrder order = {}) const
    {
        QStringList out;
        for (const LookupRow& row :
            memberLookupRows(session.paths, list, order, QStringLiteral("example.com")).rows)
            out << row.name + QLatin1Char('|') + row.code;
        return out;
    }
};

} // namespace

// LookupOrder is a column and a descending flag, and the default order sorts on the description.
// For Outlet, {1, false} sorts on the code, so 034001 comes first; {1, true} puts 900001 first.
TEST_F(LookupListsTest, ListsAreOrderedByTheirQueryOrAColumn)
{
    // Statuses without a description are never offered.
    EXPECT_EQ(names(MemberLookup::Status), (strings({ "DEALER|1", "MEMBER|2", "SENIOR DEALER|6" })));
    EXPECT_EQ(
        names(MemberLookup::Status, { 0, true }), (strings({ "SENIOR DEALER|6", "MEMBER|2", "DEALER|1" })));
    EXPECT_EQ(names(MemberLookup::Outlet),
        (strings({ "MAIN|900001", "MAKATI CITY|130002", "QUEZON CITY|130001", "SAN FERNANDO|034001" })));
    EXPECT_EQ(names(MemberLookup::Outlet, { 1, false }).first(), QStringLiteral("SAN FERNANDO|034001"));
    EXPECT_EQ(names(MemberLookup::Outlet, { 1, true }).first(), QStringLiteral("MAIN|900001"));

    // A second member makes the upline order visible: by name, ABAD comes before REYES. Code
    // descending puts 000007 first, and name descending puts REYES first.
    addMember(QStringLiteral("000007"), QStringLiteral("ABAD"), QStringLiteral("LINO"), QStringLiteral("."));
    EXPECT_EQ(
        names(MemberLookup::Upline), (strings({ "ABAD, LINO (.)|000007", "REYES, ANNA (LOPEZ)|000001" })));
    EXPECT_EQ(names(MemberLookup::Upline, { 1, true }).first(), QStringLiteral("ABAD, LINO (.)|000007"));
    EXPECT_EQ(names(MemberLookup::Upline, { 0, true }).first(), QStringLiteral("REYES, ANNA (LOPEZ)|000001"));

    // The upline field gets the name and the code; the others the description.
    EXPECT_EQ(memberLookupFieldText(
                  MemberLookup::Upline, { QStringLiteral("ABAD, LINO (.)"), QStringLiteral("000007") }),
        QStringLiteral("ABAD, LINO (.) - 000007"));
    EXPECT_EQ(memberLookupFieldText(MemberLookup::Status, { QStringLiteral("DEALER"), QStringLiteral("1") }),
        QStringLiteral("DEALER"));
    EXPECT_EQ(memberLookupCaptions(MemberLookup::Outlet),
        (QStringList { QStringLiteral(" Area Description"), QStringLiteral(" Area Code") }));
}

// Each Database is scoped in braces, so its object is gone before the look-ups read the same file.
// An emptied table gives no rows and a warning that names that table's database.
TEST_F(LookupListsTest, AnEmptyListOrAMissingLibraryIsReported)
{
    {
        Database lib(session.paths.libraryDatabase);
        lib.exec("DELETE FROM STATCODE");
    }
    const LookupRows statuses = memberLookupRows(session.paths, MemberLookup::Status, {}, QString());
    EXPECT_TRUE(statuses.rows.isEmpty());
    EXPECT_EQ(statuses.warning, QStringLiteral("There's no record found in the Status Database."));
    {
        Database db(session.paths.transactionDatabase);
        db.exec("DELETE FROM MEMBERS");
    }
    EXPECT_EQ(memberLookupRows(session.paths, MemberLookup::Upline, {}, QString()).warning,
        QStringLiteral("There's no record found in the Member Database."));

    // The missing-library warning breaks the line and names the host passed to memberLookupRows.
    QFile::remove(session.paths.libraryDatabase);
    EXPECT_EQ(
        memberLookupRows(session.paths, MemberLookup::Outlet, {}, QStringLiteral("www.example.com")).warning,
        QStringLiteral("Library file not found. Please download\nthis file from www.example.com"));
}

// A library that cannot be read is neither an empty table nor a status without a description: the lists and
// look-ups say what is wrong with the file.
TEST_F(LookupListsTest, ADamagedLibraryIsNoEmptyListAndNoMissingStatus)
{
    // Half a file leaves a library that opens but fails to read. Both library-backed lists, and
    // both description look-ups through dbErrorOf, report the same message, which names the file
    // and the SQLite error.
    test::truncateToHalf(session.paths.libraryDatabase);
    const QString damaged = QStringLiteral("KORBLIB.mdb is damaged: database disk image is malformed.");
    for (const MemberLookup list : { MemberLookup::Status, MemberLookup::Outlet }) {
        const LookupRows rows = memberLookupRows(session.paths, list, {}, QString());
        EXPECT_TRUE(rows.rows.isEmpty());
        EXPECT_EQ(rows.warning, damaged);
    }
    EXPECT_EQ(test::dbErrorOf([&] { statusDescription(session.paths.libraryDatabase, QStringLiteral("2")); }),
        damaged);
    EXPECT_EQ(
        test::dbErrorOf([&] { areaDescription(session.paths.libraryDatabase, QStringLiteral("900001")); }),
        damaged);
    // A missing library is still only an empty description.
    QFile::remove(session.paths.libraryDatabase);
    EXPECT_TRUE(statusDescription(session.paths.libraryDatabase, QStringLiteral("2")).isEmpty());
}

// ---- Bad input in the search box
// ---------------------------------------------------------------------------

namespace {

struct BadInputCase
{
    const char* typed;
    // The expected lines leave out row 0, the count line, which the test drops with mid(1).
    std::vector<const char*> matches; // the lines after the count line
};

class BadSearchInput : public test::BranchFixture, public ::testing::WithParamInterface<BadInputCase>
{
protected:
    // Each name has a twin that differs only where a wildcard character stands (` and X, _ and X,
    // % and X). If '_' or '%' worked as a LIKE wildcard, the twin would match too and the case
    // would fail.
    BadSearchInput()
    {
        // Stored names are cleaned as the member screen saves them: an apostrophe is kept as "`".
        addMember(
            QStringLiteral("000002"), QStringLiteral("O`BRIEN"), QStringLiteral("PAT"), QStringLiteral("Q"));
        addMember(
            QStringLiteral("000003"), QStringLiteral("OXBRIEN"), QStringLiteral("PAT"), QStringLiteral("Q"));
        addMember(
            QStringLiteral("000004"), QStringLiteral("A_B"), QStringLiteral("CARL"), QStringLiteral("D"));
        addMember(
            QStringLiteral("000005"), QStringLiteral("AXB"), QStringLiteral("CARL"), QStringLiteral("D"));
        addMember(
            QStringLiteral("000006"), QStringLiteral("50%OFF"), QStringLiteral("SHOP"), QStringLiteral("E"));
        addMember(
            QStringLiteral("000007"), QStringLiteral("50XOFF"), QStringLiteral("SHOP"), QStringLiteral("E"));
        addMember(QStringLiteral("000008"), QStringLiteral("02/30/2015 GROUP"), QStringLiteral("ONE"),
            QStringLiteral("F"));
        Database db(session.paths.transactionDatabase);
        // A date that rolled over would be March 2, 2015.
        db.exec("UPDATE MEMBERS SET datereg = '2015-03-02' WHERE IDNo = '000005'");
    }
};

} // namespace

TEST_P(BadSearchInput, IsTakenLiterally)
{
    const BadInputCase c = GetParam();
    const SearchList list
        = RecordSearch(session.paths).LoadSearch(RecordKind::Member, QString::fromUtf8(c.typed));
    QStringList expected;
    for (const char* line : c.matches)
        expected << QString::fromUtf8(line);
    // The count of matches must equal the lines after the count line.
    EXPECT_EQ(list.lines.mid(1), expected);
    EXPECT_EQ(list.matches, expected.size());
}

// A typed apostrophe finds the stored backquote, and case is ignored. A lone '%', '_' or backslash
// matches nothing, so none of them acts as a pattern.
INSTANTIATE_TEST_SUITE_P(SearchBox, BadSearchInput,
    ::testing::Values(BadInputCase { "o'brien", { "O`BRIEN, PAT (Q) - 000002" } },
        BadInputCase { "a_b", { "A_B, CARL (D) - 000004" } },
        BadInputCase { "50%", { "50%OFF, SHOP (E) - 000006" } }, BadInputCase { "%", {} },
        BadInputCase { "_", {} }, BadInputCase { "\\", {} },
        BadInputCase { "02/30/2015", { "02/30/2015 GROUP, ONE (F) - 000008" } }));

// The full 100 characters are searched, so the trailing Xs keep the stored name from matching. A
// search with no match gives no lines at all, not even a count line.
TEST_F(BadSearchInput, AHundredCharacterTextIsSearchedAndCutInTheCountLine)
{
    const QString longText = QStringLiteral("O`BRIEN, PAT (Q)") + QString(84, QLatin1Char('X'));
    ASSERT_EQ(longText.size(), 100);
    EXPECT_TRUE(RecordSearch(session.paths).LoadSearch(RecordKind::Member, longText).lines.isEmpty());
    const QString matching = QStringLiteral("o`brien, pat (q)");
    // With one match, the count line reads "the only possible match" and quotes the text in upper
    // case.
    EXPECT_EQ(RecordSearch(session.paths).LoadSearch(RecordKind::Member, matching).lines.value(0),
        QStringLiteral("       Displaying the only possible match of \"O`BRIEN, PAT (Q)\"..."));
    // The count line quotes only the first 20 characters: "O`BRIEN, PAT (Q)" is 16 characters, and
    // four X follow.
    EXPECT_EQ(RecordSearch::countLine(500, longText),
        QStringLiteral("       Displaying Top 500 possible matches of \"O`BRIEN, PAT (Q)XXXX\"..."));
    // The documents take the same text literally.
    addTra(QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("OTC"), QStringLiteral("X"));
    // The document search also takes '%' literally, yet the text "someone" finds the one document
    // added.
    EXPECT_TRUE(RecordSearch(session.paths).LoadSearch(RecordKind::Tra, QStringLiteral("%")).lines.isEmpty());
    EXPECT_EQ(RecordSearch(session.paths).LoadSearch(RecordKind::Tra, QStringLiteral("someone")).matches, 1);
}

TEST(DocumentListCaptions, NameEachKindsColumns)
{
    EXPECT_EQ(RecordSearch::documentListCaptions(RecordKind::Rep).value(0), QStringLiteral("I.O.U. #"));
    EXPECT_EQ(RecordSearch::documentListCaptions(RecordKind::Tra),
        (QStringList {
            QStringLiteral("T.R.A. #"), QStringLiteral("Date"), QStringLiteral(" Member Name (Type)") }));
    EXPECT_EQ(RecordSearch::documentListCaptions(RecordKind::Str).value(2),
        QStringLiteral(" Source Name (S.I. No.)"));
    // The first flag pair gives five entries and the second at least seven; with false first, the
    // selector offers only the member search.
    EXPECT_EQ(RecordSearch::kindSelectorEntries(true, false).size(), 5);
    EXPECT_EQ(RecordSearch::kindSelectorEntries(true, true).value(6),
        QStringLiteral(" I want to Search Online D.R. Entries."));
    EXPECT_EQ(RecordSearch::kindSelectorEntries(false, true),
        QStringList { QStringLiteral(" I want to Search Existing Members.") });
}

// itemLookupRows takes a type filter, a column and a descending flag. Within type "01", column 1
// sorts by name and column 0 by code. Empty type lists all six items, where the item without a
// type sorts first on column 2. A quote-laden type matches nothing, and a missing library gives an
// empty list.
TEST_F(LookupListsTest, TheItemListSortsByItsColumnsWithinTheTypeFilter)
{
    auto codes = [this](const QString& type, int column, bool descending) {
        QStringList out;
        for (const ItemLookupRow& row :
            itemLookupRows(session.paths.libraryDatabase, type, column, descending))
            out << row.code;
        return out;
    };
    EXPECT_EQ(itemLookupCaptions(),
        (QStringList {
            QStringLiteral("Item Code"), QStringLiteral(" Item Name"), QStringLiteral(" Item Type") }));
    EXPECT_EQ(codes(QStringLiteral("01"), 1, false),
        strings({ "10000028", "10000011", "99999980" })); // COLOGNE, LIPSTICK, SPECIAL
    EXPECT_EQ(codes(QStringLiteral("01"), 0, true), strings({ "99999980", "10000028", "10000011" }));
    // Over every item, whatever the filter.
    EXPECT_EQ(codes(QString(), 0, true).size(), 6);
    EXPECT_EQ(codes(QString(), 2, false).first(), QStringLiteral("10000999")); // the item without a type
    // A type code is a value, never part of the statement.
    EXPECT_TRUE(codes(QStringLiteral("01' OR '1'='1"), 0, false).isEmpty());
    QFile::remove(session.paths.libraryDatabase);
    EXPECT_TRUE(codes(QString(), 0, false).isEmpty());
}
