/*
 * Turns a look-up list's order choice into an ORDER BY clause, and reads its name/code rows.
 */
#include "records/LookupList.h"

#include "foundation/Database.h"

namespace drav {

std::string LookupListTerms::orderBy(LookupListOrder order) const
{
    switch (order) {
    case LookupListOrder::Default:
        break;
    case LookupListOrder::NameAscending:
        return std::string(" ORDER BY ") + byName;
    case LookupListOrder::NameDescending:
        return std::string(" ORDER BY ") + byNameDescending;
    case LookupListOrder::CodeAscending:
        return std::string(" ORDER BY ") + byCode;
    case LookupListOrder::CodeDescending:
        return std::string(" ORDER BY ") + byCodeDescending;
    }
    // Default, and any value outside the enum, falls out of the switch to the list's own default
    // terms.
    return std::string(" ORDER BY ") + byDefault;
}

QList<NamedCode> namedCodes(Query& q)
{
    QList<NamedCode> rows;
    // Reads by position: column 0 is the name and column 1 the code.
    while (q.next())
        rows.append({ q.text(0), q.text(1) });
    return rows;
}

} // namespace drav
