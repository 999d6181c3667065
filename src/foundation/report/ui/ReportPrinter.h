#pragma once

#include "foundation/report/ReportDocument.h"

#include <QString>
#include <optional>

class QPrinter;

namespace drav::report {

// Prints laid-out pages on a printer.
class ReportPrinter
{
public:
    // Prints the pages the printer's range asks for (all of them when it asks for none). The printer takes
    // the document's page size and orientation and prints from the paper's corner, as the PDF does.
    static std::optional<QString> print(const ReportDocument& document, QPrinter& printer);

    // True when the computer has a printer to print on.
    static bool hasPrinter();
};

} // namespace drav::report
