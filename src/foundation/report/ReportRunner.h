#pragma once

#include "foundation/report/ReportJob.h"

#include <QString>
#include <optional>

namespace drav::report {

// Runs report jobs. The program's implementation shows the preview window or prints (report/ui); the
// headless one writes a PDF file (tests, dravctl). Errors come back as the text the caller shows; nothing
// is thrown across this call.
class ReportRunner
{
public:
    virtual ~ReportRunner();
    virtual std::optional<QString> run(const ReportJob& job) = 0;
};

} // namespace drav::report
