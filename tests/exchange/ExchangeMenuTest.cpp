/*
 * Checks the pure rules behind the exchange menu, with no widgets. exchangeEntryShown decides
 * visibility from level, place and year, exchangeEntryRefusal gives the online level-5 refusal,
 * exchangeEntryBlocked joins the two, and exchangeEntryCaption words the document entry by place.
 * Contexts come from two builders, one for an offline branch and one for the online head office.
 */
#include "exchange/ExchangeMenu.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace drav;
using namespace drav::exchange;

namespace {

// An offline context whose active year matches the current year. The area can be changed to reach
// the area-specific rule of the repair entry.
ExchangeContext branch(int level, const QString& area = QStringLiteral("900001"))
{
    return { level, false, QStringLiteral("MAIN"), QStringLiteral("2026"), 2026, area };
}

// Online at area 000001. The active branch can be changed to show that online document export
// belongs to PURCHASING alone.
ExchangeContext headOffice(int level, const QString& activeBranch = QStringLiteral("PURCHASING"))
{
    return { level, true, activeBranch, QStringLiteral("2026"), 2026, QStringLiteral("000001") };
}

} // namespace

// Library export needs level 4 where the other entries need level 3. The document entry hides for
// a past year and for PURCHASING offline, in any letter case, and shows online only in PURCHASING.
// The repair hides online and for area 000013.
TEST(ExchangeMenu, EntriesShowByLevelPlaceAndYear)
{
    struct Case
    {
        const char* name;
        ExchangeEntry entry;
        ExchangeContext context;
        bool shown;
    };
    ExchangeContext lastYear = branch(5);
    lastYear.activeYear = QStringLiteral("2025");
    ExchangeContext purchasingOffline = branch(5);
    purchasingOffline.activeBranch = QStringLiteral("purchasing");
    const Case cases[] = {
        { "library import from level 3", ExchangeEntry::LibraryImport, branch(3), true },
        { "nothing below level 3", ExchangeEntry::LibraryImport, branch(2), false },
        { "library export from level 4", ExchangeEntry::LibraryExport, branch(4), true },
        { "library export not at level 3", ExchangeEntry::LibraryExport, branch(3), false },
        { "document import at a branch", ExchangeEntry::Documents, branch(3), true },
        { "document import not for a past year", ExchangeEntry::Documents, lastYear, false },
        { "document import not in PURCHASING", ExchangeEntry::Documents, purchasingOffline, false },
        { "document export in PURCHASING online", ExchangeEntry::Documents, headOffice(3), true },
        { "document export not in another branch online", ExchangeEntry::Documents,
            headOffice(5, QStringLiteral("MAIN")), false },
        { "clean-wrong at a branch", ExchangeEntry::CleanWrong, branch(3), true },
        { "clean-wrong not for area 000013", ExchangeEntry::CleanWrong, branch(5, QStringLiteral("000013")),
            false },
        { "clean-wrong never online", ExchangeEntry::CleanWrong, headOffice(5), false },
        { "override from level 3", ExchangeEntry::Override, branch(3), true },
        { "users from level 3", ExchangeEntry::Users, branch(3), true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(exchangeEntryShown(c.entry, c.context), c.shown) << c.name;
}

// Online, the library import, the override and the users entry refuse below level 5, while the
// document entry and library export do not refuse. exchangeEntryBlocked gives a reason both for a
// refusal and for an entry that would not be shown, such as library export at level 3.
TEST(ExchangeMenu, ImportsOnTheHeadOfficeNeedLevel5)
{
    const QString online
        = QStringLiteral("Sorry, Only users with Level Access of 5 can use this option Online.");
    EXPECT_EQ(exchangeEntryRefusal(ExchangeEntry::LibraryImport, headOffice(4)), online);
    EXPECT_EQ(exchangeEntryRefusal(ExchangeEntry::Users, headOffice(3)), online);
    EXPECT_EQ(exchangeEntryRefusal(ExchangeEntry::Override, headOffice(4)), online);
    EXPECT_FALSE(exchangeEntryRefusal(ExchangeEntry::LibraryImport, headOffice(5)));
    EXPECT_FALSE(exchangeEntryRefusal(ExchangeEntry::Documents, headOffice(3)));
    EXPECT_FALSE(exchangeEntryRefusal(ExchangeEntry::LibraryExport, headOffice(4)));
    EXPECT_FALSE(exchangeEntryRefusal(ExchangeEntry::LibraryImport, branch(3)));
    EXPECT_EQ(exchangeEntryBlocked(ExchangeEntry::LibraryImport, headOffice(4)), online);
    EXPECT_TRUE(exchangeEntryBlocked(ExchangeEntry::LibraryExport, branch(3)).has_value());
    EXPECT_FALSE(exchangeEntryBlocked(ExchangeEntry::Documents, branch(3)).has_value());
}

// The same entry reads as an import at a branch and as an export online, and the override caption
// keeps its "&" accelerator.
TEST(ExchangeMenu, TheDocumentEntrySaysWhatItDoesWhereItRuns)
{
    EXPECT_EQ(exchangeEntryCaption(ExchangeEntry::Documents, branch(3)),
        QStringLiteral("Import TRA/STR File from PURCHASING (Copy Data to this Branch)"));
    EXPECT_EQ(exchangeEntryCaption(ExchangeEntry::Documents, headOffice(3)),
        QStringLiteral("Export TRA/STR File to Morvane Website (Copy Data from this Branch)"));
    EXPECT_EQ(exchangeEntryCaption(ExchangeEntry::Override, branch(3)),
        QStringLiteral("Import Inventory &Override (Copy Data to this Branch)"));
}
