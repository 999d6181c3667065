#pragma once

#include "documents/DocumentEntry.h"
#include "documents/DocumentOutcome.h"
#include "exchange/ExchangeMenu.h"
#include "records/RecordKind.h"

#include <QDate>
#include <QList>
#include <QString>

namespace drav {
class DocumentHeaders;
}

namespace drav::exchange {

// One row of the import lists of a new D.R.: an imported T.R.A. ("T.R.A. #", "Date", " Member Name (Type) -
// Click Button to IMPORT...") or S.T.R. ("S.T.R. #", "Date", " Department - Click Button to IMPORT...").
struct ImportedDocument
{
    QString number;
    QDate date;
    QString name; // the T.R.A.'s "MEMBER (TYPE)", the S.T.R.'s sending department
    QString areaCode; // the T.R.A.'s outlet, the S.T.R.'s sending outlet: the new D.R.'s source
};

// Whether a new D.R. offers the two import lists: at a branch (not the purchasing department), not online,
// in the current year.
bool importListsOffered(const ExchangeContext& context);
// Whether a T.R.A. offers the copy of a submitted D.R.'s lines: at the purchasing department, not online.
bool drCopyOffered(const ExchangeContext& context);

// The imported T.R.A.s or S.T.R.s (kind Tra or Str) of the working copy, highest number first; empty when the
// working copy is missing.
QList<ImportedDocument> importedDocuments(const QString& workingCopy, RecordKind kind);
// "There's no record from Imported TRA File." / "... STR File.".
QString noImportedDocumentsMessage(RecordKind kind);

// The header of a new D.R. filled from a chosen row: S.I. No. "º" and the number, the source, and the
// remarks "Imported TRA No. 000123 from PURCHASING DEPARTMENT...". outletCode is the receiving outlet.
DocumentEntry importedDrEntry(RecordKind kind, const ImportedDocument& document, const QString& outletCode);

// Saves a new D.R. from an imported document through the document rules, then gives it the imported
// document's lines (as they came, posting state included) in one transaction. Refuses before saving when the
// document is no longer in the working copy. Success carries "TRA No. 000123 successfully Imported as D.R.
// No. 000045.".
DocumentOutcome saveImportedDr(DocumentHeaders& headers, RecordKind kind, const QString& importedNumber,
    const DocumentEntry& entry, const QString& workingCopy, const QString& transactionDatabase);

// The purchasing department's copy of a submitted D.R.'s lines into a T.R.A.: the typed number is trimmed and
// padded to six digits; "Sorry, D.R. No. ... not found in D.R. database." and "Sorry, D.R. No. ... is not yet
// SUBMITTED to Server." refuse. Success carries the number of the D.R.
DocumentOutcome copyDrLinesIntoTra(
    const QString& transactionDatabase, const QString& traNumber, const QString& typedDrNumber);

} // namespace drav::exchange
