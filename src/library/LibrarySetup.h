#pragma once

#include "records/AreaStore.h"
#include "records/CodeListStore.h"
#include "records/ItemStore.h"
#include "records/TraRangeStore.h"

#include <QList>
#include <QString>

namespace drav {

class Prompter;

// The six tabs of the library setup, in their order on the screen.
enum class LibraryTab { Areas, TraRanges, Items, Prices, Descriptions, Types };

// Who works on the library: the level and whether the master account is logged in.
struct LibraryUser
{
    int level = 0;
    bool masterAccount = false;
};

// The result of one edit. Refused carries the warning to show; Done may carry a notice.
struct SetupOutcome
{
    enum class Result {
        Done,
        Refused, // a rule said no: message is the warning
        Declined, // the person answered No, cancelled, or gave an empty or unchanged answer: nothing changed
    };
    Result result = Result::Done;
    QString message = {};

    bool done() const { return result == Result::Done; }
};

// What leaving a code field of an add box shows: the padded code, whether it exists ("Existed..." or
// "Available...") and, for an existing code, its current values.
struct CodeLookup
{
    QString code;
    bool exists = false;
    QString status() const;
};

// The rules of the library setup screen, for the screen and for dravctl. Each call opens the library (and the
// transaction database for the in-use checks) for its own work; questions go through the prompter before
// anything is written.
class LibrarySetup
{
public:
    LibrarySetup(QString libraryDatabase, QString transactionDatabase, LibraryUser user, Prompter& prompter);

    // A typed code trimmed and padded on the left with "0" to its width (longer codes stay as typed).
    static QString padCode(const QString& typed, int width);
    static constexpr int AreaCodeWidth = 6;
    static constexpr int ItemCodeWidth = 8;
    static constexpr int ListCodeWidth = 2; // description and type codes
    static constexpr int PriceCodeWidth = 3;

    // Whether the user may open a tab at all: the T.R.A. ranges need level 5. Refused carries the warning.
    SetupOutcome mayOpen(LibraryTab tab) const;

    // --- Areas ---
    // Adding and deleting areas is for level 5: Refused carries the warning.
    SetupOutcome mayAddOrDeleteAreas() const { return needsLevel5(); }
    QList<AreaRow> areas(AreaColumn orderBy = AreaColumn::Description) const;
    CodeLookup lookupArea(const QString& typedCode, AreaRow* current = nullptr) const;
    // The add box's save: pads the code, checks it and the town, adds or updates. Level 5 only.
    SetupOutcome saveArea(const AreaRow& typed);
    SetupOutcome deleteArea(const QString& code);
    // Asks for the new text of one description ("Enter New Barangay/Town/City for:" or "Enter New Province
    // for:"), then for the confirmation.
    SetupOutcome changeAreaText(const QString& code, AreaColumn column);

    // --- T.R.A. ranges (level 5) ---
    QList<TraRangeRow> traRanges() const;
    SetupOutcome addTraRange(const TraRangeRow& row);
    SetupOutcome updateTraRange(const TraRangeRow& row);
    SetupOutcome deleteTraRange(qint64 rowId);

    // --- Items ---
    QList<ItemRow> items(ItemOrder order = ItemOrder::Name) const;
    CodeLookup lookupItem(const QString& typedCode, ItemRow* current = nullptr) const;
    // The description or type text of a code for the add box's read-only fields: "UNKNOWN" when not found.
    QString listText(CodeList list, const QString& typedCode) const;
    // The add box's save: pads the three codes, checks them and the name, copies the two texts in.
    SetupOutcome saveItem(const ItemRow& typed);
    SetupOutcome deleteItem(const QString& code);
    SetupOutcome changeItemName(const QString& code);
    // A pick from the description or type list: sets the code and the copied text.
    SetupOutcome pickItemCode(const QString& itemCode, CodeList list, const QString& listCode);
    // The master account's clean-up of the item names. Done carries "Finished trimming apostrophes.".
    SetupOutcome trimApostrophes();

    // --- Prices ---
    QList<ItemPriceRow> prices(const QString& itemCode) const;
    // Checks a price row as typed in the grid (code padded to three digits, dates, a number) and adds it
    // (rowId 0) or rewrites it.
    struct TypedPrice
    {
        qint64 rowId = 0;
        QString code;
        QString description;
        QString from;
        QString to;
        QString price;
    };
    SetupOutcome savePrice(const QString& itemCode, const TypedPrice& typed);
    // The bulk change of the end dates equal to one price row's end date, for every item with its price code.
    SetupOutcome changeEndDates(const QString& priceCode, const QDate& oldDate);
    SetupOutcome removePrice(qint64 rowId);

    // --- Descriptions and types ---
    QList<CodeListRow> codeList(CodeList list) const;
    CodeLookup lookupListCode(CodeList list, const QString& typedCode, CodeListRow* current = nullptr) const;
    SetupOutcome saveListCode(CodeList list, const CodeListRow& typed);
    SetupOutcome deleteListCode(CodeList list, const QString& code);
    // "Enter New Description for:", the confirmation, then the question whether to cascade the new text into
    // the items that carry the code.
    SetupOutcome changeListText(CodeList list, const QString& code);

private:
    bool protectedItem(const ItemRow& item) const;
    bool confirmChange(const QString& oldValue, const QString& newValue);
    bool confirmDelete(const QString& what, const QString& code);
    SetupOutcome needsLevel5() const;

    QString m_library;
    QString m_transaction;
    LibraryUser m_user;
    Prompter& m_prompter;
};

} // namespace drav
