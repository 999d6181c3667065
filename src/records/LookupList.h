#pragma once

#include <QList>
#include <QString>
#include <string>

namespace drav {

class Query;

// One line of a look-up list: what it shows and the code it picks.
struct NamedCode
{
    QString name;
    QString code;
};

// The order of a look-up list: the list's own, or by name or by code, either way.
enum class LookupListOrder { Default, NameAscending, NameDescending, CodeAscending, CodeDescending };

// The ORDER BY terms of a list for an order, from the list's own terms for each.
struct LookupListTerms
{
    const char* byDefault;
    const char* byName;
    const char* byNameDescending;
    const char* byCode;
    const char* byCodeDescending;

    std::string orderBy(LookupListOrder order) const;
};

// The rows of a query whose first column is the name and second the code.
QList<NamedCode> namedCodes(Query& q);

} // namespace drav
