/*
 * Builds a report job into a laid-out document, measuring text with Qt, then either prints it at
 * once or shows it in a modal preview window, depending on the job's destination. run returns an
 * error text when building or printing fails and nothing otherwise, including after a preview
 * closes. The preview hook and printer setup are optional and only affect run calls made after
 * they are set.
 */
#include "foundation/report/ui/GuiReportRunner.h"

#include "foundation/report/QtTextMeasurer.h"
#include "foundation/report/ReportEngine.h"
#include "foundation/report/ui/ChosenPrinter.h"
#include "foundation/report/ui/ReportPreviewWindow.h"
#include "foundation/report/ui/ReportPrinter.h"

#include <QPrinter>

namespace drav::report {

using namespace Qt::StringLiterals;

GuiReportRunner::GuiReportRunner(Prompter* prompter, QWidget* parent)
    : m_prompter(prompter)
    , m_parent(parent)
{ }

void GuiReportRunner::setPreviewHook(std::function<void(ReportPreviewWindow&)> hook)
{
    m_previewHook = std::move(hook);
}

void GuiReportRunner::setPrinterSetup(std::function<void(QPrinter&)> setup)
{
    m_printerSetup = std::move(setup);
}

std::optional<QString> GuiReportRunner::run(const ReportJob& job)
{
    const QtTextMeasurer measurer;
    // When the engine gives no document, its error text is the runner's whole result and nothing
    // is shown or printed.
    ReportEngine::Result built = ReportEngine::build(job, measurer);
    if (!built.document)
        return built.error;

    if (job.destination == ReportJob::Destination::Printer) {
        QPrinter printer(QPrinter::HighResolution);
        // The printer chosen with Printer Setup, else the system's default printer.
        const bool chosen = ChosenPrinter::current().has_value();
        if (const auto unavailable = ChosenPrinter::applyTo(printer))
            return unavailable;
        if (m_printerSetup)
            m_printerSetup(printer);
        else if (!chosen && !ReportPrinter::hasPrinter())
            return u"No printer is installed on this computer."_s;
        return ReportPrinter::print(*built.document, printer);
    }

    // The document is moved into the window, so built holds none afterwards. exec blocks until the
    // window closes, and failures inside the preview are shown there, never returned.
    ReportPreviewWindow window(std::move(*built.document), job, m_prompter, m_parent);
    window.setWindowModality(Qt::ApplicationModal);
    if (m_previewHook)
        m_previewHook(window);
    window.exec();
    return std::nullopt;
}

} // namespace drav::report
