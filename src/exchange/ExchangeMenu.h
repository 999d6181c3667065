#pragma once

#include <QString>
#include <optional>

namespace drav::exchange {

// The active branch of the head office's purchasing department.
inline constexpr char16_t PurchasingBranch[] = u"PURCHASING";

// The exchange entries of the cashier screen's "&Utilities" menu.
enum class ExchangeEntry {
    LibraryImport,
    LibraryExport,
    Documents, // document import at a branch, document export at the head office
    Override,
    Users,
    CleanWrong,
};

// What the entries' rules look at.
struct ExchangeContext
{
    int level = 0;
    bool online = false; // the head office ("ONLINE")
    QString activeBranch;
    QString activeYear;
    int currentYear = 0;
    QString areaCode; // the branch's outlet code
};

// The entry's caption; the document entry's depends on where it runs.
QString exchangeEntryCaption(ExchangeEntry entry, const ExchangeContext& context);
// Whether the menu shows the entry.
bool exchangeEntryShown(ExchangeEntry entry, const ExchangeContext& context);
// Why a shown entry may still not run (the head office's imports need level 5); nothing when it may.
std::optional<QString> exchangeEntryRefusal(ExchangeEntry entry, const ExchangeContext& context);

// For a command that runs an entry without the menu: the refusal, or a sentence saying where and for whom the
// entry is offered when the menu would not show it.
std::optional<QString> exchangeEntryBlocked(ExchangeEntry entry, const ExchangeContext& context);

} // namespace drav::exchange
