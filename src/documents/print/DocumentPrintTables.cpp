#include "documents/print/DocumentPrintTables.h"

#include "foundation/Database.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace drav {

using namespace Qt::StringLiterals;

namespace {

struct Tables
{
    QString sourceHeader; // in the transaction database
    QString sourceLines;
    QString targetHeader; // in the report database
    QString targetLines;
    QString number; // the number column of both
};

Tables tablesOf(PrintDocument kind)
{
    switch (kind) {
    case PrintDocument::Dr:
        return { u"dr"_s, u"drdetails"_s, u"dr"_s, u"drdetails"_s, u"drno"_s };
    case PrintDocument::Str:
        return { u"str"_s, u"strdetails"_s, u"str"_s, u"strdetails"_s, u"strno"_s };
    case PrintDocument::Rep:
        // A replacement prints through the D.R. template, so it goes into the D.R. tables.
        return { u"rep"_s, u"repdetails"_s, u"dr"_s, u"drdetails"_s, u"drno"_s };
    }
    return {};
}

// The columns copied, in the order the print has always copied them. Naming them keeps the copy right even
// when a file's columns stand in another order (an upgraded file gets new columns at its end).
QStringList headerColumns(const QString& number)
{
    return { number, u"sino"_s, u"dates"_s, u"tocode"_s, u"todesc"_s, u"fromcode"_s, u"fromdesc"_s,
        u"reccode"_s, u"recdesc"_s, u"remarks"_s, u"discount"_s, u"dateposted"_s, u"posted"_s };
}

QStringList lineColumns(const QString& number)
{
    return { u"itemcode"_s, u"itemdesc"_s, u"pricecode"_s, u"price"_s, u"pricedesc"_s, u"qty"_s,
        u"grossamount"_s, u"discount"_s, u"netamount"_s, number, u"posted"_s };
}

// The rows of one document; table and column names are the program's own, the number is bound.
QList<QVariantList> readRows(Database& db, const QString& table, const QStringList& columns,
    const QString& numberColumn, const QString& number)
{
    const QString sql = u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + table + u" WHERE "_s
        + numberColumn + u" = ? ORDER BY rowid"_s;
    Query query(db, sql.toStdString(), number);
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int c = 0; c < columns.size(); ++c)
            row << query.value(c);
        rows << row;
    }
    return rows;
}

void insertRows(
    Database& db, const QString& table, const QStringList& columns, const QList<QVariantList>& rows)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << u"?"_s;
    const QString sql = u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s
        + marks.join(u", "_s) + u")"_s;
    Query insert(db, sql.toStdString());
    for (const QVariantList& row : rows) {
        insert.reset();
        for (int c = 0; c < row.size(); ++c)
            insert.bind(c + 1, row.at(c));
        insert.exec();
    }
}

} // namespace

FilledDocument fillDocumentPrintTables(const QString& transactionDatabase, const QString& reportDatabase,
    PrintDocument kind, const QString& number)
{
    const Tables tables = tablesOf(kind);
    const QStringList header = headerColumns(tables.number);
    const QStringList lines = lineColumns(tables.number);

    QList<QVariantList> headerRows;
    QList<QVariantList> lineRows;
    {
        // Read first and let go of the shared file before writing the private one.
        Database source(transactionDatabase, Database::Mode::ReadOnly);
        headerRows = readRows(source, tables.sourceHeader, header, tables.number, number);
        lineRows = readRows(source, tables.sourceLines, lines, tables.number, number);
    }

    Database target(reportDatabase);
    Transaction transaction(target);
    for (const QString& table : { tables.targetHeader, tables.targetLines })
        target.exec(QString(u"DELETE FROM "_s + table).toStdString());
    insertRows(target, tables.targetHeader, header, headerRows);
    insertRows(target, tables.targetLines, lines, lineRows);
    transaction.commit();
    return FilledDocument { int(headerRows.size()), int(lineRows.size()) };
}

QString printDocumentLabel(PrintDocument kind)
{
    switch (kind) {
    case PrintDocument::Dr:
        return u"D.R."_s;
    case PrintDocument::Str:
        return u"S.T.R."_s;
    case PrintDocument::Rep:
        return u"REP."_s;
    }
    return {};
}

} // namespace drav
