/*
 * One class serves two code lists, descriptions and types, chosen by the CodeList value given at
 * construction. table, codeColumn and textColumn switch on that value, so each query is written
 * once. Every table name passes through qualifiedTable with the schema alias. save relies on
 * setText to tell whether a code already exists.
 */
#include "records/CodeListStore.h"

#include "foundation/Database.h"
#include "records/StoreTable.h"

namespace drav {

CodeListStore::CodeListStore(Database& db, CodeList list, QString schema)
    : m_db(db)
    , m_list(list)
    , m_schema(std::move(schema))
{ }

const char* CodeListStore::table() const
{
    // Any value other than Descriptions selects the type table; codeColumn and textColumn follow
    // the same rule.
    return m_list == CodeList::Descriptions ? "DESCZ" : "TYPEZ";
}

const char* CodeListStore::codeColumn() const
{
    return m_list == CodeList::Descriptions ? "desccode" : "typecode";
}

const char* CodeListStore::textColumn() const
{
    return m_list == CodeList::Descriptions ? "descdesc" : "typedesc";
}

std::optional<CodeListRow> CodeListStore::find(const QString& code) const
{
    Query q(m_db,
        std::string("SELECT ") + codeColumn() + ", " + textColumn() + " FROM "
            + qualifiedTable(m_schema, table()) + " WHERE " + codeColumn() + " = ? ORDER BY rowid LIMIT 1",
        code);
    if (!q.next())
        return std::nullopt;
    return CodeListRow { q.text(0), q.text(1) };
}

QList<CodeListRow> CodeListStore::list(bool byCode) const
{
    Query q(m_db,
        std::string("SELECT ") + codeColumn() + ", " + textColumn() + " FROM "
            + qualifiedTable(m_schema, table()) + " ORDER BY " + (byCode ? codeColumn() : textColumn())
            + ", rowid");
    QList<CodeListRow> rows;
    while (q.next())
        rows.append({ q.text(0), q.text(1) });
    return rows;
}

bool CodeListStore::save(const CodeListRow& row)
{
    // A changed row means the code was there, so nothing is inserted and false comes back.
    if (setText(row.code, row.text) > 0)
        return false;
    m_db.exec("INSERT INTO " + qualifiedTable(m_schema, table()) + " (" + codeColumn() + ", " + textColumn()
            + ") VALUES (?, ?)",
        row.code, row.text);
    return true;
}

int CodeListStore::setText(const QString& code, const QString& text)
{
    return m_db.exec("UPDATE " + qualifiedTable(m_schema, table()) + " SET " + textColumn() + " = ? WHERE "
            + codeColumn() + " = ?",
        text, code);
}

int CodeListStore::remove(const QString& code)
{
    // Returns the rows deleted: 0 for an unknown code.
    return m_db.exec(
        "DELETE FROM " + qualifiedTable(m_schema, table()) + " WHERE " + codeColumn() + " = ?", code);
}

} // namespace drav
