#pragma once

#include "foundation/Formats.h"
#include "records/AccountState.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

// A member's account is never stored: it is recomputed on demand from the T.R.A.s and the payments (OFR) of
// the member, into the work tables of the report database (journal2, journaltemp, journal, payjournal,
// payment2, payment, prompt) and, for a full computation, into the statement tables tra1 to tra4. The
// cashier's ledger grid and the T.R.A. statement templates read those tables.
//
// Every function here opens its files for the one call and closes them. The work tables of one call are
// written in one transaction of the report database, reading the shared files as one snapshot; what a full
// computation keeps (the T.R.A.'s nets, prompt and held mark) is then written in one transaction of the
// transaction database, so a failure leaves neither half-filled tables nor a half-written T.R.A. Engine
// faults come out as DbError.
namespace drav {

class Clock;
class Settings;

// The files a computation reads and writes.
struct AccountFiles
{
    QString transactionDatabase; // TRA, TRADETAILS, OFR, MEMBERS (read; TRA's nets, prompt, recdesc written)
    QString libraryDatabase; // ITEMS, DISCOUNT (read)
    QString reportDatabase; // the work tables (the process's private copy of dumrep.mdb)
};

// Which T.R.A.s a query counts, by the marks at the end of recdesc.
enum class TraFilter {
    SubmittedOnly, // recdesc ends with the submitted mark
    NotHeld, // recdesc does not end with the held mark
    Any, // no condition on recdesc
};

// The kind of document a computation is made for.
enum class JournalDocument {
    Tra = 1, // a T.R.A.
    Receipt = 2, // a provisional receipt (rows of OFR sharing one orno)
};

// The context of a run: what the caller sets before calling. Callers keep one object for the program's
// lifetime (the as-of time carries over from one full computation to later journal builds) and set the
// flags for each call.
struct AccountContext
{
    QDate asOf; // the cut-off date D
    // The cut-off time T on D. ComputeAccount sets it to the time of the document it computes (or to the
    // current time when the document is not found); BuildJournal called alone uses what the last
    // ComputeAccount left. Before any ComputeAccount it is the end of the day, so the whole of D counts.
    QTime asOfTime = QTime(23, 59, 59);
    // Dues view: only submitted T.R.A.s count. Yes for every caller except the T.R.A. print of the document
    // screen and the P.R. reprint.
    bool duesView = true;
    // Payments at any date: yes for the cashier display and the journal alone; no for prints and reprints
    // (payments are then cut at D and T, post-dated checks excepted).
    bool paymentsAtAnyDate = true;
    // The printed T.R.A. is a cash ("CSH") one.
    bool cashDocument = false;
    // Yes for every caller except the T.R.A. print of the document screen, which alone adds or removes the
    // held mark.
    bool keepHoldMark = true;
    // "Apply Dues Checking even on Cash Purchases" (System Option 4, read in the non-zero form).
    bool duesCheckOnCash = false;
    // T.R.A. item lines per printed page: the setting NumOfItems (1 to 21), at most 12 unless "Use Full Page
    // T.R.A Format" (System Option 0) is on.
    int itemsPerPage = 21;
    bool fullPageTra = true;
    // The shown T.R.A. was already submitted when the print was asked for: a cash T.R.A. is then never
    // held, whatever the dues.
    bool documentSubmitted = false;
    // The account state: the caller resets it to Clear before a computation (or the two runs of a T.R.A.
    // print); ComputeAccount sets OverCreditLimit when the available credit is negative and then PastDue
    // when the earliest unpaid due date is before the as-of date.
    AccountState accountState = AccountState::Clear;
    // Today and now (the current time stands in for the as-of time of a document not found); null for the
    // system clock.
    const Clock* clock = nullptr;
    // The cashier's name printed on receipts (realname of the logged-in user when System Option 3 is on,
    // empty otherwise): read by FillCashBlock and FillReceiptBlock.
    QString cashierName;

    // The volume filter (month-to-date, year-to-date, monthly discount, stored prompts): submitted only in
    // the dues view, not held otherwise.
    TraFilter volumeFilter() const;
    // The filter of the journal's credit query for a document of the kind.
    TraFilter journalCreditFilter(JournalDocument kind) const;

    // Reads duesCheckOnCash (option 4), itemsPerPage (NumOfItems) and fullPageTra (option 0) from the
    // settings; the run flags are left as they are.
    void readSettings(const Settings& settings);

    // The context of a user's computations: the settings read as readSettings does, the clock, and the
    // user's real name as the cashier's name when "the encoder's name on T.R.A.s" (System Option 3, read in
    // the "=1" form) is on. The run flags keep their defaults.
    static AccountContext forUser(const Settings& settings, const Clock& clock, const QString& realName);
};

// ---- Type groups ----------------------------------------------------------------------------------------

// Amounts of the five type groups; index 0 is group 1.
using GroupTotals = std::array<double, 5>;

// The group (1 to 5) of an item type code by its numeric value: 2 -> 1; 1 and 3..39 -> 2; 40..59 -> 3;
// 60..79 -> 4; 81..99 -> 5. Any other code (0, 80, above 99, not numeric) is in no group: 0.
int typeGroup(const QString& typeCode);

// Sum of the five amounts.
double groupSum(const GroupTotals& totals);

// The five group totals of one T.R.A., each to the centavo: the net amounts of its item lines, each added to
// the group of its item's type code. Lines whose item is missing from the library or in no group add
// nothing.
GroupTotals TypeTotals(const AccountFiles& files, const QString& traNumber);

// The discount fraction of the bracket of DISCOUNT (orders = group, min <= amount <= max, the amount taken
// to the centavo): its discount divided by 100, or 0 when no bracket holds the amount.
double DiscountRate(const QString& libraryDatabase, int group, double amount);
// The same bracket's discount percent as stored, or nothing when no bracket holds the amount.
std::optional<double> discountPercent(const QString& libraryDatabase, int group, double amount);

// The volume discount of a member's month: the member's T.R.A.s of month m of year y counted by the
// context's volume filter (the whole month, every type, no time cut), their group totals, and
// sum over the groups of (month total / 1.12 x rate), rounded to two decimals (halves away from zero).
// 0 when noDiscount is set.
double MonthlyDiscount(const AccountFiles& files, const AccountContext& context, const QString& memberCode,
    int month, int year, bool noDiscount);

// ---- The journal ----------------------------------------------------------------------------------------

// Empties and refills journal2, journaltemp, journal, payjournal, payment2 and payment for the member as of
// context.asOf and context.asOfTime, counting T.R.A.s by the context's journal credit filter for the
// document kind and payments at any date or cut at D and T (post-dated checks always count; "CHECK (BAD)"
// and "BAL" payments never). Every journal row is left unpaid and without prompt discount: a caller that
// uses the journal alone reads credits less payments.
void BuildJournal(const AccountFiles& files, const AccountContext& context, const QString& memberCode,
    JournalDocument kind);

// One unpaid due date of the statement.
struct DueSlot
{
    QDate dueDate;
    Money amountDue; // credits less payments; 0 when below 0.50
    Money promptDiscount;
};

// What ComputeAccount found: the statement figures and the flags it decided.
struct AccountFigures
{
    bool documentFound = false; // the T.R.A. (or the receipt's OFR rows) exists
    bool noDiscount = false; // the T.R.A.'s StatCode is "2"
    bool notReceivable = false; // outlet 000099, or a T.R.A. that is not "OTC"
    GroupTotals monthToDate {};
    GroupTotals yearToDate {};
    GroupTotals document {}; // the T.R.A.'s own group totals (zero for a receipt)
    // Discount percent per group: the bracket's percent for the month-to-date total; nothing when no
    // bracket matches or the no-discount flag is set.
    std::array<std::optional<double>, 5> discountPercent {};
    std::optional<Money> creditLimit; // the member's Credits; nothing when the member is not found
    Money documentTotal; // I
    Money promptDiscount; // P
    Money netInvoice; // N = I - P
    Money outstanding; // O: credits less payments of the unpaid journal lines
    Money previousBalance; // B
    Money amountAdded; // A
    Money currentBalance; // C
    Money availableCredit; // V
    QList<DueSlot> dueSlots; // the first seven unpaid due dates, earliest first
    int unpaidDueDates = 0; // how many unpaid due dates there are (an eighth is in no slot)
    AccountState accountState = AccountState::Clear;
};

// The full computation for one document: a T.R.A. (kind Tra, traNumber) or a P.R. (kind Receipt,
// receiptNumber; traNumber then names no T.R.A. or is empty). Sets context.asOfTime, empties tra1 to tra5
// and prompt, builds the journal, grants the prompt discounts per month, sets the paid flags, fills tra1 to
// tra4, writes the T.R.A.'s nets and prompt, adds or removes its held mark unless context.keepHoldMark, and
// sets context.accountState (see there). Run twice for a T.R.A. print: the second run sees what the first
// wrote back. Throws DbError when a file is missing (callers check the library first).
AccountFigures ComputeAccount(const AccountFiles& files, AccountContext& context, const QString& memberCode,
    const QString& traNumber, JournalDocument kind, const QString& receiptNumber = {});

// ---- Reading the finished journal ---------------------------------------------------------------------

// One row of journal, its amounts as the work table holds them (sums of stored amounts, not rounded here).
struct JournalLine
{
    int months = 0; // month number (1 to 12) of the purchase date
    QDate dueDate;
    double credits = 0;
    double payment = 0;
    double promptDisc = 0;
    bool paid = false;
};

// The journal as the cashier's ledger shows it: unpaid lines first, each part by due date, then month.
QList<JournalLine> readJournal(const QString& reportDatabase);

// The dues figures of the cashier screen.
struct Dues
{
    Money credit; // unpaid lines: credits
    Money payment; // unpaid lines: payments
    Money balance; // credit - payment
    Money pastDueCredit; // unpaid lines due before the as-of date (a Sunday due date counts as Monday)
    Money pastDuePayment;
    Money pastDueBalance;
};

// Reads the six dues amounts from the finished journal as of the date.
Dues PutDues(const QString& reportDatabase, const QDate& asOf);

// The status of a ledger line against the date of a payment.
enum class LineStatus {
    OnTime, // "On Time": the (Sunday-adjusted) due date is the payment date
    Advance, // "Advance": it is later
    PastDue, // "Past Due": it is earlier
};
QString lineStatusText(LineStatus status);

// A Sunday due date moves to the Monday after it.
QDate effectiveDueDate(const QDate& dueDate);

// What paying one ledger line on a date means.
struct Settlement
{
    LineStatus status = LineStatus::OnTime;
    QDate effectiveDueDate;
    Money amountDue; // credits - (payment + promptdisc); credits - payment when past due
    Money promptDiscount; // granted with a full payment; 0 when past due
    double surchargeRate = 0; // surpercent of the SURCHARGE bracket of the amount due (0 when none)
    Money surcharge; // rate x amount due when past due, rounded to two decimals; 0 otherwise
};

// Settles one ledger line on the payment date. The surcharge rate is read from the library (0 when the
// library or a bracket is missing).
Settlement SettleLine(const JournalLine& line, const QDate& paymentDate, const QString& libraryDatabase);

// ---- Receipt blocks of the statement --------------------------------------------------------------------

// The receipt block (tra5) of a P.R.: its OFR rows summed, the amount under "On-Time:", "Past Due:" or
// "Adv. Payment:" by comparing the P.R.'s date with its due date (no Sunday rule here), its prompt discount;
// a "BAL" P.R. shows its amount only under "Misc. A/R:". The cashier is context.cashierName.
void FillReceiptBlock(const AccountFiles& files, const AccountContext& context, const QString& memberCode,
    const QString& receiptNumber, const QDate& receiptDate, const QDate& receiptDueDate);

// The receipt block of a cash T.R.A. ("-CSH": the cash receipt number and the whole net amount paid on
// time) or only the heading's number suffix of an I.O.U. T.R.A. ("-IOU"). Appends the suffix to tra1's
// TRANo.
void FillCashBlock(const AccountFiles& files, const AccountContext& context, const QString& memberCode,
    const QString& traNumber, const QString& suffix);

// Empties tra1 to tra5 for a blank T.R.A. form.
void clearStatementTables(const QString& reportDatabase);

// ---- Names on the statement -----------------------------------------------------------------------------

// The print name of a stored name: "DELA CRUZ, JUAN (SPONSOR) D." -> "DELA CRUZ, JUAN D."; a text after "@"
// becomes " - " and that text ("... D.@CHECK 1234" -> "DELA CRUZ, JUAN D. - CHECK 1234").
QString printName(const QString& storedName);

} // namespace drav
