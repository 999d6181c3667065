#pragma once

#include <QString>
#include <stdexcept>

namespace drav {

// A failure of the database engine. Expected failures (a record not found, a value out of range) are
// returned as results by the core; this exception is for the engine itself: a file that is missing,
// that is not a database, that stays locked, or a statement the engine refused. Its message names the file
// and says what went wrong in words a user can act on; screens and dravctl show it as it is.
class DbError : public std::runtime_error
{
public:
    enum class Kind {
        Missing, // the file does not exist or cannot be opened
        NotADatabase, // the file is not a database the engine recognises (an unfinished copy, a damaged file)
        Busy, // another PC kept the file locked past the busy time-out
        Constraint, // a unique number or other constraint was violated
        ReadOnly, // the file or its folder cannot be written
        DiskFull, // the disk is full or the process may not make the file any larger
        NewerLayout, // the file has a newer table layout than this program knows: it may be read, not written
        Other,
    };

    // The engine code of the original system for a file it does not recognise.
    static constexpr int UnrecognisedFormatCode = 3343;

    DbError(Kind kind, const QString& message, int sqliteCode = 0);

    Kind kind() const { return m_kind; }
    int sqliteCode() const { return m_sqliteCode; }
    QString message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
    int m_sqliteCode;
};

// What a failure the engine reported means, as the error the callers see. code is the engine's (extended)
// result code, systemError the operating system's error number behind it (0 when there is none),
// fileName the name of the file the failing operation was on and engineMessage the engine's own text.
DbError engineError(int code, int systemError, const QString& fileName, const QString& engineMessage);

} // namespace drav
