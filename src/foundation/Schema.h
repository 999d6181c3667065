#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace drav {
class Database;
}

// The table layout of every kind of database file the programs open. Table and column names are spelled as
// the statements of the system spell them; the engine compares names without regard to case.
//
// Column order matters: several operations copy whole rows between files with "SELECT *" (report copies,
// exchange files, the version conversion), so a table and each of its copies list their columns in the same
// order. A file upgraded from an older layout gets its missing columns appended at the end, so code that
// copies rows between files names the columns (columnNames() below) rather than relying on the order.
namespace drav::schema {

enum class DbKind {
    Transaction, // KORB.mdb (and check.tmp, the conversion template)
    Companion, // KORBTMP.mdb
    Library, // KORBLIB.mdb
    Users, // holvard.mdb
    Chat, // chatter.mdb
    Sms, // KORBSMS.mdb
    Report, // dummy/dumrep.mdb: the work tables of the document prints and most reports
    Downline, // dummy/dummy.mdb: percent to downline and dues reports
    Rankings, // dummy/dummy5.mdb: sales rankings
    Headers, // dummy/temp1.mdb, dummy/temp2.mdb: the company header printed on forms, one row
    StrPort, // dummy/strport.mdb: T.R.A./S.T.R. exchange file
    Export, // dummy/export.mdb: library exchange file
};

enum class ColumnType {
    Text, // TEXT COLLATE NOCASE: codes and names compare without regard to case
    Number, // REAL: amounts, quantities, percentages
    Integer, // INTEGER: whole numbers (month numbers, levels, page numbers)
    Date, // TEXT "YYYY-MM-DD"
    Time, // TEXT "HH:MM:SS"
    DateTime, // TEXT "YYYY-MM-DD HH:MM:SS"
    YesNo, // INTEGER 0/1, never empty (default 0)
    AutoId, // INTEGER PRIMARY KEY AUTOINCREMENT
};

struct Column
{
    QString name;
    ColumnType type = ColumnType::Text;
    // SQL literal used as the column's DEFAULT; empty for none.
    QString defaultValue = {};
};

struct Table
{
    QString name;
    QList<Column> columns;
};

struct Index
{
    QString name;
    QString table;
    // What is indexed, as written between the parentheses of CREATE INDEX: columns or expressions.
    QString expression;
    bool unique = false;
    // Condition of a partial index; empty for the whole table.
    QString where = {};
};

// PRAGMA user_version of the current layout.
inline constexpr int LayoutVersion = 1;
// The first program version that writes this layout, as major * 10000 + minor * 100 + revision. Every file
// given this layout carries it in its header (PRAGMA application_id), so that an older program that finds a
// newer layout can say which version the file needs. Raise it together with LayoutVersion.
inline constexpr int LayoutProgramVersion = 5'01'00;

// The version text ("v5.2", "v5.2.1") of a program version written as LayoutProgramVersion is; empty for a
// value that is no version (0 in files written before the value was kept).
QString programVersionText(int encoded);
// The program a file of a newer layout needs, from the version its header keeps: "Dravenle v5.2 or later",
// or "a Dravenle newer than v5.1" (this program's version) when the header does not name a newer one.
QString neededProgram(int applicationId);

// Every kind, each once, in declaration order.
const QList<DbKind>& allKinds();

const QList<Table>& tables(DbKind kind);
const QList<Index>& indexes(DbKind kind);

// The table of that name in a kind (name compared without regard to case), or nullptr.
const Table* findTable(DbKind kind, const QString& name);
// The column names of a table in layout order, for statements that copy rows between files.
QStringList columnNames(const Table& table);

// "transaction database" and so on, for messages.
QString kindName(DbKind kind);

// CREATE TABLE statement of a table (no IF NOT EXISTS).
QString createTableSql(const Table& table);

// Brings a database to the current layout in one transaction of its own (the connection must not be inside
// a transaction): creates missing tables, appends missing columns, creates missing indexes and raises
// user_version to LayoutVersion. Never inserts, changes or deletes rows: a transaction database without a
// VersionNo row stays without one, because that row decides which upline table is in use. A file of a newer
// layout keeps its user_version. Throws DbError when the engine refuses a step (for instance existing
// duplicate document numbers that keep a unique index from being built); nothing is changed then.
void upgrade(Database& db, DbKind kind);

// Creates a new database file with the full layout and its seed rows: for Transaction one VersionNo row
// holding versionText (none when versionText is empty, which makes an older-style database); for Headers
// one headers row with empty texts; no rows otherwise. The folder must exist; an existing file is never
// touched (DbError). A file that could not be completed is removed.
void createDatabaseFile(const QString& path, DbKind kind, const QString& versionText = {});

// What keeps a database from matching the current layout, one line each: "missing table VersionNo",
// "table TRA: missing column duedate", "missing index TRA_TRANo_unique", and a line when user_version is
// older or newer than LayoutVersion (naming the program version a newer one needs). Empty when the file
// matches. Reads only.
QStringList verify(Database& db, DbKind kind);

} // namespace drav::schema
