#pragma once

#include "foundation/report/ReportRunner.h"

#include <QString>

namespace drav::report {

// Renders every job to one PDF file, whatever its destination: the headless runner of dravctl and the tests.
// Needs a QGuiApplication (the offscreen platform is enough).
class PdfReportRunner : public ReportRunner
{
public:
    explicit PdfReportRunner(QString outputPath);

    std::optional<QString> run(const ReportJob& job) override;

    // Pages of the last PDF written; 0 before a successful run.
    int pageCount() const { return m_pages; }

private:
    QString m_output;
    int m_pages = 0;
};

} // namespace drav::report
