/*
 * Tests the JSON template parser: parse takes the template's bytes, its name and its folder, fills
 * a ReportTemplate passed by reference and returns an error text only on failure, while load reads
 * the template from a path first. A parameterised table of broken templates checks that every
 * error begins with "Report template" and the template's name and carries a fragment telling what
 * and where the fault is. The other tests check page sizes and orientation, what items inherit
 * from the template's font and body width, how a band's height follows its items, loading a
 * picture from the template's folder, and that the shipped templates parse cleanly.
 */
#include "foundation/report/TemplateParser.h"

#include "ReportFixtures.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using namespace drav;
using namespace drav::report;
using namespace Qt::StringLiterals;

namespace {

// One broken template; name also becomes the generated test's name, so it must hold only letters,
// digits and underscores, as gtest requires of parameter names.
struct BadTemplate
{
    const char* name;
    const char* json;
    const char* fault; // a part of the error text
};

class TemplateFaults : public ::testing::TestWithParam<BadTemplate>
{
};

// The picture is saved one level above the template's folder, so "../secret.png" names a file that
// really exists and the parser has to refuse it for leaving the folder rather than for being
// missing.
TEST_P(TemplateFaults, AreReportedWithTheTemplateNameAndThePlace)
{
    const BadTemplate& bad = GetParam();
    test::TestEnvironment env;
    // A picture outside the template's folder that a bad template tries to reach.
    QImage(4, 4, QImage::Format_RGB32).save(env.path(u"secret.png"_s));
    // chopped(2) drops the trailing "/x", leaving the path of dummy inside the environment, one
    // level below secret.png.
    const QString folder = env.path(u"dummy/x"_s).chopped(2);
    ReportTemplate tmpl;
    const auto error = TemplateParser::parse(QByteArray(bad.json), u"bad.rpt"_s, folder, tmpl);
    ASSERT_TRUE(error.has_value());
    // The error has to name the template it came from, so a message stays useful when several
    // templates are loaded.
    EXPECT_TRUE(error->startsWith(u"Report template bad.rpt"_s)) << error->toStdString();
    EXPECT_TRUE(error->contains(QString::fromUtf8(bad.fault))) << error->toStdString();
}

const BadTemplate badTemplates[] = {
    { "not_json", "{ \"page\": { \"size\": \"A4\" }, \n  \"detail\": ", "is not valid JSON" },
    { "json_line", "{ \"title\": \"x\",\n\n  \"page\": { \"size\": \"A4\" ", "(line 3)" },
    { "not_object", "[1, 2]", "must hold one JSON object" },
    { "unknown_item_type",
        R"({ "reportHeader": { "items": [ { "type": "text", "text": "a" }, { "type": "txt" } ] } })",
        "reportHeader, item 2: unknown item type \"txt\"" },
    { "misspelt_key",
        R"({ "reportHeader": { "items": [ { "type": "text", "text": "a", "canGorw": true } ] } })",
        "unknown key \"canGorw\"" },
    { "unknown_top_key", R"({ "bands": {} })", "unknown key \"bands\"" },
    { "unknown_detail_query", R"({ "queries": { "lines": "SELECT 1" }, "detail": { "query": "linez" } })",
        "unknown query \"linez\"" },
    { "detail_without_query", R"({ "detail": { "height": 5 } })", "the detail band needs \"query\"" },
    { "undefined_formula",
        R"({ "reportHeader": { "items": [ { "type": "formula", "formula": "Aanax" } ] } })",
        "\"Aanax\" is not one" },
    { "condition_on_undefined_formula",
        R"({ "reportHeader": { "items": [ { "type": "text", "text": "a", "visibleWhen": { "formula": "X", "equals": "1" } } ] } })",
        "formula \"X\" is not defined" },
    { "two_operators",
        R"({ "formulas": { "A": "1" }, "reportHeader": { "items": [ { "type": "text", "text": "a", "visibleWhen": { "formula": "A", "equals": "1", "notEquals": "2" } } ] } })",
        "give exactly one of" },
    { "unknown_page_size", R"({ "page": { "size": "A9" } })", "unknown page size \"A9\"" },
    { "bad_orientation", R"({ "page": { "orientation": "sideways" } })", "\"orientation\" must be" },
    { "no_room", R"({ "page": { "size": "A5", "margins": { "left": 80, "right": 80 } } })", "leave no room" },
    { "past_right_margin",
        R"({ "reportHeader": { "items": [ { "type": "text", "text": "a", "x": 150, "width": 60 } ] } })",
        "reaches past the right margin" },
    { "picture_climbs_out",
        R"({ "reportHeader": { "items": [ { "type": "picture", "file": "../secret.png", "width": 10, "height": 10 } ] } })",
        "must be a file of the template's folder" },
    { "picture_absolute",
        R"({ "reportHeader": { "items": [ { "type": "picture", "file": "/etc/hostname", "width": 10, "height": 10 } ] } })",
        "must be a file of the template's folder" },
    { "picture_missing",
        R"({ "reportHeader": { "items": [ { "type": "picture", "file": "logo.png", "width": 10, "height": 10 } ] } })",
        "picture \"logo.png\" not found" },
    { "group_total_outside_group",
        R"({ "queries": { "l": "SELECT 1 AS a" }, "detail": { "query": "l" }, "groups": [ { "field": "a" } ], "reportFooter": { "items": [ { "type": "sum", "column": "a", "scope": "group" } ] } })",
        "needs \"group\"" },
    { "sum_without_detail", R"({ "reportFooter": { "items": [ { "type": "sum", "column": "a" } ] } })",
        "need a detail band with a query" },
    { "field_without_query", R"({ "reportHeader": { "items": [ { "type": "field", "column": "a" } ] } })",
        "no \"query\" given and the template has no detail query" },
    { "unknown_source", R"({ "queries": { "q": { "source": "data3", "sql": "SELECT 1" } } })",
        "unknown source \"data3\"" },
    { "groups_without_detail", R"({ "groups": [ { "field": "a" } ] })", "groups need a detail band" },
    { "font_size", R"({ "font": { "size": 0 } })", "between 1 and 200 points" },
    { "number_as_text", R"({ "reportHeader": { "items": [ { "type": "text", "text": "a", "x": "10" } ] } })",
        "\"x\" must be a number" },
    { "bad_colour",
        R"({ "reportHeader": { "items": [ { "type": "line", "width": 10, "color": "blurple" } ] } })",
        "is not a colour" },
};

// The row's name becomes the suffix of each generated test, so a failure reports which broken
// template it was.
INSTANTIATE_TEST_SUITE_P(Faults, TemplateFaults, ::testing::ValuesIn(badTemplates),
    [](const ::testing::TestParamInfo<BadTemplate>& info) { return std::string(info.param.name); });

// A missing file is reported with its path in the platform's native separators, so the message
// matches what the user sees in the file manager.
TEST(TemplateParser, MissingFileNamesThePath)
{
    test::TestEnvironment env;
    ReportTemplate tmpl;
    const QString path = env.path(u"dummy/drsum.rpt"_s);
    const auto error = TemplateParser::load(path, tmpl);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, u"Report template not found: "_s + QDir::toNativeSeparators(path));
}

// An empty page object gives A4 portrait at 210 by 297 mm; names match whatever their case
// ("letter"); landscape swaps width and height; a custom size wider than tall counts as landscape
// without any orientation key. The 0.1 tolerance covers Letter's 215.9 by 279.4 mm.
TEST(TemplateParser, PageSizesOrientationAndMargins)
{
    const struct
    {
        const char* page;
        double width;
        double height;
        bool landscape;
    } cases[] = {
        { "{}", 210, 297, false },
        { R"({ "size": "Letter" })", 215.9, 279.4, false },
        { R"({ "size": "letter", "orientation": "landscape" })", 279.4, 215.9, true },
        { R"({ "size": "A5", "orientation": "landscape" })", 210, 148, true },
        { R"({ "size": { "width": 240, "height": 140 } })", 240, 140, true },
        { R"({ "size": { "width": 100, "height": 150 } })", 100, 150, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The case's text is wrapped as the value of "page" in an otherwise empty template.
        const ReportTemplate tmpl = test::parseTemplate(QByteArray(R"({ "page": )") + c.page + " }");
        EXPECT_NEAR(tmpl.pageSize.width(), c.width, 0.1);
        EXPECT_NEAR(tmpl.pageSize.height(), c.height, 0.1);
        EXPECT_EQ(tmpl.landscape, c.landscape);
    }
}

// The field's font gives only bold, so family and size must come from the template's font; its x
// is not given, so its width defaults to the space left in the body.
TEST(TemplateParser, ItemsInheritTheTemplateFontAndBandsTheirItemsHeight)
{
    const ReportTemplate tmpl = test::parseTemplate(R"({
        "page": { "margins": { "left": 20, "top": 15, "right": 20, "bottom": 15 } },
        "font": { "family": "DejaVu Serif", "size": 11 },
        "formulas": { "Aanax": "1" },
        "queries": { "lines": "SELECT 1 AS a" },
        "detail": { "query": "lines", "items": [
            { "type": "field", "column": "a", "y": 2, "height": 6, "font": { "bold": true } },
            { "type": "formula", "formula": "aanax", "x": 50, "y": 1, "width": 20, "height": 4 } ] } })");
    EXPECT_DOUBLE_EQ(tmpl.marginLeft, 20);
    EXPECT_DOUBLE_EQ(tmpl.marginBottom, 15);
    ASSERT_EQ(tmpl.detail.items.size(), 2);
    const ReportTemplate::Item& field = tmpl.detail.items.at(0);
    EXPECT_EQ(field.font.family, u"DejaVu Serif"_s);
    EXPECT_DOUBLE_EQ(field.font.size, 11);
    EXPECT_TRUE(field.font.bold);
    // A4's 210 mm less 20 mm on each side leaves a 170 mm body, and the field's x defaults to 0,
    // so 170 - 0 = 170.
    EXPECT_DOUBLE_EQ(field.width, 170); // the body's width less x
    // The field ends at 2 + 6 = 8 and the formula at 1 + 4 = 5; the band takes the larger bottom,
    // 8, since no height was given.
    EXPECT_DOUBLE_EQ(tmpl.detail.height, 8); // the lowest item's bottom
    // Formula names keep the template's spelling, whatever the item wrote.
    EXPECT_EQ(tmpl.detail.items.at(1).formula, u"Aanax"_s);
}

TEST(TemplateParser, PictureOfTheTemplatesFolderIsLoaded)
{
    test::TestEnvironment env;
    // chopped(9) drops the trailing "/logo.png", leaving the path of the dummy folder that the
    // picture is saved into.
    const QString folder = env.path(u"dummy/logo.png"_s).chopped(9);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(folder + u"/logo.png"_s));
    const ReportTemplate tmpl = test::parseTemplate(
        R"({ "reportHeader": { "items": [ { "type": "picture", "file": "logo.png", "width": 30, "height": 15 } ] } })",
        folder);
    ASSERT_EQ(tmpl.reportHeader.items.size(), 1);
    // The image is kept at its own 40 by 20 pixels; the item's 30 by 15 only sets how large it is
    // drawn on the page.
    EXPECT_EQ(tmpl.reportHeader.items.at(0).image.size(), QSize(40, 20));
}

// Both shipped templates must load from their installed place without error; formulaName looks a
// name up regardless of case and answers with the template's own spelling, and both must have a
// page footer.
TEST(TemplateParser, ShippedTemplatesAreValid)
{
    for (const char* name : { "drsum.rpt", "strsum.rpt" }) {
        SCOPED_TRACE(name);
        ReportTemplate tmpl;
        const auto error = TemplateParser::load(test::shippedTemplate(QString::fromLatin1(name)), tmpl);
        EXPECT_FALSE(error.has_value()) << error.value_or(QString()).toStdString();
        EXPECT_EQ(tmpl.formulaName(u"AANAX"_s), u"Aanax"_s);
        EXPECT_TRUE(tmpl.pageFooter.present);
    }
}

} // namespace
