/*
 * Turns a template and its query results into pages of positioned elements. run walks the detail
 * rows once: at each group break it closes footers from inner to outer, then opens headers from
 * outer to inner, and places every band through place, which starts a new page when a body band
 * would pass the body bottom kept above the page footer. build lays out one band on its own,
 * wrapping growing text and pushing items below it down; resolve caches each item's table, column,
 * font and line height. Group spans and per-column prefix sums make every total a range lookup.
 * Page numbers are written last, once the page count is known.
 */
#include "foundation/report/ReportLayout.h"

#include "foundation/Formats.h"
#include "foundation/report/ReportData.h"
#include "foundation/report/ReportFormulas.h"
#include "foundation/report/TextMeasurer.h"

#include <algorithm>

namespace drav::report {

using namespace Qt::StringLiterals;

namespace {

// Half a hundredth of a millimetre: sums of band heights must not break a page that fits exactly.
constexpr double Tolerance = 0.005;

// A null cell reads as empty text, so it equals an empty string in group breaks and conditions.
QString cellText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// computeGroups sizes its tables by m_rows, so it must run after m_rows is set; with no detail
// table the layout has zero rows.
ReportLayout::ReportLayout(const ReportTemplate& tmpl, const ReportData& data, const ReportFormulas& formulas,
    const TextMeasurer& measurer)
    : m_template(tmpl)
    , m_data(data)
    , m_formulas(formulas)
    , m_measurer(measurer)
{
    if (!m_template.detailQuery.isEmpty())
        m_detail = m_data.table(m_template.detailQuery);
    m_rows = m_detail ? int(m_detail->rows.size()) : 0;
    computeGroups();
}

// Greedy wrap: each newline-separated paragraph takes words while the measured line fits the
// width. An empty paragraph keeps an empty line, and runs of spaces collapse to one because empty
// words are skipped. Example: if "ab cd" fits but "ab cd ef" does not, the lines are "ab cd" and
// "ef".
QStringList ReportLayout::wrap(
    const QString& text, double width, const ReportFont& font, const TextMeasurer& measurer)
{
    QStringList lines;
    const QStringList paragraphs = text.split(u'\n');
    for (const QString& paragraph : paragraphs) {
        const QStringList words = paragraph.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            lines << QString();
            continue;
        }
        QString line;
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (measurer.textWidth(candidate, font) <= width + Tolerance) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            line.clear();
            if (measurer.textWidth(word, font) <= width + Tolerance) {
                line = word;
                continue;
            }
            // A word wider than the whole width: break it between letters.
            QString piece;
            for (const QChar letter : word) {
                // The test is skipped for an empty piece, so every line holds at least one letter
                // even when one letter is wider than the width; the last piece starts the next
                // line.
                if (!piece.isEmpty() && measurer.textWidth(piece + letter, font) > width + Tolerance) {
                    lines << piece;
                    piece.clear();
                }
                piece += letter;
            }
            line = piece;
        }
        lines << line;
    }
    return lines;
}

// For each level and row, records the group's first row and the row one past its end, a half-open
// range for group totals. Example: values A A B give first 0 0 2 and end 2 2 3.
void ReportLayout::computeGroups()
{
    const int levels = int(m_template.groups.size());
    m_groupFirst.assign(levels, std::vector<int>(m_rows, 0));
    m_groupEnd.assign(levels, std::vector<int>(m_rows, 0));
    if (!m_detail || levels == 0)
        return;
    for (const ReportTemplate::Group& group : m_template.groups)
        m_groupColumns.push_back(m_detail->columnIndex(group.field));
    for (int level = 0; level < levels; ++level) {
        int first = 0;
        for (int row = 0; row < m_rows; ++row) {
            if (groupBreaks(level, row))
                first = row;
            m_groupFirst[level][row] = first;
        }
        int end = m_rows;
        // Walking backwards, a row's end is stored before its break test, so a group's first row
        // still gets its own group's end.
        for (int row = m_rows - 1; row >= 0; --row) {
            m_groupEnd[level][row] = end;
            if (groupBreaks(level, row))
                end = row;
        }
    }
}

// A group of a level starts at a row when the row's value of that level's field, or of any outer level's,
// differs from the previous row's.
bool ReportLayout::groupBreaks(int level, int row) const
{
    // Row 0 starts a group at every level.
    if (row == 0)
        return true;
    // Testing outer levels too closes an inner group whenever an outer one closes, even when its
    // own value repeats; "abc" and "ABC" stay in one group.
    for (int l = 0; l <= level; ++l) {
        const int column = m_groupColumns.at(l);
        if (column < 0)
            continue;
        const QString current = cellText(m_detail->rows.at(row).at(column));
        const QString previous = cellText(m_detail->rows.at(row - 1).at(column));
        if (current.compare(previous, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

// Caches by item address; a Field without a query reads the detail table, and a missing table or
// column gives -1, which prints empty. The item's font enters the document's table here, even when
// the band is only measured.
const ReportLayout::Resolved& ReportLayout::resolve(const Item& item)
{
    auto it = m_resolved.find(&item);
    if (it != m_resolved.end())
        return *it;
    Resolved resolved;
    if (item.type == ReportTemplate::ItemType::Field) {
        resolved.table = item.query.isEmpty() ? m_detail : m_data.table(item.query);
        resolved.column = resolved.table ? resolved.table->columnIndex(item.column) : -1;
    } else if (item.type == ReportTemplate::ItemType::Sum || item.type == ReportTemplate::ItemType::Count) {
        // Sum and Count always run over the detail rows.
        resolved.table = m_detail;
        resolved.column = (m_detail && !item.column.isEmpty()) ? m_detail->columnIndex(item.column) : -1;
        // With several groups on the same field the last one wins; with none groupLevel keeps its
        // default, and aggregate gives an empty range for a negative level.
        for (int level = 0; level < m_template.groups.size(); ++level)
            if (m_template.groups.at(level).field.compare(item.group, Qt::CaseInsensitive) == 0)
                resolved.groupLevel = level;
    }
    resolved.font = m_document.fontIndex(item.font);
    resolved.lineHeight = m_measurer.lineHeight(item.font);
    return *m_resolved.insert(&item, resolved);
}

QVariant ReportLayout::fieldValue(const ResultTable* table, int column, const Context& context) const
{
    if (!table || column < 0)
        return {};
    // Other queries print their first row (a document header, the company header); the detail query the
    // band's row.
    const int row = table == m_detail ? context.row : 0;
    // A row outside the table, such as -1 for a band with no detail row, prints nothing; a column
    // past the row's end gives an empty value too.
    if (row < 0 || row >= table->rows.size())
        return {};
    return table->rows.at(row).value(column);
}

// Takes the subject from a formula when one is named, otherwise from a column of the named query
// or the detail table. Text tests compare trimmed values without regard to case.
bool ReportLayout::shown(const ReportTemplate::Condition& condition, const Context& context) const
{
    using Op = ReportTemplate::Condition::Op;
    if (condition.op == Op::Always)
        return true;
    QVariant value;
    if (!condition.formula.isEmpty()) {
        value = m_formulas.value(condition.formula);
    } else {
        const ResultTable* table = condition.query.isEmpty() ? m_detail : m_data.table(condition.query);
        value = fieldValue(table, table ? table->columnIndex(condition.column) : -1, context);
    }
    const QString text = cellText(value).trimmed();
    switch (condition.op) {
    case Op::Always:
        return true;
    case Op::Equals:
        return text.compare(condition.value.trimmed(), Qt::CaseInsensitive) == 0;
    case Op::NotEquals:
        return text.compare(condition.value.trimmed(), Qt::CaseInsensitive) != 0;
    case Op::GreaterThan:
    case Op::LessThan: {
        bool ok = false;
        // The raw value is converted, so a formula's "2" passes while an empty or non-numeric
        // value hides the band or item.
        const double number = value.toDouble(&ok);
        if (!ok)
            return false;
        return condition.op == Op::GreaterThan ? number > condition.number : number < condition.number;
    }
    case Op::NotEmpty:
        return !text.isEmpty();
    case Op::Empty:
        return text.isEmpty();
    }
    return true;
}

// Builds once per column an array where prefix[r] is the sum of the rows before r, non-numeric or
// null cells counting 0, so any range sum is prefix[to] - prefix[from]. Example: cells 2, x, 5
// give 0 2 2 7, and rows 1 to 3 sum to 5.
double ReportLayout::columnSum(int column, int from, int to)
{
    if (column < 0 || from >= to)
        return 0;
    auto it = m_prefixSums.find(column);
    if (it == m_prefixSums.end()) {
        std::vector<long double> prefix(m_rows + 1, 0.0L);
        for (int row = 0; row < m_rows; ++row) {
            bool ok = false;
            const double value = m_detail->rows.at(row).value(column).toDouble(&ok);
            prefix[row + 1] = prefix[row] + (ok ? value : 0.0);
        }
        it = m_prefixSums.insert(column, prefix);
    }
    return double((*it)[to] - (*it)[from]);
}

// Report scope covers every row; Group scope the span of the context's row at the item's group,
// empty without a known group or row.
double ReportLayout::aggregate(const Item& item, const Resolved& resolved, const Context& context, bool count)
{
    int from = 0;
    int to = m_rows;
    switch (item.scope) {
    case ReportTemplate::Scope::Report:
        break;
    case ReportTemplate::Scope::Group: {
        const int row = context.row;
        if (resolved.groupLevel < 0 || row < 0 || row >= m_rows) {
            from = to = 0;
            break;
        }
        from = m_groupFirst[resolved.groupLevel][row];
        to = m_groupEnd[resolved.groupLevel][row];
        break;
    }
    case ReportTemplate::Scope::Page:
        // The rows placed on this page so far; a detail band counts its own row.
        if (context.kind == BandKind::Detail) {
            // A detail band that is first on its page has no first row yet and counts from itself:
            // row 2 alone on a new page counts 1.
            from = m_pageFirstRow >= 0 ? m_pageFirstRow : context.row;
            to = context.row + 1;
        } else if (m_pageFirstRow >= 0) {
            from = m_pageFirstRow;
            to = m_pageLastRow + 1;
        } else {
            from = to = 0;
        }
        break;
    }
    if (count)
        return double(std::max(0, to - from));
    return columnSum(resolved.column, from, to);
}

// Text and PageNumber return their text as it stands; page numbers are filled in at the end of
// run. For other text items a non-empty text is a pattern whose {value} takes the formatted value.
// Count passes a whole number to the format.
QString ReportLayout::itemText(const Item& item, const Resolved& resolved, const Context& context)
{
    QString value;
    switch (item.type) {
    case ReportTemplate::ItemType::Text:
        return item.text;
    case ReportTemplate::ItemType::PageNumber:
        return item.text;
    case ReportTemplate::ItemType::Field:
        value = formatValue(fieldValue(resolved.table, resolved.column, context), item.format);
        break;
    case ReportTemplate::ItemType::Formula: {
        const QString formula = m_formulas.value(item.formula);
        value = item.format.isEmpty() ? formula : formatValue(QVariant(formula), item.format);
        break;
    }
    case ReportTemplate::ItemType::Sum:
        value = formatValue(QVariant(aggregate(item, resolved, context, false)), item.format);
        break;
    case ReportTemplate::ItemType::Count:
        value = formatValue(QVariant(qint64(aggregate(item, resolved, context, true))), item.format);
        break;
    case ReportTemplate::ItemType::Line:
    case ReportTemplate::ItemType::Box:
    case ReportTemplate::ItemType::Picture:
        return {};
    }
    if (item.text.isEmpty())
        return value;
    QString pattern = item.text;
    return pattern.replace(u"{value}"_s, value);
}

// Lays out one band from its own top at 0 without touching the page; an absent or hidden band
// comes back invisible. Hidden items and text items with empty text are dropped, so they take no
// space and push nothing. Page footers never grow, since their height is reserved before the page
// fills.
ReportLayout::Built ReportLayout::build(const Band& band, const Context& context)
{
    Built built;
    if (!band.present || !shown(band.visibleWhen, context))
        return built;
    built.visible = true;
    const bool mayGrow = context.kind != BandKind::PageFooter;

    struct Placed
    {
        const Item* item;
        double height;
        QStringList lines;
    };
    QList<Placed> placed;
    placed.reserve(band.items.size());
    bool grew = false;
    for (const Item& item : band.items) {
        if (!shown(item.visibleWhen, context))
            continue;
        Placed entry { &item, item.height, {} };
        const bool isText = item.type != ReportTemplate::ItemType::Line
            && item.type != ReportTemplate::ItemType::Box && item.type != ReportTemplate::ItemType::Picture;
        if (isText) {
            const Resolved& resolved = resolve(item);
            const QString text = itemText(item, resolved, context);
            if (text.isEmpty())
                continue;
            // A growing item takes lines × line height when taller: three 4 mm lines in a 5 mm
            // item make it 12 mm, a growth of 7. Other text splits only at newlines and keeps its
            // height.
            if (item.canGrow && mayGrow) {
                entry.lines = wrap(text, item.width, item.font, m_measurer);
                const double needed = entry.lines.size() * resolved.lineHeight;
                if (needed > item.height + Tolerance) {
                    entry.height = needed;
                    grew = true;
                }
            } else {
                entry.lines = text.split(u'\n');
            }
        }
        placed << entry;
    }

    // Items that start below a grown item move down by its growth and by whatever moved that item. The
    // items are in the template's order, not the page's, so the shifts are settled until nothing changes.
    QList<double> shifts(placed.size(), 0.0);
    for (int pass = 0; grew && pass <= placed.size(); ++pass) {
        bool changed = false;
        for (int j = 0; j < placed.size(); ++j) {
            const Item& below = *placed.at(j).item;
            for (int i = 0; i < placed.size(); ++i) {
                const Item& above = *placed.at(i).item;
                const double growth = placed.at(i).height - above.height;
                // An item is above another when its original bottom is not below the other's
                // original top; only grown items push. Example: A grown by 7 moves B below it by
                // 7; if B grew by 3, C below B moves 10.
                if (i == j || growth <= Tolerance || above.y + above.height > below.y + Tolerance)
                    continue;
                if (growth + shifts[i] > shifts[j] + Tolerance) {
                    shifts[j] = growth + shifts[i];
                    changed = true;
                }
            }
        }
        if (!changed)
            break;
    }
    // A band that grew keeps the space it had below its lowest item.
    built.height = band.height;
    if (grew) {
        double originalBottom = 0;
        double newBottom = 0;
        // The old bottom counts every item, the new one only the placed items: a 20 mm band whose
        // lowest item ended at 15 and now ends at 22 becomes 27 mm.
        for (const Item& item : band.items)
            originalBottom = std::max(originalBottom, item.y + item.height);
        for (int i = 0; i < placed.size(); ++i)
            newBottom = std::max(newBottom, placed.at(i).item->y + shifts[i] + placed.at(i).height);
        built.height += std::max(0.0, newBottom - originalBottom);
    }

    // x starts at the left margin and y at the band's top; emitBand moves it down to its place on
    // the page.
    const double left = m_template.marginLeft;
    for (int i = 0; i < placed.size(); ++i) {
        const Item& item = *placed.at(i).item;
        const double y = item.y + shifts[i];
        Element element;
        switch (item.type) {
        case ReportTemplate::ItemType::Line:
            element.kind = Element::Kind::Line;
            element.line = QLineF(left + item.x, y, left + item.x + item.width, y + item.height);
            element.lineWidth = item.lineWidth;
            element.color = item.color;
            break;
        case ReportTemplate::ItemType::Box:
            element.kind = Element::Kind::Box;
            element.rect = QRectF(left + item.x, y, item.width, item.height);
            element.lineWidth = item.lineWidth;
            element.color = item.color;
            element.fill = item.fill;
            break;
        case ReportTemplate::ItemType::Picture:
            element.kind = Element::Kind::Picture;
            element.rect = QRectF(left + item.x, y, item.width, item.height);
            element.image = item.image;
            break;
        default: {
            const Resolved& resolved = resolve(item);
            element.kind = Element::Kind::Text;
            element.rect = QRectF(left + item.x, y, item.width, placed.at(i).height);
            element.lines = placed.at(i).lines;
            element.font = resolved.font;
            element.lineHeight = resolved.lineHeight;
            element.align = item.align;
            element.valign = item.valign;
            element.color = item.color;
            if (item.type == ReportTemplate::ItemType::PageNumber)
                built.pageNumbers << std::make_pair(int(built.elements.size()), item.text);
            break;
        }
        }
        built.elements << element;
    }
    return built;
}

// Appends a built band to the last page at the given top and records its page-number slots by
// their index on that page.
void ReportLayout::emitBand(Built& built, double top)
{
    ReportDocument::Page& page = m_document.pages.last();
    const int base = int(page.elements.size());
    for (Element& element : built.elements) {
        element.rect.translate(0, top);
        element.line.translate(0, top);
        page.elements << element;
    }
    for (const auto& [index, pattern] : built.pageNumbers)
        m_pageNumbers << PageNumberSlot { int(m_document.pages.size()) - 1, base + index, pattern };
}

// Measures a band by building it and dropping the elements; a hidden band takes no space.
double ReportLayout::height(const Band& band, const Context& context)
{
    const Built built = build(band, context);
    return built.visible ? built.height : 0;
}

// m_fresh stops the break on a page that holds only furniture, so a band taller than the body is
// still placed instead of breaking page after page.
void ReportLayout::place(const Band& band, const Context& context, bool furniture)
{
    Built built = build(band, context);
    if (!built.visible)
        return;
    // Page furniture never breaks a page: it belongs to the page it starts.
    if (!furniture && !m_fresh && m_y + built.height > m_bodyBottom + Tolerance) {
        // Headers of the groups still open come back on the new page; a group footer's own group is open.
        int repeat = m_openLevels;
        // A group header at level L repeats only the outer levels 0 to L-1; its own header follows
        // anyway.
        if (context.kind == BandKind::GroupHeader)
            repeat = std::min(repeat, context.groupLevel);
        breakPage(repeat);
        // Built again because page totals and conditions now see the new page.
        built = build(band, context);
    }
    emitBand(built, m_y);
    m_y += built.height;
    if (!furniture)
        m_fresh = false;
    // Only detail rows extend the page's row span that page totals use.
    if (context.kind == BandKind::Detail) {
        if (m_pageFirstRow < 0)
            m_pageFirstRow = context.row;
        m_pageLastRow = context.row;
    }
}

// The page footer is measured with the next row to be placed and reserved above the bottom margin:
// a 297 mm page with a 10 mm margin and an 8 mm footer stops the body at 279.
void ReportLayout::startPage()
{
    const bool first = m_document.pages.isEmpty();
    m_document.pages << ReportDocument::Page {};
    m_y = m_template.marginTop;
    m_fresh = true;
    m_pageFirstRow = -1;
    m_pageLastRow = -1;
    const Context footerContext { BandKind::PageFooter, m_nextRow, -1 };
    m_footerHeight = height(m_template.pageFooter, footerContext);
    m_bodyBottom = m_template.pageSize.height() - m_template.marginBottom - m_footerHeight;
    // The report header is placed as a body band on the first page only, so it clears m_fresh, but
    // on this fresh page it cannot break.
    if (first)
        place(m_template.reportHeader, Context { BandKind::ReportHeader, m_rows > 0 ? 0 : -1, -1 });
    place(m_template.pageHeader, Context { BandKind::PageHeader, m_nextRow, -1 }, true);
}

// Built again now, with the last detail row of the page, or the next row when there is none, so
// page totals cover this page.
void ReportLayout::finishPage()
{
    const int lastRow = m_pageLastRow >= 0 ? m_pageLastRow : m_nextRow;
    Built built = build(m_template.pageFooter, Context { BandKind::PageFooter, lastRow, -1 });
    if (built.visible)
        emitBand(built, m_template.pageSize.height() - m_template.marginBottom - m_footerHeight);
}

// Repeated headers are furniture, so they cannot break the new page again.
void ReportLayout::breakPage(int repeatLevels)
{
    finishPage();
    startPage();
    for (int level = 0; level < repeatLevels && level < m_template.groups.size(); ++level) {
        const ReportTemplate::Group& group = m_template.groups.at(level);
        if (group.repeatHeader)
            place(group.header, Context { BandKind::GroupHeader, m_nextRow, level }, true);
    }
}

ReportDocument ReportLayout::run()
{
    m_document = ReportDocument {};
    m_document.title = m_template.title;
    m_document.pageSize = m_template.pageSize;
    m_document.landscape = m_template.landscape;
    m_pageNumbers.clear();
    m_nextRow = m_rows > 0 ? 0 : -1;
    m_openLevels = 0;
    startPage();

    const int levels = int(m_template.groups.size());
    for (int row = 0; row < m_rows; ++row) {
        // level is the outermost level breaking at this row, or levels when none does; every level
        // from it inward closes and reopens.
        int level = levels;
        for (int l = 0; l < levels; ++l) {
            if (groupBreaks(l, row)) {
                level = l;
                break;
            }
        }
        // Footers close from inner to outer with the previous row, so their totals cover the group
        // just ended; m_openLevels drops as each closes and decides which headers a break repeats.
        if (row > 0) {
            for (int l = levels - 1; l >= level; --l) {
                place(m_template.groups.at(l).footer, Context { BandKind::GroupFooter, row - 1, l });
                m_openLevels = l;
            }
        }
        m_nextRow = row;
        if (level < levels) {
            // No break before the first row or on a page holding only furniture, so no page is
            // left empty.
            if (row > 0 && !m_fresh) {
                bool newPage = false;
                for (int l = level; l < levels; ++l)
                    newPage = newPage || m_template.groups.at(l).newPage;
                if (newPage) {
                    breakPage(level);
                } else {
                    // Keep the headers with the group's first row.
                    double needed = height(m_template.detail, Context { BandKind::Detail, row, -1 });
                    for (int l = level; l < levels; ++l)
                        needed += height(
                            m_template.groups.at(l).header, Context { BandKind::GroupHeader, row, l });
                    if (m_y + needed > m_bodyBottom + Tolerance)
                        breakPage(level);
                }
            }
            for (int l = level; l < levels; ++l) {
                place(m_template.groups.at(l).header, Context { BandKind::GroupHeader, row, l });
                m_openLevels = l + 1;
            }
        }
        place(m_template.detail, Context { BandKind::Detail, row, -1 });
    }
    // Without rows no group footer is placed.
    if (m_rows > 0) {
        for (int l = levels - 1; l >= 0; --l) {
            place(m_template.groups.at(l).footer, Context { BandKind::GroupFooter, m_rows - 1, l });
            m_openLevels = l;
        }
    }
    // A break for the report footer then repeats no group header.
    m_openLevels = 0;

    const Context footerContext { BandKind::ReportFooter, m_rows > 0 ? m_rows - 1 : -1, -1 };
    // A footer at the bottom ends at the body bottom, just above the page footer, or below the
    // last band when that is lower; a 20 mm footer with the body bottom at 279 starts at 259.
    if (m_template.reportFooter.atBottom) {
        Built built = build(m_template.reportFooter, footerContext);
        if (built.visible) {
            if (!m_fresh && m_y + built.height > m_bodyBottom + Tolerance) {
                breakPage(0);
                built = build(m_template.reportFooter, footerContext);
            }
            emitBand(built, std::max(m_y, m_bodyBottom - built.height));
            m_y = std::max(m_y, m_bodyBottom);
            m_fresh = false;
        }
    } else {
        place(m_template.reportFooter, footerContext);
    }
    finishPage();

    // Filled only now, when the total is known: "{page} of {pages}" on the second of five pages
    // reads "2 of 5".
    const QString total = QString::number(m_document.pages.size());
    for (const PageNumberSlot& slot : m_pageNumbers) {
        QString text = slot.pattern;
        text.replace(u"{page}"_s, QString::number(slot.page + 1)).replace(u"{pages}"_s, total);
        m_document.pages[slot.page].elements[slot.element].lines = QStringList { text };
    }
    return std::move(m_document);
}

} // namespace drav::report
