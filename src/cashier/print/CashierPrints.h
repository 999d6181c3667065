#pragma once

#include "cashier/AccountJournal.h"
#include "documents/print/MainPrintMe.h"

namespace drav {

class Prompter;
class Settings;

// How a cashier's reprint ended.
enum class ReprintResult {
    Printed, // handed to the report engine (an engine error was shown by it)
    PrintingDisabled, // previewed without print and export: the member's dues or credit limit
    LibraryMissing, // the library warning was shown
    NotFound, // no such receipt or T.R.A.
};

// The cashier's print commands. print carries the runner, prompter, folders and the paper options (System
// Options 0, 1 and 2); files and context are the program's account computation (context.cashierName and the
// settings' values as read); destination is the print destination setting (0 preview, 1 printer).

// Reprint P.R. (F6): the account computed as of the P.R.'s date and time (not the dues view, payments cut,
// hold mark kept), its receipt block, then print kind 1 / screen type 1, or print kind 2 on separate
// receipt paper (System Option 2).
ReprintResult ReprintProvisionalReceipt(const PrintContext& print, const Settings& settings,
    const AccountFiles& files, AccountContext& context, const QString& receiptNumber, int destination);

// Reprint cash or trust receipt (F8) of a T.R.A.: the account computed as of its date in the dues view
// (payments cut at its time, hold mark kept), the receipt block of a cash or I.O.U. T.R.A., then print kind
// 1 with screen type 2 ("CASH Receipt No." mode) or 3 ("Trust Receipt No." mode). A cash T.R.A. prints
// whatever the dues while "Apply Dues Checking even on Cash Purchases" is off or the document screen's T.R.A.
// is submitted; otherwise dues give "A/R Dues detected. Printing disabled." and an exceeded credit limit
// "You reached your Credit Limits. Printing disabled.", and the print is only previewed.
ReprintResult ReprintTraReceipt(const PrintContext& print, const Settings& settings,
    const AccountFiles& files, AccountContext& context, const QString& traNumber, bool cashReceiptMode,
    bool shownDocumentSubmitted, int destination);

// "&Print Blank TRA": empties the statement tables and prints the blank form (always the plain template).
void PrintBlankTra(const PrintContext& print, int destination);

// "Number of Items in a Page": asks "Enter New Number of Items in a Page [1 to 21]:" (the current value as
// default) until a whole number from 1 to 21 or an empty answer, which keeps the value; stores it in
// NumOfItems. Returns the menu entry's caption, "Number of Items in a Page = " and the value.
QString NumberOfItemsInAPage(Settings& settings, Prompter& prompter);

} // namespace drav
