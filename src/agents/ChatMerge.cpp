/*
 * Copies CHATZ and ONLINEZ from the company's chat database into the branch's. All reading happens
 * first, into memory, from a company file opened read-only and checked with quick_check. Only once
 * both tables are read is the branch opened and written in one transaction. Table and column names
 * come from the schema module and are quoted as identifiers, and every value goes through a bound
 * parameter. A DbError from either phase becomes the result's error text.
 */
#include "agents/ChatMerge.h"

#include "foundation/Database.h"
#include "foundation/Schema.h"

#include <QList>
#include <QVariantList>

namespace drav::agents {

namespace {

using namespace Qt::StringLiterals;

// One table's rows in memory, each row holding its values in the order of columns.
struct TableRows
{
    QString table;
    QStringList columns;
    QList<QVariantList> rows;
};

// Wraps an identifier in double quotes as SQL requires for a quoted name.
QString quoted(const QString& identifier)
{
    return u'"' + identifier + u'"';
}

// Reads one chat table of the company's file, after making sure it is a real table with every column the
// branch's table has. The names come from the schema module, never from the file.
TableRows readTable(Database& db, const schema::Table& table)
{
    TableRows result;
    result.table = table.name;
    result.columns = schema::columnNames(table);
    {
        // The name is matched case-insensitively against sqlite_master, and a view or index by
        // that name is refused.
        Query kind(db, "SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE", table.name);
        if (!kind.next() || kind.text(0).compare(u"table"_s, Qt::CaseInsensitive) != 0)
            throw DbError(DbError::Kind::Other, u"it has no table "_s + table.name);
    }
    const QStringList present = db.columnNames(table.name);
    for (const QString& column : std::as_const(result.columns)) {
        // The company's table may have extra columns; only the schema's columns are checked and
        // read.
        if (!present.contains(column, Qt::CaseInsensitive))
            throw DbError(DbError::Kind::Other, u"its table "_s + table.name + u" has no column "_s + column);
    }
    QStringList list;
    for (const QString& column : std::as_const(result.columns))
        list.append(quoted(column));
    QString sql = u"SELECT "_s + list.join(u", "_s) + u" FROM "_s + quoted(table.name);
    // Example: when the first schema column is autoid, the query ends in ORDER BY autoid, so rows
    // are later inserted in id order; other tables keep the engine's order.
    if (result.columns.first().compare(u"autoid"_s, Qt::CaseInsensitive) == 0)
        sql += u" ORDER BY autoid"_s;
    Query query(db, sql.toStdString());
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < result.columns.size(); ++i)
            row.append(query.value(i));
        result.rows.append(row);
    }
    return result;
}

void replaceRows(Database& db, const TableRows& source)
{
    // Runs inside the caller's transaction, so the table is never seen empty by another
    // connection.
    db.exec(QString(u"DELETE FROM "_s + quoted(source.table)).toStdString());
    QStringList list;
    QStringList marks;
    for (const QString& column : source.columns) {
        list.append(quoted(column));
        marks.append(u"?"_s);
    }
    const QString sql = u"INSERT INTO "_s + quoted(source.table) + u" ("_s + list.join(u", "_s)
        + u") VALUES ("_s + marks.join(u", "_s) + u")"_s;
    Query insert(db, sql.toStdString());
    for (const QVariantList& row : source.rows) {
        // One prepared statement is reused, reset before each row; SQLite parameters count from 1,
        // hence i + 1.
        insert.reset();
        for (int i = 0; i < row.size(); ++i)
            insert.bind(i + 1, row[i]);
        insert.exec();
    }
}

} // namespace

ChatMergeResult mergeCompanyChat(const QString& branchChat, const QString& companyChat)
{
    ChatMergeResult result;
    const schema::Table* chatTable = schema::findTable(schema::DbKind::Chat, u"CHATZ"_s);
    const schema::Table* onlineTable = schema::findTable(schema::DbKind::Chat, u"ONLINEZ"_s);

    TableRows chat;
    TableRows online;
    try {
        Database company(companyChat, Database::Mode::ReadOnly);
        // The check must return the single row "ok"; anything else counts as a damaged file before
        // any table is read.
        Query check(company, "PRAGMA quick_check");
        if (!check.next() || check.text(0) != u"ok"_s)
            throw DbError(DbError::Kind::NotADatabase, u"the file is damaged"_s);
        chat = readTable(company, *chatTable);
        online = readTable(company, *onlineTable);
    } catch (const DbError& e) {
        result.error = u"The company's chat file "_s + companyChat + u" cannot be used: "_s + e.message();
        return result;
    }
    result.chatRows = static_cast<int>(chat.rows.size());
    result.onlineRows = static_cast<int>(online.rows.size());

    try {
        // The branch is opened only after the company file was fully read, so a bad company file
        // never touches it.
        Database branch(branchChat);
        Transaction transaction(branch);
        // An empty company table skips its replacement and leaves the branch's own rows.
        if (!chat.rows.isEmpty())
            replaceRows(branch, chat);
        if (!online.rows.isEmpty())
            replaceRows(branch, online);
        // A DbError in either replacement skips this commit and is reported below.
        transaction.commit();
    } catch (const DbError& e) {
        result.error = u"The branch's chat database "_s + branchChat + u" was not updated: "_s + e.message();
        return result;
    }
    // The replaced flags and ok are set only after the commit succeeded.
    result.chatReplaced = !chat.rows.isEmpty();
    result.onlineReplaced = !online.rows.isEmpty();
    result.ok = true;
    return result;
}

} // namespace drav::agents
