#pragma once

#include "foundation/report/ReportTemplate.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace drav::report {

// Reads .rpt templates (JSON, described in docs/reports.md). Every fault comes back as one text that names
// the template and the place of the fault, e.g. `Report template drsum.rpt: detail, item 3: unknown item
// type "txt".` The parser is strict on purpose: a misspelt key would otherwise be ignored silently and show
// up only as a wrong print.
class TemplateParser
{
public:
    // Reads the template file at path. Returns the error text, or nothing when out was filled.
    static std::optional<QString> load(const QString& path, ReportTemplate& out);

    // Parses template text. name is the file name used in messages; folder is where pictures are read from.
    static std::optional<QString> parse(
        const QByteArray& json, const QString& name, const QString& folder, ReportTemplate& out);
};

} // namespace drav::report
