/*
 * Runs every query of a report template against its data source to fill a set of named result
 * tables. It then checks that each column referred to by the template's groups and bands exists in
 * the table it names. Connections open lazily, one per source. The first failure ends the load
 * with a message naming the template and query, and tables loaded before it stay in the set. table
 * and insert look names up without regard to case.
 */
#include "foundation/report/ReportData.h"

#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Paths.h"
#include "foundation/report/ReadOnlyStatement.h"
#include "foundation/report/ReportFormulas.h"

#include <QDir>
#include <map>
#include <memory>

namespace drav::report {

using namespace Qt::StringLiterals;

namespace {

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace

std::optional<QString> ReportData::load(
    const ReportTemplate& tmpl, const Sources& sources, const ReportFormulas& formulas)
{
    const QString prefix = u"Report template "_s + tmpl.name + u": "_s;
    // Cleared first so that a reload never mixes in tables from an earlier template.
    m_tables.clear();
    // One read-only connection per source for the whole run, so every query sees the same data.
    std::map<ReportTemplate::Source, std::unique_ptr<Database>> connections;
    for (const ReportTemplate::Query& query : tmpl.queries) {
        const QString where = prefix + u"query "_s + quoted(query.name) + u": "_s;
        // operator[] creates an empty slot on the first query of a source; later queries of that
        // source reuse the open connection.
        auto& connection = connections[query.source];
        if (!connection) {
            QString path;
            switch (query.source) {
            case ReportTemplate::Source::Data0:
            case ReportTemplate::Source::Data1: {
                const int index = query.source == ReportTemplate::Source::Data0 ? 0 : 1;
                // Data0 and Data1 map to entries 0 and 1 of dataFiles; an empty path there stops
                // the load before any connection is tried.
                path = sources.dataFiles.at(index);
                if (path.isEmpty())
                    return where + u"it reads data file "_s + QString::number(index)
                        + u", but none was given."_s;
                break;
            }
            case ReportTemplate::Source::Temp1:
                // The header databases are looked up by their fixed names in headerFolder.
                path = paths::findEntry(
                    sources.headerFolder, QString::fromUtf16(paths::name::Headers1Database));
                break;
            case ReportTemplate::Source::Temp2:
                path = paths::findEntry(
                    sources.headerFolder, QString::fromUtf16(paths::name::Headers2Database));
                break;
            }
            try {
                // An open failure reads, for example, 'Report template Sales: query "lines": '
                // followed by the DbError text.
                connection = std::make_unique<Database>(path, Database::Mode::ReadOnly);
            } catch (const DbError& e) {
                return where + e.message();
            }
        }
        ResultTable table;
        table.name = query.name;
        try {
            if (const auto error = ReadOnlyStatement::run(*connection, query.sql, formulas, table))
                return where + *error + u"."_s;
        } catch (const DbError& e) {
            return where + e.message();
        }
        // Tables are appended in template order; verify runs only after every query has succeeded.
        m_tables << table;
    }
    return verify(tmpl);
}

std::optional<QString> ReportData::verify(const ReportTemplate& tmpl) const
{
    const QString prefix = u"Report template "_s + tmpl.name + u": "_s;
    // An empty detailQuery leaves detail null, so any later check that relies on the detail rows
    // fails with the 'rows of query "" are missing' message.
    const ResultTable* detail = tmpl.detailQuery.isEmpty() ? nullptr : table(tmpl.detailQuery);
    if (!tmpl.detailQuery.isEmpty() && !detail)
        return prefix + u"the rows of query "_s + quoted(tmpl.detailQuery) + u" are missing."_s;

    auto checkColumn
        = [&](const QString& query, const QString& column, const QString& where) -> std::optional<QString> {
        // An empty query name stands for the detail query's rows.
        const ResultTable* source = query.isEmpty() ? detail : table(query);
        if (!source)
            return prefix + where + u": the rows of query "_s + quoted(query) + u" are missing."_s;
        if (source->columnIndex(column) < 0)
            return prefix + where + u": "_s + quoted(column) + u" is not a column of query "_s
                + quoted(source->name) + u" (its columns: "_s + source->columns.join(u", "_s) + u")."_s;
        return std::nullopt;
    };
    auto checkBand
        = [&](const ReportTemplate::Band& band, const QString& bandName) -> std::optional<QString> {
        // A visibleWhen that is always true, or that names no column, needs no column check.
        if (!band.visibleWhen.always() && !band.visibleWhen.column.isEmpty())
            if (auto error = checkColumn(band.visibleWhen.query, band.visibleWhen.column, bandName))
                return error;
        for (int i = 0; i < band.items.size(); ++i) {
            const ReportTemplate::Item& item = band.items.at(i);
            const QString where = bandName + u", item "_s + QString::number(i + 1);
            if (item.type == ReportTemplate::ItemType::Field)
                if (auto error = checkColumn(item.query, item.column, where))
                    return error;
            // Sum and Count columns are checked against the detail rows only, whatever query the
            // item names.
            if ((item.type == ReportTemplate::ItemType::Sum || item.type == ReportTemplate::ItemType::Count)
                && !item.column.isEmpty())
                if (auto error = checkColumn(QString(), item.column, where))
                    return error;
            if (!item.visibleWhen.always() && !item.visibleWhen.column.isEmpty())
                if (auto error = checkColumn(
                        item.visibleWhen.query, item.visibleWhen.column, where + u", visibleWhen"_s))
                    return error;
        }
        return std::nullopt;
    };

    // Groups are checked before the fixed bands, and only the first error found is returned.
    for (int g = 0; g < tmpl.groups.size(); ++g) {
        const QString where = u"group "_s + QString::number(g + 1);
        if (auto error = checkColumn(QString(), tmpl.groups.at(g).field, where))
            return error;
        if (auto error = checkBand(tmpl.groups.at(g).header, where + u" header"_s))
            return error;
        if (auto error = checkBand(tmpl.groups.at(g).footer, where + u" footer"_s))
            return error;
    }
    const std::pair<const ReportTemplate::Band*, QString> bands[] = {
        { &tmpl.reportHeader, u"reportHeader"_s },
        { &tmpl.pageHeader, u"pageHeader"_s },
        { &tmpl.detail, u"detail"_s },
        { &tmpl.pageFooter, u"pageFooter"_s },
        { &tmpl.reportFooter, u"reportFooter"_s },
    };
    for (const auto& [band, name] : bands)
        if (auto error = checkBand(*band, name))
            return error;
    return std::nullopt;
}

const ResultTable* ReportData::table(const QString& query) const
{
    // Returns the first table whose name matches, ignoring case, so "Lines" finds a query named
    // "lines".
    for (const ResultTable& t : m_tables)
        if (t.name.compare(query, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

void ReportData::insert(ResultTable table)
{
    for (ResultTable& existing : m_tables) {
        // A table whose name matches, ignoring case, is replaced in place and keeps its position;
        // otherwise the new table is appended.
        if (existing.name.compare(table.name, Qt::CaseInsensitive) == 0) {
            existing = std::move(table);
            return;
        }
    }
    m_tables << std::move(table);
}

} // namespace drav::report
