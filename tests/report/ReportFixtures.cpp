/*
 * Builds the test data the report tests share. It provides a fixed five-line stock document and
 * writes such a document into a header table and its lines table. It also creates empty report and
 * header databases from the schema, and reads a finished PDF back through the pdftotext and
 * pdfinfo tools. Callers pass the table and column names, so one writer serves both the report
 * database's lower-case tables and the transaction database's DR, STR and REP tables.
 */
#include "ReportFixtures.h"

#include "foundation/Database.h"
#include "foundation/Lookups.h"
#include "foundation/Schema.h"
#include "foundation/report/TemplateParser.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace drav::test {

using namespace Qt::StringLiterals;

StockDocument sampleDocument(const QString& number)
{
    StockDocument document;
    document.number = number;
    document.sino = u"SI-4471"_s;
    document.date = u"2026-03-09"_s;
    document.toCode = u"0102"_s;
    document.toDesc = u"BAGUIO OUTLET"_s;
    document.fromCode = u"0001"_s;
    document.fromDesc = u"MAIN WAREHOUSE"_s;
    document.recDesc = u"ANNA REYES\u00ba"_s;
    document.remarks = u"Deliver before noon"_s;
    // Quantities add up to 12+6+4+1+8 = 31. The nets are 546.00 + 648.00 + 3,230.00 + 7,599.50 +
    // 78.00 = 12,101.50, the figure the print tests look for.
    document.lines = {
        { u"00010001"_s, u"HERBAL SOAP 90G"_s, 12, 45.50, 0 }, // 546.00
        { u"00010002"_s, u"SHAMPOO 200ML"_s, 6, 120.00, 10 }, // 720.00 -> 648.00
        { u"00020001"_s, u"VITAMIN C 500MG X 100"_s, 4, 850.00, 5 }, // 3,400.00 -> 3,230.00
        { u"00030007"_s, u"COOKWARE SET 7 PCS"_s, 1, 7599.50, 0 }, // 7,599.50
        { u"00040002"_s, u"LOTION 50ML"_s, 8, 10.00, 2.5 }, // 80.00 -> 78.00
    };
    return document;
}

void writeStockDocument(Database& db, const QString& headerTable, const QString& linesTable,
    const QString& numberColumn, const StockDocument& document)
{
    // The table and number column are written into the SQL text, while the values are bound in
    // column order. reccode is fixed, dateposted is NULL and posted is 0.
    db.exec(QString(u"INSERT INTO "_s + headerTable + u" ("_s + numberColumn
                + u", sino, dates, tocode, todesc, fromcode, fromdesc, reccode, recdesc, remarks, discount, "
                  "dateposted, posted) VALUES (?, ?, ?, ?, ?, ?, ?, 'ANNA', ?, ?, ?, NULL, 0)"_s)
                .toStdString(),
        document.number, document.sino, document.date, document.toCode, document.toDesc, document.fromCode,
        document.fromDesc, document.recDesc, document.remarks, document.discount);
    // One statement text serves every line, and the number column ties each line to its header
    // row. Gross and net come from StockLine: net is gross less its percentage discount, so 720.00
    // at 10% gives 648.00.
    const std::string insert = QString(u"INSERT INTO "_s + linesTable + u" ("_s + numberColumn
        + u", itemcode, itemdesc, pricecode, price, pricedesc, qty, grossamount, discount, netamount, "
          u"posted) "
          "VALUES (?, ?, ?, 'P1', ?, 'REGULAR', ?, ?, ?, ?, 0)"_s)
                                   .toStdString();
    for (const StockLine& line : document.lines)
        db.exec(insert, document.number, line.code, line.description, line.price, line.qty, line.gross(),
            line.discount, line.net());
}

void createReportDatabase(const QString& path)
{
    schema::createDatabaseFile(path, schema::DbKind::Report);
}

void createHeaders(const QString& folder, const QString& company, const QString& address)
{
    QDir().mkpath(folder);
    // Both header databases must exist before PutMyHeaders writes the company record into the
    // folder.
    for (const char* name : { "temp1.mdb", "temp2.mdb" })
        schema::createDatabaseFile(QDir(folder).filePath(QString::fromLatin1(name)), schema::DbKind::Headers);
    PutMyHeaders(folder, CompanyHeader { company, address, u"(074) 442-1234"_s, u"123-456-789-000"_s });
}

QString shippedTemplate(const QString& name)
{
    return TestEnvironment::buildRoot() + u"/Systems/dummy/"_s + name;
}

QString pdfText(const QString& pdf)
{
    QProcess process;
    // -layout keeps columns side by side on one line, and "-" sends the text to standard output.
    process.start(u"pdftotext"_s, { u"-layout"_s, pdf, u"-"_s });
    // A failed or slow tool gives empty text, which the callers' contains checks then fail on.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString& pdf)
{
    QProcess process;
    process.start(u"pdfinfo"_s, { pdf });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    // Reads the number after "Pages:" in pdfinfo's report; if nothing matches, the result is also
    // -1.
    const QRegularExpressionMatch match = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

report::ReportTemplate parseTemplate(const QByteArray& json, const QString& folder)
{
    report::ReportTemplate tmpl;
    // The parse error is reported but is not fatal: the caller gets whatever tmpl holds, and its
    // own checks then fail.
    const auto error = report::TemplateParser::parse(json, u"test.rpt"_s, folder, tmpl);
    EXPECT_FALSE(error.has_value()) << error.value_or(QString()).toStdString();
    return tmpl;
}

} // namespace drav::test
