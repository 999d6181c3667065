/*
 * Parses a JSON report template into a ReportTemplate and checks it in full. load reads the file
 * and hands the bytes to parse. parse reports JSON syntax errors with a line number, then runs
 * Parser. Parser's helpers throw Fault with a location prefix at the first problem, and parse
 * returns that text. Parser reads in dependency order: page, default font, formulas and queries,
 * the detail query and group fields, then the bands. Items are checked against the queries,
 * formulas, groups and body width read before them. Unknown keys are errors, except notes.
 */
#include "foundation/report/TemplateParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QRegularExpression>
#include <QSet>

namespace drav::report {

using namespace Qt::StringLiterals;

namespace {

using Item = ReportTemplate::Item;
using Band = ReportTemplate::Band;
using Condition = ReportTemplate::Condition;
using ItemType = ReportTemplate::ItemType;

// Thrown inside the parser only; parse() turns it into the returned text.
struct Fault
{
    // Holds the full message, already prefixed with its location by fail().
    QString message;
};

// Joins the location and the text. For example, ("page", "bad size.") gives "page: bad size.", and
// an empty location gives the text alone.
[[noreturn]] void fail(const QString& where, const QString& what)
{
    throw Fault { where.isEmpty() ? what : where + u": "_s + what };
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// Keys starting with "_" and the key "comment" hold notes of the template's author.
bool isNote(const QString& key)
{
    return key.startsWith(u'_') || key == u"comment"_s;
}

// The first key that is neither allowed nor a note aborts the parse with that key in the message.
void checkKeys(const QJsonObject& object, const QSet<QString>& allowed, const QString& where)
{
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!allowed.contains(it.key()) && !isNote(it.key()))
            fail(where, u"unknown key "_s + quoted(it.key()) + u"."_s);
}

// A missing key gives an empty object, which the readers treat as absent: readBand then returns a
// band that is not present, and readCondition returns Always. An explicit {} is treated the same
// way. A value that is not an object is an error.
QJsonObject objectAt(const QJsonObject& parent, const QString& key, const QString& where)
{
    const QJsonValue value = parent.value(key);
    if (value.isUndefined())
        return {};
    if (!value.isObject())
        fail(where, quoted(key) + u" must be an object."_s);
    return value.toObject();
}

// A missing key gives the fallback, which is not checked for sign. A present value must be a
// number and, unless allowNegative is set, zero or more.
double numberAt(const QJsonObject& object, const QString& key, double fallback, const QString& where,
    bool allowNegative = false)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isDouble())
        fail(where, quoted(key) + u" must be a number."_s);
    const double number = value.toDouble();
    if (!allowNegative && number < 0)
        fail(where, quoted(key) + u" must not be negative."_s);
    return number;
}

// Only a missing key gives the fallback. An explicit "" comes back as empty text, so for example
// "align": "" fails the align check instead of meaning left.
QString textAt(
    const QJsonObject& object, const QString& key, const QString& where, const QString& fallback = {})
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isString())
        fail(where, quoted(key) + u" must be a text."_s);
    return value.toString();
}

// A missing key gives the fallback; any present value must be a JSON boolean.
bool boolAt(const QJsonObject& object, const QString& key, bool fallback, const QString& where)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isBool())
        fail(where, quoted(key) + u" must be true or false."_s);
    return value.toBool();
}

// A value compared with a formula or a field: a text, or a number written as the shortest text.
QString comparedText(const QJsonValue& value, const QString& key, const QString& where)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    fail(where, quoted(key) + u" must be a text or a number."_s);
}

// A missing or empty value gives the fallback, so an empty text cannot make a colour invalid. Any
// other text must be a name or notation that QColor::fromString accepts, such as "red" or
// "#ff0000".
QColor colorAt(const QJsonObject& object, const QString& key, const QColor& fallback, const QString& where)
{
    const QString text = textAt(object, key, where);
    if (text.isEmpty())
        return fallback;
    const QColor color = QColor::fromString(text);
    if (!color.isValid())
        fail(where, quoted(key) + u" is not a colour: "_s + quoted(text) + u"."_s);
    return color;
}

struct PageSizeName
{
    const char16_t* name;
    QPageSize::PageSizeId id;
};

// The page size names accepted in "size", compared without regard to case.
constexpr PageSizeName PageSizes[] = {
    { u"A3", QPageSize::A3 },
    { u"A4", QPageSize::A4 },
    { u"A5", QPageSize::A5 },
    { u"B5", QPageSize::B5 },
    { u"Letter", QPageSize::Letter },
    { u"Legal", QPageSize::Legal },
    { u"Executive", QPageSize::Executive },
    { u"Folio", QPageSize::Folio },
};

// Fills the caller's template in place through a reference; the constructor first resets it, so no
// field from an earlier use is left over.
class Parser
{
public:
    Parser(const QString& name, const QString& folder, ReportTemplate& out)
        : m_out(out)
    {
        m_out = ReportTemplate {};
        m_out.name = name;
        m_out.folder = folder;
    }

    void run(const QJsonObject& root)
    {
        // Top-level checks use an empty location, so their messages carry no prefix.
        checkKeys(root,
            { u"title"_s, u"page"_s, u"font"_s, u"formulas"_s, u"queries"_s, u"reportHeader"_s,
                u"pageHeader"_s, u"detail"_s, u"groups"_s, u"pageFooter"_s, u"reportFooter"_s },
            {});
        m_out.title = textAt(root, u"title"_s, {});
        readPage(objectAt(root, u"page"_s, {}));
        m_out.font = readFont(objectAt(root, u"font"_s, {}), ReportFont {}, u"font"_s);
        readFormulas(objectAt(root, u"formulas"_s, {}));
        readQueries(objectAt(root, u"queries"_s, {}));

        // The detail query and the groups first: items of every band may refer to them.
        const QJsonObject detail = objectAt(root, u"detail"_s, {});
        // The detail query must name a query read just above, which is why queries are read before
        // the detail band.
        if (!detail.isEmpty()) {
            m_out.detailQuery = textAt(detail, u"query"_s, u"detail"_s);
            if (m_out.detailQuery.isEmpty())
                fail(u"detail"_s, u"the detail band needs \"query\": the query whose rows it repeats."_s);
            if (!m_out.findQuery(m_out.detailQuery))
                fail(u"detail"_s, u"unknown query "_s + quoted(m_out.detailQuery) + u"."_s);
        }
        const QJsonValue groups = root.value(u"groups"_s);
        if (!groups.isUndefined() && !groups.isArray())
            fail(u"groups"_s, u"must be a list."_s);
        // Groups without a detail query are rejected: group fields are columns of the detail rows.
        if (!groups.toArray().isEmpty() && m_out.detailQuery.isEmpty())
            fail(u"groups"_s, u"groups need a detail band with a query."_s);
        // This first pass reads only the group fields and flags. It lets a group total in any
        // band, even one in an outer group's header, name a group that comes later in the list.
        for (const QJsonValue& value : groups.toArray()) {
            // The 1-based number equals the array position plus one, because each element either
            // adds a group or aborts the parse.
            const QString where = u"group "_s + QString::number(m_out.groups.size() + 1);
            if (!value.isObject())
                fail(where, u"must be an object."_s);
            const QJsonObject object = value.toObject();
            checkKeys(
                object, { u"field"_s, u"header"_s, u"footer"_s, u"newPage"_s, u"repeatHeader"_s }, where);
            ReportTemplate::Group group;
            group.field = textAt(object, u"field"_s, where);
            if (group.field.isEmpty())
                fail(where, u"needs \"field\": the detail column that forms the groups."_s);
            group.newPage = boolAt(object, u"newPage"_s, false, where);
            group.repeatHeader = boolAt(object, u"repeatHeader"_s, false, where);
            m_out.groups << group;
        }
        for (int i = 0; i < m_out.groups.size(); ++i) {
            // The array is read again; index i lines up with groups[i] for the same reason.
            const QJsonObject object = groups.toArray().at(i).toObject();
            const QString where = u"group "_s + QString::number(i + 1);
            // Group bands default their totals to Group scope and pass their own level, so a total
            // without "group" sums over this group.
            m_out.groups[i].header = readBand(
                objectAt(object, u"header"_s, where), where + u" header"_s, ReportTemplate::Scope::Group, i);
            m_out.groups[i].footer = readBand(
                objectAt(object, u"footer"_s, where), where + u" footer"_s, ReportTemplate::Scope::Group, i);
        }

        // The report header keeps Report scope; the page header and footer default to Page scope.
        // The detail band is flagged so that it accepts "query", and the report footer so that it
        // accepts "atBottom".
        m_out.reportHeader = readBand(objectAt(root, u"reportHeader"_s, {}), u"reportHeader"_s);
        m_out.pageHeader
            = readBand(objectAt(root, u"pageHeader"_s, {}), u"pageHeader"_s, ReportTemplate::Scope::Page);
        m_out.detail = readBand(detail, u"detail"_s, ReportTemplate::Scope::Report, -1, true);
        m_out.pageFooter
            = readBand(objectAt(root, u"pageFooter"_s, {}), u"pageFooter"_s, ReportTemplate::Scope::Page);
        m_out.reportFooter = readBand(objectAt(root, u"reportFooter"_s, {}), u"reportFooter"_s,
            ReportTemplate::Scope::Report, -1, false, true);
    }

private:
    void readPage(const QJsonObject& page)
    {
        const QString where = u"page"_s;
        checkKeys(page, { u"size"_s, u"orientation"_s, u"margins"_s }, where);
        // Without "size", the page is A4 portrait.
        QSizeF portrait = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
        const QJsonValue size = page.value(u"size"_s);
        if (size.isString()) {
            bool known = false;
            // The loop does not stop at a match; the names are distinct, so at most one entry
            // matches.
            for (const PageSizeName& entry : PageSizes) {
                if (size.toString().compare(QString::fromUtf16(entry.name), Qt::CaseInsensitive) == 0) {
                    portrait = QPageSize(entry.id).size(QPageSize::Millimeter);
                    known = true;
                }
            }
            if (!known)
                fail(where,
                    u"unknown page size "_s + quoted(size.toString())
                        + u" (A3, A4, A5, B5, Letter, Legal, Executive, Folio or {\"width\", \"height\"})."_s);
        } else if (size.isObject()) {
            const QJsonObject custom = size.toObject();
            checkKeys(custom, { u"width"_s, u"height"_s }, u"page size"_s);
            portrait = QSizeF(numberAt(custom, u"width"_s, 0, u"page size"_s),
                numberAt(custom, u"height"_s, 0, u"page size"_s));
            // Each side of a custom size must be at least 20 mm; a missing side defaults to 0 and
            // fails here.
            if (portrait.width() < 20 || portrait.height() < 20)
                fail(u"page size"_s, u"width and height must be at least 20 mm."_s);
        } else if (!size.isUndefined()) {
            fail(where, u"\"size\" must be a name such as \"A4\" or {\"width\": ..., \"height\": ...}."_s);
        }

        // The orientation text is compared with case, and a missing one means portrait.
        const QString orientation = textAt(page, u"orientation"_s, where, u"portrait"_s);
        if (orientation == u"landscape"_s)
            m_out.landscape = true;
        else if (orientation != u"portrait"_s)
            fail(where, u"\"orientation\" must be \"portrait\" or \"landscape\"."_s);
        // The stored size is as printed. A named size is portrait unless landscape is set. A
        // custom size wider than tall counts as landscape even without "orientation". For example,
        // "A4" with landscape gives 297 x 210, and {"width": 297, "height": 210} gives 297 x 210
        // with landscape set.
        const double shortSide = qMin(portrait.width(), portrait.height());
        const double longSide = qMax(portrait.width(), portrait.height());
        const bool customWide = size.isObject() && portrait.width() > portrait.height();
        m_out.pageSize
            = (m_out.landscape || customWide) ? QSizeF(longSide, shortSide) : QSizeF(shortSide, longSide);
        if (customWide)
            m_out.landscape = true;

        const QJsonObject margins = objectAt(page, u"margins"_s, where);
        checkKeys(margins, { u"left"_s, u"top"_s, u"right"_s, u"bottom"_s }, u"page margins"_s);
        // Each margin defaults to 10 mm; zero is allowed and negatives are rejected.
        m_out.marginLeft = numberAt(margins, u"left"_s, 10, u"page margins"_s);
        m_out.marginTop = numberAt(margins, u"top"_s, 10, u"page margins"_s);
        m_out.marginRight = numberAt(margins, u"right"_s, 10, u"page margins"_s);
        m_out.marginBottom = numberAt(margins, u"bottom"_s, 10, u"page margins"_s);
        // At least 10 mm must remain to print on in each direction. For example, on A4 portrait,
        // left and right margins of 100 mm each leave exactly 10 and pass, while 101 each would
        // fail.
        if (m_out.bodyWidth() < 10 || m_out.pageSize.height() - m_out.marginTop - m_out.marginBottom < 10)
            fail(u"page margins"_s, u"the margins leave no room to print on."_s);
    }

    ReportFont readFont(const QJsonObject& object, const ReportFont& base, const QString& where)
    {
        // A missing key keeps the base font's value: items start from the template font, and the
        // template font starts from ReportFont's defaults.
        checkKeys(object, { u"family"_s, u"size"_s, u"bold"_s, u"italic"_s, u"underline"_s }, where);
        ReportFont font = base;
        font.family = textAt(object, u"family"_s, where, base.family);
        font.size = numberAt(object, u"size"_s, base.size, where);
        // The size range is checked even when the size is inherited from the base.
        if (font.size < 1 || font.size > 200)
            fail(where, u"\"size\" must lie between 1 and 200 points."_s);
        font.bold = boolAt(object, u"bold"_s, base.bold, where);
        font.italic = boolAt(object, u"italic"_s, base.italic, where);
        font.underline = boolAt(object, u"underline"_s, base.underline, where);
        return font;
    }

    void readFormulas(const QJsonObject& formulas)
    {
        // QJsonObject keys are unique only with case; formulaName catches names such as "Total"
        // and "total" given together.
        for (auto it = formulas.begin(); it != formulas.end(); ++it) {
            if (isNote(it.key()))
                continue;
            // The pattern is built once and reused on every call; a name must start with a letter
            // or underscore.
            static const QRegularExpression identifier(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
            if (!identifier.match(it.key()).hasMatch())
                fail(u"formulas"_s,
                    quoted(it.key()) + u" is not a formula name (letters, digits and \"_\")."_s);
            if (!m_out.formulaName(it.key()).isEmpty())
                fail(u"formulas"_s, quoted(it.key()) + u" is defined twice."_s);
            // A number value is stored as its shortest text, so it compares like an equals value
            // in a condition.
            m_out.formulas.insert(it.key(), comparedText(it.value(), it.key(), u"formulas"_s));
        }
    }

    void readQueries(const QJsonObject& queries)
    {
        // A plain string is taken as the SQL with source data0; an object may set both.
        for (auto it = queries.begin(); it != queries.end(); ++it) {
            if (isNote(it.key()))
                continue;
            const QString where = u"query "_s + quoted(it.key());
            ReportTemplate::Query query;
            query.name = it.key();
            QString source = u"data0"_s;
            if (it.value().isString()) {
                query.sql = it.value().toString();
            } else if (it.value().isObject()) {
                const QJsonObject object = it.value().toObject();
                checkKeys(object, { u"source"_s, u"sql"_s }, where);
                source = textAt(object, u"source"_s, where, source);
                query.sql = textAt(object, u"sql"_s, where);
            } else {
                fail(where, u"must be an SQL text or {\"source\": ..., \"sql\": ...}."_s);
            }
            // SQL made only of blanks counts as missing.
            if (query.sql.trimmed().isEmpty())
                fail(where, u"has no SQL."_s);
            bool known = false;
            for (auto candidate : { ReportTemplate::Source::Data0, ReportTemplate::Source::Data1,
                     ReportTemplate::Source::Temp1, ReportTemplate::Source::Temp2 }) {
                // The source text is compared without regard to case against the four names
                // sourceName gives.
                if (source.compare(sourceName(candidate), Qt::CaseInsensitive) == 0) {
                    query.source = candidate;
                    known = true;
                }
            }
            if (!known)
                fail(where, u"unknown source "_s + quoted(source) + u" (data0, data1, temp1 or temp2)."_s);
            m_out.queries << query;
        }
    }

    // groupLevel: the group whose header or footer this is (-1 for other bands).
    Band readBand(const QJsonObject& object, const QString& where,
        ReportTemplate::Scope defaultScope = ReportTemplate::Scope::Report, int groupLevel = -1,
        bool isDetail = false, bool isReportFooter = false)
    {
        Band band;
        // An absent band, or one given as {}, is not present and has height zero.
        if (object.isEmpty())
            return band;
        // Which keys a band allows depends on its kind: the detail band adds "query" and the
        // report footer adds "atBottom".
        QSet<QString> keys { u"height"_s, u"items"_s, u"visibleWhen"_s };
        if (isDetail)
            keys << u"query"_s;
        if (isReportFooter)
            keys << u"atBottom"_s;
        checkKeys(object, keys, where);
        band.present = true;
        band.visibleWhen
            = readCondition(objectAt(object, u"visibleWhen"_s, where), where + u", visibleWhen"_s);
        // atBottom is read for every band, but other bands reject the key, so it stays false for
        // them.
        band.atBottom = boolAt(object, u"atBottom"_s, false, where);
        const QJsonValue items = object.value(u"items"_s);
        if (!items.isUndefined() && !items.isArray())
            fail(where, u"\"items\" must be a list."_s);
        // Without "height", the band is as tall as its lowest item's bottom. For example, items at
        // y 2 with height 5 and at y 10 with height 4 give 14. An explicit height is not compared
        // with the items.
        double bottom = 0;
        int index = 0;
        for (const QJsonValue& value : items.toArray()) {
            ++index;
            const QString itemWhere = where + u", item "_s + QString::number(index);
            if (!value.isObject())
                fail(itemWhere, u"must be an object."_s);
            // Items are numbered from 1 in messages, counting in list order.
            Item item = readItem(value.toObject(), itemWhere, defaultScope, groupLevel, isDetail);
            bottom = qMax(bottom, item.y + item.height);
            band.items << item;
        }
        band.height = numberAt(object, u"height"_s, bottom, where);
        return band;
    }

    Item readItem(const QJsonObject& object, const QString& where, ReportTemplate::Scope defaultScope,
        int groupLevel, bool isDetail)
    {
        static const QMap<QString, ItemType> types {
            { u"text"_s, ItemType::Text },
            { u"field"_s, ItemType::Field },
            { u"formula"_s, ItemType::Formula },
            { u"pageNumber"_s, ItemType::PageNumber },
            { u"sum"_s, ItemType::Sum },
            { u"count"_s, ItemType::Count },
            { u"line"_s, ItemType::Line },
            { u"box"_s, ItemType::Box },
            { u"picture"_s, ItemType::Picture },
        };
        // The type is required, and its name is compared with case.
        const QString typeName = textAt(object, u"type"_s, where);
        if (typeName.isEmpty())
            fail(where, u"needs \"type\"."_s);
        if (!types.contains(typeName))
            fail(where,
                u"unknown item type "_s + quoted(typeName)
                    + u" (text, field, formula, pageNumber, sum, count, line, box or picture)."_s);
        Item item;
        item.type = types.value(typeName);

        // Every type allows the geometry keys. Text-bearing types add the text keys, and each type
        // adds its own extras.
        const QSet<QString> geometry { u"type"_s, u"x"_s, u"y"_s, u"width"_s, u"height"_s, u"visibleWhen"_s };
        const QSet<QString> textual { u"text"_s, u"align"_s, u"valign"_s, u"font"_s, u"canGrow"_s,
            u"color"_s };
        QSet<QString> allowed = geometry;
        switch (item.type) {
        case ItemType::Text:
        case ItemType::PageNumber:
            allowed += textual;
            break;
        case ItemType::Field:
            allowed += textual;
            allowed += QSet<QString> { u"query"_s, u"column"_s, u"format"_s };
            break;
        case ItemType::Formula:
            allowed += textual;
            allowed += QSet<QString> { u"formula"_s, u"format"_s };
            break;
        case ItemType::Sum:
        case ItemType::Count:
            allowed += textual;
            allowed += QSet<QString> { u"column"_s, u"format"_s, u"scope"_s, u"group"_s };
            break;
        case ItemType::Line:
            allowed += QSet<QString> { u"lineWidth"_s, u"color"_s };
            break;
        case ItemType::Box:
            allowed += QSet<QString> { u"lineWidth"_s, u"color"_s, u"fill"_s };
            break;
        case ItemType::Picture:
            allowed += QSet<QString> { u"file"_s };
            break;
        }
        checkKeys(object, allowed, where);

        // The font is read for every type. Line, box and picture items reject "font", so they end
        // with a copy of the template font.
        item.font = readFont(objectAt(object, u"font"_s, where), m_out.font, where + u", font"_s);
        const bool isGraphic = item.type == ItemType::Line || item.type == ItemType::Box;
        item.x = numberAt(object, u"x"_s, 0, where);
        item.y = numberAt(object, u"y"_s, 0, where);
        // A line may run up or left from its start.
        item.width
            = numberAt(object, u"width"_s, isGraphic ? 0 : m_out.bodyWidth() - item.x, where, isGraphic);
        // The default height of a text-bearing item is one line: the size in points converted to
        // mm, times 1.25. For example, 10 pt gives about 4.41 mm. A text-bearing item without
        // "width" reaches the right margin: with a 190 mm body and x at 40, its width is 150.
        const double lineHeight = item.font.size * 25.4 / 72.0 * 1.25;
        item.height = numberAt(object, u"height"_s, isGraphic ? 0 : lineHeight, where, isGraphic);
        // A negative width counts as zero here, and 0.01 mm of slack is allowed. For example, on a
        // 190 mm body, x 150 with width 40.005 passes.
        if (item.x + qMax(0.0, item.width) > m_out.bodyWidth() + 0.01)
            fail(where,
                u"reaches past the right margin (x + width > "_s + QString::number(m_out.bodyWidth())
                    + u" mm)."_s);
        item.visibleWhen
            = readCondition(objectAt(object, u"visibleWhen"_s, where), where + u", visibleWhen"_s);
        // canGrow, color and lineWidth are read for every type. Where a type rejects the key, the
        // item keeps the default.
        item.canGrow = boolAt(object, u"canGrow"_s, false, where);
        item.color = colorAt(object, u"color"_s, Qt::black, where);
        // The line width defaults to 0.25 mm, and a negative width is rejected.
        item.lineWidth = numberAt(object, u"lineWidth"_s, 0.25, where);

        // Alignment words are compared with case; an explicit empty text fails.
        const QString align = textAt(object, u"align"_s, where, u"left"_s);
        if (align == u"left"_s)
            item.align = ReportTemplate::Align::Left;
        else if (align == u"center"_s)
            item.align = ReportTemplate::Align::Center;
        else if (align == u"right"_s)
            item.align = ReportTemplate::Align::Right;
        else
            fail(where, u"\"align\" must be \"left\", \"center\" or \"right\"."_s);
        const QString valign = textAt(object, u"valign"_s, where, u"top"_s);
        if (valign == u"top"_s)
            item.valign = ReportTemplate::VAlign::Top;
        else if (valign == u"middle"_s)
            item.valign = ReportTemplate::VAlign::Middle;
        else if (valign == u"bottom"_s)
            item.valign = ReportTemplate::VAlign::Bottom;
        else
            fail(where, u"\"valign\" must be \"top\", \"middle\" or \"bottom\"."_s);

        // Only field, formula, sum and count items accept "format"; the other types keep it empty.
        item.format = textAt(object, u"format"_s, where);
        switch (item.type) {
        case ItemType::Text:
            // The key must be present, but an empty text is accepted.
            if (!object.contains(u"text"_s))
                fail(where, u"a text item needs \"text\"."_s);
            item.text = textAt(object, u"text"_s, where);
            break;
        case ItemType::PageNumber:
            // A page number without "text" shows "Page {page} of {pages}".
            item.text = textAt(object, u"text"_s, where, u"Page {page} of {pages}"_s);
            break;
        case ItemType::Field:
            item.text = textAt(object, u"text"_s, where);
            item.query = textAt(object, u"query"_s, where);
            item.column = textAt(object, u"column"_s, where);
            if (item.column.isEmpty())
                fail(where, u"a field needs \"column\"."_s);
            // An empty query means the detail query, and checkQuery requires the template to have
            // one.
            checkQuery(item.query, where);
            break;
        case ItemType::Formula:
            item.text = textAt(object, u"text"_s, where);
            // The name is stored in the template's own spelling; an unknown name comes back empty
            // and fails.
            item.formula = m_out.formulaName(textAt(object, u"formula"_s, where));
            if (item.formula.isEmpty())
                fail(where,
                    u"\"formula\" must name a formula of the template's \"formulas\": "_s
                        + quoted(textAt(object, u"formula"_s, where)) + u" is not one."_s);
            break;
        case ItemType::Sum:
        case ItemType::Count:
            readAggregate(object, item, where, defaultScope, groupLevel, isDetail);
            break;
        case ItemType::Picture:
            readPicture(object, item, where);
            break;
        case ItemType::Line:
        case ItemType::Box:
            item.fill = colorAt(object, u"fill"_s, QColor(), where);
            break;
        }
        return item;
    }

    // A count may leave out "column"; a sum may not. Without "scope", an item in the detail band
    // takes Group scope when groups exist; otherwise it takes the band's default. The group is
    // then found in this order: an explicit "group" must match a group field without regard to
    // case; otherwise the item takes its own band's group; otherwise, in the detail band, the
    // innermost group. For example, a page-footer total with scope "group" and no "group" fails.
    void readAggregate(const QJsonObject& object, Item& item, const QString& where,
        ReportTemplate::Scope defaultScope, int groupLevel, bool isDetail)
    {
        item.text = textAt(object, u"text"_s, where);
        if (m_out.detailQuery.isEmpty())
            fail(where, u"sums and counts need a detail band with a query."_s);
        item.column = textAt(object, u"column"_s, where);
        if (item.type == ItemType::Sum && item.column.isEmpty())
            fail(where, u"a sum needs \"column\": the detail column added up."_s);
        const QString scope = textAt(object, u"scope"_s, where);
        if (scope.isEmpty())
            item.scope = isDetail && !m_out.groups.isEmpty() ? ReportTemplate::Scope::Group : defaultScope;
        else if (scope == u"group"_s)
            item.scope = ReportTemplate::Scope::Group;
        else if (scope == u"page"_s)
            item.scope = ReportTemplate::Scope::Page;
        else if (scope == u"report"_s)
            item.scope = ReportTemplate::Scope::Report;
        else
            fail(where, u"\"scope\" must be \"group\", \"page\" or \"report\"."_s);
        item.group = textAt(object, u"group"_s, where);
        // The group text is checked only for Group scope; for other scopes it is kept unchecked.
        if (item.scope != ReportTemplate::Scope::Group)
            return;
        if (!item.group.isEmpty()) {
            bool found = false;
            for (const ReportTemplate::Group& group : m_out.groups)
                found = found || group.field.compare(item.group, Qt::CaseInsensitive) == 0;
            if (!found)
                fail(where, u"\"group\": no group is formed on "_s + quoted(item.group) + u"."_s);
        } else if (groupLevel >= 0) {
            item.group = m_out.groups.at(groupLevel).field;
        } else if (isDetail && !m_out.groups.isEmpty()) {
            item.group = m_out.groups.constLast().field;
        } else {
            fail(where, u"a group total outside a group band needs \"group\": the grouping field."_s);
        }
    }

    // The name is checked twice. First, as text, before the file system is touched: absolute
    // paths, a leading "..", backslashes and colons are rejected. Second, after resolving links:
    // the canonical path must lie inside the template folder's canonical path followed by '/'. The
    // '/' keeps a folder "/tpl" from matching "/tpl2/x.png". An empty canonical path means no file
    // exists there.
    void readPicture(const QJsonObject& object, Item& item, const QString& where)
    {
        item.picture = textAt(object, u"file"_s, where);
        if (item.picture.isEmpty())
            fail(where, u"a picture needs \"file\"."_s);
        // A picture is a file of the template's own folder: a name from a template never reaches outside it.
        const QString cleaned = QDir::cleanPath(item.picture);
        if (QDir::isAbsolutePath(item.picture) || cleaned.startsWith(u".."_s) || item.picture.contains(u'\\')
            || item.picture.contains(u':'))
            fail(
                where, u"picture "_s + quoted(item.picture) + u" must be a file of the template's folder."_s);
        const QString path = QDir(m_out.folder).filePath(cleaned);
        const QString canonicalFolder = QFileInfo(m_out.folder).canonicalFilePath();
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty())
            fail(where, u"picture "_s + quoted(item.picture) + u" not found beside the template."_s);
        if (!canonical.startsWith(canonicalFolder + u'/'))
            fail(
                where, u"picture "_s + quoted(item.picture) + u" must be a file of the template's folder."_s);
        // Any existing file that QImage cannot decode is rejected here.
        item.image = QImage(canonical);
        if (item.image.isNull())
            fail(where, u"picture "_s + quoted(item.picture) + u" cannot be read as a picture."_s);
    }

    // An absent condition, or one given as {}, means Always. Exactly one of "formula" and "column"
    // must be given, and "query" may only go with "column". Exactly one operator must be set. For
    // example, {"column": "x", "equals": "A", "empty": true} counts two and fails, and "equals": 3
    // is stored as "3".
    Condition readCondition(const QJsonObject& object, const QString& where)
    {
        Condition condition;
        if (object.isEmpty())
            return condition;
        checkKeys(object,
            { u"formula"_s, u"query"_s, u"column"_s, u"equals"_s, u"notEquals"_s, u"greaterThan"_s,
                u"lessThan"_s, u"notEmpty"_s, u"empty"_s },
            where);
        const QString formula = textAt(object, u"formula"_s, where);
        condition.query = textAt(object, u"query"_s, where);
        condition.column = textAt(object, u"column"_s, where);
        if (formula.isEmpty() == condition.column.isEmpty())
            fail(where,
                u"name either \"formula\" or \"column\" (with \"query\" for a query other than the detail)."_s);
        if (!formula.isEmpty()) {
            condition.formula = m_out.formulaName(formula);
            if (condition.formula.isEmpty())
                fail(where, u"formula "_s + quoted(formula) + u" is not defined in \"formulas\"."_s);
            if (!condition.query.isEmpty())
                fail(where, u"\"query\" goes with \"column\", not with \"formula\"."_s);
        } else {
            // A column condition follows the same query rule as a field item: an empty query means
            // the detail query.
            checkQuery(condition.query, where);
        }

        int operators = 0;
        if (object.contains(u"equals"_s)) {
            condition.op = Condition::Op::Equals;
            condition.value = comparedText(object.value(u"equals"_s), u"equals"_s, where);
            ++operators;
        }
        if (object.contains(u"notEquals"_s)) {
            condition.op = Condition::Op::NotEquals;
            condition.value = comparedText(object.value(u"notEquals"_s), u"notEquals"_s, where);
            ++operators;
        }
        if (object.contains(u"greaterThan"_s)) {
            condition.op = Condition::Op::GreaterThan;
            condition.number = numberAt(object, u"greaterThan"_s, 0, where, true);
            ++operators;
        }
        if (object.contains(u"lessThan"_s)) {
            condition.op = Condition::Op::LessThan;
            condition.number = numberAt(object, u"lessThan"_s, 0, where, true);
            ++operators;
        }
        // Only true counts as an operator; "notEmpty": false and "empty": false are ignored.
        if (boolAt(object, u"notEmpty"_s, false, where)) {
            condition.op = Condition::Op::NotEmpty;
            ++operators;
        }
        if (boolAt(object, u"empty"_s, false, where)) {
            condition.op = Condition::Op::Empty;
            ++operators;
        }
        if (operators != 1)
            fail(where, u"give exactly one of equals, notEquals, greaterThan, lessThan, notEmpty, empty."_s);
        return condition;
    }

    // An empty name stands for the detail query, which the template must then have; a non-empty
    // name must be a defined query, compared without regard to case.
    void checkQuery(const QString& query, const QString& where)
    {
        if (query.isEmpty()) {
            if (m_out.detailQuery.isEmpty())
                fail(where, u"no \"query\" given and the template has no detail query."_s);
        } else if (!m_out.findQuery(query)) {
            fail(where, u"unknown query "_s + quoted(query) + u"."_s);
        }
    }

    ReportTemplate& m_out;
};

} // namespace

std::optional<QString> TemplateParser::load(const QString& path, ReportTemplate& out)
{
    const QFileInfo info(path);
    // A missing path and a folder given as the path both report that the template was not found.
    if (!info.exists() || info.isDir())
        return u"Report template not found: "_s + QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"Report template "_s + QDir::toNativeSeparators(path) + u" cannot be read: "_s
            + file.errorString();
    // The absolute folder is passed on, so picture names resolve beside the template file.
    return parse(file.readAll(), info.fileName(), info.absolutePath(), out);
}

std::optional<QString> TemplateParser::parse(
    const QByteArray& json, const QString& name, const QString& folder, ReportTemplate& out)
{
    const QString prefix = u"Report template "_s + name;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        // The line number is one more than the count of line feeds before the error offset; an
        // error in the third line has two line feeds before it, giving 3.
        const int line = int(json.left(error.offset).count('\n')) + 1;
        return prefix + u" is not valid JSON: "_s + error.errorString() + u" (line "_s + QString::number(line)
            + u")."_s;
    }
    if (!document.isObject())
        return prefix + u" is not valid: the file must hold one JSON object."_s;
    // The parser resets out on construction. A Fault leaves out holding what was read up to that
    // point, and only Fault is caught here.
    try {
        Parser parser(name, folder, out);
        parser.run(document.object());
    } catch (const Fault& fault) {
        return prefix + u": "_s + fault.message;
    }
    return std::nullopt;
}

} // namespace drav::report
