/*
 * Reads and writes the library's areas and the user database's outlet list built from them.
 * AreaStore builds each query from the areas_table names through qualifiedTable, so the same code
 * serves a library that is either the main file or attached under an alias. OutletStore uses the
 * unqualified outlets table. refreshOutletList opens the user database, attaches the library as
 * "lib" and replaces the outlets inside a transaction. branchAreaCode opens the user database
 * read-only and matches a branch name.
 */
#include "records/AreaStore.h"

#include "foundation/Database.h"
#include "records/SearchPattern.h"
#include "records/StoreTable.h"

#include <QFileInfo>

namespace drav {

QString AreaRow::name(AreaNameOrder order) const
{
    if (description2.isEmpty())
        return description;
    // For example, with description "TOWN" and description2 "PROVINCE", DescriptionFirst gives
    // "TOWN, PROVINCE" and SecondFirst gives "PROVINCE, TOWN".
    return order == AreaNameOrder::DescriptionFirst ? description + QStringLiteral(", ") + description2
                                                    : description2 + QStringLiteral(", ") + description;
}

AreaStore::AreaStore(Database& db, QString schema)
    : m_db(db)
    , m_schema(std::move(schema))
{ }

std::optional<AreaRow> AreaStore::find(const QString& code) const
{
    // ORDER BY rowid LIMIT 1 makes the first stored row win when a code occurs twice.
    Query q(m_db,
        std::string("SELECT ") + areas_table::Code + ", " + areas_table::Description + ", "
            + areas_table::Description2 + " FROM " + qualifiedTable(m_schema, areas_table::Table) + " WHERE "
            + areas_table::Code + " = ? ORDER BY rowid LIMIT 1",
        code);
    if (!q.next())
        return std::nullopt;
    return AreaRow { q.text(areas_table::Code), q.text(areas_table::Description),
        q.text(areas_table::Description2) };
}

QStringList AreaStore::pickerLines(const QString& text) const
{
    // The pattern supplies the folded column expression and the prefix and anywhere patterns.
    // Descriptions match by prefix and codes match anywhere, with backslash as the escape
    // character.
    const SearchPattern p = searchPatternFor(text);
    std::string sql
        = "SELECT description || CASE WHEN description2 <> '' THEN ', ' || description2 ELSE '' END "
          "|| ' - ' || codes FROM "
        + qualifiedTable(m_schema, areas_table::Table) + " WHERE description <> ''";
    if (!text.isEmpty())
        sql += " AND (" + p.fold("description") + " LIKE :pre ESCAPE '\\' OR " + p.fold("description2")
            + " LIKE :pre ESCAPE '\\' OR codes LIKE :any ESCAPE '\\')";
    sql += " ORDER BY description, description2 LIMIT 500";
    Query q(m_db, sql);
    // The parameters exist in the SQL only when the text is not empty, so binding follows the same
    // test.
    if (!text.isEmpty())
        q.bind(":pre", p.prefix).bind(":any", p.anywhere);
    QStringList lines;
    // Rows whose joined text is NULL are skipped; in SQL a single NULL part makes the whole
    // concatenation NULL.
    while (q.next())
        if (!q.isNull(0))
            lines << q.text(0);
    return lines;
}

QList<NamedCode> AreaStore::lookupList(LookupListOrder order) const
{
    // Maps each list order to its ORDER BY terms; the first entry sorts by both description parts.
    static const LookupListTerms terms { "description, description2", "description", "description DESC",
        "codes", "codes DESC" };
    Query q(m_db,
        "SELECT description, codes FROM " + qualifiedTable(m_schema, areas_table::Table)
            + terms.orderBy(order));
    return namedCodes(q);
}

namespace {

// Only these fixed column names reach the SQL built by all and setText. The last return covers
// values outside the enum.
const char* areaColumn(AreaColumn column)
{
    switch (column) {
    case AreaColumn::Code:
        return areas_table::Code;
    case AreaColumn::Description:
        return areas_table::Description;
    case AreaColumn::Description2:
        return areas_table::Description2;
    }
    return areas_table::Description;
}

} // namespace

QList<AreaRow> AreaStore::all(AreaColumn orderBy) const
{
    Query q(m_db,
        std::string("SELECT ") + areas_table::Code + ", " + areas_table::Description + ", "
            + areas_table::Description2 + " FROM " + qualifiedTable(m_schema, areas_table::Table)
            + " ORDER BY " + areaColumn(orderBy) + ", rowid");
    QList<AreaRow> rows;
    while (q.next())
        rows.append({ q.text(0), q.text(1), q.text(2) });
    return rows;
}

bool AreaStore::save(const AreaRow& row)
{
    const std::string table = qualifiedTable(m_schema, areas_table::Table);
    // Tries an update first. A row changed means the code exists, and every row with that code has
    // been rewritten, so false is returned. Only when no row changed is a new row inserted.
    if (m_db.exec("UPDATE " + table + " SET " + areas_table::Description + " = ?, "
                + areas_table::Description2 + " = ? WHERE " + areas_table::Code + " = ?",
            row.description, row.description2, row.code)
        > 0)
        return false;
    m_db.exec("INSERT INTO " + table + " (" + areas_table::Code + ", " + areas_table::Description + ", "
            + areas_table::Description2 + ") VALUES (?, ?, ?)",
        row.code, row.description, row.description2);
    return true;
}

int AreaStore::setText(const QString& code, AreaColumn column, const QString& text)
{
    // Returns 0 without touching the table.
    if (column == AreaColumn::Code)
        return 0; // a code is never renamed: documents refer to it
    return m_db.exec("UPDATE " + qualifiedTable(m_schema, areas_table::Table) + " SET " + areaColumn(column)
            + " = ? WHERE " + areas_table::Code + " = ?",
        text, code);
}

int AreaStore::remove(const QString& code)
{
    // Returns the rows deleted: 0 for an unknown code, and more than one when the code is stored
    // twice.
    return m_db.exec("DELETE FROM " + qualifiedTable(m_schema, areas_table::Table) + " WHERE "
            + areas_table::Code + " = ?",
        code);
}

OutletStore::OutletStore(Database& db)
    : m_db(db)
{ }

std::optional<QString> OutletStore::codeOfBranch(const QString& branchName) const
{
    // Both sides are upper-cased, so the match ignores case. The address column is tried first,
    // and the description only when no address matches.
    const QString key = branchName.toUpper();
    for (const char* column : { outlets_table::BranchAddress, outlets_table::Description }) {
        Query q(m_db,
            std::string("SELECT ") + outlets_table::Code + " FROM " + outlets_table::Table + " WHERE ucase("
                + column + ") = ? ORDER BY rowid LIMIT 1",
            key);
        if (q.next())
            return q.text(outlets_table::Code);
    }
    return std::nullopt;
}

void OutletStore::replaceWithAreas(const QString& areaSchema)
{
    // Every outlet is deleted before the copy. In the copy, description2 becomes the branch name
    // and description fills both the description and the branch address.
    m_db.exec(std::string("DELETE FROM ") + outlets_table::Table);
    // The description stands for the branch address too; telephone and TIN stay empty.
    m_db.exec(std::string("INSERT INTO ") + outlets_table::Table + " (" + outlets_table::Code + ", "
        + outlets_table::Description + ", " + outlets_table::BranchName + ", " + outlets_table::BranchAddress
        + ", " + outlets_table::BranchTelephone + ", " + outlets_table::BranchTin + ") SELECT "
        + areas_table::Code + ", " + areas_table::Description + ", " + areas_table::Description2 + ", "
        + areas_table::Description + ", '', '' FROM " + qualifiedTable(areaSchema, areas_table::Table)
        + " ORDER BY rowid");
}

bool refreshOutletList(const QString& userDatabase, const QString& libraryDatabase)
{
    // The library is checked before the user database is opened, so a missing library changes
    // nothing.
    if (!QFileInfo(libraryDatabase).isFile())
        return false;
    Database db(userDatabase);
    const QString alias = QStringLiteral("lib");
    db.attach(libraryDatabase, alias);
    // The delete and the insert are committed together.
    Transaction tx(db);
    OutletStore(db).replaceWithAreas(alias);
    tx.commit();
    return true;
}

std::optional<QString> branchAreaCode(const QString& userDatabase, const QString& branchName)
{
    // A missing user database returns nothing before any open is tried.
    if (!QFileInfo(userDatabase).isFile())
        return std::nullopt;
    Database db(userDatabase, Database::Mode::ReadOnly);
    return OutletStore(db).codeOfBranch(branchName);
}

} // namespace drav
