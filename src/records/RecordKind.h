#pragma once

#include <QString>

namespace drav {

// What the search bar's kind selector points at. The numbers are the selector's positions, which every
// document operation branches on.
enum class RecordKind {
    Member = 0,
    Tra = 1,
    Dr = 2,
    Str = 3,
    Rep = 4,
};

inline bool isDocumentKind(RecordKind kind)
{
    return kind == RecordKind::Tra || kind == RecordKind::Dr || kind == RecordKind::Str
        || kind == RecordKind::Rep;
}

// The names one document kind goes by: in captions, in log lines and in the transaction database. Table and
// column names are program constants, the only text ever joined into a statement.
struct DocumentTables
{
    RecordKind kind;
    const char* label; // "T.R.A.", "D.R.", "S.T.R.", "REP."
    const char* word; // "TRA", "DR", "STR", "REP"
    const char* headerTable;
    const char* numberColumn;
    const char* itemTable;
    const char* itemNumberColumn;
    const char* partyNameColumn; // the name the search lists show: namedesc, fromdesc or (S.T.R.) todesc
    const char* dateColumn;

    QString labelText() const { return QString::fromLatin1(label); }
    // "T.R.A. No. " as the captions and questions begin.
    QString numberCaption() const { return labelText() + QStringLiteral(" No. "); }
};

// The tables of a document kind; kind must be a document kind.
const DocumentTables& documentTables(RecordKind kind);

// A kind from its word as people type it: "tra", "dr", "str", "rep" (any case); Member for anything else.
RecordKind documentKindFromWord(const QString& word);

} // namespace drav
