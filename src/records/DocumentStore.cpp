/*
 * Reads and writes one document kind's header and item tables through SQL built from the kind's
 * DocumentTables column names and the StoreTable names, which carry the optional schema. Headers
 * and lines are tied only by the header's number column and the lines' item number column; lines
 * have no key of their own and are addressed and ordered by the engine's rowid. The submitted mark
 * in recdesc is set and tested in SQL here, and the highest-number queries read the number's last
 * six characters as an integer.
 */
#include "records/DocumentStore.h"

#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "records/DocumentMarks.h"
#include "records/SearchPattern.h"
#include "records/TraStore.h"

namespace drav {

namespace {

// The first column of every row, leaving out missing values.
QStringList firstColumn(Query& q)
{
    QStringList lines;
    // A row is null when the concatenated party was NULL, since || yields NULL if either side is;
    // skipping it is how a line with a missing party is left out.
    while (q.next())
        if (!q.isNull(0))
            lines << q.text(0);
    return lines;
}

} // namespace

using namespace document_column;

// m_tables is a reference, so the object documentTables returns must outlive the store; m_header
// and m_items are built from it, which works because m_tables is declared before them.
DocumentStore::DocumentStore(Database& db, RecordKind kind, const QString& schema)
    : m_db(db)
    , m_tables(documentTables(kind))
    , m_header(m_tables.headerTable, schema)
    , m_items(m_tables.itemTable, schema)
{ }

std::string DocumentStore::headerWhere() const
{
    // from() supplies the leading " FROM <table>", so this can follow "SELECT *", "SELECT 1" or
    // "DELETE" directly.
    return m_header.from() + " WHERE " + m_tables.numberColumn + " = ?";
}

std::string DocumentStore::linesWhere() const
{
    return m_items.from() + " WHERE " + m_tables.itemNumberColumn + " = ?";
}

bool DocumentStore::arrivedPosted(const QString& number)
{
    // Only the first line by rowid counts; a document with no lines gives false.
    Query q(m_db, std::string("SELECT ") + Posted + linesWhere() + " ORDER BY rowid LIMIT 1", number);
    return q.next() && q.yesNo(0);
}

std::optional<DocumentHeader> DocumentStore::header(const QString& number)
{
    // LIMIT 1 takes one header should the number appear twice.
    Query q(m_db, "SELECT *" + headerWhere() + " LIMIT 1", number);
    if (!q.next())
        return std::nullopt;
    DocumentHeader h;
    h.kind = m_tables.kind;
    h.number = q.text(m_tables.numberColumn);
    h.recCode = q.text(RecCode);
    h.recDesc = q.text(RecDesc);
    h.discount = q.number(Discount);
    // A T.R.A.'s own fields are filled by readTraColumns; the shared columns of the else branch
    // are not read for it.
    if (h.kind == RecordKind::Tra) {
        readTraColumns(q, h);
    } else {
        h.date = q.date(Dates);
        h.sino = q.text(Sino);
        h.outletCode = q.text(ToCode);
        h.outletName = q.text(ToDesc);
        h.partyCode = q.text(FromCode);
        h.partyName = q.text(FromDesc);
        h.remarks = q.text(Remarks);
    }
    // This is a second query, on the lines table.
    h.posted = arrivedPosted(number);
    return h;
}

void DocumentStore::insertHeader(const DocumentHeader& h)
{
    // The column list, placeholders(11) and the bound values must stay in the same order and
    // count.
    m_db.exec("INSERT INTO " + m_header.name() + " ("
            + columnList({ m_tables.numberColumn, Dates, ToCode, ToDesc, FromCode, FromDesc, RecCode, RecDesc,
                Remarks, Discount, Sino })
            + ") VALUES (" + placeholders(11) + ")",
        h.number, h.date, h.outletCode, h.outletName, h.partyCode, h.partyName, h.recCode, h.recDesc,
        h.remarks, h.discount, h.sino);
}

int DocumentStore::updateHeader(const DocumentHeader& h)
{
    // The number appears only in the WHERE clause, so a header cannot be renumbered here; the
    // result is 0 when no header has that number.
    return m_db.exec("UPDATE " + m_header.name() + " SET " + Dates + " = ?, " + ToCode + " = ?, " + ToDesc
            + " = ?, " + FromCode + " = ?, " + FromDesc + " = ?, " + RecCode + " = ?, " + RecDesc + " = ?, "
            + Remarks + " = ?, " + Discount + " = ?, " + Sino + " = ? WHERE " + m_tables.numberColumn
            + " = ?",
        h.date, h.outletCode, h.outletName, h.partyCode, h.partyName, h.recCode, h.recDesc, h.remarks,
        h.discount, h.sino, h.number);
}

void DocumentStore::remove(const QString& number)
{
    // The lines are deleted by number whether or not a header row was found.
    m_db.exec("DELETE" + headerWhere(), number);
    removeLines(number);
}

bool DocumentStore::markSubmitted(const QString& number)
{
    // substr(x, -1) counts characters, so the two-byte "º" is one.
    return m_db.exec("UPDATE " + m_header.name() + " SET " + RecDesc + " = ifnull(" + RecDesc
                   + ", '') || ?1 WHERE " + m_tables.numberColumn + " = ?3 AND ifnull(substr(" + RecDesc
                   + ", -1), '') NOT IN (?1, ?2)",
               QString(submittedMark()), QString(heldMark()), number)
        > 0;
}

bool DocumentStore::withdrawSubmission(const QString& number)
{
    // Only a last character equal to the mark is dropped: "ANNAº" becomes "ANNA", while "ANNAº*"
    // or a NULL recdesc match nothing.
    return m_db.exec("UPDATE " + m_header.name() + " SET " + RecDesc + " = substr(" + RecDesc + ", 1, length("
                   + RecDesc + ") - 1) WHERE " + m_tables.numberColumn + " = ?2 AND substr(" + RecDesc
                   + ", -1) = ?1",
               QString(submittedMark()), number)
        > 0;
}

QList<ItemLine> DocumentStore::lines(const QString& number)
{
    // A null column orders by rowid alone.
    return readLines(number, nullptr);
}

QList<ItemLine> DocumentStore::lines(const QString& number, LineColumn orderBy)
{
    // The array is indexed by LineColumn, so its entries must follow the enum's order; the
    // static_assert checks only the count. LineColumn::Qty, value 2, gives "qty"; Count or any
    // value past the end falls back to rowid order.
    static constexpr const char* columns[]
        = { ItemCode, ItemDesc, Qty, Price, GrossAmount, LineDiscount, NetAmount, PriceDesc };
    static_assert(std::size(columns) == std::size_t(LineColumn::Count));
    const auto at = std::size_t(orderBy);
    return readLines(number, at < std::size(columns) ? columns[at] : nullptr);
}

QList<ItemLine> DocumentStore::readLines(const QString& number, const char* orderColumn)
{
    // rowid is always the last sort key, so equal values keep the table's own order.
    Query q(m_db,
        "SELECT rowid, "
            + columnList({ ItemCode, ItemDesc, PriceCode, Price, PriceDesc, Qty, GrossAmount, LineDiscount,
                NetAmount, Posted })
            + linesWhere() + " ORDER BY " + (orderColumn ? std::string(orderColumn) + ", " : std::string())
            + "rowid",
        number);
    QList<ItemLine> lines;
    while (q.next()) {
        ItemLine line;
        // The rowid is kept so that removeLine can later target this one line.
        line.rowId = q.integer("rowid");
        line.itemCode = q.text(ItemCode);
        line.itemDesc = q.text(ItemDesc);
        line.priceCode = q.text(PriceCode);
        line.price = q.money(Price);
        line.priceDesc = q.text(PriceDesc);
        line.qty = q.number(Qty);
        line.grossAmount = q.money(GrossAmount);
        line.discount = q.number(LineDiscount);
        line.netAmount = q.money(NetAmount);
        line.posted = q.yesNo(Posted);
        lines << line;
    }
    return lines;
}

bool DocumentStore::hasLines(const QString& number)
{
    Query q(m_db, "SELECT 1" + linesWhere() + " LIMIT 1", number);
    return q.next();
}

bool DocumentStore::hasLineWithSign(const QString& number, const QString& itemCode, bool negative)
{
    // A quantity of 0 matches neither sign.
    Query q(m_db,
        "SELECT 1" + linesWhere() + " AND " + ItemCode + " = ? AND " + Qty + (negative ? " < 0" : " > 0")
            + " LIMIT 1",
        number, itemCode);
    return q.next();
}

LineSums DocumentStore::lineSums(const QString& number)
{
    // An aggregate query returns one row even with no lines; ifnull turns the NULL sums into 0 and
    // count(*) is 0.
    Query q(m_db,
        std::string("SELECT count(*) AS lines, ifnull(sum(") + Qty + "), 0) AS qty, ifnull(sum(" + GrossAmount
            + "), 0) AS gross, ifnull(sum(" + NetAmount + "), 0) AS net" + linesWhere(),
        number);
    LineSums sums;
    if (q.next()) {
        sums.count = int(q.integer("lines"));
        sums.qty = q.number("qty");
        sums.gross = q.money("gross");
        sums.net = q.money("net");
    }
    return sums;
}

void DocumentStore::insertLine(const QString& number, const ItemLine& l)
{
    // Posted is not written, so a line added here takes the column's default; insertReceivedLine
    // is the variant that stores it.
    m_db.exec("INSERT INTO " + m_items.name() + " ("
            + columnList({ ItemCode, ItemDesc, PriceCode, Price, PriceDesc, Qty, GrossAmount, LineDiscount,
                NetAmount, m_tables.itemNumberColumn })
            + ") VALUES (" + placeholders(10) + ")",
        l.itemCode, l.itemDesc, l.priceCode, l.price, l.priceDesc, l.qty, l.grossAmount, l.discount,
        l.netAmount, number);
}

void DocumentStore::insertReceivedLine(const QString& number, const ItemLine& l)
{
    m_db.exec("INSERT INTO " + m_items.name() + " ("
            + columnList({ ItemCode, ItemDesc, PriceCode, Price, PriceDesc, Qty, GrossAmount, LineDiscount,
                NetAmount, m_tables.itemNumberColumn, Posted })
            + ") VALUES (" + placeholders(11) + ")",
        l.itemCode, l.itemDesc, l.priceCode, l.price, l.priceDesc, l.qty, l.grossAmount, l.discount,
        l.netAmount, number, l.posted);
}

int DocumentStore::removeLine(const QString& number, qint64 rowId)
{
    // Both the rowid and the number must match, so a rowid of another document deletes nothing;
    // the result is 0 or 1.
    return m_db.exec("DELETE" + m_items.from() + " WHERE rowid = ? AND " + m_tables.itemNumberColumn + " = ?",
        rowId, number);
}

int DocumentStore::removeLines(const QString& number)
{
    return m_db.exec("DELETE" + linesWhere(), number);
}

namespace {

// Written exactly as the expression index of the number column, so the engine reads the index backwards.
std::string numberValue(const DocumentTables& t)
{
    // For a number ending in "000123" the expression is 123.
    return std::string("CAST(substr(") + t.numberColumn + ", -6) AS INTEGER)";
}

} // namespace

std::optional<qint64> DocumentStore::highestNumber()
{
    return highestValue(m_db, numberValue(m_tables), m_header);
}

std::optional<qint64> DocumentStore::highestFreeNumberBelow(qint64 top)
{
    return highestFreeValueBelow(m_db, numberValue(m_tables), m_header, {}, top);
}

double DocumentStore::submittedQuantity(Side side, const QString& outletCode, const QString& itemCode)
{
    // The header's alias is h, the lines' d.
    Query q(m_db,
        std::string("SELECT ifnull(sum(d.") + Qty + "), 0)" + m_items.from() + " d JOIN " + m_header.name()
            + " h ON h." + m_tables.numberColumn + " = d." + m_tables.itemNumberColumn + " WHERE d."
            + ItemCode + " = ?1 AND h." + (side == Side::To ? ToCode : FromCode) + " = ?2 AND substr(h."
            + RecDesc + ", -1) = ?3",
        itemCode, outletCode, QString(submittedMark()));
    return q.next() ? q.number(0) : 0.0;
}

std::optional<QVariantMap> DocumentStore::storedHeader(const QString& number)
{
    // Without LIMIT, only the first matching row is returned.
    Query q(m_db, "SELECT *" + headerWhere(), number);
    if (!q.next())
        return std::nullopt;
    return rowValues(q);
}

QList<QVariantMap> DocumentStore::storedLines(const QString& number)
{
    Query q(m_db, "SELECT *" + linesWhere() + " ORDER BY rowid", number);
    QList<QVariantMap> rows;
    while (q.next())
        rows << rowValues(q);
    return rows;
}

std::string DocumentStore::searchOrder() const
{
    // LIMIT follows ORDER BY, so the 500 kept are the first by party name, then number.
    return std::string(" ORDER BY ") + m_tables.partyNameColumn + ", " + m_tables.numberColumn + " LIMIT 500";
}

QStringList DocumentStore::searchLines()
{
    const std::string name = m_tables.partyNameColumn;
    Query q(
        m_db, "SELECT " + name + " || ' - ' || " + m_tables.numberColumn + m_header.from() + searchOrder());
    return firstColumn(q);
}

QStringList DocumentStore::searchLinesOn(const QDate& date)
{
    const std::string name = m_tables.partyNameColumn;
    Query q(m_db,
        "SELECT " + name + " || ' - ' || ?1 || ' - ' || " + m_tables.numberColumn + m_header.from()
            + " WHERE " + m_tables.dateColumn + " = ?2" + searchOrder(),
        formatDate(date, patterns::numericDate), date);
    return firstColumn(q);
}

QStringList DocumentStore::searchLinesMatching(const SearchPattern& p)
{
    const std::string name = m_tables.partyNameColumn;
    const std::string number = m_tables.numberColumn;
    std::string sql;
    // :any is bound once and used by every LIKE; ESCAPE '\\' lets the pattern mark a literal % or
    // _ with a backslash. The number column is matched without fold.
    if (m_tables.kind == RecordKind::Tra)
        sql = "SELECT " + name + " || ' - ' || " + number + m_header.from() + " WHERE " + p.fold(name)
            + " LIKE :any ESCAPE '\\' OR " + number + " LIKE :any ESCAPE '\\'" + searchOrder();
    else
        // " (" S.I. number ")" when the document has one.
        sql = "SELECT " + name + " || CASE WHEN " + Sino + " <> '' THEN ' (' || " + Sino
            + " || ')' ELSE '' END || ' - ' || " + number + m_header.from() + " WHERE " + p.fold(name)
            + " LIKE :any ESCAPE '\\' OR " + number + " LIKE :any ESCAPE '\\' OR " + p.fold(Sino)
            + " LIKE :any ESCAPE '\\'" + searchOrder();
    Query q(m_db, sql);
    q.bind(":any", p.anywhere);
    return firstColumn(q);
}

std::optional<DocumentListRow> DocumentStore::numberDateAndParty(const QString& number)
{
    // The columns come back as number, party, date, so the row is filled from 0, 2 and 1; name
    // here is the party alone, without the type or S.I. number that list adds.
    Query q(m_db,
        std::string("SELECT ") + m_tables.numberColumn + ", " + m_tables.partyNameColumn + ", "
            + m_tables.dateColumn + headerWhere() + " LIMIT 1",
        number);
    if (!q.next())
        return std::nullopt;
    return DocumentListRow { q.text(0), q.date(2), q.text(1) };
}

QList<DocumentListRow> DocumentStore::list(DocumentListOrder order, int limit)
{
    const bool tra = m_tables.kind == RecordKind::Tra;
    const std::string number = m_tables.numberColumn;
    const std::string date = m_tables.dateColumn;
    // The S.T.R. list shows its sending outlet like the others show their source.
    const std::string partyColumn = tra ? tra_column::NameDesc : FromDesc;
    // A T.R.A. row reads "NAMEDESC (TRATYPE)", any other "FROMDESC (SINO)".
    const std::string name = tra ? partyColumn + " || ' (' || " + tra_column::TraType + " || ')'"
                                 : partyColumn + " || ' (' || " + Sino + " || ')'";
    std::string orderBy;
    switch (order) {
    case DocumentListOrder::Default:
        orderBy = number + " DESC";
        break;
    case DocumentListOrder::Number:
        orderBy = number;
        break;
    case DocumentListOrder::Date:
        orderBy = date + ", " + number;
        break;
    case DocumentListOrder::Name:
        orderBy = partyColumn + ", " + number;
        break;
    }
    // A limit of 0 or less adds no LIMIT clause; the value is a program integer formatted by
    // std::to_string.
    Query q(m_db,
        "SELECT " + number + ", " + date + ", " + name + m_header.from() + " ORDER BY " + orderBy
            + (limit > 0 ? " LIMIT " + std::to_string(limit) : std::string()));
    QList<DocumentListRow> rows;
    while (q.next())
        rows.append({ q.text(0), q.date(1), q.text(2) });
    return rows;
}

} // namespace drav
