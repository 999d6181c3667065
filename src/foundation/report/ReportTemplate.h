#pragma once

#include "foundation/report/ReportFont.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace drav::report {

// A report template as read from its .rpt file (TemplateParser): the page, the named queries, the formulas
// with their own values, and the bands with their items. Lengths are millimetres, font sizes points.
// docs/reports.md describes the file format.
struct ReportTemplate
{
    enum class ItemType {
        Text, // fixed text
        Field, // a column of a query
        Formula, // the value of one of the callers' name='value' formulas
        PageNumber, // "{page}" and "{pages}" in its text
        Sum, // sum of a detail column over a group, a page or the report
        Count, // number of detail rows over a group, a page or the report
        Line,
        Box,
        Picture,
    };

    enum class Scope { Group, Page, Report };
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    // Where a data source lives: the caller's data files 0 and 1, or the company header databases
    // temp1.mdb and temp2.mdb of the header folder.
    enum class Source { Data0, Data1, Temp1, Temp2 };

    // When an item or a band is shown. With no subject it always is.
    struct Condition
    {
        enum class Op { Always, Equals, NotEquals, GreaterThan, LessThan, NotEmpty, Empty };
        Op op = Op::Always;
        QString formula; // a formula's value is compared ...
        QString query; // ... or a column of a query (empty query: the detail row)
        QString column;
        QString value; // Equals, NotEquals: compared as text without regard to case
        double number = 0; // GreaterThan, LessThan

        bool always() const { return op == Op::Always; }
    };

    struct Item
    {
        ItemType type = ItemType::Text;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        // Text: the text shown. Field, Formula, Sum, Count: a pattern in which "{value}" stands for the
        // formatted value (empty: the value alone). PageNumber: the pattern with "{page}" and "{pages}".
        QString text;
        QString query; // Field: the query read (empty: the detail query)
        QString column; // Field, Sum: the column
        QString formula; // Formula: its name
        QString format; // number or date pattern in the system's notation ("#,###,##0.00", "mm/dd/yyyy")
        Scope scope = Scope::Report; // Sum, Count
        QString group; // Sum, Count with Group scope: the grouping field (empty: the band's own group)
        Align align = Align::Left;
        VAlign valign = VAlign::Top;
        ReportFont font;
        bool canGrow = false; // the text wraps and the item grows downwards to show all of it
        double lineWidth = 0.25; // Line, Box
        QColor color = Qt::black; // text, line and box border
        QColor fill; // Box background; invalid for none
        QImage image; // Picture, loaded from the template's folder
        QString picture; // Picture: the file name as written in the template, for messages
        Condition visibleWhen;
    };

    struct Band
    {
        bool present = false;
        double height = 0;
        QList<Item> items;
        Condition visibleWhen;
        // Report footer only: printed at the bottom of the last page's body (signature blocks).
        bool atBottom = false;
    };

    struct Group
    {
        QString field; // a column of the detail query; consecutive rows with the same value form a group
        Band header;
        Band footer;
        bool newPage = false; // every group starts on a new page
        bool repeatHeader = false; // the header is printed again on each page the group continues on
    };

    struct Query
    {
        QString name;
        Source source = Source::Data0;
        QString sql;
    };

    QString name; // the file name, for messages
    QString folder; // where the template lives; pictures are read from here
    QString title;

    QSizeF pageSize { 210.0, 297.0 }; // as printed: width and height after the orientation
    bool landscape = false;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    ReportFont font; // the items' default font

    QList<Query> queries;
    // The template's own formulas: name -> value, in the spelling the template gives.
    QMap<QString, QString> formulas;

    Band reportHeader;
    Band pageHeader;
    Band detail;
    QString detailQuery; // the query whose rows the detail band repeats; empty for a one-page form
    QList<Group> groups; // outermost first
    Band pageFooter;
    Band reportFooter;

    const Query* findQuery(const QString& queryName) const;
    // The spelling the template gives a formula name (compared without regard to case); empty when unknown.
    QString formulaName(const QString& anyCase) const;
    double bodyWidth() const { return pageSize.width() - marginLeft - marginRight; }
};

QString sourceName(ReportTemplate::Source source);

} // namespace drav::report
