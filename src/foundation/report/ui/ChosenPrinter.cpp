/*
 * Keeps one printer or PDF choice for the whole run in a function-local static, written by set,
 * remember and clear and read by current and applyTo; remember stores a file only for PDF output
 * with a file name, otherwise the printer name.
 */
#include "foundation/report/ui/ChosenPrinter.h"

#include <QPrinter>

namespace drav::report {

namespace {

std::optional<ChosenPrinter::Choice>& stored()
{
    // Empty until set or remember is first called; clear empties it again.
    static std::optional<ChosenPrinter::Choice> choice;
    return choice;
}

} // namespace

std::optional<ChosenPrinter::Choice> ChosenPrinter::current()
{
    return stored();
}

void ChosenPrinter::set(const Choice& choice)
{
    stored() = choice;
}

void ChosenPrinter::remember(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        set({ QString(), printer.outputFileName() });
    else
        set({ printer.printerName(), QString() });
}

void ChosenPrinter::clear()
{
    stored().reset();
}

std::optional<QString> ChosenPrinter::applyTo(QPrinter& printer)
{
    const std::optional<Choice>& choice = stored();
    if (!choice)
        return std::nullopt;
    // A non-empty file wins over the name, so a PDF choice never touches the printer name.
    if (!choice->outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice->outputFile);
        return std::nullopt;
    }
    printer.setPrinterName(choice->printerName);
    // Qt keeps the former printer when the name is unknown; printing there instead would surprise.
    if (printer.printerName() != choice->printerName)
        return QStringLiteral("The printer %1 chosen with Printer Setup is not available.")
            .arg(choice->printerName);
    return std::nullopt;
}

} // namespace drav::report
