/*
 * Reads document headers and item lines with SQL, taking the table and column names for each kind
 * from documentTables. A header maps the named columns of its kind's header table, where T.R.A.
 * has its own column set. It then gets its posted flag from the first item line. The number is
 * bound as a parameter, while table and column names are concatenated into the statement.
 */
#include "documents/DocumentStore.h"

#include "foundation/Database.h"

namespace drav {

namespace {

// A document is posted when its first line, in the table's own order, arrived posted.
bool firstLinePosted(Database& db, const DocumentTables& t, const QString& number)
{
    Query q(db,
        std::string("SELECT posted FROM ") + t.itemTable + " WHERE " + t.itemNumberColumn
            + " = ? ORDER BY rowid LIMIT 1",
        number);
    // A document with no lines reads as not posted; only the first line's flag counts, whatever
    // later lines hold.
    return q.next() && q.yesNo(0);
}

} // namespace

std::optional<DocumentHeader> loadDocumentHeader(Database& db, RecordKind kind, const QString& number)
{
    const DocumentTables& t = documentTables(kind);
    // SELECT * lets columns be read by name below; LIMIT 1 takes a single row if the number
    // repeats.
    Query q(db, std::string("SELECT * FROM ") + t.headerTable + " WHERE " + t.numberColumn + " = ? LIMIT 1",
        number);
    if (!q.next())
        return std::nullopt;
    DocumentHeader h;
    h.kind = kind;
    h.number = q.text(t.numberColumn);
    h.recCode = q.text("reccode");
    h.recDesc = q.text("recdesc");
    h.discount = q.number("discount");
    // T.R.A. headers spell the date column "Dates" and store the time as HH:mm:ss text; a time in
    // any other form reads as an invalid QTime.
    if (kind == RecordKind::Tra) {
        h.date = q.date("Dates");
        h.time = QTime::fromString(q.text("times"), QStringLiteral("HH:mm:ss"));
        h.outletCode = q.text("OutCode");
        h.outletName = q.text("outdesc");
        h.partyCode = q.text("NameCode");
        h.partyName = q.text("namedesc");
        h.address = q.text("nameadd");
        h.statCode = q.text("StatCode");
        h.traType = q.text("tratype");
        h.upCode = q.text("upcode");
        h.upDesc = q.text("updesc");
        h.discount2 = q.number("discount2");
        h.discount3 = q.number("discount3");
        h.dueDate = q.date("duedate");
        h.nets = q.number("nets");
        h.prompt = q.number("prompt");
    } else {
        // The other kinds map tocode/todesc to the outlet and fromcode/fromdesc to the party, and
        // only they carry sino and remarks.
        h.date = q.date("dates");
        h.sino = q.text("sino");
        h.outletCode = q.text("tocode");
        h.outletName = q.text("todesc");
        h.partyCode = q.text("fromcode");
        h.partyName = q.text("fromdesc");
        h.remarks = q.text("remarks");
    }
    h.posted = firstLinePosted(db, t, number);
    return h;
}

QList<ItemLine> loadItemLines(Database& db, RecordKind kind, const QString& number)
{
    const DocumentTables& t = documentTables(kind);
    // Columns are read by position below, so the order of this SELECT list must match the indexes
    // 0 to 10.
    Query q(db,
        std::string(
            "SELECT rowid, itemcode, itemdesc, pricecode, price, pricedesc, qty, grossamount, discount, "
            "netamount, posted FROM ")
            + t.itemTable + " WHERE " + t.itemNumberColumn + " = ? ORDER BY rowid",
        number);
    QList<ItemLine> lines;
    while (q.next()) {
        ItemLine line;
        line.rowId = q.integer(0);
        line.itemCode = q.text(1);
        line.itemDesc = q.text(2);
        line.priceCode = q.text(3);
        line.price = q.number(4);
        line.priceDesc = q.text(5);
        line.qty = q.number(6);
        line.grossAmount = q.number(7);
        line.discount = q.number(8);
        line.netAmount = q.number(9);
        line.posted = q.yesNo(10);
        lines << line;
    }
    return lines;
}

bool documentHasLines(Database& db, RecordKind kind, const QString& number)
{
    const DocumentTables& t = documentTables(kind);
    Query q(db, std::string("SELECT 1 FROM ") + t.itemTable + " WHERE " + t.itemNumberColumn + " = ? LIMIT 1",
        number);
    // Only existence is read: true as soon as one item line is found.
    return q.next();
}

} // namespace drav
