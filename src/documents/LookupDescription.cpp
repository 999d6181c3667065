#include "documents/LookupDescription.h"

#include "foundation/Database.h"
#include "members/MemberNames.h"

#include <QFileInfo>

namespace drav {

std::optional<QString> LookupMemberDescription(
    Database* transaction, const QString& code, MemberColumn column)
{
    if (code.trimmed().isEmpty() || !transaction)
        return std::nullopt;
    Database& db = *transaction;
    Query q(db,
        "SELECT lastname, firstname, middlename, actives, address, statdesc, statcode FROM MEMBERS "
        "WHERE IDNo = ? LIMIT 1",
        code);
    if (!q.next())
        return std::nullopt;
    switch (column) {
    case MemberColumn::DisplayName:
        return memberDocumentName(q.text(0), q.text(1), q.text(2), q.text(3));
    case MemberColumn::Address:
        return q.text(4);
    case MemberColumn::StatDesc:
        return q.text(5);
    case MemberColumn::StatCode:
        return q.text(6);
    }
    return std::nullopt;
}

std::optional<QString> LookupDescription(
    const DatabasePaths& paths, const QString& code, LookupKind kind, MemberColumn column)
{
    const QString path = kind == LookupKind::Member ? paths.transactionDatabase : paths.libraryDatabase;
    if (code.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    Database db(path, Database::Mode::ReadOnly);
    if (kind == LookupKind::Area) {
        Query q(
            db, "SELECT description, description2 FROM AREA WHERE codes = ? ORDER BY rowid LIMIT 1", code);
        if (!q.next())
            return std::nullopt;
        const QString second = q.text(1);
        return second.isEmpty() ? q.text(0) : second + QStringLiteral(", ") + q.text(0);
    }
    return LookupMemberDescription(&db, code, column);
}

} // namespace drav
