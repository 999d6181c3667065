/*
 * Turns a failure the engine reported into a DbError whose kind and message a user can act on.
 * engineError picks its case from the primary part of the engine's code, keeps the full code on
 * the error and, for an I/O error, decides by the operating system's error number. Anything no
 * case claims ends as Kind::Other, with the file name, the engine's text and any system reason.
 */
#include "foundation/DbError.h"

#include <cerrno>
#include <sqlite3.h>
#include <system_error>

namespace drav {

// what() holds the message converted to a std::string, while message() returns the QString
// unchanged.
DbError::DbError(Kind kind, const QString& message, int sqliteCode)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_message(message)
    , m_sqliteCode(sqliteCode)
{ }

namespace {

QString cannotWrite(const QString& fileName, const char* why)
{
    return QStringLiteral("Cannot write to %1: %2.").arg(fileName, QString::fromLatin1(why));
}

// The engine's text, with the operating system's reason when it gave one ("disk I/O error (Input/output
// error)").
QString withSystemReason(const QString& engineMessage, int systemError)
{
    // 0 means the system gave no reason, so nothing is appended.
    if (systemError == 0)
        return engineMessage;
    return engineMessage + QStringLiteral(" (")
        + QString::fromStdString(std::generic_category().message(systemError)) + QLatin1Char(')');
}

} // namespace

DbError engineError(int code, int systemError, const QString& fileName, const QString& engineMessage)
{
    using Kind = DbError::Kind;
    // The mask keeps the primary result code of an extended one, so SQLITE_READONLY_DIRECTORY
    // still reaches the SQLITE_READONLY case; the full code is still tested there and kept on the
    // error.
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
        return DbError(Kind::NotADatabase,
            QStringLiteral("%1 is not a database this program recognises (it may be damaged or still being "
                           "copied): %2.")
                .arg(fileName, engineMessage),
            code);
    case SQLITE_CORRUPT:
        return DbError(
            Kind::NotADatabase, QStringLiteral("%1 is damaged: %2.").arg(fileName, engineMessage), code);
    case SQLITE_CANTOPEN:
        return DbError(Kind::Missing,
            QStringLiteral("Cannot open %1: %2.").arg(fileName, withSystemReason(engineMessage, systemError)),
            code);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError(Kind::Busy,
            QStringLiteral("%1 is in use by another program or computer. Please try again in a moment.")
                .arg(fileName),
            code);
    case SQLITE_READONLY:
        // The engine opens a file it may not write read-only; a folder it may not write keeps it from
        // making the journal every change needs.
        return DbError(Kind::ReadOnly,
            cannotWrite(fileName,
                code == SQLITE_READONLY_DIRECTORY ? "the folder is read-only" : "the file is read-only"),
            code);
    case SQLITE_FULL:
        return DbError(Kind::DiskFull, cannotWrite(fileName, "the disk is full"), code);
    // An I/O error is classed by the system error number: no space or quota, file size limit,
    // read-only file system; any other number breaks out to Kind::Other with the system reason
    // added.
    case SQLITE_IOERR:
        switch (systemError) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return DbError(Kind::DiskFull, cannotWrite(fileName, "the disk is full"), code);
        case EFBIG:
            return DbError(
                Kind::DiskFull, cannotWrite(fileName, "the file has reached the size limit"), code);
        case EROFS:
            return DbError(Kind::ReadOnly, cannotWrite(fileName, "the folder is read-only"), code);
        default:
            break;
        }
        break;
    // A constraint message keeps the engine's own text and does not name the file.
    case SQLITE_CONSTRAINT:
        return DbError(Kind::Constraint, engineMessage, code);
    default:
        break;
    }
    return DbError(Kind::Other,
        QStringLiteral("%1: %2").arg(fileName, withSystemReason(engineMessage, systemError)), code);
}

} // namespace drav
