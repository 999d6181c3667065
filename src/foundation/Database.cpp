#include "foundation/Database.h"

#include "foundation/FileModes.h"

#include <QFileInfo>
#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace drav {

namespace {

constexpr int BusyTimeoutMs = 5000;

QString fromUtf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

std::string toUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Turns an engine failure into the kinds the callers act on.
[[noreturn]] void rethrow(const SQLite::Exception& e, const QString& path)
{
    const int code = e.getErrorCode() & 0xFF;
    const QString detail = fromUtf8(e.what());
    const QString file = QFileInfo(path).fileName();
    switch (code) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw DbError(DbError::Kind::NotADatabase,
            QStringLiteral(
                "%1 is not a database this program recognises (it may be damaged or still being copied).")
                .arg(file),
            code);
    case SQLITE_CANTOPEN:
        throw DbError(
            DbError::Kind::Missing, QStringLiteral("%1 cannot be opened (%2).").arg(path, detail), code);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw DbError(DbError::Kind::Busy,
            QStringLiteral("%1 is in use by another computer. Please try again in a moment.").arg(file),
            code);
    case SQLITE_CONSTRAINT:
        throw DbError(DbError::Kind::Constraint, detail, code);
    default:
        throw DbError(DbError::Kind::Other, QStringLiteral("%1: %2").arg(file, detail), code);
    }
}

// ucase(text): upper case that also knows non-ASCII letters, as the original engine's ucase did.
void ucaseFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray upper = QString::fromUtf8(raw, sqlite3_value_bytes(argv[0])).toUpper().toUtf8();
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

} // namespace

Database::Database(const QString& path, Mode mode)
    : m_path(path)
{
    if (mode != Mode::Create && !QFileInfo::exists(path))
        throw DbError(DbError::Kind::Missing, QStringLiteral("Database file not found: %1").arg(path));
    if (QFileInfo(path).isDir())
        throw DbError(
            DbError::Kind::Missing, QStringLiteral("%1 is a folder, not a database file.").arg(path));

    // A file this connection creates is for its owner and group only (see FileModes.h).
    const bool creates
        = mode == Mode::Create && !path.startsWith(QLatin1Char(':')) && !QFileInfo::exists(path);
    int flags = SQLite::OPEN_READWRITE;
    if (mode == Mode::ReadOnly)
        flags = SQLite::OPEN_READONLY;
    else if (mode == Mode::Create)
        flags |= SQLite::OPEN_CREATE;
    flags |= SQLITE_OPEN_NOMUTEX; // one connection per operation, never shared between threads

    try {
        m_db = std::make_unique<SQLite::Database>(toUtf8(path), flags, BusyTimeoutMs);
        sqlite3_create_function_v2(m_db->getHandle(), "ucase", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
            ucaseFunction, nullptr, nullptr, nullptr);
        // SQLite reads the file header lazily; touch it now so a file that is not a database fails here,
        // with a clear message, rather than in the middle of an action.
        SQLite::Statement probe(*m_db, "PRAGMA schema_version");
        probe.executeStep();
    } catch (const SQLite::Exception& e) {
        m_db.reset();
        rethrow(e, path);
    }
    if (creates)
        filemodes::removeOthersAccess(path);
}

Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;

void Database::execute(const QString& sql)
{
    try {
        m_db->exec(toUtf8(sql));
    } catch (const SQLite::Exception& e) {
        rethrow(e, m_path);
    }
}

void Database::attach(const QString& path, const QString& alias)
{
    if (!QFileInfo::exists(path))
        throw DbError(DbError::Kind::Missing, QStringLiteral("Database file not found: %1").arg(path));
    // The alias is an identifier chosen by the program, never outside input; the path is bound.
    exec("ATTACH DATABASE ? AS " + alias.toStdString(), path);
    try {
        SQLite::Statement probe(*m_db, "PRAGMA " + alias.toStdString() + ".schema_version");
        probe.executeStep();
    } catch (const SQLite::Exception& e) {
        try {
            m_db->exec("DETACH DATABASE " + alias.toStdString());
        } catch (const SQLite::Exception&) { }
        rethrow(e, path);
    }
}

void Database::detach(const QString& alias)
{
    execute(QStringLiteral("DETACH DATABASE ") + alias);
}

bool Database::tableExists(const QString& table, const QString& schema)
{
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
    return q.next() ? int(q.integer(0)) : 0;
}

void Database::setUserVersion(int version)
{
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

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
        SQLite::Database target(toUtf8(dest), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, BusyTimeoutMs);
        SQLite::Backup backup(target, *m_db);
        // Copy in one step: the source is read under a shared lock, so the copy is a consistent snapshot.
        backup.executeStep(-1);
    } catch (const SQLite::Exception& e) {
        rethrow(e, dest);
    }
    filemodes::removeOthersAccess(dest);
}

void Database::vacuumInto(const QString& dest)
{
    exec("VACUUM INTO ?", dest);
    filemodes::removeOthersAccess(dest);
}

// --- Query ---------------------------------------------------------------------------------------------

Query::Query(Database& db, std::string_view sql)
    : m_db(&db)
{
    try {
        m_stmt = std::make_unique<SQLite::Statement>(db.handle(), std::string(sql));
    } catch (const SQLite::Exception& e) {
        rethrow(e, db.path());
    }
}

Query::~Query() = default;
Query::Query(Query&&) noexcept = default;

#define DRAV_TRY(expr)                                                                                       \
    try {                                                                                                    \
        expr;                                                                                                \
    } catch (const SQLite::Exception& e) {                                                                   \
        rethrow(e, m_db->path());                                                                            \
    }

Query& Query::bind(int index, const QString& value)
{
    // A null QString binds an empty text: the columns hold texts, and "" compares as the original did.
    DRAV_TRY(m_stmt->bind(index, value.toUtf8().toStdString()));
    return *this;
}

Query& Query::bind(int index, const char* value)
{
    return bind(index, QString::fromUtf8(value));
}

Query& Query::bind(int index, double value)
{
    DRAV_TRY(m_stmt->bind(index, value));
    return *this;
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
    return bind(index, value ? 1 : 0);
}

Query& Query::bind(int index, const QDate& value)
{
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
        return bind(index, value.toLongLong());
    case QMetaType::Bool:
        return bind(index, value.toBool());
    case QMetaType::QDate:
        return bind(index, value.toDate());
    default:
        return bind(index, value.toString());
    }
}

int Query::parameterIndex(const char* name) const
{
    const int index = m_stmt->getIndex(name);
    if (index == 0)
        throw DbError(
            DbError::Kind::Other, QStringLiteral("Unknown statement parameter %1").arg(fromUtf8(name)));
    return index;
}

int Query::columnIndex(const char* name) const
{
    try {
        return m_stmt->getColumnIndex(name);
    } catch (const SQLite::Exception&) {
        throw DbError(DbError::Kind::Other, QStringLiteral("Unknown column %1").arg(fromUtf8(name)));
    }
}

bool Query::next()
{
    try {
        return m_stmt->executeStep();
    } catch (const SQLite::Exception& e) {
        rethrow(e, m_db->path());
    }
}

int Query::exec()
{
    try {
        // Step to the end rather than SQLiteCpp's exec(), which refuses statements that return rows
        // (pragmas, "RETURNING").
        while (m_stmt->executeStep()) { }
        return sqlite3_changes(m_db->handle().getHandle());
    } catch (const SQLite::Exception& e) {
        rethrow(e, m_db->path());
    }
}

void Query::reset()
{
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
    if (c.isNull())
        return {};
    if (c.isFloat()) {
        // Numbers read as text print the way people wrote them: 12 rather than 12.0.
        return QString::number(c.getDouble(), 'g', 15);
    }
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
        const double value = text(column).trimmed().toDouble(&ok);
        return ok ? value : 0.0;
    }
    return c.getDouble();
}

double Query::number(const char* column) const
{
    return number(columnIndex(column));
}

qint64 Query::integer(int column) const
{
    const SQLite::Column c = m_stmt->getColumn(column);
    if (c.isText()) {
        bool ok = false;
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
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || (t.toInt() != 0);
    }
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

// --- Transaction ---------------------------------------------------------------------------------------

Transaction::Transaction(Database& db)
    : m_db(db)
{
    // IMMEDIATE takes the write lock at once, so numbers read inside the transaction stay ours until commit.
    db.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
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
    m_db.execute(QStringLiteral("COMMIT"));
    m_done = true;
}

} // namespace drav
