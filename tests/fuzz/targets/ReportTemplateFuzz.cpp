// A report template (.rpt, JSON) as a template folder could hold it: parsed by the report engine's parser.
#include "../FuzzTarget.h"
#include "foundation/report/TemplateParser.h"

DRAV_FUZZ_TARGET(report_template)
{
    drav::report::ReportTemplate parsed;
    drav::report::TemplateParser::parse(
        drav::fuzz::bytesOf(data, size), QStringLiteral("fuzz.rpt"), drav::fuzz::scratchFolder(), parsed);
    return 0;
}
