/*
 * Tests ReportLayout on its own, with a FixedMeasurer and with rows inserted straight into
 * ReportData, so no database or PDF is involved. Templates are parsed from JSON text and laid out,
 * and the placed texts of every page are compared as one string. The cases cover pagination, page
 * and report totals, nested groups, text that grows, word wrapping, visibility conditions, and
 * number and date formats. Most pages are 100 mm high with 10 mm top and bottom margins, which
 * leaves an 80 mm body.
 */
#include "foundation/report/ReportLayout.h"

#include "ReportFixtures.h"
#include "foundation/report/ReportData.h"
#include "foundation/report/ReportFormulas.h"

#include <gtest/gtest.h>

using namespace drav;
using namespace drav::report;
using namespace Qt::StringLiterals;

namespace {

// Every page's texts in the order they were placed, pages separated by "|".
QString sequence(const ReportDocument& document)
{
    // Joins each page's texts with blanks and the pages with "|", giving for example "RH PH D1|PH
    // D2".
    QStringList pages;
    for (int p = 0; p < document.pages.size(); ++p)
        pages << document.pageTexts(p).join(u' ');
    return pages.join(u'|');
}

// A result named "lines" with one column, n, holding 1 to count. Every detail row prints Dn, and a
// full sum over count rows is 1+2+…+count.
ResultTable numberedRows(int count)
{
    ResultTable table;
    table.name = u"lines"_s;
    table.columns = { u"n"_s };
    for (int i = 1; i <= count; ++i)
        table.rows << QVariantList { i };
    return table;
}

// The measurer lives only for this call; run() returns the finished document.
ReportDocument layOut(const ReportTemplate& tmpl, const ReportData& data, const ReportFormulas& formulas)
{
    const test::FixedMeasurer measurer;
    return ReportLayout(tmpl, data, formulas, measurer).run();
}

// Uses the template's formulas with their defaults, as when no formula is given.
ReportDocument layOut(const ReportTemplate& tmpl, const ReportData& data)
{
    return layOut(tmpl, data, ReportFormulas(tmpl.formulas));
}

// ---- Pagination ------------------------------------------------------------------------------------------

struct PaginationCase
{
    const char* name;
    int rows;
    double pageHeight; // top and bottom margins are 10 mm each
    double reportHeader; // band heights; 0 leaves the band out
    double pageHeader;
    double detail;
    double pageFooter;
    double reportFooter;
    const char* expected;
};

// Returns a band entry with its leading comma, or nothing when the height is 0, so the template is
// built without that band at all.
QByteArray band(const char* name, double height, const QByteArray& item)
{
    if (height <= 0)
        return {};
    return QByteArray(",\"") + name + "\": { \"height\": " + QByteArray::number(height) + ", \"items\": ["
        + item + "] }";
}

// Builds a page 100 mm wide with no side margins. The query text is never run; the layout finds
// the rows by the query name, lines. Detail rows print D and n, the page footer prints PF and
// page/pages, and the report footer prints RF and the sum of n.
ReportTemplate paginationTemplate(const PaginationCase& c)
{
    const QByteArray json
        = "{ \"page\": { \"size\": { \"width\": 100, \"height\": " + QByteArray::number(c.pageHeight)
        + " }, \"margins\": { \"left\": 0, \"right\": 0, \"top\": 10, \"bottom\": 10 } }"
          ", \"queries\": { \"lines\": \"SELECT n FROM t\" }"
        + band("reportHeader", c.reportHeader, R"({ "type": "text", "text": "RH" })")
        + band("pageHeader", c.pageHeader, R"({ "type": "text", "text": "PH" })")
        + ", \"detail\": { \"query\": \"lines\", \"height\": " + QByteArray::number(c.detail)
        + R"(, "items": [ { "type": "field", "column": "n", "text": "D{value}" } ] })"
        + band("pageFooter", c.pageFooter, R"({ "type": "pageNumber", "text": "PF{page}/{pages}" })")
        + band("reportFooter", c.reportFooter, R"({ "type": "sum", "column": "n", "text": "RF{value}" })")
        + " }";
    return test::parseTemplate(json);
}

class Pagination : public ::testing::TestWithParam<PaginationCase>
{
};

// Bands taller than the body are still placed. A 200 mm detail band takes one page per row, and a
// 200 mm report header keeps page 1, which pushes the first row to page 2.
TEST_P(Pagination, BreaksPagesWhereBandsNoLongerFit)
{
    const PaginationCase& c = GetParam();
    const ReportTemplate tmpl = paginationTemplate(c);
    ReportData data;
    data.insert(numberedRows(c.rows));
    const ReportDocument document = layOut(tmpl, data);
    EXPECT_EQ(sequence(document), QString::fromUtf8(c.expected));
}

// With 10 mm margins a page of height 100 has 80 mm of body; the page footer's 10 mm are kept free.
const PaginationCase paginationCases[] = {
    { "empty_data_prints_the_form", 0, 100, 10, 10, 10, 10, 10, "RH PH RF0 PF1/1" },
    { "fits_exactly", 4, 100, 10, 10, 10, 10, 10, "RH PH D1 D2 D3 D4 RF10 PF1/1" },
    { "footer_alone_on_next_page", 5, 100, 10, 10, 10, 10, 10, "RH PH D1 D2 D3 D4 D5 PF1/2|PH RF15 PF2/2" },
    { "one_row_over", 6, 100, 10, 10, 10, 10, 10, "RH PH D1 D2 D3 D4 D5 PF1/2|PH D6 RF21 PF2/2" },
    { "three_pages_without_report_header", 12, 100, 0, 10, 10, 10, 10,
        "PH D1 D2 D3 D4 D5 D6 PF1/3|PH D7 D8 D9 D10 D11 D12 PF2/3|PH RF78 PF3/3" },
    { "no_page_footer_gives_its_room_to_rows", 7, 100, 0, 10, 10, 0, 0, "PH D1 D2 D3 D4 D5 D6 D7" },
    { "band_taller_than_a_page_gets_a_page_each", 2, 100, 0, 10, 200, 10, 0, "PH D1 PF1/2|PH D2 PF2/2" },
    { "report_header_taller_than_a_page", 1, 100, 200, 10, 10, 10, 0, "RH PH PF1/2|PH D1 PF2/2" },
};

// All bands in these cases are 10 mm, and a page footer keeps 10 mm free, leaving 70 mm.
// fits_exactly uses RH + PH + four rows + RF = 70 mm. With five rows, RF15 (1+…+5) moves to page 2
// under a new page header. Three pages of PH plus six rows end with RF78. Without a page footer,
// seven rows fill the full 80 mm.
INSTANTIATE_TEST_SUITE_P(Cases, Pagination, ::testing::ValuesIn(paginationCases),
    [](const ::testing::TestParamInfo<PaginationCase>& info) { return std::string(info.param.name); });

// With no page header or footer, the whole 80 mm takes detail rows. 100 rows must give one page
// and 101 rows two.
TEST(ReportLayout, HeightsThatAddUpToTheBodyFillItExactly)
{
    // 0.8 mm has no exact binary form: a hundred of them must still fill the 80 mm body, not spill over.
    for (const auto& [rows, pages] : { std::pair { 100, 1 }, std::pair { 101, 2 } }) {
        SCOPED_TRACE(rows);
        ReportTemplate tmpl = paginationTemplate({ "", rows, 100, 0, 0, 0.8, 0, 0, "" });
        tmpl.detail.items.first().height = 0.8;
        ReportData data;
        data.insert(numberedRows(rows));
        EXPECT_EQ(layOut(tmpl, data).pages.size(), pages);
    }
}

// atBottom moves the report footer down from where the last row ends (PH 10–20, D1 and D2 up to 40
// mm) to just above the page footer. RF3 is 1 + 2.
TEST(ReportLayout, ReportFooterAtBottomSitsAboveThePageFooter)
{
    ReportTemplate tmpl = paginationTemplate({ "", 2, 100, 0, 10, 10, 10, 15, "" });
    tmpl.reportFooter.atBottom = true;
    ReportData data;
    data.insert(numberedRows(2));
    const ReportDocument document = layOut(tmpl, data);
    ASSERT_EQ(document.pages.size(), 1);
    for (const auto& element : document.pages.at(0).elements) {
        if (element.text() == u"RF3"_s) {
            EXPECT_DOUBLE_EQ(element.rect.top(), 100 - 10 - 10 - 15); // page less bottom margin, footer, band
        }
        if (element.text() == u"PF1/1"_s) {
            EXPECT_DOUBLE_EQ(element.rect.top(), 80);
        }
    }
    EXPECT_EQ(sequence(document), u"PH D1 D2 RF3 PF1/1"_s);
}

// A sum or count with no scope covers the rows of its own page, while scope report covers every
// row. Seven 10 mm rows fill the 70 mm above the page footer. Page 1 gives 1+…+7 = 28 over 7 rows,
// page 2 gives 8+9+10 = 27 over 3, and both pages show the report total 55.
TEST(ReportLayout, PageTotalsCountTheRowsOfTheirPage)
{
    const ReportTemplate tmpl = test::parseTemplate(R"({
        "page": { "size": { "width": 100, "height": 100 }, "margins": { "left": 0, "right": 0, "top": 10, "bottom": 10 } },
        "queries": { "lines": "SELECT n FROM t" },
        "detail": { "query": "lines", "height": 10, "items": [ { "type": "field", "column": "n", "text": "D{value}" } ] },
        "pageFooter": { "height": 10, "items": [
            { "type": "sum", "column": "n", "text": "sum{value}", "width": 40 },
            { "type": "count", "text": "rows{value}", "x": 40, "width": 30 },
            { "type": "sum", "column": "n", "scope": "report", "text": "all{value}", "x": 70, "width": 30 } ] } })");
    ReportData data;
    data.insert(numberedRows(10));
    const ReportDocument document = layOut(tmpl, data);
    EXPECT_EQ(sequence(document), u"D1 D2 D3 D4 D5 D6 D7 sum28 rows7 all55|D8 D9 D10 sum27 rows3 all55"_s);
}

// ---- Groups ----------------------------------------------------------------------------------------------

struct GroupCase
{
    const char* name;
    QList<std::pair<QString, int>> rows; // group value, n
    bool newPage;
    bool repeatHeader;
    const char* expected;
};

// One group on column g, with 10 mm header, footer, detail and page footer bands. The group footer
// prints the group value and the sum of n within the group. newPage and repeatHeader come from the
// case.
ReportTemplate groupTemplate(bool newPage, bool repeatHeader)
{
    const QByteArray json = QByteArray(R"({
        "page": { "size": { "width": 100, "height": 100 }, "margins": { "left": 0, "right": 0, "top": 10, "bottom": 10 } },
        "queries": { "lines": "SELECT g, n FROM t" },
        "detail": { "query": "lines", "height": 10, "items": [ { "type": "field", "column": "n", "text": "D{value}" } ] },
        "groups": [ { "field": "g", "newPage": )")
        + (newPage ? "true" : "false") + R"(, "repeatHeader": )" + (repeatHeader ? "true" : "false") + R"(,
            "header": { "height": 10, "items": [ { "type": "field", "column": "g", "text": "GH:{value}" } ] },
            "footer": { "height": 10, "items": [
                { "type": "field", "column": "g", "text": "GF:{value}", "width": 50 },
                { "type": "sum", "column": "n", "text": "={value}", "x": 50, "width": 50 } ] } } ],
        "pageFooter": { "height": 10, "items": [ { "type": "text", "text": "PF" } ] } })";
    return test::parseTemplate(json);
}

class Grouping : public ::testing::TestWithParam<GroupCase>
{
};

// The rows become a two-column table named lines, g then n, in the given order.
TEST_P(Grouping, PlacesHeadersFootersAndTotals)
{
    const GroupCase& c = GetParam();
    const ReportTemplate tmpl = groupTemplate(c.newPage, c.repeatHeader);
    ResultTable table;
    table.name = u"lines"_s;
    table.columns = { u"g"_s, u"n"_s };
    for (const auto& [group, n] : c.rows)
        table.rows << QVariantList { group, n };
    ReportData data;
    data.insert(table);
    EXPECT_EQ(sequence(layOut(tmpl, data)), QString::fromUtf8(c.expected));
}

// Turns "A A B" into (A,1), (A,2), (B,3), so n is the row's position.
QList<std::pair<QString, int>> rowsOf(const QString& groups)
{
    QList<std::pair<QString, int>> rows;
    for (const QString& g : groups.split(u' '))
        rows << std::make_pair(g, int(rows.size()) + 1);
    return rows;
}

const GroupCase groupCases[] = {
    { "three_groups", rowsOf(u"A A B"_s), false, false, "GH:A D1 D2 GF:A =3 GH:B D3 GF:B =3 PF" },
    { "values_compare_without_case", rowsOf(u"a A b"_s), false, false,
        "GH:a D1 D2 GF:A =3 GH:b D3 GF:b =3 PF" },
    { "a_value_that_comes_back_is_a_new_group", rowsOf(u"A B A"_s), false, false,
        "GH:A D1 GF:A =1 GH:B D2 GF:B =2 PF|GH:A D3 GF:A =3 PF" },
    { "no_rows_no_groups", {}, false, false, "PF" },
    { "each_group_on_its_own_page", rowsOf(u"A A B C"_s), true, false,
        "GH:A D1 D2 GF:A =3 PF|GH:B D3 GF:B =3 PF|GH:C D4 GF:C =4 PF" },
    // Body 10..80 mm holds seven bands. The header of B would fit as the eighth band's predecessor, but
    // not with its first row: both go to the next page.
    { "header_kept_with_its_first_row", rowsOf(u"A A A A B"_s), false, false,
        "GH:A D1 D2 D3 D4 GF:A =10 PF|GH:B D5 GF:B =5 PF" },
    { "header_repeated_where_the_group_continues", rowsOf(u"A A A A A A A A"_s), false, true,
        "GH:A D1 D2 D3 D4 D5 D6 PF|GH:A D7 D8 GF:A =36 PF" },
    { "header_not_repeated_by_default", rowsOf(u"A A A A A A A A"_s), false, false,
        "GH:A D1 D2 D3 D4 D5 D6 PF|D7 D8 GF:A =36 PF" },
};

// With the page footer kept free, a page holds seven 10 mm bands. In a_value_that_comes_back, the
// second A's header would be band seven but its row would be band eight, so both start page 2.
// Lower-case a and upper-case A form one group, and the footer shows the spelling of the group's
// last row. Eight A rows give the header plus six rows on page 1, and the footer total is 36 =
// 1+…+8.
INSTANTIATE_TEST_SUITE_P(Cases, Grouping, ::testing::ValuesIn(groupCases),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

// A footer item with group g sums all of g's rows, not only those printed so far. Both h footers
// of A therefore show in g=6 (1+2+3), and g#3 counts A's three rows.
TEST(ReportLayout, InnerGroupsCloseWithTheirOuterGroup)
{
    const ReportTemplate tmpl = test::parseTemplate(R"({
        "queries": { "lines": "SELECT g, h, n FROM t" },
        "detail": { "query": "lines", "height": 5, "items": [ { "type": "field", "column": "n", "text": "D{value}" } ] },
        "groups": [
          { "field": "g",
            "header": { "height": 5, "items": [ { "type": "field", "column": "g", "text": "G:{value}" } ] },
            "footer": { "height": 5, "items": [ { "type": "sum", "column": "n", "text": "g={value}" },
                                                 { "type": "count", "text": "g#{value}", "x": 100, "width": 50 } ] } },
          { "field": "h",
            "header": { "height": 5, "items": [ { "type": "field", "column": "h", "text": "H:{value}" },
                                                 { "type": "sum", "column": "n", "text": "h~{value}", "x": 100, "width": 50 } ] },
            "footer": { "height": 5, "items": [ { "type": "sum", "column": "n", "text": "h={value}" },
                                                 { "type": "sum", "column": "n", "group": "g", "text": "in g={value}", "x": 100, "width": 50 } ] } } ] })");
    ResultTable table;
    table.name = u"lines"_s;
    table.columns = { u"g"_s, u"h"_s, u"n"_s };
    table.rows
        = { { u"A"_s, u"x"_s, 1 }, { u"A"_s, u"x"_s, 2 }, { u"A"_s, u"y"_s, 3 }, { u"B"_s, u"y"_s, 4 } };
    ReportData data;
    data.insert(table);
    // The inner group y of B is a new group although the previous row also had y; a header total looks ahead.
    EXPECT_EQ(sequence(layOut(tmpl, data)),
        u"G:A H:x h~3 D1 D2 h=3 in g=6 H:y h~3 D3 h=3 in g=6 g=6 g#3 G:B H:y h~4 D4 h=4 in g=4 g=4 g#1"_s);
}

// ---- Can grow and conditions -----------------------------------------------------------------------------

TEST(ReportLayout, GrowingTextPushesDownWhatIsBelowAndGrowsItsBand)
{
    // The detail band is 6 mm high and holds a growing field 20 mm wide, a fixed text beside it
    // and a rule at 5.5 mm. At 2 mm a character the first value needs two 5 mm lines, 10 mm
    // instead of 5. The band therefore grows from 6 mm to 11 mm, and the rule moves down 5 mm to
    // 20.5 mm. The text beside the field starts at the field's height, so it does not move.
    const ReportTemplate tmpl = test::parseTemplate(R"({
        "page": { "size": { "width": 100, "height": 100 }, "margins": { "left": 5, "right": 5, "top": 10, "bottom": 10 } },
        "queries": { "lines": "SELECT d FROM t" },
        "detail": { "query": "lines", "height": 6, "items": [
            { "type": "field", "column": "d", "x": 0, "y": 0, "width": 20, "height": 5, "canGrow": true },
            { "type": "text", "text": "beside", "x": 30, "y": 0, "width": 20, "height": 5 },
            { "type": "line", "x": 0, "y": 5.5, "width": 90, "height": 0 } ] } })");
    ResultTable table;
    table.name = u"lines"_s;
    table.columns = { u"d"_s };
    // 2 mm a letter: ten letters a line at 20 mm.
    table.rows = { { u"aaaa bbbb cccc"_s }, { u"short"_s } };
    ReportData data;
    data.insert(table);
    const ReportDocument document = layOut(tmpl, data);
    ASSERT_EQ(document.pages.size(), 1);
    const auto& elements = document.pages.at(0).elements;
    // Three elements a row over two rows, all on one page.
    ASSERT_EQ(elements.size(), 6);
    EXPECT_EQ(elements.at(0).lines, QStringList({ u"aaaa bbbb"_s, u"cccc"_s }));
    EXPECT_DOUBLE_EQ(elements.at(0).rect.height(), 10);
    EXPECT_DOUBLE_EQ(elements.at(1).rect.top(), 10); // beside the growing text: stays
    EXPECT_DOUBLE_EQ(elements.at(2).line.y1(), 10 + 5.5 + 5); // below it: moved by the growth
    // The first band grew by 5 mm, so the second row starts at 10 + 11.
    EXPECT_DOUBLE_EQ(elements.at(3).rect.top(), 21);
    EXPECT_EQ(elements.at(3).lines, QStringList({ u"short"_s }));
    EXPECT_DOUBLE_EQ(elements.at(5).line.y1(), 21 + 5.5);
    EXPECT_DOUBLE_EQ(elements.at(3).rect.left(), 5); // the left margin
}

// A width of 10 mm holds five 2 mm characters. Words are kept whole where they fit, a longer word
// is cut every five characters, and a newline breaks the line. Runs of blanks shrink to one, and
// empty text still gives one empty line.
TEST(ReportLayout, WrapBreaksAtBlanksAndInsideLongWords)
{
    const test::FixedMeasurer measurer;
    const struct
    {
        const char* text;
        double width;
        QStringList lines;
    } cases[] = {
        { "", 20, { u""_s } },
        { "abc def", 20, { u"abc def"_s } },
        { "abc def", 10, { u"abc"_s, u"def"_s } },
        { "abcdefghijkl", 10, { u"abcde"_s, u"fghij"_s, u"kl"_s } },
        { "one\ntwo three", 12, { u"one"_s, u"two"_s, u"three"_s } },
        { "one   two", 20, { u"one two"_s } },
        { "ab abcdefghijk", 10, { u"ab"_s, u"abcde"_s, u"fghij"_s, u"k"_s } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // ReportFont {} is the default font; FixedMeasurer ignores the font in any case.
        EXPECT_EQ(ReportLayout::wrap(QString::fromUtf8(c.text), c.width, ReportFont {}, measurer), c.lines);
    }
}

TEST(ReportLayout, ConditionsShowItemsByFormulaOrField)
{
    // Formula Aanax defaults to "1". A condition compares a formula's value as text and ignores
    // the case of the formula's name. notEmpty treats a lone blank as empty, and greaterThan 0 is
    // false for the text "abc". The report footer's own visibleWhen hides the whole band.
    const ReportTemplate tmpl = test::parseTemplate(R"({
        "formulas": { "Aanax": "1" },
        "queries": { "h": "SELECT discount, remarks FROM dr" },
        "reportHeader": { "items": [
            { "type": "text", "text": "DELIVERY", "visibleWhen": { "formula": "Aanax", "notEquals": "2" } },
            { "type": "text", "text": "REPLACEMENT", "y": 5, "visibleWhen": { "formula": "aanax", "equals": "2" } },
            { "type": "text", "text": "discounted", "y": 10, "visibleWhen": { "query": "h", "column": "discount", "greaterThan": 0 } },
            { "type": "text", "text": "remarks", "y": 15, "visibleWhen": { "query": "h", "column": "remarks", "notEmpty": true } },
            { "type": "formula", "formula": "Aanax", "text": "kind {value}", "y": 20 } ] },
        "reportFooter": { "visibleWhen": { "formula": "Aanax", "equals": "2" }, "items": [ { "type": "text", "text": "member signs" } ] } })");
    const struct
    {
        const char* formula;
        QVariant discount;
        QVariant remarks;
        const char* expected;
    } cases[] = {
        { "", 0.0, QVariant(), "DELIVERY kind 1" },
        { "Aanax='1'", 5.0, u" "_s, "DELIVERY discounted kind 1" },
        { "AANAX='2'", 0.0, u"late"_s, "REPLACEMENT remarks kind 2 member signs" },
        { "Aanax=\"2\"", u"abc"_s, QVariant(), "REPLACEMENT kind 2 member signs" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        ReportFormulas formulas(tmpl.formulas);
        // apply returns a fault, so no value means the text was accepted. An empty text keeps the
        // default 1, and the value may be in single or double quotes.
        ASSERT_FALSE(formulas.apply(QString::fromUtf8(c.formula), 0).has_value());
        ReportData data;
        data.insert(ResultTable { u"h"_s, { u"discount"_s, u"remarks"_s }, { { c.discount, c.remarks } } });
        EXPECT_EQ(sequence(layOut(tmpl, data, formulas)), QString::fromUtf8(c.expected));
    }
}

TEST(ReportLayout, FieldsOfEmptyQueriesPrintNothingAndFormatsApply)
{
    // Query h returns no rows, so its field prints "No. " with an empty value, which leaves two
    // blanks before form. "#,###,##0.00" adds thousands separators and two decimals, so the
    // integer -3 prints as -3.00. "#,##0.##" drops a zero fraction (12) but keeps 1.5. The date
    // text in d prints with the month's full name, and a null value prints nothing.
    const ReportTemplate tmpl = test::parseTemplate(R"({
        "queries": { "h": "SELECT drno FROM dr", "lines": "SELECT d, a, q FROM t" },
        "reportHeader": { "items": [ { "type": "field", "query": "h", "column": "drno", "text": "No. {value}" },
                                     { "type": "text", "text": "form", "y": 5 } ] },
        "detail": { "query": "lines", "items": [
            { "type": "field", "column": "d", "format": "mmmm d, yyyy", "width": 60 },
            { "type": "field", "column": "a", "format": "#,###,##0.00", "x": 60, "width": 60 },
            { "type": "field", "column": "q", "format": "#,##0.##", "x": 120, "width": 60 } ] } })");
    ReportData data;
    data.insert(ResultTable { u"h"_s, { u"drno"_s }, {} });
    data.insert(ResultTable { u"lines"_s, { u"d"_s, u"a"_s, u"q"_s },
        { { u"2026-03-09"_s, 1234567.5, 12.0 }, { QVariant(), qint64(-3), 1.5 } } });
    EXPECT_EQ(sequence(layOut(tmpl, data)), u"No.  form March 9, 2026 1,234,567.50 12 -3.00 1.5"_s);
}

} // namespace
