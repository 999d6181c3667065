/*
 * Checks how searchPatternFor turns typed text into LIKE patterns: a prefix pattern, a
 * match-anywhere pattern, and a flag for non-ASCII text.
 */
#include "records/SearchPattern.h"

#include <gtest/gtest.h>

using namespace drav;
using namespace Qt::StringLiterals;

TEST(SearchPattern, TypedTextIsTakenLiterallyAndUpperCased)
{
    const struct
    {
        QString typed;
        QString prefix;
        QString anywhere;
        bool unicode;
    } cases[] = {
        { u"cruz"_s, u"CRUZ%"_s, u"%CRUZ%"_s, false },
        { u"10%_x\\"_s, u"10\\%\\_X\\\\%"_s, u"%10\\%\\_X\\\\%"_s, false },
        { u"peña"_s, u"PEÑA%"_s, u"%PEÑA%"_s, true },
        { u""_s, u"%"_s, u"%%"_s, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const SearchPattern p = searchPatternFor(c.typed);
        EXPECT_EQ(p.prefix, c.prefix);
        EXPECT_EQ(p.anywhere, c.anywhere);
        EXPECT_EQ(p.unicode, c.unicode);
        EXPECT_EQ(p.fold("lastname"), c.unicode ? "ucase(lastname)" : "lastname");
    }
}
