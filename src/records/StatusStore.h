#pragma once

#include "records/LookupList.h"

#include <QString>
#include <optional>

namespace drav {

class Database;

// The column names of the library's member statuses.
namespace statuses_table {
inline constexpr char Table[] = "STATCODE";
inline constexpr char Code[] = "statcode";
inline constexpr char Description[] = "statdesc";
} // namespace statuses_table

// The library's member statuses. Works on an open connection; schema names the alias the library is attached
// under, empty when it is the connection's main file. Engine faults come out as DbError.
class StatusStore
{
public:
    explicit StatusStore(Database& db, QString schema = {});

    // The description of the first status stored under the code with a description; nothing when there is
    // none. Statuses with an empty description are never offered, so they read as missing.
    std::optional<QString> description(const QString& code) const;
    // The statuses offered (those with a description): the description and the code, by code unless asked
    // otherwise.
    QList<NamedCode> lookupList(LookupListOrder order) const;

private:
    Database& m_db;
    QString m_schema;
};

} // namespace drav
