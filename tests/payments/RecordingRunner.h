#pragma once

#include "foundation/report/ReportJob.h"
#include "foundation/report/ReportRunner.h"

#include <QList>

namespace drav::test {

// Keeps the jobs handed to the report engine instead of showing them.
class RecordingRunner : public report::ReportRunner
{
public:
    std::optional<QString> run(const report::ReportJob& job) override
    {
        jobs << job;
        return std::nullopt;
    }
    QList<report::ReportJob> jobs;
};

} // namespace drav::test
