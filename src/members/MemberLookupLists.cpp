#include "members/MemberLookupLists.h"

#include "foundation/Database.h"
#include "foundation/Lookups.h"

#include <QFileInfo>
#include <Qt>

namespace drav {

namespace {

struct ListQuery
{
    const char* select; // two columns: name, code
    const char* table; // for the messages
    const char* defaultOrder;
    const char* nameOrder;
    const char* nameOrderDescending;
    const char* codeOrder;
    const char* codeOrderDescending;
};

const ListQuery& queryOf(MemberLookup list)
{
    static const ListQuery status { "SELECT statdesc, statcode FROM STATCODE WHERE statdesc <> ''", "Status",
        "statcode", "statdesc", "statdesc DESC", "statcode", "statcode DESC" };
    static const ListQuery area { "SELECT description, codes FROM AREA", "Area", "description, description2",
        "description", "description DESC", "codes", "codes DESC" };
    static const ListQuery members {
        "SELECT lastname || ', ' || firstname || ' (' || ifnull(middlename, '') || ')', IDNo FROM MEMBERS",
        "Member", "lastname, firstname, middlename", "lastname, firstname, middlename",
        "lastname DESC, firstname DESC, middlename DESC", "IDNo", "IDNo DESC"
    };
    switch (list) {
    case MemberLookup::Status:
        return status;
    case MemberLookup::Outlet:
        return area;
    case MemberLookup::Upline:
        break;
    }
    return members;
}

} // namespace

LookupRows memberLookupRows(
    const DatabasePaths& paths, MemberLookup list, LookupOrder order, const QString& webAddress)
{
    const ListQuery& q = queryOf(list);
    LookupRows result;
    const QString path = list == MemberLookup::Upline ? paths.transactionDatabase : paths.libraryDatabase;
    if (list != MemberLookup::Upline && !QFileInfo(path).isFile()) {
        result.warning = libraryNotFoundMessage(webAddress);
        return result;
    }
    const char* orderBy = q.defaultOrder;
    if (order.column == 0)
        orderBy = order.descending ? q.nameOrderDescending : q.nameOrder;
    else if (order.column == 1)
        orderBy = order.descending ? q.codeOrderDescending : q.codeOrder;
    try {
        Database db(path, Database::Mode::ReadOnly);
        Query rows(db, std::string(q.select) + " ORDER BY " + orderBy);
        while (rows.next())
            result.rows.append({ rows.text(0), rows.text(1) });
    } catch (const DbError& e) {
        // A file that cannot be read is not an empty table: say what is wrong with it.
        result.rows.clear();
        result.warning = e.message();
        return result;
    }
    if (result.rows.isEmpty())
        result.warning
            = QStringLiteral("There's no record found in the %1 Database.").arg(QString::fromLatin1(q.table));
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
    if (key == Qt::Key_Backspace)
        return text.left(qMax<qsizetype>(0, text.size() - 1));
    if (key == Qt::Key_Delete)
        return QString();
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    static const QString marks = QStringLiteral(" *+-./;=,`[\\]'");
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
    if (text.isEmpty())
        return 0;
    for (int i = 0; i < values.size(); ++i)
        if (values[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

} // namespace drav
