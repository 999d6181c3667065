#include "reports/Inventory.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "reports/InventoryReading.h"
#include "reports/InventorySql.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace drav {

namespace {

using namespace inventory_sql;

constexpr char InventoryColumns[]
    = "areacode, areadesc, itemcode, itemdesc, desccode, descdesc, typecode, typetype";

// One pass over the lines of one document kind at the outlet: every line of the outlet's submitted documents
// up to the end of the period is read once and summed per outlet name and item into a work table, split into
// the figures the statements below take (in the period, its releases and its returns, and before the period).
struct Pass
{
    const char* table; // the work table in temp
    const char* header;
    const char* lines;
    const char* number; // number column in both
    const char* outletCode;
    const char* outletName;
};

const Pass Passes[] = {
    { "inv_dr", "DR", "DRDetails", "drno", "tocode", "todesc" },
    { "inv_rep", "REP", "REPDetails", "drno", "tocode", "todesc" },
    { "inv_str_sent", "STR", "STRDetails", "strno", "fromcode", "fromdesc" },
    { "inv_str_received", "STR", "STRDetails", "strno", "tocode", "todesc" },
    { "inv_tra", "TRA", "TRADetails", "trano", "OutCode", "outdesc" },
};
constexpr int PassCount = int(std::size(Passes));

// The figures of a pass's work table.
constexpr char WithinPeriod[] = "inperiod";
constexpr char Released[] = "released"; // in the period, 0 and up
constexpr char Returned[] = "returned"; // in the period, below 0
constexpr char BeforePeriod[] = "earlier";

// One of the eleven statements: one figure of a pass into one quantity column of the inventory.
struct Source
{
    int pass;
    const char* figure;
    const char* column;
    bool negate;
};

// In the order they run.
const Source Sources[] = {
    { 0, WithinPeriod, "drqty", false },
    { 1, WithinPeriod, "repqty", false },
    { 2, WithinPeriod, "strtraqty", false },
    { 3, WithinPeriod, "drqty", false },
    { 4, Released, "traqty", false },
    // A returned item comes back to the outlet.
    { 4, Returned, "drqty", true },
    { 0, BeforePeriod, "begbal", false },
    { 1, BeforePeriod, "begbal", false },
    { 2, BeforePeriod, "begbal", true },
    { 3, BeforePeriod, "begbal", false },
    // Every line released lowers the balance; a returned one, being negative, raises it.
    { 4, BeforePeriod, "begbal", true },
};
constexpr int SourceCount = int(std::size(Sources));

// The figures of a pass's work table, in its column order.
enum Figure { InPeriodFigure, ReleasedFigure, ReturnedFigure, EarlierFigure, FigureCount };
constexpr const char* FigureColumns[FigureCount] = { WithinPeriod, Released, Returned, BeforePeriod };

// The documents of the outlet that count: submitted, up to the end of the period.
std::string headerCondition(const Pass& p)
{
    return std::string("h.") + p.outletCode + " = :area AND (h.dates < :first OR h.dates <= :last) AND "
        + Submitted;
}

// SQLite sums the joined lines per outlet name and item. A figure is NULL when no line gave to it: such a
// group gives no row for that figure. The item's code and the library are checked on the sums, a few
// thousand rows instead of every line. The grouping sorts every line, which on a busy year is most of the
// cost; it serves one item, whose few lines the item index finds.
std::string groupedPassStatement(const Pass& p, bool oneItem)
{
    return std::string("CREATE TEMP TABLE ") + p.table + " AS SELECT h." + p.outletCode + " AS areacode, h."
        + p.outletName
        + " AS areadesc, d.itemcode AS itemcode, "
          "sum(CASE WHEN h.dates >= :first THEN d.qty END) AS inperiod, "
          "sum(CASE WHEN h.dates >= :first AND d.qty >= 0 THEN d.qty END) AS released, "
          "sum(CASE WHEN h.dates >= :first AND d.qty < 0 THEN d.qty END) AS returned, "
          "sum(CASE WHEN h.dates < :first THEN d.qty END) AS earlier FROM korb."
        + p.header + " h JOIN korb." + p.lines + " d ON d." + p.number + " = h." + p.number + " WHERE "
        + headerCondition(p) + " AND d.qty <> 0" + (oneItem ? " AND d.itemcode = :item" : "") + " GROUP BY h."
        + p.outletCode + ", h." + p.outletName + ", d.itemcode";
}

void bindPass(Query& q, const QString& areaCode, const QDate& first, const QDate& last)
{
    q.bind(":area", areaCode)
        .bind(":first", toStorageDate(first))
        .bind(":last", toStorageDate(last))
        .bind(":mark", QString(QChar(SubmittedMark)));
}

void runGroupedPass(Database& db, const Pass& p, const QString& areaCode, const QDate& first,
    const QDate& last, const QString& itemCode)
{
    Query pass(db, groupedPassStatement(p, !itemCode.isEmpty()));
    bindPass(pass, areaCode, first, last);
    if (!itemCode.isEmpty())
        pass.bind(":item", itemCode);
    pass.exec();
}

// The figures of one outlet name and item; a figure no line gave to stays absent.
struct Sums
{
    std::array<double, FigureCount> value {};
    std::array<bool, FigureCount> given {};

    void add(Figure figure, double qty)
    {
        value[figure] += qty;
        given[figure] = true;
    }
};

// An outlet name as the documents write it; a missing name is a group of its own.
struct OutletName
{
    bool null = true;
    QString text;
};

// Text in SQLite's own order (its bytes), a missing name first.
bool storedBefore(const OutletName& a, const OutletName& b)
{
    if (a.null || b.null)
        return a.null && !b.null;
    return a.text.toUtf8() < b.text.toUtf8();
}

// The same figures as the grouped statement without sorting a single line: the outlet's counted documents
// go into a hash map by number, then the lines are read front to back in their stored order and summed per
// outlet name and item in the program; the few thousand sums are written to the work table in the grouped
// statement's order. A year of a busy branch (over a million T.R.A. lines) is read once, whatever the period.
void runStreamedPass(Database& db, const Pass& p, const QString& areaCode, const QDate& first,
    const QDate& last, const QString& itemCode)
{
    struct Document
    {
        int name;
        bool inPeriod;
    };
    QList<OutletName> names;
    QHash<QString, int> nameIndex;
    int nullName = -1;
    QHash<QString, Document> documents;
    {
        // Front to back: the date index would fetch most of the year's documents one random read each.
        Query q(db,
            std::string("SELECT h.") + p.number + ", h." + p.outletName + ", h.dates >= :first FROM korb."
                + p.header + " h NOT INDEXED WHERE " + headerCondition(p) + " AND h." + p.number
                + " IS NOT NULL");
        bindPass(q, areaCode, first, last);
        while (q.next()) {
            int name;
            if (q.isNull(1)) {
                if (nullName < 0) {
                    nullName = int(names.size());
                    names.append(OutletName {});
                }
                name = nullName;
            } else {
                const QString text = q.text(1);
                auto found = nameIndex.constFind(text);
                if (found == nameIndex.cend()) {
                    found = nameIndex.insert(text, int(names.size()));
                    names.append(OutletName { false, text });
                }
                name = *found;
            }
            documents.insert(q.text(0), { name, q.integer(2) != 0 });
        }
    }
    std::vector<QHash<QString, Sums>> sums(names.size());
    if (!documents.isEmpty()) {
        Query q(db,
            std::string("SELECT d.") + p.number + ", d.itemcode, d.qty, d.qty >= 0 FROM korb." + p.lines
                + " d WHERE d.qty <> 0 AND d.itemcode IS NOT NULL"
                + (itemCode.isEmpty() ? "" : " AND d.itemcode = :item"));
        if (!itemCode.isEmpty())
            q.bind(":item", itemCode);
        QString lastNumber;
        const Document* document = nullptr;
        while (q.next()) {
            // A document's lines are mostly stored together: its look-up serves the lines after it.
            QString number = q.text(0);
            if (number != lastNumber) {
                const auto found = documents.constFind(number);
                document = found == documents.cend() ? nullptr : &*found;
                lastNumber = std::move(number);
            }
            if (!document)
                continue;
            Sums& item = sums[std::size_t(document->name)][q.text(1)];
            const double qty = q.number(2);
            if (document->inPeriod) {
                item.add(InPeriodFigure, qty);
                item.add(q.integer(3) != 0 ? ReleasedFigure : ReturnedFigure, qty);
            } else {
                item.add(EarlierFigure, qty);
            }
        }
    }

    db.exec(std::string("CREATE TEMP TABLE ") + p.table
        + " (areacode TEXT, areadesc TEXT, itemcode TEXT, inperiod REAL, released REAL, returned REAL, "
          "earlier REAL)");
    Query insert(db,
        std::string("INSERT INTO temp.") + p.table
            + " (areacode, areadesc, itemcode, inperiod, released, returned, earlier) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    std::vector<int> nameOrder(names.size());
    std::iota(nameOrder.begin(), nameOrder.end(), 0);
    std::sort(nameOrder.begin(), nameOrder.end(),
        [&names](int a, int b) { return storedBefore(names[a], names[b]); });
    for (const int name : nameOrder) {
        QList<std::pair<QByteArray, QString>> items;
        const QHash<QString, Sums>& byItem = sums[std::size_t(name)];
        items.reserve(byItem.size());
        for (auto it = byItem.cbegin(); it != byItem.cend(); ++it)
            items.append({ it.key().toUtf8(), it.key() });
        std::sort(items.begin(), items.end());
        for (const auto& [bytes, item] : items) {
            const Sums& figures = byItem[item];
            insert.reset();
            insert.bind(1, areaCode).bind(3, item);
            if (names[name].null)
                insert.bind(2, nullptr);
            else
                insert.bind(2, names[name].text);
            for (int f = 0; f < FigureCount; ++f) {
                if (figures.given[std::size_t(f)])
                    insert.bind(4 + f, figures.value[std::size_t(f)]);
                else
                    insert.bind(4 + f, nullptr);
            }
            insert.exec();
        }
    }
}

std::string inventoryInsert(const Source& s)
{
    const Pass& p = Passes[s.pass];
    return std::string("INSERT INTO main.inventory (") + InventoryColumns + ", " + s.column
        + ") SELECT d.areacode, d.areadesc, d.itemcode, " + ItemColumns + ", " + (s.negate ? "-" : "") + "d."
        + s.figure + " FROM temp." + p.table + " d" + ItemJoin + " WHERE d." + s.figure + " IS NOT NULL AND "
        + StockCode + " ORDER BY d.rowid";
}

int countRows(Database& db)
{
    Query count(db, "SELECT count(*) FROM main.inventory");
    return count.next() ? int(count.integer(0)) : 0;
}

// The grid's sort columns by InventorySort.
constexpr const char* SortColumns[] = { "itemz", "tot1", "tot2", "tot3", "tot4", "tot5", "tot6" };

int clampDecimals(int decimals)
{
    return decimals < 0 ? 0 : (decimals > 3 ? 3 : decimals);
}

} // namespace

InventoryResult PutInventory(const TraceFiles& files, const QString& areaCode, const QDate& first,
    const QDate& last, const QString& itemCode, bool reuse, const StatementProgress& progress)
{
    // One item's few lines come through the item index; every item's lines are read front to back.
    return inventory_sql::putInventory(files, areaCode, first, last, itemCode, reuse, progress,
        itemCode.isEmpty() ? InventoryReading::Streamed : InventoryReading::Grouped);
}

namespace inventory_sql {

InventoryResult putInventory(const TraceFiles& files, const QString& areaCode, const QDate& first,
    const QDate& last, const QString& itemCode, bool reuse, const StatementProgress& progress,
    InventoryReading reading)
{
    InventoryResult result;
    Database db(files.reportDatabase);
    if (reuse) {
        result.rows = countRows(db);
        return result;
    }
    if (!QFileInfo::exists(files.libraryDatabase)) {
        // Without the library no item is known: nothing to count.
        db.exec("DELETE FROM main.inventory");
        result.libraryMissing = true;
        return result;
    }
    db.attach(files.transactionDatabase, QStringLiteral("korb"));
    db.attach(files.libraryDatabase, QStringLiteral("lib"));
    for (const Pass& p : Passes)
        db.execute(QStringLiteral("DROP TABLE IF EXISTS temp.") + QLatin1String(p.table));
    {
        // Only the report database is written: the shared files are never locked for writing.
        Transaction tx(db, Begin::Deferred);
        db.exec("DELETE FROM main.inventory");
        bool passDone[PassCount] = {};
        for (int i = 0; i < SourceCount; ++i) {
            const Source& s = Sources[i];
            if (!passDone[s.pass]) {
                if (reading == InventoryReading::Streamed)
                    runStreamedPass(db, Passes[s.pass], areaCode, first, last, itemCode);
                else
                    runGroupedPass(db, Passes[s.pass], areaCode, first, last, itemCode);
                passDone[s.pass] = true;
            }
            db.exec(inventoryInsert(s));
            // A stop asked for after the last statement comes too late to stop anything.
            if (progress && !progress(i + 1, SourceCount) && i + 1 < SourceCount) {
                result.stopped = true;
                break;
            }
        }
        if (!result.stopped)
            tx.commit();
    }
    if (result.stopped) {
        // Rolled back; the last build must not pass for this one either.
        db.exec("DELETE FROM main.inventory");
        return result;
    }
    result.rows = countRows(db);
    return result;
}

} // namespace inventory_sql

QList<DetectedArea> detectedAreas(const QString& reportDatabase)
{
    Database db(reportDatabase, Database::Mode::ReadOnly);
    Query q(db,
        "SELECT DISTINCT ifnull(areadesc, '') AS areadesc, ifnull(areacode, '') AS areacode FROM inventory "
        "ORDER BY areadesc, areacode");
    QList<DetectedArea> areas;
    while (q.next())
        areas.append({ q.text(0), q.text(1) });
    return areas;
}

int preferredArea(const QList<DetectedArea>& areas, const QString& branchAreaCode)
{
    for (int i = 0; i < areas.size(); ++i)
        if (areas[i].code == branchAreaCode)
            return i;
    return areas.isEmpty() ? -1 : 0;
}

double InventoryRow::column(int index) const
{
    switch (index) {
    case 1:
        return beginning;
    case 2:
        return received;
    case 3:
        return replacements;
    case 4:
        return transfersSent;
    case 5:
        return traReleases;
    case 6:
        return balance;
    default:
        return 0;
    }
}

QList<InventoryRow> inventoryRows(
    const QString& reportDatabase, const QString& areaName, InventorySort sort, bool descending)
{
    const int sortIndex = int(sort) >= 0 && int(sort) <= 6 ? int(sort) : 0;
    Database db(reportDatabase, Database::Mode::ReadOnly);
    Query q(db,
        std::string("SELECT ifnull(itemdesc, '') || ' (' || ifnull(typetype, '') || ')' AS itemz, itemcode, "
                    "sum(begbal) AS tot1, sum(drqty + strdrqty) AS tot2, sum(repqty) AS tot3, "
                    "sum(strtraqty) AS tot4, sum(traqty) AS tot5, "
                    "sum((begbal + drqty + strdrqty + repqty) - (strtraqty + traqty)) AS tot6 "
                    "FROM inventory WHERE ifnull(areadesc, '') = ? GROUP BY itemz, itemcode ORDER BY ")
            + SortColumns[sortIndex] + (descending ? " DESC" : "") + ", itemcode"
            + (descending ? " DESC" : ""),
        areaName);
    QList<InventoryRow> rows;
    while (q.next()) {
        InventoryRow row;
        row.itemz = q.text(0);
        row.itemCode = q.text(1);
        row.beginning = q.number(2);
        row.received = q.number(3);
        row.replacements = q.number(4);
        row.transfersSent = q.number(5);
        row.traReleases = q.number(6);
        row.balance = q.number(7);
        rows.append(row);
    }
    return rows;
}

namespace {

QString positivePattern(int decimals)
{
    const int places = clampDecimals(decimals);
    QString positive = QStringLiteral("#,###,##0");
    if (places > 0)
        positive += QLatin1Char('.') + QString(places, QLatin1Char('0'));
    return positive;
}

} // namespace

QString inventoryQuantityPattern(int decimals)
{
    const QString positive = positivePattern(decimals);
    return positive + QStringLiteral(";(") + positive + QStringLiteral(");\"\"");
}

QString inventoryQuantityText(double value, int decimals)
{
    // Sums of quantities with decimals carry binary noise: a balance that is zero to a person is blank.
    if (std::fabs(value) < 1e-9)
        return {};
    const QString positive = positivePattern(decimals);
    if (value < 0)
        return QLatin1Char('(') + formatNumber(-value, positive) + QLatin1Char(')');
    return formatNumber(value, positive);
}

QString inventorySortCaption(InventorySort sort, bool descending)
{
    const QString direction = descending ? QStringLiteral("DESCENDING") : QStringLiteral("ASCENDING");
    switch (sort) {
    case InventorySort::ItemName:
        return QStringLiteral("Sorted: ") + direction;
    case InventorySort::BeginningBalance:
        return QStringLiteral("Sorted @Bal. QTY: ") + direction;
    case InventorySort::Received:
        return QStringLiteral("Sorted @D.R. QTY: ") + direction;
    case InventorySort::Replacements:
        return QStringLiteral("Sorted @REP. QTY: ") + direction;
    case InventorySort::TransfersSent:
        return QStringLiteral("Sorted @S.T.R. QTY: ") + direction;
    case InventorySort::TraReleases:
        return QStringLiteral("Sorted @T.R.A. QTY: ") + direction;
    case InventorySort::Balance:
        return QStringLiteral("Sorted @Total QTY: ") + direction;
    }
    return QStringLiteral("Sorted: ") + direction;
}

QString traceColumnLabel(TraceMovement movement)
{
    switch (movement) {
    case TraceMovement::BeginningBalance:
        return QStringLiteral(" (Forwarded Beginning Balance)");
    case TraceMovement::Received:
        return QStringLiteral(" (Delivery Receipts)");
    case TraceMovement::Replacements:
        return QStringLiteral(" (Replacements)");
    case TraceMovement::TransfersSent:
        return QStringLiteral(" (Stock Transfers)");
    case TraceMovement::TraReleases:
        return QStringLiteral(" (Trust Receipt Agreements)");
    case TraceMovement::Balance:
        return {};
    }
    return {};
}

QString traceNothingFound(TraceMovement movement, const QString& itemName, const QString& periodText)
{
    QString lead;
    switch (movement) {
    case TraceMovement::Received:
        lead = QStringLiteral("There's No Delivery Receipts for: ");
        break;
    case TraceMovement::Replacements:
        lead = QStringLiteral("There's No Replacement for: ");
        break;
    case TraceMovement::TransfersSent:
        lead = QStringLiteral("There's No Stock Transfer for: ");
        break;
    case TraceMovement::TraReleases:
        lead = QStringLiteral("There's No Trust Receipt Agreement for: ");
        break;
    case TraceMovement::BeginningBalance:
    case TraceMovement::Balance:
        lead = QStringLiteral("There's No Forwarded Beginning Balance for: ");
        break;
    }
    return lead + QStringLiteral("\n\n") + itemName + QStringLiteral("\n\n...") + periodText
        + QLatin1Char('.');
}

QString inventoryFormula1(const QString& periodText, const QString& label)
{
    return QStringLiteral("aaNax='") + periodText + label + QLatin1Char('\'');
}

QString inventoryFormula2(int decimals)
{
    return QStringLiteral("aaNax2='") + QString::number(clampDecimals(decimals)) + QLatin1Char('\'');
}

} // namespace drav
