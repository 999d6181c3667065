/*
 * Tests record searches against a branch fixture seeded with four members whose names, codes,
 * registration dates and sex are chosen to hit each matching rule. Every check builds a fresh
 * RecordSearch through search() from the fixture's session paths. It then calls LoadSearch,
 * LoadSearch2, ExecSearch or documentList and compares the listed lines: a count line first, then
 * one "NAME - code" row per match. Tests change the transaction database directly with
 * Database::exec before searching. The library database is a separate file, so removing or
 * damaging one file leaves the other readable.
 */
#include "members/RecordSearch.h"

#include "BranchFixture.h"
#include "foundation/Database.h"
#include "support/FileFaults.h"

#include <QFile>
#include <functional>

using namespace drav;

namespace {

// Fixture whose constructor adds the shared members: two names differing only by a space, one
// whose first name contains "DELA" but whose last name does not start with it, and one with a
// non-ASCII letter.
class RecordSearchTest : public test::BranchFixture
{
protected:
    RecordSearchTest()
    {
        addMember(QStringLiteral("000002"), QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"),
            QStringLiteral("A"));
        addMember(QStringLiteral("000003"), QStringLiteral("DELACRUZ"), QStringLiteral("JOSE"),
            QStringLiteral("B"));
        addMember(
            QStringLiteral("000004"), QStringLiteral("SANTOS"), QStringLiteral("ADELA"), QStringLiteral("C"));
        // The only member given the two extra arguments; the header look-up test later expects
        // this member's row to carry "(IN-ACTIVE)".
        addMember(QStringLiteral("000005"), QStringLiteral("PEÑA"), QStringLiteral("LUZ"),
            QStringLiteral("D"), QStringLiteral("2"), QStringLiteral("NO"));
        Database db(session.paths.transactionDatabase);
        // Gives two members one registration day, so the date search finds exactly 000003 and
        // 000004.
        db.exec("UPDATE MEMBERS SET datereg = '2008-03-15' WHERE IDNo IN ('000003', '000004')");
        // No other member has sex 'Z', so searching "z" must find only SANTOS.
        db.exec("UPDATE MEMBERS SET sex = 'Z' WHERE IDNo = '000004'");
    }
    // The host passed here reappears in the missing-library warning checked later.
    RecordSearch search() const { return RecordSearch(session.paths, QStringLiteral("www.example.com")); }
};

} // namespace

TEST_F(RecordSearchTest, MembersMatchByNamePrefixAndCodeInAlphabeticalOrder)
{
    // "dela" finds both DELA CRUZ and DELACRUZ but not SANTOS, ADELA, whose first name holds
    // "DELA" only inside it; the count line repeats the text in capitals.
    const SearchList list = search().LoadSearch(RecordKind::Member, QStringLiteral("dela"));
    const QStringList expected = {
        QStringLiteral("       Displaying Top 2 possible matches of \"DELA\"..."),
        QStringLiteral("DELA CRUZ, MARIA (A) - 000002"),
        QStringLiteral("DELACRUZ, JOSE (B) - 000003"),
    };
    EXPECT_EQ(list.lines, expected);
    EXPECT_EQ(list.matches, 2);

    // Non-ASCII letters compare without regard to case too; a single match says so.
    EXPECT_EQ(search().LoadSearch(RecordKind::Member, QStringLiteral("peña")).lines,
        (QStringList { QStringLiteral("       Displaying the only possible match of \"PEÑA\"..."),
            QStringLiteral("PEÑA, LUZ (D) - 000005") }));
    // Codes match anywhere; a text equal to a member's sex finds that member too.
    EXPECT_EQ(search().LoadSearch(RecordKind::Member, QStringLiteral("0005")).matches, 1);
    // mid(1) drops the count line so only the matched rows are compared.
    EXPECT_EQ(search().LoadSearch(RecordKind::Member, QStringLiteral("z")).lines.mid(1),
        QStringList { QStringLiteral("SANTOS, ADELA (C) - 000004") });
}

TEST_F(RecordSearchTest, ADateListsWhatWasRegisteredThatDay)
{
    // A typed MM/DD/YYYY date switches to a registration-date search, and each row then shows the
    // date between name and code.
    const SearchList list = search().LoadSearch(RecordKind::Member, QStringLiteral("03/15/2008"));
    EXPECT_EQ(list.lines.mid(1),
        (QStringList { QStringLiteral("DELACRUZ, JOSE (B) - 03/15/2008 - 000003"),
            QStringLiteral("SANTOS, ADELA (C) - 03/15/2008 - 000004") }));

    addTra(QStringLiteral("000010"), QStringLiteral("000002"), QStringLiteral("OTC"), QStringLiteral("X"),
        QDate(2008, 3, 15));
    // The same day written with a spelled-out month finds the document just added for it.
    EXPECT_EQ(search().LoadSearch(RecordKind::Tra, QStringLiteral("March 15, 2008")).lines.value(1),
        QStringLiteral("SOMEONE - 03/15/2008 - 000010"));
}

TEST_F(RecordSearchTest, TextIsTakenLiterallyAndTheCountLineIsCut)
{
    // '%' and a quote are matched as plain characters; with no match there is not even a count
    // line.
    EXPECT_TRUE(search().LoadSearch(RecordKind::Member, QStringLiteral("%")).lines.isEmpty());
    EXPECT_TRUE(search().LoadSearch(RecordKind::Member, QStringLiteral("O'Brien")).lines.isEmpty());
    // The text is trimmed, uppercased and cut to 20 characters, so the 26 letters keep only A
    // through T.
    EXPECT_EQ(RecordSearch::countLine(3, QStringLiteral("  abcdefghijklmnopqrstuvwxyz ")),
        QStringLiteral("       Displaying Top 3 possible matches of \"ABCDEFGHIJKLMNOPQRST\"..."));
    EXPECT_EQ(RecordSearch::nothingListedMessage(RecordKind::Dr, QString()),
        QStringLiteral("No D.R.record found at this very moment."));
    // The text is trimmed and its apostrophe becomes a backtick inside the quotes.
    EXPECT_EQ(RecordSearch::nothingListedMessage(RecordKind::Member, QStringLiteral(" it's ")),
        QStringLiteral("\"it`s\" not found."));
}

TEST_F(RecordSearchTest, DocumentsMatchNameNumberAndSalesInvoice)
{
    addStockDocument("DR", "drno", QStringLiteral("000007"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("X"));
    {
        Database db(session.paths.transactionDatabase);
        // The block ends this connection before the searches read the file.
        db.exec("UPDATE DR SET fromdesc = 'ACME SUPPLY', sino = 'SI-991' WHERE drno = '000007'");
    }
    addStockDocument("DR", "drno", QStringLiteral("000008"), QStringLiteral("900001"),
        QStringLiteral("130001"), QStringLiteral("X"));
    const QStringList all = search().LoadSearch(RecordKind::Dr, QString()).lines;
    // Empty text lists every document; the sales invoice number is not shown in this full list.
    EXPECT_EQ(all.mid(1),
        (QStringList { QStringLiteral("ACME SUPPLY - 000007"), QStringLiteral("FROM - 000008") }));
    // A text matching the sales invoice adds it in parentheses after the name.
    EXPECT_EQ(search().LoadSearch(RecordKind::Dr, QStringLiteral("si-99")).lines.value(1),
        QStringLiteral("ACME SUPPLY (SI-991) - 000007"));

    // A whole listed line is accepted, and its trailing code picks the document.
    const auto found = search().ExecSearch(RecordKind::Dr, QStringLiteral("ACME SUPPLY - 000007"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->code, QStringLiteral("000007"));
    // An unknown number gives an empty result rather than a fault.
    EXPECT_FALSE(search().ExecSearch(RecordKind::Dr, QStringLiteral("000009")));
    EXPECT_EQ(RecordSearch::notFoundMessage(QString()),
        QStringLiteral("There's no record to display as of the moment."));

    // In the default order the later-added 000008 comes first, and the row name includes the
    // invoice.
    const QList<DocumentListRow> rows = search().documentList(RecordKind::Dr, DocumentListOrder::Default);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.first().number, QStringLiteral("000008"));
    EXPECT_EQ(rows.last().name, QStringLiteral("ACME SUPPLY (SI-991)"));
}

TEST_F(RecordSearchTest, HeaderLookUpsListAreasAndTheMembersAKindMayTake)
{
    // The Outlet field looks up areas in the library database, not members.
    const SearchList areas
        = search().LoadSearch2(RecordKind::Tra, HeaderLookupField::Outlet, QStringLiteral("quezon"));
    EXPECT_EQ(areas.lines.value(1), QStringLiteral("QUEZON CITY, METRO MANILA - 130001"));
    // lineCode takes the part after " - " and lineDescription the part before it.
    EXPECT_EQ(RecordSearch::lineCode(areas.lines.value(1)), QStringLiteral("130001"));
    EXPECT_EQ(
        RecordSearch::lineDescription(areas.lines.value(1)), QStringLiteral("QUEZON CITY, METRO MANILA"));
    EXPECT_EQ(search()
                  .LoadSearch2(RecordKind::Str, HeaderLookupField::Party, QStringLiteral("makati"))
                  .lines.value(1),
        QStringLiteral("MAKATI CITY - 130002"));

    const SearchList members
        = search().LoadSearch2(RecordKind::Tra, HeaderLookupField::Party, QStringLiteral("pe"));
    // "pe" finds PEÑA, and a member look-up in a header marks that member as inactive.
    EXPECT_EQ(members.lines.value(1), QStringLiteral("PEÑA, LUZ (D) - (IN-ACTIVE) - 000005"));

    // A replacement goes only to members with a submitted I.O.U.
    addTra(QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("IOU"),
        QStringLiteral("ANNA\u00BA"));
    // Only 000002 has both an IOU document and the fourth argument ending in that extra character.
    // 000003 lacks the character and 000004's document is OTC, so neither is listed.
    addTra(QStringLiteral("000002"), QStringLiteral("000003"), QStringLiteral("IOU"), QStringLiteral("ANNA"));
    addTra(QStringLiteral("000003"), QStringLiteral("000004"), QStringLiteral("OTC"),
        QStringLiteral("ANNA\u00BA"));
    EXPECT_EQ(search().LoadSearch2(RecordKind::Rep, HeaderLookupField::Party, QString()).lines.mid(1),
        QStringList { QStringLiteral("DELA CRUZ, MARIA (A) - 000002") });

    // Without the library file the look-up gives no lines and a warning that names the host.
    QFile::remove(session.paths.libraryDatabase);
    const SearchList missing = search().LoadSearch2(RecordKind::Dr, HeaderLookupField::Outlet, QString());
    EXPECT_TRUE(missing.lines.isEmpty());
    EXPECT_EQ(missing.warning,
        QStringLiteral("Library file not found. Please download\nthis file from www.example.com"));
}

TEST_F(RecordSearchTest, NameFormsWithACommaMatchFromTheLastName)
{
    // Each typed comma form is read as last name, then first name, then the letter in parentheses,
    // which may be typed without them. A wrong first name or a missing last name finds nothing.
    const struct
    {
        QString typed;
        QStringList matches;
    } cases[] = {
        { QStringLiteral("dela cruz, ma"), { QStringLiteral("DELA CRUZ, MARIA (A) - 000002") } },
        { QStringLiteral("dela cruz, maria (a"), { QStringLiteral("DELA CRUZ, MARIA (A) - 000002") } },
        { QStringLiteral("delacruz, jose b"), { QStringLiteral("DELACRUZ, JOSE (B) - 000003") } },
        { QStringLiteral("delacruz, maria"), {} },
        { QStringLiteral("santos,"), { QStringLiteral("SANTOS, ADELA (C) - 000004") } },
        { QStringLiteral(", adela"), {} },
        { QStringLiteral("peña, luz (d"), { QStringLiteral("PEÑA, LUZ (D) - 000005") } },
        { QStringLiteral("peña, luz d"), { QStringLiteral("PEÑA, LUZ (D) - 000005") } },
    };
    // The typed text is streamed so a failing case names itself.
    for (const auto& c : cases)
        EXPECT_EQ(search().LoadSearch(RecordKind::Member, c.typed).lines.mid(1), c.matches)
            << c.typed.toStdString();
}

// A damaged members page is not "nothing found": every search lets the fault through with the file's name.
TEST_F(RecordSearchTest, ADamagedFileIsNeverAnEmptyListOrARecordNotFound)
{
    // Adds a TRA document so the document searches below have a row to reach once the table is
    // spoiled.
    addTra(QStringLiteral("000009"), QStringLiteral("000002"), QStringLiteral("OTC"), QStringLiteral("ANNA"));
    test::spoilTable(session.paths.transactionDatabase, QStringLiteral("MEMBERS"));
    test::spoilTable(session.paths.transactionDatabase, QStringLiteral("TRA"));
    // Every search must fail with this one message naming the damaged file.
    const QString damaged = QStringLiteral("KORB.mdb is damaged: database disk image is malformed.");
    const struct
    {
        const char* name;
        std::function<void()> search;
    } rows[] = {
        { "member list", [&] { search().LoadSearch(RecordKind::Member, QStringLiteral("DELA")); } },
        { "document list", [&] { search().LoadSearch(RecordKind::Tra, QString()); } },
        { "member by code", [&] { search().ExecSearch(RecordKind::Member, QStringLiteral("000002")); } },
        { "document by number", [&] { search().ExecSearch(RecordKind::Tra, QStringLiteral("000009")); } },
        { "header member look-up",
            [&] { search().LoadSearch2(RecordKind::Tra, HeaderLookupField::Party, QString()); } },
        { "all documents", [&] { search().documentList(RecordKind::Tra, DocumentListOrder::Default); } },
    };
    // dbErrorOf runs the call and returns the fault's message; an empty list or missing record
    // would not match.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(test::dbErrorOf(row.search), damaged) << "not nothing found";
    }
    // The library's lists are another file, still read.
    EXPECT_FALSE(search().LoadSearch2(RecordKind::Dr, HeaderLookupField::Outlet, QString()).lines.isEmpty());
}
