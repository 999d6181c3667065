/*
 * Tests StatusStore on the STATCODE table of an empty library database from StoreFiles. Both
 * description look-ups and lookup lists skip any status whose description is empty. Further checks
 * cover reading through an alias of an attached file, and a damaged table raising DbError rather
 * than giving no answer.
 */
#include "records/StatusStore.h"

#include "StoreFiles.h"
#include "foundation/Database.h"
#include "support/FileFaults.h"

#include <gtest/gtest.h>

using namespace drav;
using namespace Qt::StringLiterals;

TEST(StatusStore, DescriptionOfTheFirstOfferedStatus)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database lib(f.library);
    // Three rows share code 6. The empty first one is skipped, and DEALER, the first with text,
    // answers.
    lib.exec("INSERT INTO STATCODE (statcode, statdesc) VALUES ('6', '')");
    lib.exec("INSERT INTO STATCODE (statcode, statdesc) VALUES ('6', 'DEALER')");
    lib.exec("INSERT INTO STATCODE (statcode, statdesc) VALUES ('6', 'LATER')");
    lib.exec("INSERT INTO STATCODE (statcode, statdesc) VALUES ('7', '')");
    const StatusStore statuses(lib);
    EXPECT_EQ(statuses.description(u"6"_s), u"DEALER"_s);
    EXPECT_EQ(statuses.description(u"7"_s), std::nullopt)
        << "a status without a description is never offered";
    EXPECT_EQ(statuses.description(u"8"_s), std::nullopt);

    Database users(f.users);
    users.attach(f.library, u"lib"_s);
    // Attached under an alias, the same file gives the same answer.
    EXPECT_EQ(StatusStore(users, u"lib"_s).description(u"6"_s), u"DEALER"_s);
}

TEST(StatusStore, ADamagedTableIsNeverReportedAsNotFound)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    test::spoilTable(f.library, u"STATCODE"_s);
    DbError::Kind kind = DbError::Kind::Other;
    // A spoiled STATCODE must throw DbError naming KORBLIB.mdb, with kind NotADatabase, instead of
    // returning no description.
    EXPECT_EQ(test::dbErrorOf(
                  [&] {
                      Database lib(f.library, Database::Mode::ReadOnly);
                      StatusStore(lib).description(u"6"_s);
                  },
                  &kind),
        u"KORBLIB.mdb is damaged: database disk image is malformed."_s);
    EXPECT_EQ(kind, DbError::Kind::NotADatabase);
}

TEST(StatusStore, LookupListOffersStatusesWithADescription)
{
    test::TestEnvironment env;
    const test::StoreFiles f(env);
    Database lib(f.library);
    lib.exec("INSERT INTO STATCODE (statcode, statdesc) VALUES ('7', 'AGENT')");
    lib.exec("INSERT INTO STATCODE (statcode, statdesc) VALUES ('5', 'MANAGER')");
    lib.exec("INSERT INTO STATCODE (statcode, statdesc) VALUES ('6', '')");
    const StatusStore statuses(lib);
    const struct
    {
        LookupListOrder order;
        QStringList names;
    } cases[] = {
        { LookupListOrder::Default, { u"MANAGER"_s, u"AGENT"_s } },
        { LookupListOrder::NameAscending, { u"AGENT"_s, u"MANAGER"_s } },
        { LookupListOrder::NameDescending, { u"MANAGER"_s, u"AGENT"_s } },
        { LookupListOrder::CodeDescending, { u"AGENT"_s, u"MANAGER"_s } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.order));
        QStringList names;
        for (const NamedCode& row : statuses.lookupList(c.order))
            names << row.name;
        EXPECT_EQ(names, c.names);
    }
    EXPECT_EQ(statuses.lookupList(LookupListOrder::Default).first().code, u"5"_s);
}
