#pragma once

#include "documents/DocumentHeader.h"
#include "documents/ItemLine.h"

#include <QList>
#include <optional>

namespace drav {

class Database;

// Reading document headers and item lines from an open transaction database.

std::optional<DocumentHeader> loadDocumentHeader(
    Database& transaction, RecordKind kind, const QString& number);
// The lines in the item table's own order.
QList<ItemLine> loadItemLines(Database& transaction, RecordKind kind, const QString& number);
bool documentHasLines(Database& transaction, RecordKind kind, const QString& number);

} // namespace drav
