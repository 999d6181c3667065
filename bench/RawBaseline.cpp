/*
 * Measures what a set of SQL statements costs when run straight through SQLite's C interface, and
 * puts that cost next to a benchmark's own time per iteration. A RawBaseline notes the time when
 * it is built. Its destructor works out the own time per iteration and asks timeRawStatements for
 * the raw time. timeRawStatements looks in a process-wide cache, guarded by a mutex and keyed by
 * file, mode, SQL and pass-0 values. On a miss it opens the file and times passes made of runPass
 * and runStatement calls. The raw* builders return ready statements that mirror the application's
 * own queries.
 */
#include "RawBaseline.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace drav::bench {

namespace {

using Clock = std::chrono::steady_clock;

struct ConnectionCloser
{
    // The Connection type closes the handle when it leaves scope, so the connection is also closed
    // when fail throws halfway through a timing.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer
{
    // Each prepared statement is finalized on every exit, including a throw from bind or from a
    // failed step.
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

[[noreturn]] void fail(sqlite3* db, const std::string& sql)
{
    // Takes the message from the connection's most recent error, so it must be called right after
    // the failing call, before another call on that connection.
    throw std::runtime_error("raw baseline: " + std::string(sqlite3_errmsg(db)) + " in: " + sql);
}

// Binds by Qt type: an invalid QVariant binds NULL, the integer types and bool bind int64 (true
// becomes 1), double binds double, and anything else binds its toString() as UTF-8 text.
// SQLITE_TRANSIENT makes SQLite copy the bytes, because `text` is destroyed when the block ends.
void bind(sqlite3* db, sqlite3_stmt* s, int index, const QVariant& value, const std::string& sql)
{
    int rc = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(s, index);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        rc = sqlite3_bind_int64(s, index, value.toLongLong());
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(s, index, value.toDouble());
        break;
    default: {
        const QByteArray text = value.toString().toUtf8();
        rc = sqlite3_bind_text(s, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
    if (rc != SQLITE_OK)
        fail(db, sql);
}

// One pass: every statement prepared, bound, stepped to its end with every column read.
qint64 runStatement(sqlite3* db, const RawStatement& raw, int pass)
{
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db, raw.sql.c_str(), int(raw.sql.size()), &prepared, nullptr) != SQLITE_OK)
        fail(db, raw.sql);
    // The statement is owned right after preparing, so it is finalized even if bind or step
    // throws.
    const Statement statement(prepared);
    if (raw.binds) {
        // The pass number lets a writing statement bind a fresh key each time, for example
        // R0000003 on pass 3.
        const QVariantList values = raw.binds(pass);
        for (int i = 0; i < values.size(); ++i)
            bind(db, prepared, i + 1, values.at(i), raw.sql);
    }
    // Sums integers, truncated floats and text byte lengths, so every column is really fetched and
    // the result has something for DoNotOptimize to keep.
    qint64 seen = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(prepared)) == SQLITE_ROW) {
        for (int c = 0, n = sqlite3_column_count(prepared); c < n; ++c) {
            switch (sqlite3_column_type(prepared, c)) {
            case SQLITE_INTEGER:
                seen += sqlite3_column_int64(prepared, c);
                break;
            case SQLITE_FLOAT:
                seen += qint64(sqlite3_column_double(prepared, c));
                break;
            case SQLITE_NULL:
                break;
            default:
                // Asking for the text first makes sqlite3_column_bytes report the length of the
                // UTF-8 form. Blobs also land here.
                sqlite3_column_text(prepared, c);
                seen += sqlite3_column_bytes(prepared, c);
            }
        }
    }
    // The loop stops on any code other than ROW, and anything except DONE (a busy lock, a
    // constraint error) throws.
    if (rc != SQLITE_DONE)
        fail(db, raw.sql);
    return seen;
}

qint64 runPass(sqlite3* db, const std::vector<RawStatement>& statements, RawPass mode, int pass)
{
    if (mode == RawPass::OneInTurn)
        return runStatement(db, statements.at(std::size_t(pass) % statements.size()), pass);
    qint64 seen = 0;
    for (const RawStatement& raw : statements)
        seen += runStatement(db, raw, pass);
    return seen;
}

// Where a set of statements was timed before, and the next pass number to use on it.
struct Timed
{
    double seconds = 0;
    // Kept in the cache entry, so pass numbers keep rising across the warm-up and timed passes and
    // a writing statement does not repeat a key.
    int nextPass = 0;
};

QString keyOf(const QString& database, const std::vector<RawStatement>& statements, RawPass mode)
{
    // The key joins the path, the mode number, each SQL text and its pass-0 values, separated by
    // newlines and tabs. Sets that differ only in values from later passes share a key.
    QString key = database + QString::number(int(mode));
    for (const RawStatement& s : statements) {
        key += QLatin1Char('\n') + QString::fromStdString(s.sql);
        if (s.binds)
            for (const QVariant& value : s.binds(0))
                key += QLatin1Char('\t') + value.toString();
    }
    return key;
}

} // namespace

std::function<QVariantList(int)> fixedBinds(QVariantList values)
{
    // The pass argument is ignored, and the captured list is returned each time.
    return [values = std::move(values)](int) { return values; };
}

double timeRawStatements(const QString& database, const std::vector<RawStatement>& statements, RawPass mode)
{
    static QMutex mutex;
    static QHash<QString, Timed> timed;
    // The lock is held for the whole timing, so a second caller waits and then gets the cached
    // result.
    const QMutexLocker lock(&mutex);
    const QString key = keyOf(database, statements, mode);
    // operator[] inserts a zero entry on first use, and seconds == 0 means not yet timed.
    Timed& entry = timed[key];
    if (entry.seconds > 0)
        return entry.seconds;

    sqlite3* opened = nullptr;
    const QByteArray path = QFile::encodeName(database);
    // The file is opened read-write without CREATE, so it must already exist. A handle SQLite
    // returns on a failed open is still closed.
    if (sqlite3_open_v2(path.constData(), &opened, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const Connection failed(opened);
        throw std::runtime_error("raw baseline: cannot open " + database.toStdString());
    }
    const Connection db(opened);
    // Waits up to 5 s for a lock instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(opened, 5000);

    // The warm-up pass is untimed but still uses up a pass number.
    benchmark::DoNotOptimize(runPass(opened, statements, mode, entry.nextPass++));
    const Clock::time_point start = Clock::now();
    int passes = 0;
    double elapsed = 0;
    // Runs at least 10 passes, then goes on until 0.5 s has passed or 100000 passes are done.
    // Passes of 0.2 s stop at 10 (2 s in all), and passes of 1 ms stop near 500.
    while (passes < 10 || (elapsed < 0.5 && passes < 100000)) {
        benchmark::DoNotOptimize(runPass(opened, statements, mode, entry.nextPass++));
        ++passes;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    entry.seconds = elapsed / passes;
    return entry.seconds;
}

RawBaseline::RawBaseline(
    benchmark::State& state, QString database, std::vector<RawStatement> statements, RawPass mode)
    : m_state(state)
    , m_database(std::move(database))
    , m_statements(std::move(statements))
    , m_mode(mode)
    , m_start(Clock::now())
{ }

RawBaseline::~RawBaseline()
{
    const double elapsed = std::chrono::duration<double>(Clock::now() - m_start).count();
    if (m_state.error_occurred() || m_state.iterations() == 0)
        return;
    // For example, 2 s over 40 iterations gives an own time of 0.05 s, and a raw time of 0.01 s
    // gives a ratio of 5.
    const double own = m_ownOverride > 0 ? m_ownOverride : elapsed / double(m_state.iterations());
    try {
        const double raw = timeRawStatements(m_database, m_statements, m_mode);
        m_state.counters["raw_time"] = raw;
        m_state.counters["ratio"] = raw > 0 ? own / raw : 0;
    } catch (const std::exception& e) {
        m_state.SkipWithError(e.what());
    }
}

RawStatement rawMemberSearch(const QString& text)
{
    // ?1 is the prefix of the upper-cased text and ?2 is that text anywhere in IDNo. ?3 is the
    // text as typed, compared exactly with sex.
    const QString typed = text.toUpper();
    bool beyondAscii = false;
    // Any character above 0x7F switches every name column to upper(column).
    for (const QChar c : typed)
        beyondAscii = beyondAscii || c.unicode() > 0x7F;
    const auto fold
        = [beyondAscii](const std::string& column) { return beyondAscii ? "upper(" + column + ")" : column; };
    std::string matching = "SELECT rowid FROM MEMBERS WHERE " + fold("lastname") + " LIKE ?1 OR "
        + fold("firstname") + " LIKE ?1 OR " + fold("middlename") + " LIKE ?1 OR " + fold("statdesc")
        + " LIKE ?1 OR sex = ?3 UNION SELECT rowid FROM MEMBERS WHERE IDNo LIKE ?2";
    QVariantList values { QString(typed + u'%'), QString(u'%' + typed + u'%'), text };
    const qsizetype comma = typed.indexOf(u',');
    // For "CRUZ, JUAN" this adds ?4 = "CRUZ%" and also matches the joined name forms against ?1 =
    // "CRUZ, JUAN%".
    if (comma >= 0) {
        matching += " UNION SELECT rowid FROM MEMBERS WHERE " + fold("lastname") + " LIKE ?4 AND ("
            + fold("lastname || ', ' || firstname || ' (' || middlename || ')'") + " LIKE ?1 OR "
            + fold("lastname || ', ' || firstname || ' ' || middlename") + " LIKE ?1)";
        values << QString(typed.left(comma) + u'%');
    }
    // The UNIONs merge duplicate rowids before the outer query sorts and caps the list.
    return { "SELECT lastname, firstname, middlename, IDNo FROM MEMBERS WHERE rowid IN (" + matching
            + ") ORDER BY lastname, firstname, middlename LIMIT 500",
        fixedBinds(values) };
}

RawStatement rawMembersRegisteredOn(const QString& isoDate)
{
    return {
        "SELECT lastname, firstname, middlename, IDNo FROM MEMBERS WHERE datereg = ?1 ORDER BY lastname, "
        "firstname, middlename LIMIT 500",
        fixedBinds({ isoDate })
    };
}

RawStatement rawHighestNumber(
    const std::string& table, const std::string& column, int digits, const std::string& where)
{
    // With table OFR, column orno and 7 digits, the expression reads CAST(substr(orno, -7) AS
    // INTEGER).
    const std::string value = "CAST(substr(" + column + ", -" + std::to_string(digits) + ") AS INTEGER)";
    return { "SELECT " + value + " FROM " + table + (where.empty() ? std::string() : " WHERE " + where)
            + " ORDER BY " + value + " DESC LIMIT 1",
        {} };
}

RawStatement rawTraSearch(const QString& text)
{
    // One ?1, "%TEXT%" in upper case, is matched against both the name and the number.
    return {
        "SELECT namedesc, TRANo FROM TRA WHERE namedesc LIKE ?1 OR TRANo LIKE ?1 ORDER BY namedesc, TRANo "
        "LIMIT 500",
        fixedBinds({ QString(u'%' + text.toUpper() + u'%') })
    };
}

} // namespace drav::bench
