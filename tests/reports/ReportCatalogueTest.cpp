/*
 * Tests the report catalogue's lookup and text functions. It covers the entry for each index and
 * which reports a cashier or a user level may choose. It also covers how typed letters map to
 * reports, the formula texts built from dates and a status choice, and date checking, parsing and
 * display. Parameterized suites pin chosen catalogue rows, greeting hour bands, formulas and
 * date-box texts against literal expectations. The remaining tests check one function each. Only
 * the stored-dates test needs a `TestEnvironment` and a `Settings` object; every other test calls
 * the functions directly.
 */
#include "reports/ReportCatalogue.h"

#include "foundation/Settings.h"
#include "session/MenuDispatch.h"
#include "support/QStringPrinter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// One expected catalogue row. Each field is compared one to one with the entry that
// `catalogueEntry(index)` returns.
struct EntryCase
{
    int index;
    char key;
    const char16_t* caption;
    const char16_t* templateName;
    ReportDataFile dataFile;
};

// Empty fixture that only carries an `EntryCase` parameter into the test body.
class CatalogueEntryTest : public ::testing::TestWithParam<EntryCase>
{
};

TEST_P(CatalogueEntryTest, KeyCaptionTemplateAndDataFile)
{
    // The entry must echo back its own index, so the catalogue is addressed by position.
    const EntryCase& c = GetParam();
    const CatalogueEntry* entry = catalogueEntry(c.index);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->index, c.index);
    // The expected key is a plain char, widened through `QLatin1Char` so it compares as a `QChar`.
    EXPECT_EQ(entry->key, QChar(QLatin1Char(c.key)));
    EXPECT_EQ(entry->caption, QString::fromUtf16(c.caption));
    EXPECT_EQ(entry->templateName, QString::fromUtf16(c.templateName));
    EXPECT_EQ(entry->dataFile, c.dataFile);
}

// Eight sampled rows. In each one the key is the letter at the index's position from 'A', for
// example 3 gives 'D' and 23 gives 'X'. Entry 5 has an empty template and data file `None`, so it
// has nothing of its own to render.
INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueEntryTest,
    ::testing::Values(
        EntryCase { 0, 'A', u"Inventory Reports (Range)", u"invent.rpt", ReportDataFile::Report },
        EntryCase {
            3, 'D', u"Range Sales Per Member Status (Summarized)", u"CBFDOTC2.rpt", ReportDataFile::Report },
        EntryCase { 5, 'F', u"Top Seller Based on Payment", u"", ReportDataFile::None },
        EntryCase { 7, 'H', u"Past Due of Members Report", u"dues.rpt", ReportDataFile::Downline },
        EntryCase { 10, 'K', u"T.R.A. Summary (Range)", u"sysrep10.rpt", ReportDataFile::Report },
        EntryCase { 17, 'R', u"List of Used T.R.A. Numbers (Range)", u"TRAUsed.rpt", ReportDataFile::Report },
        EntryCase { 21, 'V', u"List of All Members", u"sysrep21.rpt", ReportDataFile::Transaction },
        EntryCase { 23, 'X', u"List of Areas and Outlets", u"sysrep23.rpt", ReportDataFile::Library }));

// -1 and 24 bound the valid indices on both sides; only 0 to 23 yield an entry.
TEST(ReportCatalogue, OutsideTheCatalogueThereIsNoEntry)
{
    EXPECT_EQ(catalogueEntry(-1), nullptr);
    EXPECT_EQ(catalogueEntry(24), nullptr);
}

// The cashier's other reports: the summaries of D.R.s, S.T.R.s, replacements and used T.R.A. numbers and the
// two inventories stay out whatever the level.
TEST(ReportCatalogue, TheCashiersOtherReportsLeaveOutTheStockReports)
{
    // The whole catalogue is walked, so an index added to or dropped from `cashierReports()` fails
    // here with that index printed.
    const QList<int> cashier = cashierReports();
    for (int index = 0; index < CatalogueSize; ++index) {
        // The cashier's list leaves out exactly 0, 1, 9, 11, 12 and 17.
        const bool out = index <= 1 || index == 9 || index == 11 || index == 12 || index == 17;
        EXPECT_EQ(cashier.contains(index), !out) << index;
    }
    // 'J' is the letter of excluded report 9, so it selects nothing. Lowercase 'k' still reaches
    // report 10, so letter matching ignores case.
    EXPECT_EQ(reportForKey(u'J', cashier), -1);
    EXPECT_EQ(reportForKey(u'k', cashier), 10);
}

// A level-3 user with System Option 12 on sees 16 reports; the letters of the hidden ones choose nothing.
TEST(ReportCatalogue, LevelThreeSeesSixteenReportsAndTheirLettersOnly)
{
    // `availableReports` takes the user level and the option flag. At level 3 with the flag on,
    // exactly eight of the listed reports are hidden.
    const QList<int> available = availableReports(3, true);
    EXPECT_EQ(available.size(), 16);
    for (int hidden : { 2, 3, 4, 5, 6, 14, 15, 16 }) {
        EXPECT_FALSE(available.contains(hidden)) << hidden;
        // Each hidden entry's own key is read from the catalogue rather than written out, so
        // `reportForKey` is checked against the real letters.
        EXPECT_EQ(reportForKey(catalogueEntry(hidden)->key, available), -1) << hidden;
    }
    EXPECT_EQ(reportForKey(u'k', available), 10);
    EXPECT_EQ(reportForKey(u'X', available), 23);
    // No entry carries 'Y', so it matches nothing even at level 5. At level 4, report 2 ('C') is
    // available again.
    EXPECT_EQ(reportForKey(u'Y', availableReports(5, true)), -1);
    EXPECT_EQ(reportForKey(u'C', availableReports(4, true)), 2);
}

TEST(ReportCatalogue, TheAnswersOfReportsTwentyAndTwentyTwoChooseTheOtherTemplate)
{
    // Reports 20 and 22 hold a second template besides their main one. Only these ask a yes/no
    // question; report 21 has none, so `reportQuestion` returns an empty optional.
    EXPECT_EQ(catalogueEntry(20)->otherTemplate, u"tralisting.rpt"_s);
    EXPECT_EQ(catalogueEntry(22)->templateName, u"items2.rpt"_s);
    EXPECT_EQ(catalogueEntry(22)->otherTemplate, u"items1.rpt"_s);
    EXPECT_EQ(reportQuestion(20), u"Select an Option:\n\nYes = By Members\nNo = All Listing"_s);
    EXPECT_TRUE(reportQuestion(22)->contains(u"No = Summarize Price Report"_s));
    EXPECT_FALSE(reportQuestion(21).has_value());
}

struct GreetingCase
{
    QTime time;
    const char16_t* greeting;
};

class GreetingTest : public ::testing::TestWithParam<GreetingCase>
{
};

TEST_P(GreetingTest, GreetsByTheHour)
{
    // The greeting always ends in the given name, a full stop and two spaces.
    EXPECT_EQ(reportGreeting(GetParam().time, u"ANNA"_s), QString::fromUtf16(GetParam().greeting));
}

// Each band is tested at its edges. 0:30 falls in midnight, dawn runs from 1:00 to 5:59, morning
// from 6:00 to 11:59, afternoon from 12:00 to 17:59 and evening from 18:00 to 23:59.
INSTANTIATE_TEST_SUITE_P(Hours, GreetingTest,
    ::testing::Values(GreetingCase { QTime(0, 30), u"Good reporting midnight, ANNA.  " },
        GreetingCase { QTime(1, 0), u"Good reporting dawn, ANNA.  " },
        GreetingCase { QTime(5, 59), u"Good reporting dawn, ANNA.  " },
        GreetingCase { QTime(6, 0), u"Good reporting morning, ANNA.  " },
        GreetingCase { QTime(11, 59), u"Good reporting morning, ANNA.  " },
        GreetingCase { QTime(12, 0), u"Good reporting afternoon, ANNA.  " },
        GreetingCase { QTime(17, 59), u"Good reporting afternoon, ANNA.  " },
        GreetingCase { QTime(18, 0), u"Good reporting evening, ANNA.  " },
        GreetingCase { QTime(23, 59), u"Good reporting evening, ANNA.  " }));

// Input and expected output of `reportFormulas`. `status` matters only to reports 2 and 3;
// elsewhere it is left empty.
struct FormulaCase
{
    int report;
    bool range;
    QDate start;
    QDate end;
    StatusChoice status;
    const char16_t* formula0;
    const char16_t* formula1;
};

class FormulaTest : public ::testing::TestWithParam<FormulaCase>
{
};

TEST_P(FormulaTest, FormulasOfTheReport)
{
    const FormulaCase& c = GetParam();
    // In one-date mode only `start` is used; the case's `end` is passed just to keep the table
    // uniform.
    const ReportDates dates = c.range ? ReportDates::between(c.start, c.end) : ReportDates::oneDate(c.start);
    // Two formula slots. The second is empty for every report here except 2 and 3.
    const std::array<QString, 2> formulas = reportFormulas(c.report, dates, c.status);
    EXPECT_EQ(formulas[0], QString::fromUtf16(c.formula0));
    EXPECT_EQ(formulas[1], QString::fromUtf16(c.formula1));
}

// Fixed dates keep the long-form month names in the expected texts deterministic.
const QDate Mar1(2026, 3, 1);
const QDate Mar10(2026, 3, 10);

// A range prints "FROM ... TO ..." and one date prints "FOR ...", even when the range spans one
// day. Reports 7 and 8 use "as of" or "from ... to" instead, and 8 adds a three-day notice.
// Reports 6, 19 and 21 give no formula at all. Status code "X" with no name yields the individual
// all-status line, while a named status yields "<name> SUMMARY REPORT".
INSTANTIATE_TEST_SUITE_P(Reports, FormulaTest,
    ::testing::Values(FormulaCase { 10, false, Mar10, Mar10, {},
                          u"Aanax='TRUST RECEIPTS AGREEMENT SUMMARY FOR March 10, 2026'", u"" },
        FormulaCase { 9, true, Mar1, Mar10, {},
            u"Aanax='DELIVERY RECEIPTS SUMMARY FROM March 1, 2026 TO March 10, 2026'", u"" },
        // A range of one day is still a range.
        FormulaCase { 13, true, Mar10, Mar10, {},
            u"Aanax='PROVISIONAL RECEIPTS SUMMARY FROM March 10, 2026 TO March 10, 2026'", u"" },
        FormulaCase {
            12, false, Mar1, Mar1, {}, u"Aanax='I.O.U. REPLACEMENTS SUMMARY FOR March 1, 2026'", u"" },
        FormulaCase { 17, false, Mar1, Mar1, {}, u"Aanax='FOR March 1, 2026'", u"" },
        FormulaCase { 20, true, Mar1, Mar10, {}, u"Aanax='FROM March 1, 2026 TO March 10, 2026'", u"" },
        FormulaCase { 2, true, Mar1, Mar10, { u"X"_s, {} }, u"aaNax='FROM March 1, 2026 TO March 10, 2026'",
            u"aaNax2 = 'ALL STATUS - INDIVIDUAL REPORT'" },
        FormulaCase { 3, false, Mar1, Mar1, { u"1"_s, u"DEALER"_s }, u"aaNax='FOR March 1, 2026'",
            u"aaNax2 = 'DEALER SUMMARY REPORT'" },
        FormulaCase { 7, false, Mar10, Mar10, {}, u"aAnax='Past Due Report as of March 10, 2026'", u"" },
        FormulaCase {
            7, true, Mar1, Mar10, {}, u"aAnax='Past Due Report from March 1, 2026 to March 10, 2026'", u"" },
        FormulaCase { 8, false, Mar10, Mar10, {},
            u"aAnax='Due Report as of March 10, 2026 with 3 Days Notification Allowance'", u"" },
        FormulaCase { 8, true, Mar1, Mar10, {},
            u"aAnax='Due Report from March 1, 2026 to March 10, 2026 with 3 Days Notification Allowance'",
            u"" },
        FormulaCase { 6, true, Mar1, Mar10, {}, u"", u"" },
        FormulaCase { 19, true, Mar1, Mar10, {}, u"", u"" },
        FormulaCase { 21, false, Mar1, Mar1, {}, u"", u"" }));

// `checkReportDates` returns a message only when refusing, and an empty optional when the dates
// are acceptable.
TEST(ReportDatesRules, AStartAfterTheEndIsRefusedOnlyInRangeMode)
{
    EXPECT_EQ(checkReportDates(ReportDates::between(Mar10, Mar1)),
        u"Starting Date should not be greater than the Ending Date."_s);
    EXPECT_FALSE(checkReportDates(ReportDates::between(Mar1, Mar10)).has_value());
    // Equal start and end is an accepted range.
    EXPECT_FALSE(checkReportDates(ReportDates::between(Mar10, Mar10)).has_value());
    ReportDates oneDate = ReportDates::oneDate(Mar10);
    oneDate.end = Mar1; // a stale end date is ignored in one-date mode
    EXPECT_FALSE(checkReportDates(oneDate).has_value());
}

// One date-box text and the date it must produce when the box is left.
struct BoxCase
{
    const char16_t* text;
    QDate expected;
};

class DateBoxTest : public ::testing::TestWithParam<BoxCase>
{
};

// A box left with an impossible date takes the stored default (here March 1, 2026).
TEST_P(DateBoxTest, LeavingTheBox)
{
    // The second argument is the fallback returned for text that does not parse to a real date.
    EXPECT_EQ(dateBoxValue(QString::fromUtf16(GetParam().text), Mar1), GetParam().expected);
}

// The numeric form is month/day/year: "03/05/2026" gives March 5, while "13/01/2026" has no month
// 13 and falls back. Feb 30 and empty text also fall back. Surrounding spaces and unpadded digits
// are accepted, as is the long "February 28, 2016" form. The 2016 leap day is valid.
INSTANTIATE_TEST_SUITE_P(Texts, DateBoxTest,
    ::testing::Values(BoxCase { u"02/30/2016", Mar1 }, BoxCase { u"", Mar1 }, BoxCase { u"13/01/2026", Mar1 },
        BoxCase { u"03/05/2026", QDate(2026, 3, 5) }, BoxCase { u" 3/5/2026 ", QDate(2026, 3, 5) },
        BoxCase { u"February 28, 2016", QDate(2016, 2, 28) }, BoxCase { u"02/29/2016", QDate(2016, 2, 29) }));

TEST(ReportDatesRules, BoxTextsInBothForms)
{
    // The shown text uses the long month name. The edit text uses zero-padded MM/dd/yyyy, which
    // `dateBoxValue` reads back.
    EXPECT_EQ(dateBoxText(QDate(2026, 3, 5)), u"March 5, 2026"_s);
    EXPECT_EQ(dateBoxEditText(QDate(2026, 3, 5)), u"03/05/2026"_s);
}

TEST(ReportDatesRules, TheDatesAreStoredPerModeAndReadBack)
{
    test::TestEnvironment env;
    Settings settings;
    const QDate today(2026, 3, 10);
    // Never stored: range mode and today.
    ReportDates first = storedReportDates(settings, today);
    // With nothing stored, range mode and today's date for both ends are the defaults.
    EXPECT_TRUE(first.range);
    EXPECT_EQ(first.start, today);
    EXPECT_EQ(first.end, today);

    // A range is stored and then a single date. The second call switches the mode without
    // overwriting the range's two dates.
    storeReportDates(settings, ReportDates::between(Mar1, QDate(2026, 3, 7)));
    storeReportDates(settings, ReportDates::oneDate(QDate(2026, 2, 14)));
    const ReportDates one = storedReportDates(settings, today);
    EXPECT_FALSE(one.range);
    EXPECT_EQ(one.start, QDate(2026, 2, 14));
    EXPECT_EQ(one.end, QDate(2026, 2, 14));
    // The range's dates were kept while the one date was stored.
    EXPECT_EQ(storedBoxDefault(settings, true, 1, today), Mar1);
    EXPECT_EQ(storedBoxDefault(settings, true, 2, today), QDate(2026, 3, 7));
    EXPECT_EQ(storedBoxDefault(settings, false, 1, today), QDate(2026, 2, 14));
}

TEST(ReportTexts, RangeTextsOfTheBuilders)
{
    EXPECT_EQ(builderRangeText(Mar1, Mar10), u"Range: From March 1, 2026 to March 10, 2026"_s);
    // When start equals end, the builder text collapses to a single "Date:" line.
    EXPECT_EQ(builderRangeText(Mar10, Mar10), u"Date: March 10, 2026"_s);
}

TEST(ReportTexts, MissingTemplateWarningNamesTheReport)
{
    // The warning embeds report 9's caption from the catalogue and a per-report template file
    // name.
    EXPECT_EQ(missingTemplateWarning(9),
        u"Warning!!!\n\nD.R. Summary (Range)\n\nSysRep9.rpt file not found in application folder."_s);
}

TEST(ReportTexts, StatusLines)
{
    // Code "X" with no name is the all-status choice. Otherwise the line is "name - code", and
    // `statusCodeOfLine` takes back the code after the dash.
    EXPECT_EQ(statusLine({ u"X"_s, {} }), u"<ALL STATUS> - X"_s);
    EXPECT_EQ(statusLine({ u"6"_s, u"SENIOR DEALER"_s }), u"SENIOR DEALER - 6"_s);
    EXPECT_EQ(statusCodeOfLine(u"SENIOR DEALER - 6"_s), u"6"_s);
    EXPECT_EQ(statusCodeOfLine(allStatusLine()), u"X"_s);
}

TEST(ReportPanel, ButtonsAndWhichReportsUseThePanel)
{
    // Reports 0 and 1 get build buttons ("GET New", "Load OLD"); the others get Preview and Print
    // on the same two positions.
    EXPECT_EQ(datePanelButtons(0)[0], u"GET New = F5"_s);
    EXPECT_EQ(datePanelButtons(1)[1], u"Load OLD = F6"_s);
    EXPECT_EQ(datePanelButtons(9)[0], u"Preview = F5"_s);
    EXPECT_EQ(datePanelButtons(9)[1], u"Print = F6"_s);
    for (int i = 0; i < CatalogueSize; ++i)
        EXPECT_EQ(usesDatePanel(i), i != 4 && i != 5 && i < 21) << i;
}

} // namespace
