/*
 * Tests the area and outlet lookups over the library's AREA table and the users file's outlets
 * table. AreaStore reads one area by code and lists areas for pickers and lookups. It works on its
 * own connection or through an attached alias, while branchAreaCode and refreshOutletList work
 * from file paths. A missing file gives an empty answer, but a damaged table throws a DbError that
 * names the file.
 */
#include "records/AreaStore.h"

#include "StoreFiles.h"
#include "foundation/Database.h"
#include "support/FileFaults.h"

#include <gtest/gtest.h>

using namespace drav;
using namespace Qt::StringLiterals;

TEST(AreaStore, FindsTheAreaOfACode)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database lib(f.library);
    lib.exec("INSERT INTO AREA (codes, description, description2) VALUES ('130001', 'QUEZON CITY', 'METRO')");
    lib.exec("INSERT INTO AREA (codes, description, description2) VALUES ('130002', 'CEBU', '')");
    const auto area = AreaStore(lib).find(QStringLiteral("130001"));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->code, QStringLiteral("130001"));
    EXPECT_EQ(area->description, QStringLiteral("QUEZON CITY"));
    EXPECT_EQ(area->description2, QStringLiteral("METRO"));
    EXPECT_EQ(AreaStore(lib).find(QStringLiteral("130002"))->description, QStringLiteral("CEBU"));
    // An unknown code is nullopt rather than an empty row.
    EXPECT_EQ(AreaStore(lib).find(QStringLiteral("130003")), std::nullopt);
}

// Screens join the two parts in opposite orders; each keeps its own.
TEST(AreaStore, NameJoinsTheTwoPartsInTheOrderAsked)
{
    // An empty second part drops the comma in both orders instead of leaving a dangling separator.
    const struct
    {
        AreaRow area;
        AreaNameOrder order;
        const char* expected;
    } cases[] = {
        { { {}, QStringLiteral("TOWN"), QStringLiteral("PROVINCE") }, AreaNameOrder::DescriptionFirst,
            "TOWN, PROVINCE" },
        { { {}, QStringLiteral("TOWN"), QStringLiteral("PROVINCE") }, AreaNameOrder::SecondFirst,
            "PROVINCE, TOWN" },
        { { {}, QStringLiteral("TOWN"), {} }, AreaNameOrder::DescriptionFirst, "TOWN" },
        { { {}, QStringLiteral("TOWN"), {} }, AreaNameOrder::SecondFirst, "TOWN" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.area.name(c.order), QString::fromLatin1(c.expected));
    }
}

TEST(AreaStore, ReadsTheLibraryThroughItsAlias)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    {
        Database lib(f.library);
        lib.exec("INSERT INTO AREA (codes, description, description2) VALUES ('100201', 'CEBU', '')");
    }
    Database users(f.users);
    // The library is attached to the users connection as lib, and an AreaStore given that alias
    // reads lib.AREA through it.
    users.attach(f.library, QStringLiteral("lib"));
    const auto area = AreaStore(users, QStringLiteral("lib")).find(QStringLiteral("100201"));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->description, QStringLiteral("CEBU"));
}

TEST(OutletStore, BranchCodeMatchesAddressBeforeDescription)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    {
        Database users(f.users);
        users.exec(
            "INSERT INTO outlets (codes, descriptions, branchadd) VALUES ('100001', 'Parañaque', 'OTHER')");
        // Row 100001 holds the town in its description and 100002 in its address. PARAÑAQUE picks
        // 100002, so the address wins, and case is ignored even for the non-ASCII letter.
        users.exec("INSERT INTO outlets (codes, descriptions, branchadd) VALUES ('100002', 'SOMEWHERE', "
                   "'parañaque')");
        users.exec("INSERT INTO outlets (codes, descriptions, branchadd) VALUES ('100003', 'CEBU', 'X')");
    }
    EXPECT_EQ(branchAreaCode(f.users, QStringLiteral("PARAÑAQUE")), QStringLiteral("100002"));
    // cebu matches no address, so it falls through to the description of 100003.
    EXPECT_EQ(branchAreaCode(f.users, QStringLiteral("cebu")), QStringLiteral("100003"));
    EXPECT_EQ(branchAreaCode(f.users, QStringLiteral("DAVAO")), std::nullopt);
    // A path with no file behind it gives nullopt, not an error.
    EXPECT_EQ(
        branchAreaCode(env.path(QStringLiteral("gone/holvard.mdb")), QStringLiteral("CEBU")), std::nullopt);
}

TEST(OutletStore, OutletListIsRebuiltFromTheAreas)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    {
        Database users(f.users);
        users.exec("INSERT INTO outlets (codes, descriptions) VALUES ('OLD', 'STALE')");
        Database lib(f.library);
        lib.exec("INSERT INTO AREA (codes, description, description2) VALUES ('130001', 'QUEZON CITY', "
                 "'METRO MANILA')");
        lib.exec("INSERT INTO AREA (codes, description, description2) VALUES ('100201', 'CEBU', '')");
    }
    // A missing library returns false. After the real rebuild, the stale OLD row must be gone.
    EXPECT_FALSE(refreshOutletList(f.users, env.path(QStringLiteral("gone/KORBLIB.mdb"))));
    ASSERT_TRUE(refreshOutletList(f.users, f.library));
    Database users(f.users, Database::Mode::ReadOnly);
    // Each area becomes one outlet in insertion order. Its description fills descriptions and
    // branchadd, description2 becomes branchname, and the phone and TIN columns are empty.
    Query q(users,
        "SELECT codes, descriptions, branchname, branchadd, branchtel, branchtinno FROM outlets ORDER BY "
        "rowid");
    const QStringList expected[] = {
        { u"130001"_s, u"QUEZON CITY"_s, u"METRO MANILA"_s, u"QUEZON CITY"_s, u""_s, u""_s },
        { u"100201"_s, u"CEBU"_s, u""_s, u"CEBU"_s, u""_s, u""_s },
    };
    for (const QStringList& row : expected) {
        ASSERT_TRUE(q.next());
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(q.text(c), row[c]) << c;
    }
    EXPECT_FALSE(q.next());
}

// A file that is there but cannot be read is no area not found.
TEST(AreaStore, ADamagedTableIsNeverReportedAsNotFound)
{
    // The damaged table reports NotADatabase with the file name in the message. A missing file, by
    // contrast, reads as nothing found.
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    test::spoilTable(f.library, QStringLiteral("AREA"));
    test::spoilTable(f.users, QStringLiteral("outlets"));
    DbError::Kind kind = DbError::Kind::Other;
    EXPECT_EQ(test::dbErrorOf(
                  [&] {
                      Database lib(f.library, Database::Mode::ReadOnly);
                      AreaStore(lib).find(QStringLiteral("130001"));
                  },
                  &kind),
        QStringLiteral("KORBLIB.mdb is damaged: database disk image is malformed."));
    EXPECT_EQ(kind, DbError::Kind::NotADatabase);
    EXPECT_EQ(test::dbErrorOf([&] { branchAreaCode(f.users, QStringLiteral("MAIN")); }, &kind),
        QStringLiteral("holvard.mdb is damaged: database disk image is malformed."));
    EXPECT_EQ(kind, DbError::Kind::NotADatabase);
}

TEST(AreaStore, PickerLinesAndLookupList)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database lib(f.library);
    lib.exec("INSERT INTO AREA (codes, description, description2) VALUES ('130001', 'QUEZON CITY', 'METRO')");
    lib.exec("INSERT INTO AREA (codes, description, description2) VALUES ('100201', 'CEBU', '')");
    // An area with an empty description is left out of picker lines even when its second part is
    // searched, though lookupList still returns it.
    lib.exec("INSERT INTO AREA (codes, description, description2) VALUES ('100999', '', 'HIDDEN')");
    const AreaStore areas(lib);
    const struct
    {
        const char* text;
        QStringList expected;
    } picks[] = {
        { "", { u"CEBU - 100201"_s, u"QUEZON CITY, METRO - 130001"_s } },
        { "ceb", { u"CEBU - 100201"_s } },
        { "METRO", { u"QUEZON CITY, METRO - 130001"_s } },
        { "0001", { u"QUEZON CITY, METRO - 130001"_s } },
        { "HIDDEN", {} },
        { "%", {} },
    };
    // Lines read the joined name, description first, then the code, sorted by name. The text
    // matches either part or any part of the code, ignoring case, and a typed % is not a wildcard.
    for (const auto& c : picks) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(areas.pickerLines(QString::fromLatin1(c.text)), c.expected);
    }
    const auto codes = [&](LookupListOrder order) {
        QStringList list;
        for (const NamedCode& row : areas.lookupList(order))
            list << row.code;
        return list;
    };
    // Default sorts by name with the empty name first. CodeDescending's first name shows the
    // lookup name is the description alone, without description2.
    EXPECT_EQ(codes(LookupListOrder::Default), (QStringList { u"100999"_s, u"100201"_s, u"130001"_s }));
    EXPECT_EQ(
        codes(LookupListOrder::NameDescending), (QStringList { u"130001"_s, u"100201"_s, u"100999"_s }));
    EXPECT_EQ(codes(LookupListOrder::CodeAscending), (QStringList { u"100201"_s, u"100999"_s, u"130001"_s }));
    EXPECT_EQ(areas.lookupList(LookupListOrder::CodeDescending).first().name, u"QUEZON CITY"_s);
}
