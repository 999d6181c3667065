/*
 * Turns a member or area code into the text shown beside it. LookupDescription picks the file by
 * kind, opens it read-only and answers area codes itself. Member codes go through
 * LookupMemberDescription, which callers can also use directly on a connection they already hold.
 */
#include "documents/LookupDescription.h"

#include "foundation/Database.h"
#include "members/MemberNames.h"
#include "records/AreaStore.h"
#include "records/MemberStore.h"

#include <QFileInfo>

namespace drav {

std::optional<QString> LookupMemberDescription(
    Database* transaction, const QString& code, MemberColumn column)
{
    // A blank or whitespace-only code gets nothing before any query runs.
    if (code.trimmed().isEmpty() || !transaction)
        return std::nullopt;
    const std::optional<MemberRow> member = MemberStore(*transaction).find(code);
    if (!member)
        return std::nullopt;
    switch (column) {
    case MemberColumn::DisplayName:
        return memberDocumentName(member->lastName, member->firstName, member->middleName, member->active);
    case MemberColumn::Address:
        return member->address;
    case MemberColumn::StatDesc:
        return member->statDesc;
    case MemberColumn::StatCode:
        return member->statCode;
    }
    return std::nullopt;
}

std::optional<QString> LookupDescription(
    const DatabasePaths& paths, const QString& code, LookupKind kind, MemberColumn column)
{
    const QString path = kind == LookupKind::Member ? paths.transactionDatabase : paths.libraryDatabase;
    // Checking the file first means a missing file yields nothing instead of reaching the open.
    if (code.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    Database db(path, Database::Mode::ReadOnly);
    if (kind == LookupKind::Area) {
        const std::optional<AreaRow> area = AreaStore(db).find(code);
        if (!area)
            return std::nullopt;
        return area->name(AreaNameOrder::SecondFirst);
    }
    return LookupMemberDescription(&db, code, column);
}

} // namespace drav
