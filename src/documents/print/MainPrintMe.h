#pragma once

#include "documents/print/DocumentPrintTables.h"
#include "foundation/report/ReportJob.h"

#include <QString>

namespace drav {

class Prompter;

namespace report {
class ReportRunner;
}

// What the document screen's print routine needs from the program around it.
struct PrintContext
{
    report::ReportRunner* runner = nullptr; // the preview window and printer, or a PDF writer
    Prompter* prompter = nullptr; // shows the engine's errors
    QString programFolder; // the templates are read from its dummy folder
    QString reportDatabase; // the report database the prints read (the process's private copy)
    QString headerFolder; // where temp1.mdb and temp2.mdb are read; empty: the dummy folder
    QString chatDatabase; // print kinds 5 to 15
    QString versionText; // "v5.1" and so on, for the preview's title
    bool printingDisabled = false; // a held T.R.A.: the preview has no print and no export button
    bool prePrintedTra = false; // System Option 1, "Use Pre-Printed T.R.A. Paper"
    bool fullPageTra = true; // System Option 0, "Use Full Page T.R.A Format"
    bool separateReceiptPaper = true; // System Option 2, "Use Separate Provisional Receipt Paper"
};

// The preview window's title: "Morvane Direct Selling System " + version + " Previewer     Alt-F4 to exit
// window...".
QString previewTitle(const QString& versionText);

// The engine call of print kind K: template, data files, formulas, destination and the preview's buttons.
// Kinds outside 1..15 set no template and no data file (the run then fails with the engine's error).
report::ReportJob mainPrintJob(
    const PrintContext& context, int kind, int destination, const QString& formula0, const QString& formula1);

// The document screen's print routine: runs print kind K (1 T.R.A., 2 D.R. and REP., 3 S.T.R., 4 item trace,
// 5 chat log, 6 to 15 archived chat logs) to the destination (0 preview, 1 printer) with the two formulas.
// Kinds 2 and 3 print what the report tables hold (fillDocumentPrintTables). An engine error is shown in an
// information box with its text.
void MainPrintMe(
    const PrintContext& context, int kind, int destination, const QString& formula0, const QString& formula1);

// The print kind and formula 0 of a D.R., S.T.R. or REP.: 2 "Aanax='1'", 3 "Aanax='1'", 2 "Aanax='2'".
int documentPrintKind(PrintDocument kind);
QString documentPrintFormula(PrintDocument kind);

// Steps 3 to 6 of submitting a D.R., S.T.R. or REP.: fills the report tables with the document and prints it.
// A failed copy is shown in an information box and prints nothing.
void printStockDocument(const PrintContext& context, PrintDocument kind, const QString& transactionDatabase,
    const QString& number, int destination);

} // namespace drav
