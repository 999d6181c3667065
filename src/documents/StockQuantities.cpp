/*
 * Computes an item's stock at one outlet from four sums over the transaction database. Each Get
 * function asks a store for one quantity. stockFigures gathers the four into StockFigures, whose
 * formula() spells out the arithmetic using quantityText.
 */
#include "documents/StockQuantities.h"

#include "foundation/Formats.h"
#include "records/DocumentStore.h"
#include "records/TraStore.h"

namespace drav {

double GetDRItem(Database& db, const QString& outletCode, const QString& itemCode)
{
    // An S.T.R. moves goods between outlets, so its lines count here as received on the To side
    // and, in GetSTRItem, as sent on the From side.
    return DocumentStore(db, RecordKind::Dr).submittedQuantity(DocumentStore::Side::To, outletCode, itemCode)
        + DocumentStore(db, RecordKind::Str).submittedQuantity(DocumentStore::Side::To, outletCode, itemCode);
}

double GetRepItem(Database& db, const QString& outletCode, const QString& itemCode)
{
    return DocumentStore(db, RecordKind::Rep)
        .submittedQuantity(DocumentStore::Side::To, outletCode, itemCode);
}

double GetSTRItem(Database& db, const QString& outletCode, const QString& itemCode)
{
    return DocumentStore(db, RecordKind::Str)
        .submittedQuantity(DocumentStore::Side::From, outletCode, itemCode);
}

double GetTRAItem(Database& db, const QString& outletCode, const QString& itemCode)
{
    return TraStore(db).quantityAt(outletCode, itemCode);
}

StockFigures stockFigures(Database& db, const QString& outletCode, const QString& itemCode)
{
    StockFigures f;
    f.dr = GetDRItem(db, outletCode, itemCode);
    f.rep = GetRepItem(db, outletCode, itemCode);
    f.str = GetSTRItem(db, outletCode, itemCode);
    f.tra = GetTRAItem(db, outletCode, itemCode);
    return f;
}

QString quantityText(double quantity)
{
    // Decimals appear only when present, up to two: 1250 gives "1,250" and 2.5 gives "2.5".
    return formatNumber(quantity, QStringLiteral("#,##0.##"));
}

QString StockFigures::formula() const
{
    return QStringLiteral("(") + quantityText(dr) + QStringLiteral(" + ") + quantityText(rep)
        + QStringLiteral(") - (") + quantityText(str) + QStringLiteral(" + ") + quantityText(tra)
        + QStringLiteral(") = ") + quantityText(available());
}

} // namespace drav
