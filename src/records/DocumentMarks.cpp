/*
 * Defines the two recdesc marks and their end-of-text tests, and wraps the store calls that add or
 * strip them, so a caller needs only a database, a kind and a number; each wrapper builds a fresh
 * store for the single call.
 */
#include "records/DocumentMarks.h"

#include "records/DocumentStore.h"
#include "records/TraStore.h"

namespace drav {

QChar submittedMark()
{
    return QChar(0x00BA);
}

QChar heldMark()
{
    return QLatin1Char('*');
}

bool IsSubmitted(const QString& recdesc)
{
    return recdesc.endsWith(submittedMark());
}

bool IsHeld(const QString& recdesc)
{
    return recdesc.endsWith(heldMark());
}

bool MarkSubmitted(Database& db, RecordKind kind, const QString& number)
{
    return DocumentStore(db, kind).markSubmitted(number);
}

bool WithdrawSubmission(Database& db, RecordKind kind, const QString& number)
{
    return DocumentStore(db, kind).withdrawSubmission(number);
}

bool setHeld(Database& db, const QString& traNumber, bool held)
{
    return TraStore(db).setHeld(traNumber, held);
}

} // namespace drav
