/*
 * Holds the one table of names for the four document kinds and finds an entry by a linear scan,
 * either by kind or by the word people type.
 */
#include "records/RecordKind.h"

#include <stdexcept>

namespace drav {

namespace {

// Member has no entry, so documentTables throws for it and documentKindFromWord can only reach it
// as the fallback.
const DocumentTables Tables[] = {
    { RecordKind::Tra, "T.R.A.", "TRA", "TRA", "TRANo", "TRADetails", "trano", "namedesc", "Dates" },
    { RecordKind::Dr, "D.R.", "DR", "DR", "drno", "DRDetails", "drno", "fromdesc", "dates" },
    { RecordKind::Str, "S.T.R.", "STR", "STR", "strno", "STRDetails", "strno", "todesc", "dates" },
    { RecordKind::Rep, "REP.", "REP", "REP", "drno", "REPDetails", "drno", "fromdesc", "dates" },
};

} // namespace

const DocumentTables& documentTables(RecordKind kind)
{
    for (const DocumentTables& t : Tables)
        if (t.kind == kind)
            return t;
    throw std::invalid_argument("not a document kind");
}

RecordKind documentKindFromWord(const QString& word)
{
    // Trimming and upper-casing first lets " dr " match "DR"; any word not in the table falls back
    // to Member.
    const QString w = word.trimmed().toUpper();
    for (const DocumentTables& t : Tables)
        if (w == QLatin1String(t.word))
            return t.kind;
    return RecordKind::Member;
}

} // namespace drav
