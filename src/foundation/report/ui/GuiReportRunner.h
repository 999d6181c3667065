#pragma once

#include "foundation/report/ReportRunner.h"

#include <functional>

class QPrinter;
class QWidget;

namespace drav {
class Prompter;
}

namespace drav::report {

class ReportPreviewWindow;

// The program's report runner: destination 0 shows the preview window (modal, over the parent), destination
// 1 prints without asking, as the original control did: on the printer chosen with Printer Setup
// (ChosenPrinter), else on the system's default printer.
class GuiReportRunner : public ReportRunner
{
public:
    GuiReportRunner(Prompter* prompter, QWidget* parent);

    std::optional<QString> run(const ReportJob& job) override;

    // Called with each preview window before it is shown (tests close it or drive it from here).
    void setPreviewHook(std::function<void(ReportPreviewWindow&)> hook);
    // Sets up the printer of destination 1 after the chosen printer was applied (tests print to a file).
    void setPrinterSetup(std::function<void(QPrinter&)> setup);

private:
    Prompter* m_prompter;
    QWidget* m_parent;
    std::function<void(ReportPreviewWindow&)> m_previewHook;
    std::function<void(QPrinter&)> m_printerSetup;
};

} // namespace drav::report
