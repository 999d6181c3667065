#pragma once

#include "records/LookupList.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace drav {

class Database;

// The column names of the library's areas.
namespace areas_table {
inline constexpr char Table[] = "AREA";
inline constexpr char Code[] = "codes";
inline constexpr char Description[] = "description";
inline constexpr char Description2[] = "description2";
} // namespace areas_table

// How the two description parts of an area are joined into one name. Screens differ here and each keeps
// the order its users know.
enum class AreaNameOrder {
    DescriptionFirst, // "TOWN, PROVINCE"
    SecondFirst, // "PROVINCE, TOWN"
};

struct AreaRow
{
    QString code;
    QString description;
    QString description2;

    // The two parts joined with ", " in the given order; the description alone when the second part is empty.
    QString name(AreaNameOrder order) const;
};

// The columns of an area, for ordering its list and changing one of its texts.
enum class AreaColumn { Code, Description, Description2 };

// The library's areas. Works on an open connection; schema names the alias the library is attached under
// ("lib"), empty when the library is the connection's main file. Engine faults come out as DbError.
class AreaStore
{
public:
    explicit AreaStore(Database& db, QString schema = {});

    // The area stored under the code (the first, should a damaged file hold two); nothing when there is none.
    std::optional<AreaRow> find(const QString& code) const;
    // The area picker's lines, "DESCRIPTION, DESCRIPTION2 - CODE" (without ", DESCRIPTION2" when it is
    // empty), by description, at most 500: the areas with a description whose description parts begin with
    // the text or whose code holds it (every such area for an empty text).
    QStringList pickerLines(const QString& text) const;
    // Every area: the description and the code, by the two description parts unless asked otherwise.
    QList<NamedCode> lookupList(LookupListOrder order) const;

    // Every area ordered by one column (ties in stored order).
    QList<AreaRow> all(AreaColumn orderBy = AreaColumn::Description) const;
    // Adds the area, or rewrites both descriptions of the area with that code. True when a row was added.
    bool save(const AreaRow& row);
    // Rewrites one description (not the code) of an area; returns the rows changed.
    int setText(const QString& code, AreaColumn column, const QString& text);
    int remove(const QString& code);

private:
    Database& m_db;
    QString m_schema;
};

// The column names of the user database's outlet list.
namespace outlets_table {
inline constexpr char Table[] = "outlets";
inline constexpr char Code[] = "codes";
inline constexpr char Description[] = "descriptions";
inline constexpr char BranchName[] = "branchname";
inline constexpr char BranchAddress[] = "branchadd";
inline constexpr char BranchTelephone[] = "branchtel";
inline constexpr char BranchTin[] = "branchtinno";
} // namespace outlets_table

// The outlet list of the user database (a copy of the library's areas). Works on an open connection to the
// user database.
class OutletStore
{
public:
    explicit OutletStore(Database& db);

    // The code of the first outlet whose address matches the branch name (without regard to case), else of
    // the first whose description does; nothing when none matches.
    std::optional<QString> codeOfBranch(const QString& branchName) const;
    // Replaces the list with the areas of the library attached under areaSchema, in their stored order. The
    // caller holds the transaction.
    void replaceWithAreas(const QString& areaSchema);

private:
    Database& m_db;
};

// Rebuilds the outlet list of the user database from the library's areas, in one transaction.
// Returns false (and changes nothing) when the library is missing.
bool refreshOutletList(const QString& userDatabase, const QString& libraryDatabase);
// The outlet code of a branch name (see OutletStore::codeOfBranch); nothing also when the user database is
// missing. A file that is there but cannot be read throws DbError.
std::optional<QString> branchAreaCode(const QString& userDatabase, const QString& branchName);

} // namespace drav
