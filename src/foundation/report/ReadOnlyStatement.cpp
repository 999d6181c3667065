/*
 * Prepares a template query through SQLite on the Database handle and refuses anything but one
 * read-only SELECT or WITH statement. It then binds named parameters from the formulas as text and
 * copies every result row into a ResultTable. check and run share the same prepare step.
 */
#include "foundation/report/ReadOnlyStatement.h"

#include "foundation/Database.h"
#include "foundation/report/ReportFormulas.h"

#include <SQLiteCpp/Database.h>
#include <memory>
#include <sqlite3.h>

namespace drav::report {

using namespace Qt::StringLiterals;

namespace {

// Lets StatementPtr finalize the statement on every return path of prepare.
struct Finalizer
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, Finalizer>;

// The first word of a statement after blanks and comments, upper-cased.
QString firstKeyword(const char* sql)
{
    const char* p = sql;
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f')
            ++p;
        if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            p += 2;
            while (*p && !(p[0] == '*' && p[1] == '/'))
                ++p;
            if (*p)
                p += 2;
        } else {
            break;
        }
    }
    const char* start = p;
    while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))
        ++p;
    return QString::fromLatin1(start, p - start).toUpper();
}

struct Prepared
{
    StatementPtr statement;
    QString error;
};

Prepared prepare(Database& db, const QByteArray& utf8)
{
    sqlite3* handle = db.handle().getHandle();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    Prepared result;
    // sqlite3_finalize accepts a null statement, so finalizing here is harmless when prepare left
    // raw empty.
    if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &raw, &tail) != SQLITE_OK) {
        result.error = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(raw);
        return result;
    }
    result.statement.reset(raw);
    // SQLITE_OK with no statement means the text held only blanks or comments.
    if (!raw) {
        result.error = u"it holds no statement"_s;
        return result;
    }
    // Whatever follows the first statement must be blanks or comments: "SELECT ...; DELETE ..." is refused
    // as a whole, even though the connection could not write anyway.
    const qsizetype consumed = tail - utf8.constData();
    const QByteArray rest = utf8.mid(consumed);
    sqlite3_stmt* next = nullptr;
    // Preparing the remainder yields a statement only if it holds another one; an error there also
    // refuses the whole text.
    const int restCode = sqlite3_prepare_v2(handle, rest.constData(), int(rest.size()), &next, nullptr);
    sqlite3_finalize(next);
    if (restCode != SQLITE_OK || next) {
        result.statement.reset();
        result.error = u"a template query must be a single statement"_s;
        return result;
    }
    const QString keyword = firstKeyword(sqlite3_sql(raw));
    if ((keyword != u"SELECT"_s && keyword != u"WITH"_s) || !sqlite3_stmt_readonly(raw)) {
        result.statement.reset();
        result.error = u"a template query may only read (SELECT or WITH ... SELECT)"_s;
    }
    return result;
}

QVariant columnValue(sqlite3_stmt* statement, int column)
{
    // A SQL NULL falls to the default branch and becomes an invalid QVariant.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                sqlite3_column_bytes(statement, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
            sqlite3_column_bytes(statement, column)));
    default:
        return {};
    }
}

} // namespace

std::optional<QString> ReadOnlyStatement::check(Database& db, const QString& sql)
{
    Prepared prepared = prepare(db, sql.toUtf8());
    if (!prepared.error.isEmpty())
        return prepared.error;
    return std::nullopt;
}

std::optional<QString> ReadOnlyStatement::run(
    Database& db, const QString& sql, const ReportFormulas& formulas, ResultTable& out)
{
    Prepared prepared = prepare(db, sql.toUtf8());
    if (!prepared.error.isEmpty())
        return prepared.error;
    sqlite3_stmt* statement = prepared.statement.get();

    const int parameters = sqlite3_bind_parameter_count(statement);
    for (int i = 1; i <= parameters; ++i) {
        // A null name means an anonymous "?". Otherwise the name keeps its ':' prefix, which the
        // next line strips, so ":from" looks up the formula "from".
        const char* rawName = sqlite3_bind_parameter_name(statement, i);
        if (!rawName)
            return u"parameters must be named after a formula (:name), not written \"?\""_s;
        const QString name = QString::fromUtf8(rawName + 1);
        if (!formulas.has(name))
            return u"parameter "_s + QString::fromUtf8(rawName) + u" names no formula of the template"_s;
        const QByteArray value = formulas.value(name).toUtf8();
        // Every value is bound as text. SQLITE_TRANSIENT makes SQLite copy it, because value is
        // destroyed at the end of this iteration.
        sqlite3_bind_text(statement, i, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }

    // Cleared only after binding succeeds, so a step error leaves the column names and the rows
    // read so far in out.
    out.columns.clear();
    out.rows.clear();
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c)
        out.columns << QString::fromUtf8(sqlite3_column_name(statement, c));
    for (;;) {
        const int code = sqlite3_step(statement);
        if (code == SQLITE_DONE)
            break;
        if (code != SQLITE_ROW)
            return QString::fromUtf8(sqlite3_errmsg(db.handle().getHandle()));
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << columnValue(statement, c);
        out.rows << row;
    }
    return std::nullopt;
}

} // namespace drav::report
