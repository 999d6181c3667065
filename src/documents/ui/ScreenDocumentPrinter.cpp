/*
 * Prints a document of the screen. It starts from the stored print context, sets this call's
 * printing flag, version text and the three layout options, and then sends a T.R.A. to
 * MainPrintMe, or a D.R., S.T.R. or REP. to printStockDocument.
 */
#include "documents/ui/ScreenDocumentPrinter.h"

#include "foundation/Settings.h"
#include "session/Session.h"

#include <optional>

namespace drav::ui {

ScreenDocumentPrinter::ScreenDocumentPrinter(
    const Session& session, const Settings& settings, PrintContext context)
    : m_session(session)
    , m_settings(settings)
    , m_context(std::move(context))
{ }

void ScreenDocumentPrinter::printDocument(RecordKind kind, const QString& number, bool printingAllowed)
{
    // Working on a copy keeps the per-call flags out of the stored context.
    PrintContext context = m_context;
    context.printingDisabled = !printingAllowed;
    context.versionText = m_session.versionText;
    context.prePrintedTra = m_settings.option(SystemOption::PrePrintedTra, OptionRead::ExactlyOne);
    context.fullPageTra = m_settings.option(SystemOption::FullPageTra, OptionRead::ExactlyOne);
    context.separateReceiptPaper
        = m_settings.option(SystemOption::SeparateReceiptPaper, OptionRead::ExactlyOne);
    // Destination 0 is used whenever printing is not allowed, whatever the print setting says.
    const int destination = printingAllowed ? m_settings.printDestination() : 0;
    if (kind == RecordKind::Tra) {
        MainPrintMe(context, 1, destination, QString(), QString());
        return;
    }
    std::optional<PrintDocument> document;
    if (kind == RecordKind::Dr)
        document = PrintDocument::Dr;
    else if (kind == RecordKind::Str)
        document = PrintDocument::Str;
    else if (kind == RecordKind::Rep)
        document = PrintDocument::Rep;
    // A kind outside these three leaves document empty, and nothing is printed.
    if (document)
        printStockDocument(context, *document, m_session.paths.transactionDatabase, number, destination);
}

} // namespace drav::ui
