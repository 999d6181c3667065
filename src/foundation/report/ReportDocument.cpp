/*
 * Adds a font to the document's table only when no equal one is there (ReportFont compares member
 * by member), and lists a page's texts, empty for a page out of range.
 */
#include "foundation/report/ReportDocument.h"

namespace drav::report {

int ReportDocument::fontIndex(const ReportFont& font)
{
    const int found = int(fonts.indexOf(font));
    if (found >= 0)
        return found;
    fonts << font;
    return int(fonts.size()) - 1;
}

QStringList ReportDocument::pageTexts(int page) const
{
    QStringList texts;
    if (page < 0 || page >= pages.size())
        return texts;
    for (const Element& element : pages.at(page).elements)
        if (element.kind == Element::Kind::Text)
            texts << element.text();
    return texts;
}

} // namespace drav::report
