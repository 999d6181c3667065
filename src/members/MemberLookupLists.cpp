/*
 * Builds the member screen's look-up lists. It picks the database (the transaction database for
 * uplines, the library otherwise) and maps the requested column order onto the store's list order.
 * It then reads name and code pairs, and turns a missing library, a read error or an empty result
 * into a warning instead of rows. The caption and field-text functions describe the same three
 * lists. The type-ahead helpers let a grid follow typed keys: first they edit the search text,
 * then they find the first row it matches.
 */
#include "members/MemberLookupLists.h"

#include "foundation/Database.h"
#include "foundation/Lookups.h"
#include "records/AreaStore.h"
#include "records/MemberStore.h"
#include "records/StatusStore.h"

#include <QFileInfo>
#include <Qt>

namespace drav {

namespace {

// The table a list names in its messages.
const char* tableOf(MemberLookup list)
{
    // Upline leaves the switch and falls to the closing "Member", which also covers any value not
    // listed.
    switch (list) {
    case MemberLookup::Status:
        return "Status";
    case MemberLookup::Outlet:
        return "Area";
    case MemberLookup::Upline:
        break;
    }
    return "Member";
}

} // namespace

LookupRows memberLookupRows(
    const DatabasePaths& paths, MemberLookup list, LookupOrder order, const QString& webAddress)
{
    LookupRows result;
    // Only the library path is checked for existence; the transaction database gets no such check
    // before it is opened.
    const QString path = list == MemberLookup::Upline ? paths.transactionDatabase : paths.libraryDatabase;
    if (list != MemberLookup::Upline && !QFileInfo(path).isFile()) {
        result.warning = libraryNotFoundMessage(webAddress);
        return result;
    }
    LookupListOrder listOrder = LookupListOrder::Default;
    // Column 0 is the name and 1 the code; any other column, such as -1, keeps the store's default
    // order. For example, column 1 with descending set gives CodeDescending.
    if (order.column == 0)
        listOrder = order.descending ? LookupListOrder::NameDescending : LookupListOrder::NameAscending;
    else if (order.column == 1)
        listOrder = order.descending ? LookupListOrder::CodeDescending : LookupListOrder::CodeAscending;
    try {
        Database db(path, Database::Mode::ReadOnly);
        QList<NamedCode> rows;
        switch (list) {
        case MemberLookup::Status:
            rows = StatusStore(db).lookupList(listOrder);
            break;
        case MemberLookup::Outlet:
            rows = AreaStore(db).lookupList(listOrder);
            break;
        case MemberLookup::Upline:
            rows = MemberStore(db).lookupList(listOrder);
            break;
        }
        for (const NamedCode& row : rows)
            result.rows.append({ row.name, row.code });
    } catch (const DbError& e) {
        // A file that cannot be read is not an empty table: say what is wrong with it.
        result.rows.clear();
        result.warning = e.message();
        return result;
    }
    // Reached only after a successful read, so an empty table warns with its table's name, for
    // example "Area" for the outlet list.
    if (result.rows.isEmpty())
        result.warning = QStringLiteral("There's no record found in the %1 Database.")
                             .arg(QString::fromLatin1(tableOf(list)));
    return result;
}

QStringList memberLookupCaptions(MemberLookup list)
{
    switch (list) {
    case MemberLookup::Status:
        return { QStringLiteral(" Status"), QStringLiteral(" Code") };
    case MemberLookup::Outlet:
        return { QStringLiteral(" Area Description"), QStringLiteral(" Area Code") };
    case MemberLookup::Upline:
        break;
    }
    return { QStringLiteral(" Member Name"), QStringLiteral(" I.D. No.") };
}

QString memberLookupFieldText(MemberLookup list, const LookupRow& row)
{
    if (list == MemberLookup::Upline)
        return row.name + QStringLiteral(" - ") + row.code;
    return row.name;
}

std::optional<QString> typeAheadText(const QString& text, int key, const QString& keyText)
{
    // qMax keeps Backspace on an empty text from going below zero, so the text simply stays empty.
    if (key == Qt::Key_Backspace)
        return text.left(qMax<qsizetype>(0, text.size() - 1));
    if (key == Qt::Key_Delete)
        return QString();
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    static const QString marks = QStringLiteral(" *+-./;=,`[\\]'");
    // Checked after Backspace and Delete, which need no character; a key that produced no
    // character, or more than one, is refused even if it is a letter key.
    if (keyText.size() != 1)
        return std::nullopt;
    if (letter || digit || marks.contains(keyText))
        return text + keyText.toUpper();
    return std::nullopt;
}

int typeAheadRow(const QStringList& values, const QString& text)
{
    if (values.isEmpty())
        return -1;
    // An empty text selects the first row, so clearing the search jumps back to the top.
    if (text.isEmpty())
        return 0;
    // The first match in the grid's current order wins, so the row found depends on how the list
    // is sorted.
    for (int i = 0; i < values.size(); ++i)
        if (values[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

} // namespace drav
