/*
 * Prints a laid-out document on a QPrinter, full page and with the document's own page layout,
 * within the page range the printer was given. It converts the printer's 1-based range into
 * 0-based page indices and reports problems as text instead of printing.
 */
#include "foundation/report/ui/ReportPrinter.h"

#include "foundation/report/ReportPainter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace drav::report {

using namespace Qt::StringLiterals;

std::optional<QString> ReportPrinter::print(const ReportDocument& document, QPrinter& printer)
{
    if (!printer.isValid())
        return u"The printer is not available."_s;
    printer.setFullPage(true);
    printer.setPageLayout(ReportPainter::pageLayout(document));
    printer.setDocName(document.title);
    int first = 0;
    int last = int(document.pages.size()) - 1;
    // Example on a 3-page report: from 2 to 5 gives pages 1 to 2 (0-based); a to-page of 0 means
    // to the end. A from-page of 0 prints every page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = printer.toPage() > 0 ? std::min(last, printer.toPage() - 1) : last;
    } else if (printer.printRange() == QPrinter::CurrentPage && printer.fromPage() > 0) {
        first = last = printer.fromPage() - 1;
    }
    // Happens when the range starts past the report's end, or when the report has no pages.
    if (first > last)
        return u"The chosen pages are not in this report."_s;
    if (const auto error = ReportPainter::paintPages(printer, document, first, last))
        return u"Printing failed: "_s + *error;
    return std::nullopt;
}

bool ReportPrinter::hasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

} // namespace drav::report
