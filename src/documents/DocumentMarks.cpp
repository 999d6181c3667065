/*
 * Keeps a document's submitted and held states as one trailing character on its recdesc, tested
 * with endsWith and added or stripped with single UPDATE statements. Each update returns true only
 * when exec reports more than zero rows, so a mark already present, a mark already absent or an
 * unknown number all read as false instead of failing.
 */
#include "documents/DocumentMarks.h"

#include "foundation/Database.h"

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
    // Appends the submitted mark only when recdesc ends in neither mark, so a held document is not
    // also marked submitted and a submitted one is never marked twice; a null recdesc counts as
    // empty. ?3 is the number, and ?2 only feeds the NOT IN test.
    const DocumentTables& t = documentTables(kind);
    // substr(x, -1) counts characters, so the two-byte "º" is one.
    return db.exec(std::string("UPDATE ") + t.headerTable + " SET recdesc = ifnull(recdesc, '') || ?1 WHERE "
                   + t.numberColumn + " = ?3 AND ifnull(substr(recdesc, -1), '') NOT IN (?1, ?2)",
               QString(submittedMark()), QString(heldMark()), number)
        > 0;
}

bool WithdrawSubmission(Database& db, RecordKind kind, const QString& number)
{
    const DocumentTables& t = documentTables(kind);
    // Strips exactly one trailing character, and only when it is the submitted mark; a held or
    // unmarked recdesc is left alone and the call returns false.
    return db.exec(std::string("UPDATE ") + t.headerTable
                   + " SET recdesc = substr(recdesc, 1, length(recdesc) - 1) " + "WHERE " + t.numberColumn
                   + " = ?2 AND substr(recdesc, -1) = ?1",
               QString(submittedMark()), number)
        > 0;
}

bool setHeld(Database& db, const QString& traNumber, bool held)
{
    // Held applies to the TRA table only: adding skips a recdesc already ending in the held mark,
    // and removing strips one trailing held mark.
    if (held)
        return db.exec("UPDATE TRA SET recdesc = ifnull(recdesc, '') || ?1 WHERE TRANo = ?2 "
                       "AND ifnull(substr(recdesc, -1), '') <> ?1",
                   QString(heldMark()), traNumber)
            > 0;
    return db.exec("UPDATE TRA SET recdesc = substr(recdesc, 1, length(recdesc) - 1) WHERE TRANo = ?2 "
                   "AND substr(recdesc, -1) = ?1",
               QString(heldMark()), traNumber)
        > 0;
}

} // namespace drav
