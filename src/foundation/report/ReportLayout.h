#pragma once

#include "foundation/report/ReportDocument.h"
#include "foundation/report/ReportTemplate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace drav::report {

class ReportData;
class ReportFormulas;
class TextMeasurer;
struct ResultTable;

// Turns a template and its data into pages. Pure: it measures text through a TextMeasurer and draws
// nothing, so every page-breaking rule is tested without a printer.
//
// The rules:
// - Page 1 starts with the report header, then the page header; every later page with the page header.
//   The page footer is drawn at the bottom of every page; its height is kept free on each page.
// - The detail band is repeated for each row of the detail query. Consecutive rows with the same value of a
//   group's field (compared without regard to case) form a group; its header comes before the group's first
//   row and its footer after the last. Inner groups close whenever an outer one does.
// - A band never splits. One that does not fit in what is left of the page goes to the next page. A band
//   taller than a whole page is placed at the top of a page and cut at its bottom.
// - A group header is kept with the first row of its group; a group with newPage starts a page (the first
//   group excepted); a group with repeatHeader gets its header again at the top of each page it continues on.
// - "Can grow" text wraps at its width and pushes down the items that start below it, and the band grows.
//   Page footers do not grow: their space is kept before the page is filled.
// - A report footer with atBottom sits at the bottom of the last page's body (signature blocks).
class ReportLayout
{
public:
    ReportLayout(const ReportTemplate& tmpl, const ReportData& data, const ReportFormulas& formulas,
        const TextMeasurer& measurer);

    ReportDocument run();

    // The lines a text takes at a width: broken at blanks, a word longer than the width broken between
    // letters, line feeds kept.
    static QStringList wrap(
        const QString& text, double width, const ReportFont& font, const TextMeasurer& measurer);

private:
    using Band = ReportTemplate::Band;
    using Item = ReportTemplate::Item;
    using Element = ReportDocument::Element;

    enum class BandKind {
        ReportHeader,
        PageHeader,
        GroupHeader,
        Detail,
        GroupFooter,
        PageFooter,
        ReportFooter
    };

    struct Context
    {
        BandKind kind = BandKind::Detail;
        int row = -1; // the detail row the band's fields read; -1 for none
        int groupLevel = -1; // the band's own group
    };

    struct Built
    {
        QList<Element> elements; // relative to the band's top-left corner
        QList<std::pair<int, QString>> pageNumbers; // element index, pattern
        double height = 0;
        bool visible = false;
    };

    struct Resolved
    {
        const ResultTable* table = nullptr;
        int column = -1;
        int font = 0;
        double lineHeight = 0;
        int groupLevel = -1; // Sum and Count of Group scope
    };

    struct PageNumberSlot
    {
        int page;
        int element;
        QString pattern;
    };

    const Resolved& resolve(const Item& item);
    bool shown(const ReportTemplate::Condition& condition, const Context& context) const;
    QVariant fieldValue(const ResultTable* table, int column, const Context& context) const;
    QString itemText(const Item& item, const Resolved& resolved, const Context& context);
    double aggregate(const Item& item, const Resolved& resolved, const Context& context, bool count);
    double columnSum(int column, int from, int to);

    Built build(const Band& band, const Context& context);
    // Places a band at the cursor, breaking the page first when it does not fit. furniture: page header and
    // repeated group headers, which do not count as content of the page.
    void place(const Band& band, const Context& context, bool furniture = false);
    void emitBand(Built& built, double top);
    void startPage();
    void finishPage();
    void breakPage(int repeatLevels);
    double height(const Band& band, const Context& context);

    void computeGroups();
    bool groupBreaks(int level, int row) const;

    const ReportTemplate& m_template;
    const ReportData& m_data;
    const ReportFormulas& m_formulas;
    const TextMeasurer& m_measurer;

    const ResultTable* m_detail = nullptr;
    int m_rows = 0;
    // Per group level, the first row and one past the last row of the group each row belongs to.
    std::vector<std::vector<int>> m_groupFirst;
    std::vector<std::vector<int>> m_groupEnd;
    std::vector<int> m_groupColumns; // the detail column of each level's field
    QHash<int, std::vector<long double>> m_prefixSums;
    QHash<const Item*, Resolved> m_resolved;

    ReportDocument m_document;
    QList<PageNumberSlot> m_pageNumbers;
    double m_y = 0;
    double m_bodyBottom = 0;
    double m_footerHeight = 0;
    bool m_fresh = true; // nothing but page furniture on the page yet
    int m_pageFirstRow = -1;
    int m_pageLastRow = -1;
    int m_nextRow = -1; // the row being placed, for the page header and repeated group headers
    int m_openLevels = 0; // group levels whose header has been placed and whose footer has not
};

} // namespace drav::report
