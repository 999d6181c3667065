#pragma once

#include <QString>

namespace drav {

// The documents printed through the report database's copies of the stock tables.
enum class PrintDocument {
    Dr, // D.R.: dr/drdetails into dr/drdetails
    Str, // S.T.R.: str/strdetails into str/strdetails
    Rep, // REP.: rep/repdetails into the D.R. tables dr/drdetails, printed with the D.R. template
};

// What a fill copied.
struct FilledDocument
{
    int headers = 0; // 0 when the document does not exist: the print that follows is an empty form
    int lines = 0;
};

// Empties the report tables of the document's kind and copies the one document (header, then its item lines
// in their order of entry) into them, all in one transaction of the report database: either the tables hold
// exactly this document or, when anything fails, they are left as they were and DbError is thrown, so a
// failed copy never prints another document's rows. The transaction database is only read.
FilledDocument fillDocumentPrintTables(const QString& transactionDatabase, const QString& reportDatabase,
    PrintDocument kind, const QString& number);

// "D.R.", "S.T.R.", "REP." for messages.
QString printDocumentLabel(PrintDocument kind);

} // namespace drav
