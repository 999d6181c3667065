/*
 * Runs the library setup screen from the command line. commandLibrary opens a session, checks that
 * the user may enter the library setup menu, builds a LibrarySetup with a LibraryPrompter and
 * hands over to one handler per tab. Each handler either lists rows, as JSON or text through
 * printRows, or calls a LibrarySetup change and passes its SetupOutcome to check, which turns a
 * refusal or a declined question into a Refusal. Text that the screen would ask the user to type
 * is queued on the prompter with queueInput, just before the call that asks for it.
 */
#include "ctl/CtlCommand.h"
#include "ctl/CtlPrompter.h"
#include "ctl/CtlSession.h"
#include "foundation/Clock.h"
#include "foundation/Formats.h"
#include "foundation/Settings.h"
#include "library/LibrarySetup.h"
#include "session/MenuDispatch.h"
#include "session/MenuEntries.h"

#include <QFileInfo>
#include <QJsonArray>

// `dravctl library TAB ...`: the tabs of the library setup screen, with its rules and messages; and
// `library import|export` (ExchangeCommands.cpp).
namespace drav::ctl {

// Defined with the exchange commands; commandLibrary forwards `library import` and `library
// export` to them.
int commandLibraryImport(const Arguments& args);
int commandLibraryExport(const Arguments& args);

namespace {

using namespace Qt::StringLiterals;

// Thrown as the UsageError message for any malformed library command, by word and by the tab
// handlers.
const QString Usage
    = u"library import FILE | library export [--to FILE] | library TAB ...: the library exchange file\n"
      "  and the library setup's tabs, with the screen's rules and messages (--yes answers its questions):\n"
      "    library area list [--order code|description|province] | area add CODE --town TEXT\n"
      "      [--province TEXT] | area update CODE [--town TEXT] [--province TEXT] | area delete CODE\n"
      "    library tra-range list | tra-range add --from N --to N --type CODE --tel TEXT |\n"
      "      tra-range update ROW [those options] | tra-range delete ROW\n"
      "    library item list [--order code|name] | item add CODE --name TEXT --desc CODE --type CODE |\n"
      "      item update CODE [--name TEXT] [--desc CODE] [--type CODE] | item delete CODE |\n"
      "      item trim-apostrophes\n"
      "    library price list ITEM | price add ITEM --code CODE --desc TEXT --from DATE --to DATE\n"
      "      --price AMOUNT | price update ITEM ROW [those options] | price delete ROW |\n"
      "      price end-dates PRICECODE --ending DATE --new-date DATE\n"
      "    library desc|type list | add CODE --text TEXT | update CODE --text TEXT [--cascade] |\n"
      "      delete CODE"_s;

// Questions answered from the command line: --yes for the changes and deletions, --cascade for carrying a
// renamed description or type into the items.
class LibraryPrompter : public CtlPrompter
{
public:
    LibraryPrompter(bool yes, bool cascade)
        : CtlPrompter(yes)
        , m_cascade(cascade)
    { }
    // Only questions whose text begins with `Do you want to CASCADE` are answered from --cascade;
    // every other question goes to CtlPrompter and is answered from --yes. The match is on the
    // wording, so rewording that question in LibrarySetup would send it to --yes instead.
    bool messageBox(Icon icon, const QString& text, bool yesNo, bool defaultNo) override
    {
        if (text.startsWith(u"Do you want to CASCADE"_s))
            return m_cascade;
        return CtlPrompter::messageBox(icon, text, yesNo, defaultNo);
    }

private:
    // Answer to the cascade question, fixed at construction.
    bool m_cascade;
};

// Refused throws the setup's own message, and Declined throws the prompter's unchanged text; any
// other result prints the message if there is one. A throw ends the command, so later changes in
// the same call are not attempted.
void check(const SetupOutcome& outcome, const CtlPrompter& prompter)
{
    if (outcome.result == SetupOutcome::Result::Refused)
        throw Refusal(outcome.message);
    if (outcome.result == SetupOutcome::Result::Declined)
        throw Refusal(prompter.unchangedText());
    if (!outcome.message.isEmpty())
        out(outcome.message);
}

// Index 1 is the tab, 2 the action and 3 onwards its operands. A missing or empty one shows the
// full usage.
QString word(const Arguments& args, int index)
{
    const QString value = args.positional.value(index);
    if (value.isEmpty())
        throw UsageError(Usage);
    return value;
}

// Trims, then parses a 64-bit whole number. For example, ` 42 ` gives 42, while `4.2` or `12a`
// raise "ROW is a whole number" when what is ROW.
qint64 number(const QString& text, const char* what)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw UsageError(u"%1 is a whole number"_s.arg(QString::fromLatin1(what)));
    return value;
}

// The caller always builds both forms. JSON output is one object whose single key holds every row;
// text output is one line per row.
void printRows(const Arguments& args, const char* key, const QJsonArray& rows, const QStringList& lines)
{
    if (args.json())
        outJson({ { QString::fromLatin1(key), rows } });
    else
        for (const QString& line : lines)
            out(line);
}

// List sorts by description unless --order is `code` or `province`, and any other order value also
// falls back to description.
int areaTab(const Arguments& args, LibrarySetup& setup, CtlPrompter& prompter)
{
    const QString action = word(args, 2);
    if (action == u"list"_s) {
        const QString order = args.value("--order");
        const AreaColumn column = order == u"code"_s ? AreaColumn::Code
            : order == u"province"_s                 ? AreaColumn::Description2
                                                     : AreaColumn::Description;
        QJsonArray rows;
        QStringList lines;
        for (const AreaRow& row : setup.areas(column)) {
            rows.append(QJsonObject { { u"codes"_s, row.code }, { u"description"_s, row.description },
                { u"description2"_s, row.description2 } });
            lines << u"%1  %2  %3"_s.arg(row.code, row.description, row.description2);
        }
        printRows(args, "areas", rows, lines);
        return 0;
    }
    // Every action other than list needs a CODE. It is padded to AreaCodeWidth first, so lookups
    // and saves use the same form whatever width was typed.
    const QString code = LibrarySetup::padCode(word(args, 3), LibrarySetup::AreaCodeWidth);
    if (action == u"add"_s) {
        check(setup.saveArea({ code, args.value("--town"), args.value("--province") }), prompter);
    } else if (action == u"update"_s) {
        // Town and province are changed as two separate screen edits. Each queues its text for
        // changeAreaText, and a refused town edit stops the province edit from running.
        if (!args.has("--town") && !args.has("--province"))
            throw UsageError(u"library area update CODE [--town TEXT] [--province TEXT] --yes"_s);
        if (args.has("--town")) {
            prompter.queueInput(args.value("--town"));
            check(setup.changeAreaText(code, AreaColumn::Description), prompter);
        }
        if (args.has("--province")) {
            prompter.queueInput(args.value("--province"));
            check(setup.changeAreaText(code, AreaColumn::Description2), prompter);
        }
    } else if (action == u"delete"_s) {
        check(setup.deleteArea(code), prompter);
    } else {
        throw UsageError(Usage);
    }
    out(action == u"delete"_s ? u"Deleted area %1."_s.arg(code) : u"Saved area %1."_s.arg(code));
    return 0;
}

int traRangeTab(const Arguments& args, LibrarySetup& setup, CtlPrompter& prompter)
{
    // The tab's opening rule is checked before any action, including list.
    check(setup.mayOpen(LibraryTab::TraRanges), prompter);
    const QString action = word(args, 2);
    if (action == u"list"_s) {
        QJsonArray rows;
        QStringList lines;
        for (const TraRangeRow& row : setup.traRanges()) {
            rows.append(
                QJsonObject { { u"row"_s, row.rowId }, { u"tralow"_s, row.low }, { u"trahigh"_s, row.high },
                    { u"areacode"_s, row.areaCode }, { u"areadesc"_s, row.telephone } });
            lines << u"#%1  %2 - %3  %4  %5"_s.arg(QString::number(row.rowId), QString::number(row.low),
                QString::number(row.high), row.areaCode, row.telephone);
        }
        printRows(args, "ranges", rows, lines);
        return 0;
    }
    if (action == u"delete"_s) {
        check(setup.deleteTraRange(number(word(args, 3), "ROW")), prompter);
        out(u"Deleted."_s);
        return 0;
    }
    // For update, the row is copied from the existing range and the options overwrite only the
    // fields given. For add, it starts from a default TraRangeRow.
    TraRangeRow row;
    if (action == u"update"_s) {
        row.rowId = number(word(args, 3), "ROW");
        bool found = false;
        for (const TraRangeRow& existing : setup.traRanges())
            if (existing.rowId == row.rowId) {
                row = existing;
                found = true;
            }
        // An update of a row number not in the list is refused before any change.
        if (!found)
            throw Refusal(u"There is no range #%1."_s.arg(row.rowId));
    } else if (action != u"add"_s) {
        throw UsageError(Usage);
    }
    if (args.has("--from"))
        row.low = number(args.value("--from"), "--from");
    if (args.has("--to"))
        row.high = number(args.value("--to"), "--to");
    if (args.has("--type"))
        row.areaCode = args.value("--type").trimmed();
    if (args.has("--tel"))
        row.telephone = args.value("--tel").trimmed();
    // The row id picks the call: 0 goes to addTraRange, any other id to updateTraRange.
    check(row.rowId == 0 ? setup.addTraRange(row) : setup.updateTraRange(row), prompter);
    out(u"Saved."_s);
    return 0;
}

// List sorts by name unless --order is `code`.
int itemTab(const Arguments& args, LibrarySetup& setup, CtlPrompter& prompter)
{
    const QString action = word(args, 2);
    if (action == u"list"_s) {
        const QString order = args.value("--order");
        QJsonArray rows;
        QStringList lines;
        for (const ItemRow& row : setup.items(order == u"code"_s ? ItemOrder::Code : ItemOrder::Name)) {
            rows.append(QJsonObject { { u"itemcode"_s, row.code }, { u"itemname"_s, row.name },
                { u"desccode"_s, row.descCode }, { u"itemdesc"_s, row.description },
                { u"typecode"_s, row.typeCode }, { u"itemtype"_s, row.type } });
            lines << u"%1  %2  %3 %4  %5 %6"_s.arg(
                row.code, row.name, row.descCode, row.description, row.typeCode, row.type);
        }
        printRows(args, "items", rows, lines);
        return 0;
    }
    // Needs no CODE, so it runs before a code is read; check prints its message as the only
    // output.
    if (action == u"trim-apostrophes"_s) {
        check(setup.trimApostrophes(), prompter);
        return 0;
    }
    const QString code = LibrarySetup::padCode(word(args, 3), LibrarySetup::ItemCodeWidth);
    if (action == u"add"_s) {
        // The description and type texts are left empty, and only their codes are passed.
        check(setup.saveItem(
                  { code, args.value("--name"), args.value("--desc"), {}, args.value("--type"), {} }),
            prompter);
    } else if (action == u"update"_s) {
        if (!args.has("--name") && !args.has("--desc") && !args.has("--type"))
            throw UsageError(u"library item update CODE [--name TEXT --yes] [--desc CODE] [--type CODE]"_s);
        if (args.has("--name")) {
            prompter.queueInput(args.value("--name"));
            check(setup.changeItemName(code), prompter);
        }
        // Description and type codes are passed by value to pickItemCode, without a queued input,
        // unlike the name.
        if (args.has("--desc"))
            check(setup.pickItemCode(code, CodeList::Descriptions, args.value("--desc")), prompter);
        if (args.has("--type"))
            check(setup.pickItemCode(code, CodeList::Types, args.value("--type")), prompter);
    } else if (action == u"delete"_s) {
        check(setup.deleteItem(code), prompter);
    } else {
        throw UsageError(Usage);
    }
    out(action == u"delete"_s ? u"Deleted item %1."_s.arg(code) : u"Saved item %1."_s.arg(code));
    return 0;
}

// Actions address rows differently here. end-dates takes a price code, delete takes a row number
// alone, and list, add and update take an item code, with update's row number at position 4.
int priceTab(const Arguments& args, LibrarySetup& setup, CtlPrompter& prompter)
{
    const QString action = word(args, 2);
    if (action == u"end-dates"_s) {
        const QString code = LibrarySetup::padCode(word(args, 3), LibrarySetup::PriceCodeWidth);
        // --ending must parse as a user date; --new-date is queued as typed input for
        // changeEndDates.
        const std::optional<QDate> old = parseUserDate(args.value("--ending"));
        if (!old)
            throw UsageError(
                u"library price end-dates PRICECODE --ending MM/DD/YYYY --new-date MM/DD/YYYY --yes"_s);
        prompter.queueInput(args.value("--new-date"));
        check(setup.changeEndDates(code, *old), prompter);
        out(u"Saved."_s);
        return 0;
    }
    if (action == u"delete"_s) {
        check(setup.removePrice(number(word(args, 3), "ROW")), prompter);
        out(u"Deleted."_s);
        return 0;
    }
    const QString item = LibrarySetup::padCode(word(args, 3), LibrarySetup::ItemCodeWidth);
    if (action == u"list"_s) {
        QJsonArray rows;
        QStringList lines;
        for (const ItemPriceRow& row : setup.prices(item)) {
            // JSON gives the dates in storage form and the price as a double, while the text line
            // uses the display date and amount formats.
            rows.append(QJsonObject { { u"row"_s, row.rowId }, { u"pricecode"_s, row.code },
                { u"pricedesc"_s, row.description }, { u"date1"_s, toStorageDate(row.from) },
                { u"date2"_s, toStorageDate(row.to) }, { u"price"_s, row.price.toDouble() } });
            lines << u"#%1  %2  %3  %4 - %5  %6"_s.arg(QString::number(row.rowId), row.code, row.description,
                formatDate(row.from, patterns::numericDate), formatDate(row.to, patterns::numericDate),
                formatAmount(row.price));
        }
        printRows(args, "prices", rows, lines);
        return 0;
    }
    // The price is handled as the texts the screen's fields would hold, so savePrice receives them
    // as if they were typed.
    LibrarySetup::TypedPrice typed;
    if (action == u"update"_s) {
        typed.rowId = number(word(args, 4), "ROW");
        bool found = false;
        for (const ItemPriceRow& row : setup.prices(item))
            if (row.rowId == typed.rowId) {
                // An existing row is turned back into field texts, with the dates in the numeric
                // pattern and the price to two decimals (e.g. 12.5 becomes `12.50`), before the
                // options overwrite some of them.
                typed = { row.rowId, row.code, row.description, formatDate(row.from, patterns::numericDate),
                    formatDate(row.to, patterns::numericDate),
                    QString::number(row.price.toDouble(), 'f', 2) };
                found = true;
            }
        if (!found)
            throw Refusal(u"Item %1 has no price #%2."_s.arg(item, QString::number(typed.rowId)));
    } else if (action != u"add"_s) {
        throw UsageError(Usage);
    }
    if (args.has("--code"))
        typed.code = args.value("--code");
    if (args.has("--desc"))
        typed.description = args.value("--desc");
    if (args.has("--from"))
        typed.from = args.value("--from");
    if (args.has("--to"))
        typed.to = args.value("--to");
    if (args.has("--price"))
        typed.price = args.value("--price");
    check(setup.savePrice(item, typed), prompter);
    out(u"Saved."_s);
    return 0;
}

// Descriptions and types share this handler; only the list chosen and the JSON keys differ.
int codeListTab(const Arguments& args, LibrarySetup& setup, CtlPrompter& prompter, CodeList list)
{
    const QString action = word(args, 2);
    if (action == u"list"_s) {
        QJsonArray rows;
        QStringList lines;
        const bool descriptions = list == CodeList::Descriptions;
        for (const CodeListRow& row : setup.codeList(list)) {
            rows.append(QJsonObject { { descriptions ? u"desccode"_s : u"typecode"_s, row.code },
                { descriptions ? u"descdesc"_s : u"typedesc"_s, row.text } });
            lines << u"%1  %2"_s.arg(row.code, row.text);
        }
        printRows(args, descriptions ? "descriptions" : "types", rows, lines);
        return 0;
    }
    const QString code = LibrarySetup::padCode(word(args, 3), LibrarySetup::ListCodeWidth);
    if (action == u"add"_s) {
        check(setup.saveListCode(list, { code, args.value("--text") }), prompter);
    } else if (action == u"update"_s) {
        if (!args.has("--text"))
            throw UsageError(u"library desc|type update CODE --text TEXT --yes [--cascade]"_s);
        // The new text is queued for changeListText. If that change asks whether to carry the text
        // into the items, LibraryPrompter answers from --cascade.
        prompter.queueInput(args.value("--text"));
        check(setup.changeListText(list, code), prompter);
    } else if (action == u"delete"_s) {
        check(setup.deleteListCode(list, code), prompter);
    } else {
        throw UsageError(Usage);
    }
    out(action == u"delete"_s ? u"Deleted %1."_s.arg(code) : u"Saved %1."_s.arg(code));
    return 0;
}

// import and export are forwarded before the tab check and before any session is opened, so they
// skip the menu-entry check below.
int commandLibrary(const Arguments& args)
{
    const QString tab = args.positional.value(1);
    if (tab == u"import"_s)
        return commandLibraryImport(args);
    if (tab == u"export"_s)
        return commandLibraryExport(args);
    const QStringList tabs { u"area"_s, u"tra-range"_s, u"item"_s, u"price"_s, u"desc"_s, u"type"_s };
    if (!tabs.contains(tab))
        throw UsageError(Usage);

    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, true);
    // Refused when this session may not enter the library setup menu. Whether the library database
    // exists and the company web address both go into that decision.
    if (const std::optional<QString> refusal = menuEntryRefusal(menuentry::LibrarySetup, session,
            QFileInfo::exists(session.paths.libraryDatabase), settings.companyWebAddress()))
        throw Refusal(*refusal);
    LibraryPrompter prompter(args.flag("--yes"), args.flag("--cascade"));
    LibrarySetup setup(session.paths.libraryDatabase, session.paths.transactionDatabase,
        LibraryUser { session.level, session.masterAccount }, prompter);
    if (tab == u"area"_s)
        return areaTab(args, setup, prompter);
    if (tab == u"tra-range"_s)
        return traRangeTab(args, setup, prompter);
    if (tab == u"item"_s)
        return itemTab(args, setup, prompter);
    if (tab == u"price"_s)
        return priceTab(args, setup, prompter);
    // Only desc or type can reach here, since other tabs were rejected above.
    return codeListTab(args, setup, prompter, tab == u"desc"_s ? CodeList::Descriptions : CodeList::Types);
}

} // namespace

// The value options of every tab are declared together for the single library command, and
// --cascade is its only bare flag.
void addLibraryCommands(QList<Command>& commands)
{
    commands << Command { u"library"_s, Usage,
        { u"--to"_s, u"--order"_s, u"--town"_s, u"--province"_s, u"--from"_s, u"--type"_s, u"--tel"_s,
            u"--name"_s, u"--desc"_s, u"--code"_s, u"--price"_s, u"--ending"_s, u"--new-date"_s,
            u"--text"_s },
        { u"--cascade"_s }, commandLibrary };
}

} // namespace drav::ctl
