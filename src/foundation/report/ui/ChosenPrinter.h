#pragma once

#include <QString>
#include <optional>

class QPrinter;

namespace drav::report {

// The printer chosen with Printer Setup (the main menu's printer entry): every later print of the run goes
// there instead of to the system's default printer, and every print dialog opens on it. A PDF file chosen
// in the dialog in place of a printer receives the later prints in the same way.
class ChosenPrinter
{
public:
    struct Choice
    {
        QString printerName; // a printer of the system
        QString outputFile; // or a PDF file; then the printer name is empty
    };

    // The choice of this run, if one was made.
    static std::optional<Choice> current();
    static void set(const Choice& choice);
    // Remembers what a print dialog was left pointing at.
    static void remember(const QPrinter& printer);
    static void clear();

    // Points a printer at the choice (nothing changes when none was made). Gives the reason when the chosen
    // printer is no longer there; the printer is then left as it was.
    static std::optional<QString> applyTo(QPrinter& printer);
};

} // namespace drav::report
