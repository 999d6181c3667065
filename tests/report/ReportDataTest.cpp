/*
 * Tests the report data path. It checks how ReadOnlyStatement screens template SQL against a
 * report database opened read-only, and how formula values are bound into named query parameters.
 * It also checks the error texts ReportEngine::build returns for broken queries, items, data files
 * and formulas, and where the temp1 and temp2 header databases are read from. ReportDataFixture
 * gives each test a new report database holding sample D.R. 000123. Templates are written as JSON
 * files under the test environment before each build.
 */
#include "ReportFixtures.h"
#include "foundation/Database.h"
#include "foundation/report/ReadOnlyStatement.h"
#include "foundation/report/ReportEngine.h"
#include "foundation/report/ReportFormulas.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace drav;
using namespace drav::report;
using namespace Qt::StringLiterals;

namespace {

// SHA-256 of a file's bytes, used to prove that reading a database left it unchanged.
QByteArray fileHash(const QString& path)
{
    return QCryptographicHash::hash(test::readFile(path), QCryptographicHash::Sha256);
}

class ReportDataFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_report = m_env.path(u"work/dumrep.mdb"_s);
        test::createReportDatabase(m_report);
        Database db(m_report);
        test::writeStockDocument(db, u"dr"_s, u"drdetails"_s, u"drno"_s, test::sampleDocument(u"000123"_s));
    }

    test::TestEnvironment m_env;
    QString m_report;
};

TEST_F(ReportDataFixture, OnlyASingleReadingStatementMayRun)
{
    // A null fault means the statement must be accepted; otherwise the returned message must
    // contain that text. Leading comments, WITH queries and one trailing semicolon, with or
    // without a comment, pass. Any writing or database-level statement, a second statement, blank
    // text and SQL that does not parse are refused.
    const struct
    {
        const char* sql;
        const char* fault; // nullptr: accepted
    } cases[] = {
        { "SELECT * FROM dr", nullptr },
        { "  -- the header\n select drno from dr", nullptr },
        { "/* lines */ WITH x AS (SELECT qty FROM drdetails) SELECT sum(qty) FROM x", nullptr },
        { "SELECT 1;", nullptr },
        { "SELECT 1; -- done", nullptr },
        { "DELETE FROM dr", "may only read" },
        { "INSERT INTO dr (drno) VALUES ('999999')", "may only read" },
        { "UPDATE drdetails SET qty = 0", "may only read" },
        { "WITH x AS (SELECT 1) DELETE FROM dr", "may only read" },
        { "DROP TABLE drdetails", "may only read" },
        { "PRAGMA journal_mode = WAL", "may only read" },
        { "ATTACH DATABASE 'other.mdb' AS other", "may only read" },
        { "VACUUM", "may only read" },
        { "SELECT 1; DELETE FROM dr", "single statement" },
        { "SELECT 1; SELECT 2", "single statement" },
        { "   ", "holds no statement" },
        { "SELEC drno FROM dr", "syntax error" },
    };
    // The hash is taken before the database is opened and compared after the block's Database
    // object is gone.
    const QByteArray before = fileHash(m_report);
    {
        Database db(m_report, Database::Mode::ReadOnly);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.sql);
            const auto fault = ReadOnlyStatement::check(db, QString::fromUtf8(c.sql));
            if (!c.fault) {
                EXPECT_FALSE(fault.has_value()) << fault.value_or(QString()).toStdString();
                continue;
            }
            // ASSERT keeps fault from being dereferenced when it is empty. On failure it ends the
            // whole test, not just this case.
            ASSERT_TRUE(fault.has_value());
            EXPECT_TRUE(fault->contains(QString::fromUtf8(c.fault))) << fault->toStdString();
        }
    }
    EXPECT_EQ(fileHash(m_report), before);
}

TEST_F(ReportDataFixture, FormulasReachQueriesAsBoundValuesOnly)
{
    // The template defines one formula, code, whose default is empty.
    ReportFormulas formulas({ { u"code"_s, QString() } });
    Database db(m_report, Database::Mode::ReadOnly);
    const QString sql = u"SELECT itemdesc FROM drdetails WHERE itemcode = :code"_s;
    // Each case sets formula 0 and runs the same query. The first value matches one sample line.
    // The other two carry SQL quote tricks, yet find no row, because the value is bound as a
    // parameter and compared as plain text.
    const struct
    {
        const char* formula;
        int rows;
    } cases[] = {
        { "code='00020001'", 1 },
        { "code='x'' OR ''1''=''1'", 0 },
        { "code='00010001'' OR 1=1 --'", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        ASSERT_FALSE(formulas.apply(QString::fromUtf8(c.formula), 0).has_value());
        ResultTable table;
        // run returns a fault message, so no value means the query ran.
        ASSERT_FALSE(ReadOnlyStatement::run(db, sql, formulas, table).has_value());
        EXPECT_EQ(table.rows.size(), c.rows);
    }
    ResultTable table;
    // A positional ? has no formula name to take its value from, so it is refused. A named
    // parameter with no formula of that name is refused too.
    const auto unnamed = ReadOnlyStatement::run(db, u"SELECT * FROM dr WHERE drno = ?"_s, formulas, table);
    ASSERT_TRUE(unnamed.has_value());
    EXPECT_TRUE(unnamed->contains(u"named after a formula"_s));
    const auto unknown
        = ReadOnlyStatement::run(db, u"SELECT * FROM dr WHERE drno = :number"_s, formulas, table);
    ASSERT_TRUE(unknown.has_value());
    EXPECT_TRUE(unknown->contains(u":number names no formula"_s));
}

TEST_F(ReportDataFixture, EngineErrorsNameTheTemplateAndTheFault)
{
    // Each case writes t.rpt with formula Aanax (default "1"), the given queries, and a 5 mm
    // detail band on query "lines" holding the given items. Every error starts with the template's
    // file name, then gives the place (a query, a band item or a formula by index) and the fault.
    const struct
    {
        const char* name;
        const char* queries;
        const char* detailItems;
        const char* formula0;
        const char* formula1;
        bool withDataFile;
        const char* fault;
    } cases[] = {
        { "unknown_table", R"({ "lines": "SELECT qty FROM drdetailz" })", "", "", "", true,
            "Report template t.rpt: query \"lines\": no such table: drdetailz." },
        { "unknown_sql_column", R"({ "lines": "SELECT qtyy FROM drdetails" })", "", "", "", true,
            "Report template t.rpt: query \"lines\": no such column: qtyy." },
        { "unknown_field_column", R"({ "lines": "SELECT qty FROM drdetails" })",
            R"({ "type": "field", "column": "price" })", "", "", true,
            "Report template t.rpt: detail, item 1: \"price\" is not a column of query \"lines\" (its "
            "columns: qty)." },
        { "writing_query", R"({ "lines": "DELETE FROM drdetails" })", "", "", "", true,
            "Report template t.rpt: query \"lines\": a template query may only read" },
        { "data_file_1_not_given", R"({ "lines": { "source": "data1", "sql": "SELECT 1" } })", "", "", "",
            true, "Report template t.rpt: query \"lines\": it reads data file 1, but none was given." },
        { "data_file_missing", R"({ "lines": "SELECT qty FROM drdetails" })", "", "", "", false,
            "Report template t.rpt: query \"lines\": Database file not found:" },
        { "bad_formula_text", R"({ "lines": "SELECT qty FROM drdetails" })", "", "Aanax", "", true,
            "Report template t.rpt: Formula 0 is not of the form name='value': Aanax" },
        { "undefined_formula", R"({ "lines": "SELECT qty FROM drdetails" })", "", "", "Colour='red'", true,
            "Report template t.rpt: Formula 1 names Colour, which the template does not define." },
    };
    const test::FixedMeasurer measurer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_env.path(u"templates/t.rpt"_s);
        test::writeFile(path,
            QByteArray(R"({ "formulas": { "Aanax": "1" }, "queries": )") + c.queries
                + R"(, "detail": { "query": "lines", "height": 5, "items": [ )" + c.detailItems + " ] } }");
        ReportJob job;
        job.templatePath = path;
        job.formulas = { QString::fromUtf8(c.formula0), QString::fromUtf8(c.formula1) };
        // Data file 0 is either the fixture database or, for data_file_missing, a path that does
        // not exist.
        job.dataFiles[0] = c.withDataFile ? m_report : m_env.path(u"nowhere/dumrep.mdb"_s);
        const ReportEngine::Result result = ReportEngine::build(job, measurer);
        EXPECT_FALSE(result.document.has_value());
        // startsWith is used because some messages go on past the checked part, such as the path
        // of the missing file.
        EXPECT_TRUE(result.error.startsWith(QString::fromUtf8(c.fault))) << result.error.toStdString();
    }
}

TEST_F(ReportDataFixture, CompanyHeaderComesFromTheHeaderFolder)
{
    // Takes the folder part of a path inside the environment by dropping the trailing "/x".
    const QString headers = m_env.path(u"dummy/x"_s).chopped(2);
    test::createHeaders(headers, u"MORVANE DIRECT SELLING"_s, u"Session Road, Baguio City"_s);
    const QString path = m_env.path(u"templates/h.rpt"_s);
    // The sources temp1 and temp2 name the two header databases in the header folder, so the job
    // needs no data file.
    test::writeFile(path, R"({ "queries": { "c1": { "source": "temp1", "sql": "SELECT company FROM headers" },
                                            "c2": { "source": "temp2", "sql": "SELECT address FROM headers" } },
        "reportHeader": { "items": [ { "type": "field", "query": "c1", "column": "company" },
                                     { "type": "field", "query": "c2", "column": "address", "y": 5 } ] } })");
    const test::FixedMeasurer measurer;
    ReportJob job;
    job.templatePath = path;
    job.headerFolder = headers;
    const ReportEngine::Result result = ReportEngine::build(job, measurer);
    ASSERT_TRUE(result.document.has_value()) << result.error.toStdString();
    // The report header's items come out in placement order: the company name, then the address 5
    // mm below it.
    EXPECT_EQ(result.document->pageTexts(0),
        QStringList({ u"MORVANE DIRECT SELLING"_s, u"Session Road, Baguio City"_s }));

    // Without a header folder the template's own folder is looked in.
    job.headerFolder.clear();
    // templates/ holds no temp1.mdb, so the build fails and the error names that file.
    const ReportEngine::Result own = ReportEngine::build(job, measurer);
    EXPECT_FALSE(own.document.has_value());
    EXPECT_TRUE(own.error.contains(u"temp1.mdb"_s)) << own.error.toStdString();
}

} // namespace
