#pragma once

#include "foundation/report/ReportTemplate.h"
#include "foundation/report/ResultTable.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace drav::report {

class ReportFormulas;

// The data of one run: every query of the template run once against its source, read-only.
class ReportData
{
public:
    // Where the sources of the queries live.
    struct Sources
    {
        std::array<QString, 2> dataFiles; // data0 and data1 as the caller gave them (empty: not given)
        QString headerFolder; // holds temp1.mdb and temp2.mdb
    };

    // Runs every query. Returns the error text (naming the template and the query) or nothing.
    std::optional<QString> load(
        const ReportTemplate& tmpl, const Sources& sources, const ReportFormulas& formulas);

    // Checks that every column the template's items, groups and conditions name is a column of its query.
    std::optional<QString> verify(const ReportTemplate& tmpl) const;

    // The rows of a query (name compared without regard to case); nullptr when the template has no such
    // query.
    const ResultTable* table(const QString& query) const;

    // Puts a table in place of a query's rows (tests of the layout build their data this way).
    void insert(ResultTable table);

private:
    QList<ResultTable> m_tables;
};

} // namespace drav::report
