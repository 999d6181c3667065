#pragma once

#include "foundation/report/ReportDocument.h"
#include "foundation/report/ReportJob.h"

#include <QString>
#include <optional>

namespace drav::report {

class TextMeasurer;

// The engine's pipeline shared by every runner: read the template, apply the formulas, run the queries
// read-only, lay out the pages.
class ReportEngine
{
public:
    struct Result
    {
        std::optional<ReportDocument> document;
        QString error; // set when document is empty: the text to show, naming the template and the fault
    };

    static Result build(const ReportJob& job, const TextMeasurer& measurer);
};

} // namespace drav::report
