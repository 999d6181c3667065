#include "foundation/DbError.h"

namespace drav {

DbError::DbError(Kind kind, const QString& message, int sqliteCode)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_message(message)
    , m_sqliteCode(sqliteCode)
{ }

} // namespace drav
