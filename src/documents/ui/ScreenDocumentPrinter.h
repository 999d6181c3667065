#pragma once

#include "documents/DocumentPrinter.h"
#include "documents/print/MainPrintMe.h"

namespace drav {
class Settings;
struct Session;
} // namespace drav

namespace drav::ui {

// The document screen's printer: a T.R.A. prints its statement (filled by the account computation) as print
// kind 1; a D.R., S.T.R. or REP. is copied into the report database and printed as kind 2 or 3. The
// destination is the print setting's, except that a held T.R.A. only goes to the preview, without its print
// and export buttons.
class ScreenDocumentPrinter : public DocumentPrinter
{
public:
    ScreenDocumentPrinter(const Session& session, const Settings& settings, PrintContext context);

    void printDocument(RecordKind kind, const QString& number, bool printingAllowed) override;

    PrintContext& context() { return m_context; }

private:
    const Session& m_session;
    const Settings& m_settings;
    PrintContext m_context;
};

} // namespace drav::ui
