#pragma once

#include "records/DocumentHeader.h"
#include "records/ItemLine.h"
#include "records/RecordKind.h"
#include "records/StoreTable.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace drav {

class Database;

// The columns D.R., S.T.R. and REP. headers share (each under its kind's own number column), and the columns
// of the item lines of all four kinds (under the kind's item number column).
namespace document_column {
inline constexpr const char* Sino = "sino";
inline constexpr const char* Dates = "dates";
inline constexpr const char* ToCode = "tocode";
inline constexpr const char* ToDesc = "todesc";
inline constexpr const char* FromCode = "fromcode";
inline constexpr const char* FromDesc = "fromdesc";
inline constexpr const char* RecCode = "reccode";
inline constexpr const char* RecDesc = "recdesc";
inline constexpr const char* Remarks = "remarks";
inline constexpr const char* Discount = "discount";
inline constexpr const char* Posted = "posted";

inline constexpr const char* ItemCode = "itemcode";
inline constexpr const char* ItemDesc = "itemdesc";
inline constexpr const char* PriceCode = "pricecode";
inline constexpr const char* Price = "price";
inline constexpr const char* PriceDesc = "pricedesc";
inline constexpr const char* Qty = "qty";
inline constexpr const char* GrossAmount = "grossamount";
inline constexpr const char* LineDiscount = "discount";
inline constexpr const char* NetAmount = "netamount";
} // namespace document_column

// The columns of the item grid, in its order: the lines can be read ordered by any of them.
enum class LineColumn { ItemCode, ItemDesc, Qty, Price, GrossAmount, Discount, NetAmount, PriceDesc, Count };

// The sums over a document's item lines.
struct LineSums
{
    int count = 0;
    double qty = 0;
    Money gross;
    Money net;
};

// One row of a kind's document list.
struct DocumentListRow
{
    QString number;
    QDate date;
    QString name; // "NAME (TYPE)" for a T.R.A., "SOURCE (S.I. NO.)" for the others
};

// How the document list is ordered: by number descending (the default), or by the column heading clicked.
enum class DocumentListOrder { Default, Number, Date, Name };

struct SearchPattern;

// The header and item tables of one document kind in an open transaction database, named by the kind's
// DocumentTables. What all four kinds share is here; the T.R.A.'s own columns are TraStore's. Absence comes
// back as an empty optional; engine faults come through as DbError.
class DocumentStore
{
public:
    // kind must be a document kind; schema names the attached database the tables are reached through,
    // empty for the main one.
    DocumentStore(Database& db, RecordKind kind, const QString& schema = {});

    const DocumentTables& tables() const { return m_tables; }

    std::optional<DocumentHeader> header(const QString& number);
    // A D.R., S.T.R. or REP. header from its fields (number, date, outlet, party, encoder, remarks, discount,
    // sino).
    void insertHeader(const DocumentHeader& header);
    // Rewrites the same fields of a stored D.R., S.T.R. or REP. header.
    int updateHeader(const DocumentHeader& header);
    // The header and its lines.
    void remove(const QString& number);

    // Appends the submitted mark unless the header already ends with either mark. True when a header row was
    // changed.
    bool markSubmitted(const QString& number);
    // Removes a trailing submitted mark. True when a header row was changed.
    bool withdrawSubmission(const QString& number);

    // The lines in the item table's own order.
    QList<ItemLine> lines(const QString& number);
    // The lines ordered by a grid column, ascending, ties in the table's own order.
    QList<ItemLine> lines(const QString& number, LineColumn orderBy);
    bool hasLines(const QString& number);
    // Whether the document holds a line of the item with a negative (or positive) quantity.
    bool hasLineWithSign(const QString& number, const QString& itemCode, bool negative);
    LineSums lineSums(const QString& number);
    void insertLine(const QString& number, const ItemLine& line);
    // A line received from another file (an imported document), with its posting state as it came.
    void insertReceivedLine(const QString& number, const ItemLine& line);
    // Removes one line by its row id; returns the rows deleted.
    int removeLine(const QString& number, qint64 rowId);
    int removeLines(const QString& number);

    // The highest number in use and the highest free one below top, read as the value of the number's last
    // six characters.
    std::optional<qint64> highestNumber();
    std::optional<qint64> highestFreeNumberBelow(qint64 top);

    // The quantity of an item on the submitted documents of this kind whose outlet (tocode) or source
    // (fromcode) is the given code.
    enum class Side { To, From };
    double submittedQuantity(Side side, const QString& outletCode, const QString& itemCode);

    // The header row and the item rows as stored, each column by its name (for dumps such as dravctl --json).
    std::optional<QVariantMap> storedHeader(const QString& number);
    QList<QVariantMap> storedLines(const QString& number);

    // Whether the document's first line, in the table's own order, arrived posted from outside.
    bool arrivedPosted(const QString& number);

    // The search lines "PARTY - NUMBER" by party and number, at most 500; a line whose party is missing is
    // left out. All of them; those of one date ("PARTY - MM/DD/YYYY - NUMBER"); or those whose party or
    // number (or a D.R.'s, S.T.R.'s or REP.'s S.I. number) holds the pattern, where a D.R., S.T.R. or REP.
    // line shows " (S.I. NO.)" after its party when it has one.
    QStringList searchLines();
    QStringList searchLinesOn(const QDate& date);
    QStringList searchLinesMatching(const SearchPattern& pattern);
    // The number, date and party name (alone) of a document.
    std::optional<DocumentListRow> numberDateAndParty(const QString& number);
    // The document list in the order asked for; limit 0 lists all.
    QList<DocumentListRow> list(DocumentListOrder order, int limit = 0);

private:
    std::string headerWhere() const;
    std::string searchOrder() const;
    std::string linesWhere() const;
    // The lines ordered by the column named (a program constant), then by row; by row alone when null.
    QList<ItemLine> readLines(const QString& number, const char* orderColumn);

    Database& m_db;
    const DocumentTables& m_tables;
    StoreTable m_header;
    StoreTable m_items;
};

} // namespace drav
