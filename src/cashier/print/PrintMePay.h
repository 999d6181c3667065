#pragma once

#include "documents/print/MainPrintMe.h"

namespace drav {

// The cashier's prints (the counterpart of the document screen's MainPrintMe).
namespace pay_print {
inline constexpr int Statement
    = 1; // a T.R.A. statement or receipt on the statement form (screen types below)
inline constexpr int SeparateReceipt = 2; // a P.R. on its own paper
inline constexpr int IndividualLedger = 3;
inline constexpr int MonthToDate = 4;
} // namespace pay_print

// Screen types of print kind 1.
namespace pay_screen {
inline constexpr int ReceiptReprint = 1; // a P.R. reprinted on the statement form
inline constexpr int CashReceipt = 2;
inline constexpr int TrustReceipt = 3;
inline constexpr int BlankTra = 4;
} // namespace pay_screen

// The template of a cashier print: the plain template when "Use Pre-Printed T.R.A. Paper" (System Option 1)
// is off or the print is a blank T.R.A., otherwise the pre-printed one:
//   1/1 tra.rpt | traprint.rpt;  1/2 the same, or traor.rpt on separate receipt paper (System Option 2);
//   1/3 and 1/4 tra.rpt | traprint.rpt, or trafull.rpt | trafullprint.rpt with the full-page format
//   (System Option 0); 2 traor.rpt | traorprint.rpt; 3 indledge.rpt; 4 CBFDOTC.rpt. Empty for other kinds.
QString payTemplateName(const PrintContext& context, int kind, int screenType, bool blank);

// The engine call of a cashier print: the template above, the report database as data file 0 (data file 1
// empty), the two formulas (print kind 4 always passes "aaNax2 = 'INDIVIDUAL REPORT'" as its second), the
// preview's title and buttons; a disabled print only ever goes to the preview.
report::ReportJob payPrintJob(const PrintContext& context, int kind, int screenType, bool blank,
    int destination, const QString& formula1, const QString& formula2);

// Runs a cashier print; an engine error is shown in an information box with its text.
void PrintMePay(const PrintContext& context, int kind, int screenType, bool blank, int destination,
    const QString& formula1, const QString& formula2);

} // namespace drav
