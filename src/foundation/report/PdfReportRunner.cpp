/*
 * Lays out a report job through ReportEngine, using Qt font measurements, then has ReportPainter
 * write the result to the single output path.
 */
#include "foundation/report/PdfReportRunner.h"

#include "foundation/report/QtTextMeasurer.h"
#include "foundation/report/ReportEngine.h"
#include "foundation/report/ReportPainter.h"

namespace drav::report {

PdfReportRunner::PdfReportRunner(QString outputPath)
    : m_output(std::move(outputPath))
{ }

std::optional<QString> PdfReportRunner::run(const ReportJob& job)
{
    // Reset first so that any failed run leaves pageCount at 0.
    m_pages = 0;
    const QtTextMeasurer measurer;
    const ReportEngine::Result built = ReportEngine::build(job, measurer);
    if (!built.document)
        return built.error;
    if (const auto error = ReportPainter::writePdf(*built.document, m_output))
        return error;
    m_pages = int(built.document->pages.size());
    return std::nullopt;
}

} // namespace drav::report
