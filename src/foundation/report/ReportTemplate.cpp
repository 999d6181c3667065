/*
 * Provides lookups on a parsed template and the source names that the parser matches. Query and
 * formula names compare without regard to case, and each lookup returns the first match.
 * formulaName returns the template's own spelling, so later exact-key lookups in formulas succeed.
 */
#include "foundation/report/ReportTemplate.h"

namespace drav::report {

const ReportTemplate::Query* ReportTemplate::findQuery(const QString& queryName) const
{
    for (const Query& query : queries)
        if (query.name.compare(queryName, Qt::CaseInsensitive) == 0)
            return &query;
    return nullptr;
}

QString ReportTemplate::formulaName(const QString& anyCase) const
{
    for (auto it = formulas.cbegin(); it != formulas.cend(); ++it)
        if (it.key().compare(anyCase, Qt::CaseInsensitive) == 0)
            return it.key();
    return {};
}

QString sourceName(ReportTemplate::Source source)
{
    switch (source) {
    case ReportTemplate::Source::Data0:
        return QStringLiteral("data0");
    case ReportTemplate::Source::Data1:
        return QStringLiteral("data1");
    case ReportTemplate::Source::Temp1:
        return QStringLiteral("temp1");
    case ReportTemplate::Source::Temp2:
        return QStringLiteral("temp2");
    }
    return {};
}

} // namespace drav::report
