/*
 * Wraps an SQLite connection, opened through SQLiteCpp, and turns each engine exception into a
 * DbError that names the file at fault. Opening refuses a missing path, a folder or an empty file,
 * and reads the header at once. Database and the authorizer callback share one Files record. It
 * lists the attached schemas and the files whose layout is newer than this program, so writes to
 * those files are refused while reads still pass. Query holds one prepared statement, binds Qt
 * values, reads columns leniently and sends every engine failure back through Database::fail.
 * Transaction begins when it is built and rolls back in its destructor unless commit() ran, and it
 * times itself while the diagnostic log is on.
 */
#include "foundation/Database.h"

#include "foundation/Diagnostics.h"
#include "foundation/FileModes.h"
#include "foundation/Formats.h"
#include "foundation/MaintenanceLock.h"
#include "foundation/Schema.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <csignal>
#include <sqlite3.h>

namespace drav {

// Held through a unique_ptr so its address stays the same when the Database is moved; the
// authorizer keeps a raw pointer to it.
struct Database::Files
{
    QMap<QString, QString> attached; // schema name -> path
    struct Newer
    {
        QString path;
        // The file's user_version, greater than this program's schema::LayoutVersion.
        int layout = 0;
        int programVersion = 0; // the version the file says it needs, 0 when it does not say
    };
    QMap<QString, Newer> newer; // schema name -> file of a newer layout
    // Set by guardWrites just before it returns SQLITE_DENY; fail() reads it to turn the resulting
    // SQLITE_AUTH error into the layout message for that file.
    QString denied; // the schema of the last change the layout guard refused
};

namespace {

// Five seconds, used when the environment gives no usable value.
constexpr int DefaultBusyTimeoutMs = 5000;

// How long a statement waits for a lock another connection holds.
int busyTimeoutMs()
{
    bool ok = false;
    // ok stays false when the variable is unset or not a number. A negative value also falls back,
    // so "-1" gives 5000, while "0" means no waiting at all.
    const int ms = qEnvironmentVariableIntValue("DRAVENLE_BUSY_TIMEOUT_MS", &ok);
    return ok && ms >= 0 ? ms : DefaultBusyTimeoutMs;
}

QString fromUtf8(const char* text)
{
    // A null pointer gives a null QString rather than a crash in fromUtf8.
    return text ? QString::fromUtf8(text) : QString();
}

std::string toUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

int codeOf(const SQLite::Exception& e)
{
    // Prefers the extended code (for example SQLITE_READONLY_DIRECTORY); falls back to the primary
    // code when the extended one is negative.
    return e.getExtendedErrorCode() >= 0 ? e.getExtendedErrorCode() : e.getErrorCode();
}

DbError emptyFileError(const QString& path)
{
    // Carries SQLITE_NOTADB so callers treat an emptied file like any file that is not a database.
    return DbError(DbError::Kind::NotADatabase,
        QStringLiteral("%1 is empty (0 bytes): it is damaged or was not copied completely.")
            .arg(QFileInfo(path).fileName()),
        SQLITE_NOTADB);
}

bool isEmptyFile(const QString& path)
{
    const QFileInfo info(path);
    // Only an existing regular file of zero bytes counts; a missing path is not "empty" here and
    // is reported separately.
    return info.isFile() && info.size() == 0;
}

// The layout guard: refuses every statement that would change a file of a newer layout. Reads pass.
int guardWrites(void* data, int action, const char* arg1, const char* arg2, const char* schema, const char*)
{
    // The Files record that guardLayout registered along with this callback.
    auto* files = static_cast<Database::Files*>(data);
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
        // For these actions the engine's own schema argument says which file would change.
        break;
    case SQLITE_ALTER_TABLE:
        // For ALTER TABLE the schema name arrives in the first argument, so it is taken from
        // there.
        schema = arg1;
        break;
    case SQLITE_PRAGMA: {
        // Only the pragmas that rewrite the file's header or schema; reading any pragma is fine.
        static const QStringList writing = { QStringLiteral("user_version"), QStringLiteral("application_id"),
            QStringLiteral("schema_version"), QStringLiteral("writable_schema") };
        if (!arg2 || !writing.contains(fromUtf8(arg1), Qt::CaseInsensitive))
            return SQLITE_OK;
        break;
    }
    default:
        return SQLITE_OK;
    }
    // No schema name counts as the main file.
    const QString name = schema ? fromUtf8(schema) : QStringLiteral("main");
    // A file of this program's layout or older is never in newer, so its writes pass.
    if (!files->newer.contains(name))
        return SQLITE_OK;
    // SQLITE_DENY makes the statement fail with SQLITE_AUTH; recording the schema lets fail() name
    // the file.
    files->denied = name;
    return SQLITE_DENY;
}

DbError newerLayoutError(const Database::Files::Newer& file)
{
    QString needed = schema::neededProgram(file.programVersion);
    // Capitalised because the text begins a sentence of the message.
    needed[0] = needed[0].toUpper();
    // Keeps SQLITE_AUTH as the code, matching the error the engine raised.
    return DbError(DbError::Kind::NewerLayout,
        QStringLiteral("Cannot write to %1: its table layout (%2) is newer than this program's (%3). %4 is "
                       "needed to change it; it can still be viewed.")
            .arg(QFileInfo(file.path).fileName())
            .arg(file.layout)
            .arg(schema::LayoutVersion)
            .arg(needed),
        SQLITE_AUTH);
}

// Whether another connection keeps the file locked: a write lock taken and dropped at once, without waiting.
bool lockedElsewhere(const QString& path)
{
    try {
        // A busy timeout of 0 makes the probe fail at once instead of waiting for the other
        // connection.
        SQLite::Database probe(toUtf8(path), SQLite::OPEN_READWRITE, 0);
        // BEGIN IMMEDIATE asks for the write lock, and the read forces the shared lock as well.
        // Either one fails while another connection holds the file.
        probe.exec("BEGIN IMMEDIATE");
        SQLite::Statement read(probe, "SELECT count(*) FROM sqlite_master");
        read.executeStep();
        read.reset();
        probe.exec("ROLLBACK");
        return false;
    } catch (const SQLite::Exception& e) {
        // Masks the extended code down to its primary code before comparing.
        const int code = e.getErrorCode() & 0xFF;
        return code == SQLITE_BUSY || code == SQLITE_LOCKED;
    }
}

// Whether the engine finds the file damaged.
bool damaged(const QString& path)
{
    try {
        // Opened read-only with no wait, so the probe itself changes nothing.
        SQLite::Database probe(toUtf8(path), SQLite::OPEN_READONLY, 0);
        SQLite::Statement check(probe, "PRAGMA quick_check(1)");
        // quick_check(1) reports at most one problem. Any first row other than "ok" means damage,
        // and no row means none was found.
        return check.executeStep() && check.getColumn(0).getString() != "ok";
    } catch (const SQLite::Exception& e) {
        const int code = e.getErrorCode() & 0xFF;
        // Failing to open with a corrupt or not-a-database error also counts as damage; other
        // failures, such as a busy file, do not.
        return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
    }
}

// ucase(text): upper case that also knows non-ASCII letters, as the original engine's ucase did.
void ucaseFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    // A NULL argument gives NULL.
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    // Converts with the byte count the engine reports, not up to a terminating zero. Qt's toUpper
    // turns "é" into "É", where SQLite's built-in upper() leaves non-ASCII letters alone.
    const QByteArray upper = QString::fromUtf8(raw, sqlite3_value_bytes(argv[0])).toUpper().toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the text, since upper is destroyed on return.
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

} // namespace

Database::Database(const QString& path, Mode mode)
    : m_path(path)
    , m_files(std::make_unique<Files>())
{
    // Only Create mode may open a path that does not exist yet.
    if (mode != Mode::Create && !QFileInfo::exists(path))
        throw DbError(DbError::Kind::Missing, QStringLiteral("Database file not found: %1").arg(path));
    // A folder is refused in every mode, including Create.
    if (QFileInfo(path).isDir())
        throw DbError(
            DbError::Kind::Missing, QStringLiteral("%1 is a folder, not a database file.").arg(path));
    // The engine would read an emptied file as an empty database, and a write would make it one: a
    // truncated copy must never pass for a database without data.
    if (mode != Mode::Create && isEmptyFile(path))
        throw emptyFileError(path);
    // A connection that may write waits for no restore: the files may be swapped under it.
    if (mode != Mode::ReadOnly)
        maintenance::checkWritable(path);

    // A file this connection creates is for its owner and group only (see FileModes.h).
    const bool creates
        = mode == Mode::Create && !path.startsWith(QLatin1Char(':')) && !QFileInfo::exists(path);
    // Plain ReadWrite never creates a file; only Create adds OPEN_CREATE.
    int flags = SQLite::OPEN_READWRITE;
    if (mode == Mode::ReadOnly)
        flags = SQLite::OPEN_READONLY;
    else if (mode == Mode::Create)
        flags |= SQLite::OPEN_CREATE;
    flags |= SQLITE_OPEN_NOMUTEX; // one connection per operation, never shared between threads

    try {
        // Each statement on this connection waits up to the busy timeout for locks held elsewhere.
        m_db = std::make_unique<SQLite::Database>(toUtf8(path), flags, busyTimeoutMs());
        // Registered as deterministic, so the engine may also use ucase where only deterministic
        // functions are allowed, such as in index expressions.
        sqlite3_create_function_v2(m_db->getHandle(), "ucase", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
            ucaseFunction, nullptr, nullptr, nullptr);
        // SQLite reads the file header lazily; touch it now so a file that is not a database fails here,
        // with a clear message, rather than in the middle of an action.
        SQLite::Statement probe(*m_db, "PRAGMA schema_version");
        probe.executeStep();
    } catch (const SQLite::Exception& e) {
        // fail() always throws, so the code below runs only after a successful open.
        fail(e, path);
    }
    // creates was worked out before opening, because afterwards the file exists either way. Paths
    // starting with ':' name no file on disk.
    if (creates)
        filemodes::removeOthersAccess(path);
    // A read-only connection cannot write, so it needs no layout guard.
    if (mode != Mode::ReadOnly)
        guardLayout(QStringLiteral("main"), path);
}

Database::~Database() = default;
// A move carries m_files along, so the pointer the authorizer holds stays valid.
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

void Database::fail(const SQLite::Exception& e, const QString& file)
{
    const int code = codeOf(e);
    // The operating system's error number, when a handle exists, is read before anything else
    // touches the connection.
    const int systemError = m_db ? sqlite3_system_errno(m_db->getHandle()) : 0;
    // Only an SQLITE_AUTH caused by the layout guard gets the layout message; any other
    // SQLITE_AUTH falls through to the general error.
    if ((code & 0xFF) == SQLITE_AUTH && m_files && m_files->newer.contains(m_files->denied))
        throw newerLayoutError(m_files->newer.value(m_files->denied));
    // With no file given, each file on the connection is asked which one failed.
    const QString path = file.isEmpty() ? fileAtFault(code) : file;
    diagnostics::engineFailure(path, fromUtf8(e.what()));
    // Always throws, in both branches, so callers may rely on fail() never returning.
    throw engineError(code, systemError, QFileInfo(path).fileName(), fromUtf8(e.what()));
}

QString Database::fileAtFault(int code)
{
    // With a single file there is nothing to choose between.
    if (!m_files || m_files->attached.isEmpty() || !m_db)
        return m_path;
    // Several files share the connection and the engine does not say which one failed: ask each.
    sqlite3* handle = m_db->getHandle();
    QList<QPair<QString, QString>> files; // schema, path
    // An in-memory main database has no file to test.
    if (m_path != QLatin1String(":memory:"))
        files.append({ QStringLiteral("main"), m_path });
    for (auto it = m_files->attached.cbegin(); it != m_files->attached.cend(); ++it)
        files.append({ it.key(), it.value() });
    const int primary = code & 0xFF;
    // If a disk-full error comes while only the attached "ext" holds a write transaction, ext's
    // path is named. With two files writing, the main path is used.
    if (primary == SQLITE_FULL || primary == SQLITE_IOERR) {
        // A failed write: the one file being written, when only one is.
        QStringList writing;
        for (const auto& [schema, path] : files)
            if (sqlite3_txn_state(handle, schema.toUtf8().constData()) == SQLITE_TXN_WRITE)
                writing << path;
        return writing.size() == 1 ? writing.first() : m_path;
    }
    // Files are tested main first, then the attached ones in alias order; the first that shows the
    // fault is named.
    for (const auto& [schema, path] : files) {
        const QByteArray name = schema.toUtf8();
        bool found = false;
        switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            // A file this connection holds a write lock on is not one another connection holds.
            found = sqlite3_txn_state(handle, name.constData()) != SQLITE_TXN_WRITE && lockedElsewhere(path);
            break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            found = damaged(path);
            break;
        case SQLITE_READONLY:
            // A read-only folder keeps the engine from creating its journal beside the file;
            // otherwise the question is whether the schema itself was opened read-only.
            found = code == SQLITE_READONLY_DIRECTORY
                ? !QFileInfo(QFileInfo(path).absolutePath()).isWritable()
                : sqlite3_db_readonly(handle, name.constData()) == 1;
            break;
        default:
            // Other errors cannot be tested file by file.
            return m_path;
        }
        if (found)
            return path;
    }
    // When no file shows the fault, the first in the list is named: main, unless it is in memory.
    return files.isEmpty() ? m_path : files.first().second;
}

void Database::guardLayout(const QString& schema, const QString& path)
{
    int layout = 0;
    int programVersion = 0;
    try {
        const std::string prefix = "PRAGMA \"" + toUtf8(schema) + "\".";
        // With a LayoutVersion of 12, a file reporting 12 or lower returns here. A file reporting
        // 13 is recorded as newer.
        layout = m_db->execAndGet(prefix + "user_version").getInt();
        if (layout <= schema::LayoutVersion)
            return;
        // The program version is read only for newer files, where the message needs it.
        programVersion = m_db->execAndGet(prefix + "application_id").getInt();
    } catch (const SQLite::Exception& e) {
        fail(e, path);
    }
    // The authorizer is installed once, with the first newer file. Later files only join the map
    // it reads.
    const bool first = m_files->newer.isEmpty();
    m_files->newer.insert(schema, Files::Newer { path, layout, programVersion });
    if (first)
        sqlite3_set_authorizer(m_db->getHandle(), guardWrites, m_files.get());
}

void Database::execute(const QString& sql)
{
    try {
        // Runs one or more statements that return no rows; any engine error goes through fail().
        m_db->exec(toUtf8(sql));
    } catch (const SQLite::Exception& e) {
        fail(e);
    }
}

void Database::attach(const QString& path, const QString& alias)
{
    // The same existence and empty-file checks as the constructor, made before the engine sees the
    // path.
    if (!QFileInfo::exists(path))
        throw DbError(DbError::Kind::Missing, QStringLiteral("Database file not found: %1").arg(path));
    if (isEmptyFile(path))
        throw emptyFileError(path);
    // The alias is an identifier chosen by the program, never outside input; the path is bound.
    try {
        // The path is bound as a parameter; the alias is spliced in because identifiers cannot be
        // bound.
        SQLite::Statement attach(*m_db, "ATTACH DATABASE ? AS " + alias.toStdString());
        attach.bind(1, toUtf8(path));
        attach.exec();
        // Reads the attached header at once, so a file that is not a database fails here.
        SQLite::Statement probe(*m_db, "PRAGMA " + alias.toStdString() + ".schema_version");
        probe.executeStep();
    } catch (const SQLite::Exception& e) {
        try {
            // Detaches so a half-attached alias is not left behind. A detach error is ignored,
            // because the first failure is the one reported.
            m_db->exec("DETACH DATABASE " + alias.toStdString());
        } catch (const SQLite::Exception&) { }
        fail(e, path);
    }
    // Recorded only after a successful attach, so fileAtFault never tests a file that is not
    // attached.
    m_files->attached.insert(alias, path);
    // The layout guard is set up only when the main file is open for writing.
    if (!(sqlite3_db_readonly(m_db->getHandle(), "main") == 1))
        guardLayout(alias, path);
}

void Database::detach(const QString& alias)
{
    // execute throws before the maps are touched, so a failed detach leaves them unchanged.
    execute(QStringLiteral("DETACH DATABASE ") + alias);
    m_files->attached.remove(alias);
    // Removing the alias from newer lets the still-installed authorizer pass statements that reach
    // the same name later.
    m_files->newer.remove(alias);
}

bool Database::tableExists(const QString& table, const QString& schema)
{
    // The table name is bound and matched case-insensitively; the schema is spliced into the
    // statement.
    Query q(*this,
        "SELECT 1 FROM " + schema.toStdString()
            + ".sqlite_master WHERE type='table' AND name=? COLLATE NOCASE",
        table);
    return q.next();
}

QStringList Database::tableNames(const QString& schema)
{
    QStringList names;
    Query q(*this,
        "SELECT name FROM " + schema.toStdString()
            + ".sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    while (q.next())
        names << q.text(0);
    return names;
}

QStringList Database::columnNames(const QString& table, const QString& schema)
{
    QStringList names;
    Query q(*this, "SELECT name FROM pragma_table_info(?, ?)", table, schema);
    while (q.next())
        names << q.text(0);
    return names;
}

qint64 Database::lastInsertId() const
{
    return m_db->getLastInsertRowid();
}

int Database::userVersion()
{
    Query q(*this, "PRAGMA user_version");
    // No row gives 0.
    return q.next() ? int(q.integer(0)) : 0;
}

void Database::setUserVersion(int version)
{
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

int Database::applicationId()
{
    Query q(*this, "PRAGMA application_id");
    return q.next() ? int(q.integer(0)) : 0;
}

void Database::setApplicationId(int value)
{
    execute(QStringLiteral("PRAGMA application_id = %1").arg(value));
}

// integrity_check returns a single "ok" row for a sound file, so an empty list means no problems;
// every other row is kept.
QStringList Database::integrityProblems()
{
    QStringList problems;
    Query q(*this, "PRAGMA integrity_check");
    while (q.next()) {
        const QString line = q.text(0);
        if (line.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            problems << line;
    }
    return problems;
}

void Database::backupTo(const QString& dest)
{
    try {
        // The target is created if needed and waits on locks like any connection here.
        SQLite::Database target(toUtf8(dest), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, busyTimeoutMs());
        SQLite::Backup backup(target, *m_db);
        // Copy in one step: the source is read under a shared lock, so the copy is a consistent snapshot.
        backup.executeStep(-1);
    } catch (const SQLite::Exception& e) {
        // A busy or damaged source is the source's fault; anything else is the copy's.
        const int code = codeOf(e) & 0xFF;
        const bool source
            = code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
        // fail() throws, so the rights change below runs only after a complete copy.
        fail(e, source ? m_path : dest);
    }
    filemodes::removeOthersAccess(dest);
}

void Database::vacuumInto(const QString& dest)
{
    // dest is bound as a parameter. The engine refuses a target that already holds data, which is
    // why CompactMyFile removes any stale copy first.
    exec("VACUUM INTO ?", dest);
    filemodes::removeOthersAccess(dest);
}

// --- Query ---------------------------------------------------------------------------------------------

Query::Query(Database& db, std::string_view sql)
    : m_db(&db)
{
    try {
        // A prepare error, such as bad SQL or an unknown table, is reported through the owning
        // Database.
        m_stmt = std::make_unique<SQLite::Statement>(db.handle(), std::string(sql));
    } catch (const SQLite::Exception& e) {
        db.fail(e);
    }
}

Query::~Query() = default;
Query::Query(Query&&) noexcept = default;

// Sends any engine exception thrown by the wrapped call to the owning Database's fail(), which
// throws a DbError.
#define DRAV_TRY(expr)                                                                                       \
    try {                                                                                                    \
        expr;                                                                                                \
    } catch (const SQLite::Exception& e) {                                                                   \
        m_db->fail(e);                                                                                       \
    }

Query& Query::bind(int index, const QString& value)
{
    // A null QString binds an empty text: the columns hold texts, and "" compares as the original did.
    DRAV_TRY(m_stmt->bind(index, value.toUtf8().toStdString()));
    return *this;
}

Query& Query::bind(int index, const char* value)
{
    // Converts through QString so the bytes are taken as UTF-8.
    return bind(index, QString::fromUtf8(value));
}

Query& Query::bind(int index, double value)
{
    DRAV_TRY(m_stmt->bind(index, value));
    return *this;
}

Query& Query::bind(int index, Money value)
{
    // Money is stored as a double.
    return bind(index, value.toDouble());
}

Query& Query::bind(int index, int value)
{
    DRAV_TRY(m_stmt->bind(index, value));
    return *this;
}

Query& Query::bind(int index, qint64 value)
{
    DRAV_TRY(m_stmt->bind(index, static_cast<int64_t>(value)));
    return *this;
}

Query& Query::bind(int index, bool value)
{
    // true binds 1 and false binds 0.
    return bind(index, value ? 1 : 0);
}

Query& Query::bind(int index, const QDate& value)
{
    // An invalid date binds NULL; a valid one binds ISO text in yyyy-MM-dd form, which date()
    // reads back.
    if (!value.isValid())
        return bind(index, nullptr);
    return bind(index, value.toString(Qt::ISODate));
}

Query& Query::bind(int index, std::nullptr_t)
{
    DRAV_TRY(m_stmt->bind(index));
    return *this;
}

Query& Query::bind(int index, const QVariant& value)
{
    // A null QVariant binds NULL whatever its type.
    if (value.isNull())
        return bind(index, nullptr);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        // Every integer type binds as a 64-bit integer.
        return bind(index, value.toLongLong());
    case QMetaType::Bool:
        return bind(index, value.toBool());
    case QMetaType::QDate:
        return bind(index, value.toDate());
    default:
        // Any other type binds as its text.
        return bind(index, value.toString());
    }
}

int Query::parameterIndex(const char* name) const
{
    // SQLiteCpp returns 0 for an unknown name; this turns it into an error instead of a bind to an
    // index that does not exist.
    const int index = m_stmt->getIndex(name);
    if (index == 0)
        throw DbError(
            DbError::Kind::Other, QStringLiteral("Unknown statement parameter %1").arg(fromUtf8(name)));
    return index;
}

int Query::columnIndex(const char* name) const
{
    try {
        // An unknown column name turns into a DbError that names it.
        return m_stmt->getColumnIndex(name);
    } catch (const SQLite::Exception&) {
        throw DbError(DbError::Kind::Other, QStringLiteral("Unknown column %1").arg(fromUtf8(name)));
    }
}

bool Query::next()
{
    try {
        // True while a row is ready, false once the statement is done.
        return m_stmt->executeStep();
    } catch (const SQLite::Exception& e) {
        m_db->fail(e);
    }
}

int Query::exec()
{
    try {
        // Step to the end rather than SQLiteCpp's exec(), which refuses statements that return rows
        // (pragmas, "RETURNING").
        while (m_stmt->executeStep()) { }
        // The engine's count of rows changed by the last insert, update or delete on this
        // connection.
        return sqlite3_changes(m_db->handle().getHandle());
    } catch (const SQLite::Exception& e) {
        m_db->fail(e);
    }
}

void Query::reset()
{
    // Lets the statement run again; the engine keeps the bound values.
    DRAV_TRY(m_stmt->reset());
}

int Query::columnCount() const
{
    return m_stmt->getColumnCount();
}

QString Query::columnName(int column) const
{
    return fromUtf8(m_stmt->getColumnName(column));
}

bool Query::isNull(int column) const
{
    return m_stmt->isColumnNull(column);
}

bool Query::isNull(const char* column) const
{
    return isNull(columnIndex(column));
}

QString Query::text(int column) const
{
    const SQLite::Column c = m_stmt->getColumn(column);
    // NULL reads as a null QString.
    if (c.isNull())
        return {};
    if (c.isFloat()) {
        // Numbers read as text print the way people wrote them: 12 rather than 12.0.
        return QString::number(c.getDouble(), 'g', 15);
    }
    // Integers and texts are read from the engine's text form using its byte count, so 42 reads as
    // "42".
    return QString::fromUtf8(static_cast<const char*>(c.getBlob()), c.getBytes());
}

QString Query::text(const char* column) const
{
    return text(columnIndex(column));
}

double Query::number(int column) const
{
    const SQLite::Column c = m_stmt->getColumn(column);
    if (c.isText()) {
        bool ok = false;
        // Text that holds a number is parsed after trimming: " 3.5 " gives 3.5, and "abc" gives 0.
        const double value = text(column).trimmed().toDouble(&ok);
        return ok ? value : 0.0;
    }
    // NULL reads as 0.
    return c.getDouble();
}

double Query::number(const char* column) const
{
    return number(columnIndex(column));
}

Money Query::money(int column) const
{
    // Goes through number(), so amounts stored as text are converted too.
    return Money::fromDouble(number(column));
}

Money Query::money(const char* column) const
{
    return Money::fromDouble(number(column));
}

qint64 Query::integer(int column) const
{
    const SQLite::Column c = m_stmt->getColumn(column);
    if (c.isText()) {
        bool ok = false;
        // "12" gives 12; "12.5" fails toLongLong and gives 0.
        const qint64 value = text(column).trimmed().toLongLong(&ok);
        return ok ? value : 0;
    }
    return c.getInt64();
}

qint64 Query::integer(const char* column) const
{
    return integer(columnIndex(column));
}

bool Query::yesNo(int column) const
{
    const SQLite::Column c = m_stmt->getColumn(column);
    if (c.isText()) {
        const QString t = text(column).trimmed();
        // "true" or "yes" in any case, or integer text other than zero such as "2", count as yes.
        // "no" and "1.5" count as no, since toInt gives 0 for both.
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || (t.toInt() != 0);
    }
    // For numbers, non-zero means yes; NULL reads as 0 and so means no.
    return c.getInt64() != 0;
}

bool Query::yesNo(const char* column) const
{
    return yesNo(columnIndex(column));
}

QDate Query::date(int column) const
{
    const QString t = text(column).trimmed();
    if (t.isEmpty())
        return {};
    // Only the first ten characters are parsed, so a date-time text loses its time part.
    // Unparsable text gives an invalid QDate.
    return QDate::fromString(t.left(10), Qt::ISODate);
}

QDate Query::date(const char* column) const
{
    return date(columnIndex(column));
}

QVariant Query::value(int column) const
{
    const SQLite::Column c = m_stmt->getColumn(column);
    if (c.isNull())
        return {};
    // Integers come back as qint64, floats as double, and anything else as text.
    if (c.isInteger())
        return QVariant(qint64(c.getInt64()));
    if (c.isFloat())
        return QVariant(c.getDouble());
    return QVariant(text(column));
}

QVariant Query::value(const char* column) const
{
    return value(columnIndex(column));
}

#undef DRAV_TRY

void reportFileSizeLimitAsWriteError()
{
#ifdef SIGXFSZ
    // With SIGXFSZ ignored, a write past the process's file-size limit fails with an error the
    // engine reports, instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// --- Transaction ---------------------------------------------------------------------------------------

namespace {

// When each open transaction of this thread began, kept only while the diagnostic log is on.
QHash<const Transaction*, qint64>& transactionStarts()
{
    // Each thread keeps its own map, so no locking is needed.
    thread_local QHash<const Transaction*, qint64> starts;
    return starts;
}

} // namespace

Transaction::Transaction(Database& db, Begin begin)
    : m_db(db)
{
    // Checked before BEGIN, so a transaction is never opened on a file that checkWritable refuses.
    maintenance::checkWritable(db.path());
    // Immediate takes the write lock at once and waits for it here; Deferred takes it only at the
    // first write.
    db.execute(
        begin == Begin::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN DEFERRED"));
    // The start is stored only while diagnostics are on, so commit() finds nothing to time
    // otherwise.
    if (diagnostics::enabled())
        transactionStarts().insert(this, QDateTime::currentMSecsSinceEpoch());
}

Transaction::~Transaction()
{
    // Removed first, so a transaction rolled back or abandoned leaves no entry behind.
    transactionStarts().remove(this);
    // A committed transaction has nothing to undo.
    if (m_done)
        return;
    try {
        m_db.execute(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // Nothing more can be done from a destructor; the engine rolls back when the connection closes.
    }
}

void Transaction::commit()
{
    // If COMMIT throws, m_done stays false and the destructor rolls back.
    m_db.execute(QStringLiteral("COMMIT"));
    m_done = true;
    // take() gives 0 when no start was stored, which skips the timing.
    if (const auto started = transactionStarts().take(this)) {
        const qint64 ms = QDateTime::currentMSecsSinceEpoch() - started;
        // Logged when the transaction took at least the slow threshold, measured from BEGIN to
        // COMMIT.
        if (ms >= diagnostics::slowThresholdMs())
            diagnostics::note(QStringLiteral("slow: transaction on %1 took %2 ms")
                                  .arg(QFileInfo(m_db.path()).fileName())
                                  .arg(ms));
    }
}

} // namespace drav
