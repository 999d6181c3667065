/*
 * Decides, for each exchange entry of the utilities menu, its caption, whether the menu shows it
 * and why it may still be refused. The rules read only the ExchangeContext: user level, head
 * office or branch, active branch, and active versus current year. exchangeEntryBlocked serves
 * callers outside the menu. It first applies the visibility rule and then the same refusal the
 * menu applies.
 */
#include "exchange/ExchangeMenu.h"

namespace drav::exchange {

using namespace Qt::StringLiterals;

namespace {

bool atPurchasing(const ExchangeContext& c)
{
    // Compared without regard to case but untrimmed, so a branch name with spaces around it does
    // not count as purchasing here.
    return c.activeBranch.compare(QString::fromUtf16(PurchasingBranch), Qt::CaseInsensitive) == 0;
}

bool currentYear(const ExchangeContext& c)
{
    // The active year is text and the current year a number, so the number is formatted before the
    // comparison.
    return c.activeYear == QString::number(c.currentYear);
}

bool isImport(ExchangeEntry entry)
{
    // Only the library export and the document entry move data out; the document entry is treated
    // as not an import even at a branch.
    return entry != ExchangeEntry::LibraryExport && entry != ExchangeEntry::Documents;
}

} // namespace

QString exchangeEntryCaption(ExchangeEntry entry, const ExchangeContext& context)
{
    switch (entry) {
    case ExchangeEntry::LibraryImport:
        return u"&Import Library Database (Copy Data to this Branch)"_s;
    case ExchangeEntry::LibraryExport:
        return u"&Export Library Database (Copy Data from this Branch)"_s;
    case ExchangeEntry::Documents:
        // The same entry is an export at the head office and an import at a branch, so its caption
        // follows context.online.
        return context.online ? u"Export TRA/STR File to Morvane Website (Copy Data from this Branch)"_s
                              : u"Import TRA/STR File from PURCHASING (Copy Data to this Branch)"_s;
    case ExchangeEntry::Override:
        return u"Import Inventory &Override (Copy Data to this Branch)"_s;
    case ExchangeEntry::Users:
        return u"Import Offline Users Database"_s;
    case ExchangeEntry::CleanWrong:
        return u"Clean TRA's with Wrong Imported Data"_s;
    }
    return {};
}

bool exchangeEntryShown(ExchangeEntry entry, const ExchangeContext& c)
{
    // Below level 3 no exchange entry is shown at all.
    if (c.level < 3)
        return false;
    switch (entry) {
    case ExchangeEntry::LibraryImport:
    case ExchangeEntry::Override:
    case ExchangeEntry::Users:
        return true;
    case ExchangeEntry::LibraryExport:
        return c.level >= 4;
    case ExchangeEntry::Documents:
        // For example, online at PURCHASING in the current year shows it (export), and offline at
        // another branch in the current year shows it too (import). Any past year hides it.
        return currentYear(c) && (c.online ? atPurchasing(c) : !atPurchasing(c));
    case ExchangeEntry::CleanWrong:
        return !c.online && c.areaCode != u"000013"_s;
    }
    return false;
}

std::optional<QString> exchangeEntryRefusal(ExchangeEntry entry, const ExchangeContext& c)
{
    // The document entry is an export on the head office; every other entry there that brings data in is
    // an import.
    if (c.online && isImport(entry) && c.level < 5)
        return u"Sorry, Only users with Level Access of 5 can use this option Online."_s;
    return std::nullopt;
}

std::optional<QString> exchangeEntryBlocked(ExchangeEntry entry, const ExchangeContext& c)
{
    // The default case covers the import, override and users entries, which are hidden only for
    // lack of level.
    if (!exchangeEntryShown(entry, c)) {
        switch (entry) {
        case ExchangeEntry::LibraryExport:
            return u"The library export is for level 4 and up."_s;
        case ExchangeEntry::Documents:
            return c.online
                ? u"The document export runs on the head office, in branch PURCHASING of the current year."_s
                : u"The document import runs at a branch other than PURCHASING, in the current year."_s;
        case ExchangeEntry::CleanWrong:
            return u"The repair of wrong imports runs at a branch only."_s;
        default:
            return u"This option is for level 3 and up."_s;
        }
    }
    // A shown entry still gets the level-5 refusal the menu would give online.
    return exchangeEntryRefusal(entry, c);
}

} // namespace drav::exchange
