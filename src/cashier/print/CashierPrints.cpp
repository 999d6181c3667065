/*
 * Runs the cashier's reprint, blank-form and page-size commands. Each reprint checks that the
 * library database file exists. It reads the document's member and dates in a short read-only
 * scope, sets the context's run flags, computes the account and fills the statement tables. It
 * then hands a print kind and screen type to PrintMePay, which picks the template. The T.R.A.
 * receipt reprint can turn printing off by account state, leaving only a preview.
 */
#include "cashier/print/CashierPrints.h"

#include "cashier/print/PrintMePay.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Lookups.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "records/ReceiptStore.h"
#include "records/TraStore.h"
#include "records/TraType.h"

#include <QFileInfo>

namespace drav {

using namespace Qt::StringLiterals;

namespace {

// Highest value accepted for items per page.
constexpr int MaxItemsPerPage = 21;

// Warns only when a prompter is present; without one the caller still gets false, silently.
bool libraryPresent(const PrintContext& print, const Settings& settings, const AccountFiles& files)
{
    if (QFileInfo(files.libraryDatabase).isFile())
        return true;
    if (print.prompter)
        print.prompter->messageBox(
            Prompter::Icon::Warning, libraryNotFoundMessage(settings.companyWebAddress()));
    return false;
}

} // namespace

ReprintResult ReprintProvisionalReceipt(const PrintContext& print, const Settings& settings,
    const AccountFiles& files, AccountContext& context, const QString& receiptNumber, int destination)
{
    if (!libraryPresent(print, settings, files))
        return ReprintResult::LibraryMissing;
    QString member;
    QDate date;
    QDate due;
    {
        // The read-only connection is scoped so it closes before the computation and fill
        // functions open their own connections on the same files.
        Database db(files.transactionDatabase, Database::Mode::ReadOnly);
        const std::optional<Receipt> receipt = ReceiptStore(db).find(receiptNumber);
        if (!receipt)
            return ReprintResult::NotFound;
        member = receipt->paycode;
        date = receipt->dates;
        due = receipt->duedate;
    }
    context.asOf = date;
    context.duesView = false;
    context.paymentsAtAnyDate = false;
    context.cashDocument = false;
    context.keepHoldMark = true;
    // The receipt is the document, so no T.R.A. number is passed.
    ComputeAccount(files, context, member, QString(), JournalDocument::Receipt, receiptNumber);
    FillReceiptBlock(files, context, member, receiptNumber, date, due);
    // Separate receipt paper uses print kind 2 with screen type 0. Otherwise kind 1 prints in
    // receipt-reprint mode.
    if (settings.option(SystemOption::SeparateReceiptPaper, OptionRead::ExactlyOne))
        PrintMePay(print, pay_print::SeparateReceipt, 0, false, destination, {}, {});
    else
        PrintMePay(print, pay_print::Statement, pay_screen::ReceiptReprint, false, destination, {}, {});
    return ReprintResult::Printed;
}

ReprintResult ReprintTraReceipt(const PrintContext& print, const Settings& settings,
    const AccountFiles& files, AccountContext& context, const QString& traNumber, bool cashReceiptMode,
    bool shownDocumentSubmitted, int destination)
{
    if (!libraryPresent(print, settings, files))
        return ReprintResult::LibraryMissing;
    QString member;
    QDate date;
    QString type;
    {
        Database db(files.transactionDatabase, Database::Mode::ReadOnly);
        const std::optional<DocumentHeader> tra = TraStore(db).find(traNumber);
        if (!tra)
            return ReprintResult::NotFound;
        member = tra->partyCode;
        date = tra->date;
        type = tra->traType.trimmed().toUpper();
    }
    // A type that does not parse is not treated as cash.
    const std::optional<TraType> traType = parseTraType(type);
    const bool cash = traType == TraType::Cash;
    context.accountState = AccountState::Clear;
    context.asOf = date;
    context.duesView = true;
    context.paymentsAtAnyDate = false;
    context.cashDocument = cash;
    context.keepHoldMark = true;
    ComputeAccount(files, context, member, traNumber, JournalDocument::Tra);
    if (const std::optional<QString> suffix = statementSuffix(traType))
        FillCashBlock(files, context, member, traNumber, *suffix);

    // The override comes after the computation and the table fills. The printed tables keep the
    // computed figures, and only the disable decision changes.
    if (cash && (!context.duesCheckOnCash || shownDocumentSubmitted))
        context.accountState = AccountState::Clear;
    // A copy is changed, so the caller's print context keeps printing enabled.
    PrintContext run = print;
    if (context.accountState != AccountState::Clear) {
        run.printingDisabled = true;
        if (print.prompter)
            print.prompter->messageBox(Prompter::Icon::Warning,
                context.accountState == AccountState::PastDue
                    ? u"A/R Dues detected. Printing disabled."_s
                    : u"You reached your Credit Limits. Printing disabled."_s);
    }
    PrintMePay(run, pay_print::Statement,
        cashReceiptMode ? pay_screen::CashReceipt : pay_screen::TrustReceipt, false, destination, {}, {});
    return run.printingDisabled ? ReprintResult::PrintingDisabled : ReprintResult::Printed;
}

void PrintBlankTra(const PrintContext& print, int destination)
{
    clearStatementTables(print.reportDatabase);
    PrintMePay(print, pay_print::Statement, pay_screen::BlankTra, true, destination, {}, {});
}

QString NumberOfItemsInAPage(Settings& settings, Prompter& prompter)
{
    // Loops until a value is accepted or the answer is empty. A cancelled box reads as empty
    // through value_or and keeps the stored value.
    for (;;) {
        const std::optional<QString> answer
            = prompter.inputBox(u"Enter New Number of Items in a Page [1 to 21]:"_s, QString(),
                formatNumber(settings.numOfItems(), patterns::count));
        const QString typed = answer.value_or(QString()).trimmed();
        if (typed.isEmpty())
            break;
        bool whole = false;
        const int lines = typed.toInt(&whole);
        // toInt fails on text such as "12a", so out-of-range and non-numeric answers get the same
        // message and the prompt repeats.
        if (whole && lines >= 1 && lines <= MaxItemsPerPage) {
            settings.setNumOfItems(lines);
            break;
        }
        prompter.messageBox(
            Prompter::Icon::Information, u"Only numeric values [1 to 21] are allowed here."_s);
    }
    return u"Number of Items in a Page = "_s + QString::number(settings.numOfItems());
}

} // namespace drav
