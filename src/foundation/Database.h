#pragma once

#include "foundation/DbError.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string_view>

namespace SQLite {
class Database;
class Exception;
class Statement;
} // namespace SQLite

namespace drav {

class Money;

// One connection to one database file, opened for one operation and closed when it goes out of scope.
// Every connection waits up to five seconds for a lock held by another PC (the environment variable
// DRAVENLE_BUSY_TIMEOUT_MS sets another wait, for tests), compares text keys without regard to case (columns
// are declared COLLATE NOCASE) and offers ucase(), an upper-case function that knows letters such as "Ñ".
//
// Failures come out as DbError with a message that names the file at fault, also when several files are
// attached. An empty (0-byte) file is refused as damaged rather than read as an empty database. A file whose
// table layout (user_version) is newer than this program's may be read but never written: every statement
// that would change it is refused with a message naming the program version the file needs.
class Database
{
public:
    enum class Mode {
        ReadWrite, // the file must exist
        ReadOnly, // the file must exist; nothing is written
        Create, // created when missing
    };

    explicit Database(const QString& path, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }

    // Runs statements that carry no values (schema changes, pragmas). Several may be separated by ";".
    void execute(const QString& sql);

    // Runs one statement with bound values; returns the number of rows changed.
    template<class... Args> int exec(std::string_view sql, const Args&... args);

    // Makes another file reachable as alias.table in the statements of this connection.
    void attach(const QString& path, const QString& alias);
    void detach(const QString& alias);

    bool tableExists(const QString& table, const QString& schema = QStringLiteral("main"));
    QStringList tableNames(const QString& schema = QStringLiteral("main"));
    QStringList columnNames(const QString& table, const QString& schema = QStringLiteral("main"));

    qint64 lastInsertId() const;
    int userVersion();
    void setUserVersion(int version);
    // The header value the layout keeps its program version in (see schema::LayoutProgramVersion).
    int applicationId();
    void setApplicationId(int value);

    // Result of PRAGMA integrity_check: empty when the file is sound.
    QStringList integrityProblems();

    // Copies this (possibly live) database into dest with the engine's online backup.
    void backupTo(const QString& dest);
    // Writes a compacted copy of this database into dest (which must not exist).
    void vacuumInto(const QString& dest);

    SQLite::Database& handle() { return *m_db; }

    // The files of the connection: main and attached ones, and those of a newer layout. Kept apart from the
    // object because the engine holds a pointer to it.
    struct Files;

private:
    friend class Query;
    // Throws the DbError of an engine failure on this connection. The file at fault is file when given,
    // else found among the connection's files.
    [[noreturn]] void fail(const SQLite::Exception& e, const QString& file = {});
    // Notes a file of a newer layout under its schema name and keeps statements from writing it.
    void guardLayout(const QString& schema, const QString& path);
    QString fileAtFault(int code);

    QString m_path;
    std::unique_ptr<Files> m_files;
    std::unique_ptr<SQLite::Database> m_db;
};

// A prepared statement with bound values. Values are bound by position (1-based) or by name (":name").
class Query
{
public:
    Query(Database& db, std::string_view sql);
    template<class... Args>
    Query(Database& db, std::string_view sql, const Args&... args)
        : Query(db, sql)
    {
        int index = 1;
        (bind(index++, args), ...);
    }
    ~Query();
    Query(Query&&) noexcept;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(int index, const QString& value);
    Query& bind(int index, const char* value);
    Query& bind(int index, double value);
    Query& bind(int index, Money value); // stored as its value in pesos
    Query& bind(int index, int value);
    Query& bind(int index, qint64 value);
    Query& bind(int index, bool value);
    Query& bind(int index, const QDate& value); // stored as YYYY-MM-DD; a null date binds NULL
    Query& bind(int index, std::nullptr_t);
    Query& bind(int index, const QVariant& value);
    template<class T> Query& bind(const char* name, const T& value)
    {
        return bind(parameterIndex(name), value);
    }

    // Steps to the next row; false at the end.
    bool next();
    // Runs a statement that returns no rows; returns the number of rows changed.
    int exec();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;

    bool isNull(int column) const;
    bool isNull(const char* column) const;
    QString text(int column) const;
    QString text(const char* column) const;
    double number(int column) const;
    double number(const char* column) const;
    // An amount column to the centavo (Money::fromDouble of number()).
    Money money(int column) const;
    Money money(const char* column) const;
    qint64 integer(int column) const;
    qint64 integer(const char* column) const;
    bool yesNo(int column) const;
    bool yesNo(const char* column) const;
    QDate date(int column) const; // null when the column is empty or not a date
    QDate date(const char* column) const;
    QVariant value(int column) const;
    QVariant value(const char* column) const;

private:
    int parameterIndex(const char* name) const;
    int columnIndex(const char* name) const;

    Database* m_db;
    std::unique_ptr<SQLite::Statement> m_stmt;
};

// How a transaction takes the write lock.
enum class Begin {
    // At once: numbers read inside the transaction stay ours until commit. Every user action.
    Immediate,
    // At the first write, of only the files written: a run that only reads the shared files never locks
    // them for writing (the account journal's work on its report database).
    Deferred,
};

// BEGIN ... COMMIT around one user action. Rolls back in its destructor unless committed, so an exception or
// an early return leaves nothing half-written.
class Transaction
{
public:
    explicit Transaction(Database& db, Begin begin = Begin::Immediate);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

// Lets a write past the process's file-size limit fail as a write error that is reported ("Cannot write to
// KORB.mdb: the file has reached the size limit."), where the system would otherwise end the program without
// a word (SIGXFSZ). Every program calls it once at its start.
void reportFileSizeLimitAsWriteError();

template<class... Args> int Database::exec(std::string_view sql, const Args&... args)
{
    Query query(*this, sql, args...);
    return query.exec();
}

} // namespace drav
