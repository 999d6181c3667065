#include "documents/StockQuantities.h"

#include "documents/DocumentMarks.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"

namespace drav {

namespace {

// Parameters: ?1 the item, ?2 the outlet, ?3 the submitted mark.
double submittedSum(Database& db, std::string_view sql, const QString& outletCode, const QString& itemCode)
{
    Query q(db, sql, itemCode, outletCode, QString(submittedMark()));
    return q.next() ? q.number(0) : 0.0;
}

} // namespace

double GetDRItem(Database& db, const QString& outletCode, const QString& itemCode)
{
    return submittedSum(db,
               "SELECT ifnull(sum(d.qty), 0) FROM DRDetails d JOIN DR h ON h.drno = d.drno "
               "WHERE d.itemcode = ?1 AND h.tocode = ?2 AND substr(h.recdesc, -1) = ?3",
               outletCode, itemCode)
        + submittedSum(db,
            "SELECT ifnull(sum(d.qty), 0) FROM STRDetails d JOIN STR h ON h.strno = d.strno "
            "WHERE d.itemcode = ?1 AND h.tocode = ?2 AND substr(h.recdesc, -1) = ?3",
            outletCode, itemCode);
}

double GetRepItem(Database& db, const QString& outletCode, const QString& itemCode)
{
    return submittedSum(db,
        "SELECT ifnull(sum(d.qty), 0) FROM REPDetails d JOIN REP h ON h.drno = d.drno "
        "WHERE d.itemcode = ?1 AND h.tocode = ?2 AND substr(h.recdesc, -1) = ?3",
        outletCode, itemCode);
}

double GetSTRItem(Database& db, const QString& outletCode, const QString& itemCode)
{
    return submittedSum(db,
        "SELECT ifnull(sum(d.qty), 0) FROM STRDetails d JOIN STR h ON h.strno = d.strno "
        "WHERE d.itemcode = ?1 AND h.fromcode = ?2 AND substr(h.recdesc, -1) = ?3",
        outletCode, itemCode);
}

double GetTRAItem(Database& db, const QString& outletCode, const QString& itemCode)
{
    Query q(db,
        "SELECT ifnull(sum(d.qty), 0) FROM TRADetails d JOIN TRA h ON h.TRANo = d.trano "
        "WHERE d.itemcode = ?1 AND h.OutCode = ?2",
        itemCode, outletCode);
    return q.next() ? q.number(0) : 0.0;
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
    return formatNumber(quantity, QStringLiteral("#,##0.##"));
}

QString StockFigures::formula() const
{
    return QStringLiteral("(") + quantityText(dr) + QStringLiteral(" + ") + quantityText(rep)
        + QStringLiteral(") - (") + quantityText(str) + QStringLiteral(" + ") + quantityText(tra)
        + QStringLiteral(") = ") + quantityText(available());
}

} // namespace drav
