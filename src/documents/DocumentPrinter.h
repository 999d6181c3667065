#pragma once

#include "records/RecordKind.h"

#include <QString>

namespace drav {

// Prints one document through the report engine: fills the report tables of the document (the account
// computation has already filled a T.R.A.'s statement) and runs its template to the print destination.
// With printing not allowed the document goes to the preview without its print and export buttons.
class DocumentPrinter
{
public:
    virtual ~DocumentPrinter() = default;
    virtual void printDocument(RecordKind kind, const QString& number, bool printingAllowed) = 0;
};

} // namespace drav
