/*
 * Checks the name and age helpers against tables of inputs and expected strings. Each name row is
 * run through the document, view and upline forms. Each age row goes through GetAge, and then its
 * result goes through ageInWords, so the words form always comes from the short form and never
 * from the dates. The rows fix the edge rules a change to these helpers must keep: a '.' or empty
 * middle name, punctuation inside names, and an unknown birth date.
 */
#include "members/MemberNames.h"

#include "members/MemberAge.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace drav;

TEST(MemberNames, TheFormsOfAName)
{
    // The rows show the rules. A middle name gives an initial in the document and upline forms and
    // a bracketed name in the view form. A '.' part is left out of the view form. An empty middle
    // still prints '()' in the view. The upline form drops '/' and '(' but keeps ')', as in ONEIL,
    // JOE).
    struct Case
    {
        const char* last;
        const char* first;
        const char* middle;
        const char* document;
        const char* view;
        const char* upline;
    } cases[] = {
        { "SANTOS", "MARIA", "CRUZ", "SANTOS, MARIA C.", "SANTOS, MARIA (CRUZ)", "SANTOS, MARIA C." },
        { "SANTOS", "MARIA", ".", "SANTOS, MARIA", "SANTOS, MARIA", "SANTOS, MARIA" },
        { "ACME", ".", ".", "ACME, .", "ACME", "ACME, ." },
        { "O/NEIL", "JO(E)", "", "O/NEIL, JO(E)", "O/NEIL, JO(E) ()", "ONEIL, JOE)" },
    };
    for (const auto& c : cases) {
        // Tags each failure with the row's last name so the failing row can be found.
        SCOPED_TRACE(c.last);
        const QString last = QString::fromUtf8(c.last), first = QString::fromUtf8(c.first),
                      middle = QString::fromUtf8(c.middle);
        EXPECT_EQ(
            memberDocumentName(last, first, middle, QStringLiteral("yes")), QString::fromUtf8(c.document));
        EXPECT_EQ(memberViewName(last, first, middle), QString::fromUtf8(c.view));
        EXPECT_EQ(uplineDisplayName(last, first, middle), QString::fromUtf8(c.upline));
    }
    // An active flag of NO appends the in-active suffix to the document form, while the rows
    // above, passed 'yes', get none.
    EXPECT_EQ(memberDocumentName(
                  QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("NO")),
        QStringLiteral("A, B C. (IN-ACTIVE)"));
}

TEST(MemberAge, YearsMonthsAndDaysInNumbersAndWords)
{
    // Whole years are shown once a full year has passed, otherwise whole months with M, otherwise
    // days with D. For example, 2025-03-11 to 2026-03-10 is one day short of a year, so it reads
    // 11 M. In words a count of 1 takes the singular, and 0 takes the plural.
    struct Case
    {
        QDate birth;
        QDate today;
        const char* age;
        const char* words;
    } cases[] = {
        { QDate(1990, 5, 20), QDate(2026, 3, 10), "35", "35 years old" },
        { QDate(2025, 3, 10), QDate(2026, 3, 10), "1", "1 year old" },
        { QDate(2025, 3, 11), QDate(2026, 3, 10), "11 M", "11 Months old" },
        { QDate(2026, 2, 8), QDate(2026, 3, 10), "1 M", "1 Month old" },
        { QDate(2026, 3, 9), QDate(2026, 3, 10), "1 D", "1 Day old" },
        { QDate(2026, 3, 10), QDate(2026, 3, 10), "0 D", "0 Days old" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.birth.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(GetAge(c.birth, c.today), QString::fromUtf8(c.age));
        EXPECT_EQ(ageInWords(GetAge(c.birth, c.today)), QString::fromUtf8(c.words));
    }
    // An invalid birth date yields an empty string rather than an age.
    EXPECT_EQ(GetAge(QDate(), QDate(2026, 3, 10)), QString());
}
