/*
 * Carries out the library setup rules for areas, T.R.A. ranges, items, prices and the description
 * and type lists. Each public method first pads and cleans what was typed, then checks the user's
 * rights and the entry rules, then puts any question to the prompter, and only then opens the
 * library database for writing. Read methods open the library read-only. The area and item delete
 * checks also open the transaction database read-only. Calls share nothing but the user, the two
 * database paths and the prompter, so they can be made in any order.
 */
#include "library/LibrarySetup.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Prompter.h"
#include "foundation/Text.h"
#include "records/LibraryCodeUse.h"

namespace drav {

using namespace Qt::StringLiterals;

namespace {

using Result = SetupOutcome::Result;

// Builds a Refused outcome whose message is the warning the caller shows.
SetupOutcome refused(const QString& message)
{
    return { Result::Refused, message };
}

// A Declined outcome carries no message, because nothing was wrong and nothing changed.
SetupOutcome declined()
{
    return { Result::Declined };
}

// Compared case-insensitively against the trimmed item name, so "  discount " also matches.
const QString DiscountItemName = u"DISCOUNT"_s;
// Compared exactly against the stored code, which is already padded to ItemCodeWidth.
const QString ReservedItemCode = u"99999980"_s;

// The words the messages of each kind use.
QString listCodeWord(CodeList list)
{
    // Any list other than Descriptions gets the type wording.
    return list == CodeList::Descriptions ? u"Desc. Code"_s : u"Type Code"_s;
}

QString listTextWord(CodeList list)
{
    return list == CodeList::Descriptions ? u"Desc. Description"_s : u"Type Description"_s;
}

QString inUseMessage(const QString& what, const QString& code)
{
    return u"You can not delete "_s + what + u" "_s + code + u".\nIt is being used by the system already."_s;
}

QString emptyCodeMessage(const QString& what)
{
    return what + u" should not be empty or 000000. Re-check entries."_s;
}

// True for an empty string as well as for all zeros. Because padCode turns a blank entry into
// zeros, a blank code is caught here too: "" padded to width 6 becomes "000000", which is refused.
bool emptyCode(const QString& padded)
{
    for (const QChar c : padded)
        if (c != u'0')
            return false;
    return true;
}

} // namespace

QString CodeLookup::status() const
{
    return exists ? u"Existed..."_s : u"Available..."_s;
}

LibrarySetup::LibrarySetup(
    QString libraryDatabase, QString transactionDatabase, LibraryUser user, Prompter& prompter)
    : m_library(std::move(libraryDatabase))
    , m_transaction(std::move(transactionDatabase))
    , m_user(user)
    , m_prompter(prompter)
{ }

// For example, "  42 " with width 6 becomes "000042", while "1234567" with width 6 is returned
// unchanged.
QString LibrarySetup::padCode(const QString& typed, int width)
{
    const QString code = typed.trimmed();
    return code.size() >= width ? code : QString(width - code.size(), u'0') + code;
}

// A default SetupOutcome is Done, so returning {} means the user may go on. The master account
// passes whatever its level is.
SetupOutcome LibrarySetup::needsLevel5() const
{
    if (m_user.level >= 5 || m_user.masterAccount)
        return {};
    return refused(u"Only Users with Level Access of 5 can use this option."_s);
}

// Only the T.R.A. ranges tab is gated. Every other tab returns Done.
SetupOutcome LibrarySetup::mayOpen(LibraryTab tab) const
{
    if (tab == LibraryTab::TraRanges && !(m_user.level >= 5 || m_user.masterAccount))
        return refused(u"You have No Right to access TRA# Per Area."_s);
    return {};
}

bool LibrarySetup::confirmChange(const QString& oldValue, const QString& newValue)
{
    return m_prompter.messageBox(Prompter::Icon::Question,
        u"Do you really want to Change:\n"_s + oldValue + u"\ninto...\n"_s + newValue + u"?"_s, true);
}

bool LibrarySetup::confirmDelete(const QString& what, const QString& code)
{
    return m_prompter.messageBox(Prompter::Icon::Question,
        u"Do you really want to delete "_s + what + u" "_s + code + u" permanently?"_s, true, true);
}

// The master account never sees a protected item. Any other user may not touch an item named
// DISCOUNT or the reserved code.
bool LibrarySetup::protectedItem(const ItemRow& item) const
{
    return !m_user.masterAccount
        && (item.name.trimmed().compare(DiscountItemName, Qt::CaseInsensitive) == 0
            || item.code == ReservedItemCode);
}

// --- Areas -------------------------------------------------------------------------------------------------

QList<AreaRow> LibrarySetup::areas(AreaColumn orderBy) const
{
    Database db(m_library, Database::Mode::ReadOnly);
    return AreaStore(db).all(orderBy);
}

// The code is padded before the search. current is written only when the row exists and a pointer
// was given, and is otherwise left as the caller passed it.
CodeLookup LibrarySetup::lookupArea(const QString& typedCode, AreaRow* current) const
{
    CodeLookup lookup { padCode(typedCode, AreaCodeWidth) };
    Database db(m_library, Database::Mode::ReadOnly);
    const std::optional<AreaRow> row = AreaStore(db).find(lookup.code);
    lookup.exists = row.has_value();
    if (row && current)
        *current = *row;
    return lookup;
}

SetupOutcome LibrarySetup::saveArea(const AreaRow& typed)
{
    // Rights are checked before the typed values, so a user below level 5 gets the level warning
    // even for a bad entry.
    if (const SetupOutcome level = needsLevel5(); !level.done())
        return level;
    AreaRow row { padCode(typed.code, AreaCodeWidth), CleanText(typed.description),
        CleanText(typed.description2) };
    // The code is checked before the description, so only the first failing rule is reported.
    if (emptyCode(row.code))
        return refused(emptyCodeMessage(u"Area Code"_s));
    if (row.description.isEmpty())
        return refused(u"Barangay/Town/City field should not be empty. Re-check entries."_s);
    // Opened without ReadOnly for the write. The header says the store's save adds a new row or
    // updates an existing one.
    Database db(m_library);
    AreaStore(db).save(row);
    return {};
}

SetupOutcome LibrarySetup::deleteArea(const QString& code)
{
    if (const SetupOutcome level = needsLevel5(); !level.done())
        return level;
    {
        Database korb(m_transaction, Database::Mode::ReadOnly);
        if (areaInUse(korb, code))
            return refused(inUseMessage(u"Area Code"_s, code));
    }
    if (!confirmDelete(u"Area Code"_s, code))
        return declined();
    Database db(m_library);
    AreaStore(db).remove(code);
    return {};
}

SetupOutcome LibrarySetup::changeAreaText(const QString& code, AreaColumn column)
{
    // The code itself cannot be renamed through this path.
    if (column == AreaColumn::Code)
        return declined();
    AreaRow row;
    // lookupArea pads the code, and the write below uses the padded row.code.
    if (!lookupArea(code, &row).exists)
        return declined();
    const QString old = column == AreaColumn::Description ? row.description : row.description2;
    const QString prompt = column == AreaColumn::Description ? u"Enter New Barangay/Town/City for:"_s
                                                             : u"Enter New Province for:"_s;
    const std::optional<QString> answer = m_prompter.inputBox(prompt + u"\n"_s + old, QString(), old);
    const QString text = answer ? CleanText(*answer) : QString();
    // A cancelled box gives an empty text. The confirmation is asked only when the new text is
    // non-empty and differs from the old one.
    if (text.isEmpty() || text == old || !confirmChange(old, text))
        return declined();
    Database db(m_library);
    AreaStore(db).setText(row.code, column, text);
    return {};
}

// --- T.R.A. ranges -----------------------------------------------------------------------------------------

QList<TraRangeRow> LibrarySetup::traRanges() const
{
    // Reading the ranges needs no rights. Only the three writes below are gated through mayOpen.
    Database db(m_library, Database::Mode::ReadOnly);
    return TraRangeStore(db).list();
}

SetupOutcome LibrarySetup::addTraRange(const TraRangeRow& row)
{
    if (const SetupOutcome open = mayOpen(LibraryTab::TraRanges); !open.done())
        return open;
    Database db(m_library);
    // The row is written as given. No field checks are made here.
    TraRangeStore(db).add(row);
    return {};
}

SetupOutcome LibrarySetup::updateTraRange(const TraRangeRow& row)
{
    if (const SetupOutcome open = mayOpen(LibraryTab::TraRanges); !open.done())
        return open;
    Database db(m_library);
    TraRangeStore(db).update(row);
    return {};
}

SetupOutcome LibrarySetup::deleteTraRange(qint64 rowId)
{
    if (const SetupOutcome open = mayOpen(LibraryTab::TraRanges); !open.done())
        return open;
    Database db(m_library);
    TraRangeStore(db).remove(rowId);
    return {};
}

// --- Items -------------------------------------------------------------------------------------------------

QList<ItemRow> LibrarySetup::items(ItemOrder order) const
{
    Database db(m_library, Database::Mode::ReadOnly);
    return ItemStore(db).list(QString(), order, false);
}

CodeLookup LibrarySetup::lookupItem(const QString& typedCode, ItemRow* current) const
{
    CodeLookup lookup { padCode(typedCode, ItemCodeWidth) };
    Database db(m_library, Database::Mode::ReadOnly);
    const std::optional<ItemRow> row = ItemStore(db).find(lookup.code);
    lookup.exists = row.has_value();
    if (row && current)
        *current = *row;
    return lookup;
}

// Returns "UNKNOWN" when the padded code is not in the chosen list.
QString LibrarySetup::listText(CodeList list, const QString& typedCode) const
{
    CodeListRow row;
    return lookupListCode(list, typedCode, &row).exists ? row.text : u"UNKNOWN"_s;
}

SetupOutcome LibrarySetup::saveItem(const ItemRow& typed)
{
    // The description and type texts start empty and are filled only after both codes are found in
    // their lists.
    ItemRow row { padCode(typed.code, ItemCodeWidth), CleanText(typed.name),
        padCode(typed.descCode, ListCodeWidth), {}, padCode(typed.typeCode, ListCodeWidth), {} };
    // Checks run in this order: item code, name, description code, type code, then protection. The
    // first failure is the one reported.
    if (emptyCode(row.code))
        return refused(emptyCodeMessage(u"Item Code"_s));
    if (row.name.isEmpty())
        return refused(u"Item Name field should not be empty. Re-check entries."_s);
    Database db(m_library);
    const std::optional<CodeListRow> description
        = CodeListStore(db, CodeList::Descriptions).find(row.descCode);
    if (!description)
        return refused(u"Desc. Code not found in Library Database. Re-check entries."_s);
    const std::optional<CodeListRow> type = CodeListStore(db, CodeList::Types).find(row.typeCode);
    if (!type)
        return refused(u"Type Code not found in Library Database. Re-check entries."_s);
    ItemStore store(db);
    const std::optional<ItemRow> existing = store.find(row.code);
    // An existing protected item cannot be overwritten. Even if the stored item is not protected,
    // a non-master save is refused when the new row would be protected, for example when it is
    // renamed to "Discount".
    if (existing && (protectedItem(*existing) || protectedItem(row)))
        return refused(u"Sorry, you have no right to EDIT this Code."_s);
    if (!existing && protectedItem(row))
        return refused(u"Sorry, you have no right to EDIT this Code."_s);
    // The texts are copied from the lists, so the item carries the lists' current wording.
    row.description = description->text;
    row.type = type->text;
    store.save(row);
    return {};
}

SetupOutcome LibrarySetup::deleteItem(const QString& code)
{
    ItemRow row;
    // An unknown code gives Declined, not a warning.
    if (!lookupItem(code, &row).exists)
        return declined();
    // Protection is checked before the in-use check and before the question, so a protected item
    // is refused without touching the transaction database.
    if (protectedItem(row))
        return refused(u"Sorry, you have no right to EDIT this Code."_s);
    {
        Database korb(m_transaction, Database::Mode::ReadOnly);
        if (itemInUse(korb, row.code))
            return refused(inUseMessage(u"Item Code"_s, row.code));
    }
    if (!confirmDelete(u"Item Code"_s, row.code))
        return declined();
    Database db(m_library);
    // The removal runs inside a transaction that is committed only after remove returns.
    Transaction transaction(db);
    ItemStore(db).remove(row.code);
    transaction.commit();
    return {};
}

SetupOutcome LibrarySetup::changeItemName(const QString& code)
{
    ItemRow row;
    if (!lookupItem(code, &row).exists)
        return declined();
    if (protectedItem(row))
        return refused(u"Sorry, you have no right to EDIT this Code."_s);
    const std::optional<QString> answer
        = m_prompter.inputBox(u"Enter New Item Name for:\n"_s + row.name, QString(), row.name);
    const QString name = answer ? CleanText(*answer) : QString();
    // Same rule as changeAreaText: a cancelled, empty or unchanged name, or a No, changes nothing.
    if (name.isEmpty() || name == row.name || !confirmChange(row.name, name))
        return declined();
    Database db(m_library);
    ItemStore(db).setName(row.code, name);
    return {};
}

SetupOutcome LibrarySetup::pickItemCode(const QString& itemCode, CodeList list, const QString& listCode)
{
    ItemRow row;
    if (!lookupItem(itemCode, &row).exists)
        return declined();
    if (protectedItem(row))
        return refused(u"Sorry, you have no right to EDIT this Code."_s);
    Database db(m_library);
    // The picked list code is padded to ListCodeWidth, so "5" is looked up as "05".
    const std::optional<CodeListRow> picked = CodeListStore(db, list).find(padCode(listCode, ListCodeWidth));
    if (!picked)
        return refused(list == CodeList::Descriptions
                ? u"Desc. Code not found in Library Database. Re-check entries."_s
                : u"Type Code not found in Library Database. Re-check entries."_s);
    ItemStore store(db);
    // Both the code and the list's current text are written into the item.
    if (list == CodeList::Descriptions)
        store.setDescription(row.code, picked->code, picked->text);
    else
        store.setType(row.code, picked->code, picked->text);
    return {};
}

SetupOutcome LibrarySetup::trimApostrophes()
{
    // Only the master account may run this, whatever the user's level.
    if (!m_user.masterAccount)
        return refused(u"Sorry, you have no right to EDIT this Code."_s);
    Database db(m_library);
    ItemStore(db).stripApostrophes();
    // Done carries a notice for the caller to show.
    return { Result::Done, u"Finished trimming apostrophes."_s };
}

// --- Prices ------------------------------------------------------------------------------------------------

QList<ItemPriceRow> LibrarySetup::prices(const QString& itemCode) const
{
    Database db(m_library, Database::Mode::ReadOnly);
    return ItemStore(db).prices(itemCode);
}

SetupOutcome LibrarySetup::savePrice(const QString& itemCode, const TypedPrice& typed)
{
    const QString dateMessage = u"Only date formats [mm/dd/yyyy] or [mm-dd-yyyy] are allowed here."_s;
    // Both dates must parse, and they are checked before the price, so a bad date hides a bad
    // price.
    const std::optional<QDate> from = parseUserDate(typed.from.trimmed());
    const std::optional<QDate> to = parseUserDate(typed.to.trimmed());
    if (!from || !to)
        return refused(dateMessage);
    const std::optional<double> price = parseNumber(typed.price);
    // The price must parse as a number and also pass isAmountInRange, and both failures give the
    // same warning.
    if (!price || !isAmountInRange(*price))
        return refused(u"Only numeric values are allowed here."_s);
    // The price code is padded to three digits, so "7" becomes "007".
    ItemPriceRow row { padCode(typed.code, PriceCodeWidth), CleanText(typed.description), *from, *to,
        Money::fromDouble(*price), typed.rowId };
    Database db(m_library);
    ItemStore store(db);
    // A rowId of 0 adds the row under itemCode. Any other rowId rewrites that row, and itemCode is
    // not used.
    if (row.rowId == 0)
        store.addPrice(itemCode, row);
    else
        store.updatePrice(row);
    return {};
}

SetupOutcome LibrarySetup::changeEndDates(const QString& priceCode, const QDate& oldDate)
{
    // The box is pre-filled with the old date in the long format, which parseUserDate must then
    // accept if the person leaves it unchanged.
    const QString oldText = formatDate(oldDate, patterns::longDate);
    const std::optional<QString> answer = m_prompter.inputBox(
        u"Price Code:  "_s + priceCode + u"\n\nEnter New Date for Ending Dates Equal to:\n"_s + oldText,
        QString(), oldText);
    // Cancel gives Declined, an unparseable answer gives Refused, and the same date gives
    // Declined, so the confirmation is asked only for a real change.
    if (!answer)
        return declined();
    const std::optional<QDate> newDate = parseUserDate(answer->trimmed());
    if (!newDate)
        return refused(u"Invalid Date value. Please enter a valid one."_s);
    if (*newDate == oldDate)
        return declined();
    const QString newText = formatDate(*newDate, patterns::longDate);
    if (!m_prompter.messageBox(Prompter::Icon::Question,
            u"Do you really want to UPDATE Ending Dates Equal to:\n"_s + oldText + u"\n         to\n"_s
                + newText + u"?"_s,
            true))
        return declined();
    Database db(m_library);
    // The bulk move of end dates runs inside one transaction that is committed after moveEndDates
    // returns.
    Transaction transaction(db);
    ItemStore(db).moveEndDates(priceCode, oldDate, *newDate);
    transaction.commit();
    return {};
}

SetupOutcome LibrarySetup::removePrice(qint64 rowId)
{
    // Both questions must be answered Yes. A No to either one gives Declined before the database
    // is opened.
    if (!m_prompter.messageBox(
            Prompter::Icon::Question, u"Do you really want to REMOVE this pricing?"_s, true))
        return declined();
    if (!m_prompter.messageBox(Prompter::Icon::Warning,
            u"Removing pricing may have an effect to Item searching.\n"
            u"Do you still want to continue with REMOVAL process?"_s,
            true))
        return declined();
    Database db(m_library);
    ItemStore(db).removePrice(rowId);
    return {};
}

// --- Descriptions and types
// ----------------------------------------------------------------------------------

QList<CodeListRow> LibrarySetup::codeList(CodeList list) const
{
    Database db(m_library, Database::Mode::ReadOnly);
    return CodeListStore(db, list).list();
}

CodeLookup LibrarySetup::lookupListCode(CodeList list, const QString& typedCode, CodeListRow* current) const
{
    // List codes are padded to ListCodeWidth before the search, and current is filled only on a
    // hit.
    CodeLookup lookup { padCode(typedCode, ListCodeWidth) };
    Database db(m_library, Database::Mode::ReadOnly);
    const std::optional<CodeListRow> row = CodeListStore(db, list).find(lookup.code);
    lookup.exists = row.has_value();
    if (row && current)
        *current = *row;
    return lookup;
}

SetupOutcome LibrarySetup::saveListCode(CodeList list, const CodeListRow& typed)
{
    const CodeListRow row { padCode(typed.code, ListCodeWidth), CleanText(typed.text) };
    // The code is checked before the text, and the messages use the list's own words.
    if (emptyCode(row.code))
        return refused(emptyCodeMessage(listCodeWord(list)));
    if (row.text.isEmpty())
        return refused(listTextWord(list) + u" field should not be empty. Re-check entries."_s);
    Database db(m_library);
    CodeListStore(db, list).save(row);
    return {};
}

SetupOutcome LibrarySetup::deleteListCode(CodeList list, const QString& code)
{
    // The library is opened for writing before the in-use check, and the same connection serves
    // the check, the question and the removal.
    Database db(m_library);
    ItemStore items(db);
    // A code still carried by any item is refused, whichever list it belongs to.
    const bool used = list == CodeList::Descriptions ? items.usesDescription(code) : items.usesType(code);
    if (used)
        return refused(inUseMessage(listCodeWord(list), code));
    if (!confirmDelete(listCodeWord(list), code))
        return declined();
    CodeListStore(db, list).remove(code);
    return {};
}

SetupOutcome LibrarySetup::changeListText(CodeList list, const QString& code)
{
    CodeListRow row;
    if (!lookupListCode(list, code, &row).exists)
        return declined();
    const std::optional<QString> answer
        = m_prompter.inputBox(u"Enter New Description for:\n"_s + row.text, QString(), row.text);
    const QString text = answer ? CleanText(*answer) : QString();
    if (text.isEmpty() || text == row.text || !confirmChange(row.text, text))
        return declined();
    {
        Database db(m_library);
        CodeListStore(db, list).setText(row.code, text);
    }
    const QString codeWord = list == CodeList::Descriptions ? u"Desc Code"_s : u"Type Code"_s;
    // Items keep their copied text unless the person agrees to cascade. The cascade opens the
    // library again.
    if (m_prompter.messageBox(Prompter::Icon::Question,
            u"Do you want to CASCADE the New Description:\n"_s + text + u"\n...to all Items with "_s
                + codeWord + u" equal to "_s + row.code + u"?"_s,
            true)) {
        Database db(m_library);
        ItemStore items(db);
        if (list == CodeList::Descriptions)
            items.cascadeDescription(row.code, text);
        else
            items.cascadeType(row.code, text);
    }
    // Returns Done even when the cascade was refused, because the list text was already saved.
    return {};
}

} // namespace drav
