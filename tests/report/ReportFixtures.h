#pragma once

#include "foundation/report/ReportTemplate.h"
#include "foundation/report/TextMeasurer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[' << texts.join(QStringLiteral("|")).toStdString() << ']';
}

namespace drav {
class Database;
}

namespace drav::test {

// A measurer with round numbers, so page breaks in the tests can be worked out by hand: every line is 5 mm
// high and every character 2 mm wide.
class FixedMeasurer : public report::TextMeasurer
{
public:
    double lineHeight(const report::ReportFont&) const override { return 5.0; }
    double textWidth(const QString& text, const report::ReportFont&) const override
    {
        return 2.0 * text.size();
    }
};

struct StockLine
{
    QString code;
    QString description;
    double qty = 0;
    double price = 0;
    double discount = 0; // percent

    double gross() const { return qty * price; }
    double net() const { return gross() - gross() * discount / 100.0; }
};

// A D.R., S.T.R. or REP. as the document screens store it.
struct StockDocument
{
    QString number;
    QString sino;
    QString date; // YYYY-MM-DD
    QString toCode;
    QString toDesc;
    QString fromCode;
    QString fromDesc;
    QString recDesc; // the encoder, with the submitted mark
    QString remarks;
    double discount = 0;
    QList<StockLine> lines;
};

// Five lines whose totals are easy to check: quantity 31, gross 12,345.50, net 12,101.50.
StockDocument sampleDocument(const QString& number);

// Writes a document into a header table and its lines table (of a transaction or report database).
void writeStockDocument(Database& db, const QString& headerTable, const QString& linesTable,
    const QString& numberColumn, const StockDocument& document);

// A new report database (the layout of dumrep.mdb) at path.
void createReportDatabase(const QString& path);
// temp1.mdb and temp2.mdb in folder with the given company name and address.
void createHeaders(const QString& folder, const QString& company, const QString& address);

// A template shipped with the build (build/root/Systems/dummy/name).
QString shippedTemplate(const QString& name);

// The text of a PDF as pdftotext lays it out; empty when the tool fails.
QString pdfText(const QString& pdf);
// The page count pdfinfo reports; -1 when the tool fails.
int pdfPages(const QString& pdf);

// Parses template text (folder: where pictures are read from); a parse error fails the calling test.
report::ReportTemplate parseTemplate(const QByteArray& json, const QString& folder = {});

} // namespace drav::test
