#pragma once

#include <QString>
#include <stdexcept>

namespace drav {

// A failure of the database engine. Expected failures (a record not found, a value out of range) are
// returned as results by the core; this exception is for the engine itself: a file that is missing,
// that is not a database, that stays locked, or a statement the engine refused.
class DbError : public std::runtime_error
{
public:
    enum class Kind {
        Missing, // the file does not exist or cannot be opened
        NotADatabase, // the file is not a database the engine recognises (an unfinished copy, a damaged file)
        Busy, // another PC kept the file locked past the busy time-out
        Constraint, // a unique number or other constraint was violated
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

} // namespace drav
