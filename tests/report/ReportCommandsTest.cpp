/*
 * Tests the print commands from end to end. Template printing runs the built dravctl as a child
 * process, and printing a stored document calls ctl::commandDocPrint inside the test process.
 * Before each test, PrintCommand fills a new report database with one sample D.R. DocPrintCommand
 * instead creates a whole server folder for branch MAIN and writes one D.R., S.T.R. and REP. into
 * its KORB.mdb. A success is judged from the PDF's text as pdftotext lays it out. A refusal is
 * judged from the exit code, the standard error text or the exception type, with no PDF left
 * behind.
 */
#include "ReportFixtures.h"
#include "ctl/CtlCommand.h"
#include "ctl/ServerInit.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Settings.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

using namespace drav;
using namespace Qt::StringLiterals;

namespace {

// The outcome of one dravctl run. exitCode stays -1 unless the process exited normally, so a crash
// never passes for success.
struct CtlRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built dravctl with the test process's own environment and waits up to two minutes.
// Standard output and standard error are read only after the process ends, and both are decoded as
// UTF-8.
CtlRun dravctl(const QStringList& args)
{
    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.start(test::TestEnvironment::buildRoot() + u"/dravctl"_s, args);
    process.waitForFinished(120000);
    // A crashed or killed process gives -1 rather than whatever exitCode() holds, because Qt
    // defines the exit code only for a normal exit.
    return CtlRun { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

class PrintCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_report = m_env.path(u"data/dumrep.mdb"_s);
        // Each test gets its own report database with D.R. 000321, stored in the lower-case dr and
        // drdetails tables that dumrep.mdb uses.
        test::createReportDatabase(m_report);
        Database db(m_report);
        test::writeStockDocument(db, u"dr"_s, u"drdetails"_s, u"drno"_s, test::sampleDocument(u"000321"_s));
    }

    test::TestEnvironment m_env;
    QString m_report;
};

TEST_F(PrintCommand, RendersATemplateToPdf)
{
    const QString pdf = m_env.path(u"out/rep.pdf"_s);
    // Aanax=2 becomes formula 0. Finding REPLACEMENT and the 12,101.50 net total of the sample
    // lines in the PDF shows that both the formula and the data file reached the template.
    const CtlRun run = dravctl({ u"print"_s, u"drsum.rpt"_s, u"--data"_s, m_report, u"--formula"_s,
        u"Aanax=2"_s, u"--pdf"_s, pdf, u"--json"_s });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // With --json the command prints one JSON object on standard output. The template is reported
    // by the name it was given, and the sample fits on one page.
    const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(result.value(u"pages"_s).toInt(), 1);
    EXPECT_EQ(result.value(u"report"_s).toString(), u"drsum.rpt"_s);
    const QString text = test::pdfText(pdf);
    EXPECT_TRUE(text.contains(u"REPLACEMENT"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"12,101.50"_s));
}

TEST_F(PrintCommand, RefusesBadInputWithAClearMessage)
{
    const QString pdf = m_env.path(u"out/x.pdf"_s);
    const QString badJson = m_env.path(u"t/broken.rpt"_s);
    // Truncated JSON: the file exists but cannot be parsed.
    test::writeFile(badJson, "{ \"title\": ");
    // Exit code 2 marks misuse of the command line, and 1 marks a refusal found while reading the
    // template, its data or its formulas. The message only has to appear somewhere in standard
    // error.
    const struct
    {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        { "no_pdf", { u"print"_s, u"drsum.rpt"_s }, 2, "give the PDF file to write with --pdf OUT" },
        { "no_template", { u"print"_s, u"--pdf"_s, pdf }, 2, "print TEMPLATE" },
        { "three_formulas",
            { u"print"_s, u"drsum.rpt"_s, u"--formula"_s, u"a=1"_s, u"--formula"_s, u"b=2"_s, u"--formula"_s,
                u"c=3"_s, u"--pdf"_s, pdf },
            2, "at most two formulas" },
        { "formula_without_value",
            { u"print"_s, u"drsum.rpt"_s, u"--formula"_s, u"Aanax"_s, u"--pdf"_s, pdf }, 2,
            "--formula needs name=value" },
        { "missing_template", { u"print"_s, m_env.path(u"t/none.rpt"_s), u"--pdf"_s, pdf }, 1,
            "Report template not found: " },
        { "broken_template", { u"print"_s, badJson, u"--pdf"_s, pdf }, 1,
            "Report template broken.rpt is not valid JSON" },
        { "no_data_file", { u"print"_s, u"drsum.rpt"_s, u"--pdf"_s, pdf }, 1,
            "Report template drsum.rpt: query \"header\": it reads data file 0, but none was given." },
        { "unknown_formula",
            { u"print"_s, u"drsum.rpt"_s, u"--data"_s, m_report, u"--formula"_s, u"Kind=2"_s, u"--pdf"_s,
                pdf },
            1, "Formula 0 names Kind, which the template does not define." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CtlRun run = dravctl(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // Every case uses the same pdf path, so a file written by one case would also fail every
        // later case.
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// `dravctl doc print` is reached through the documents' "doc" command; it is called here directly.
class DocPrintCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldRoot = qgetenv("DRAVENLE_INSTALL_ROOT");
        // Points the install root at the build tree, because commandDocPrint runs inside this
        // process and resolves the program folder from it. The old value is kept for TearDown.
        qputenv("DRAVENLE_INSTALL_ROOT", test::TestEnvironment::buildRoot().toUtf8());
        // Takes the folder part of a path inside the environment by dropping the trailing "/x".
        // The folder is then removed, so initServerFolder starts with no folder at all.
        m_server = m_env.path(u"server/x"_s).chopped(2);
        QDir(m_server).removeRecursively();
        const FixedClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        const ctl::InitResult init
            = ctl::initServerFolder({ m_server, u"MAIN"_s, 2026, false, u"Sup3r-secret"_s }, clock);
        // A fatal failure here stops the test before its body runs.
        ASSERT_TRUE(init.ok) << init.error.toStdString();
        // The transaction database of MAIN for the server's year. Its S.T.R. table is keyed by
        // strno, while the D.R. and REP. tables are keyed by drno.
        Database korb(m_server + u"/DataServ/MAIN/2026/KORB.mdb"_s);
        test::writeStockDocument(korb, u"DR"_s, u"DRDetails"_s, u"drno"_s, test::sampleDocument(u"000123"_s));
        test::StockDocument transfer = test::sampleDocument(u"000045"_s);
        // Each kind gets a value the other kinds lack: here a different destination for the
        // S.T.R., and below a different source for the REP. Seeing that value in the page shows
        // that the right table was read.
        transfer.toDesc = u"LA TRINIDAD OUTLET"_s;
        test::writeStockDocument(korb, u"STR"_s, u"STRDetails"_s, u"strno"_s, transfer);
        test::StockDocument replacement = test::sampleDocument(u"000009"_s);
        replacement.fromDesc = u"SANTOS, MARIA L."_s;
        test::writeStockDocument(korb, u"REP"_s, u"REPDetails"_s, u"drno"_s, replacement);
    }

    // Restores the variable even after a failed test, since later tests in the same process read
    // it.
    void TearDown() override { qputenv("DRAVENLE_INSTALL_ROOT", m_oldRoot); }

    // Builds the arguments as dravctl would hand them over after reading --server, --branch and
    // --year. An empty pdf leaves --pdf out, which the usage check in
    // RefusesUnknownKindsAndNumbers relies on.
    ctl::Arguments arguments(const QStringList& positional, const QString& pdf) const
    {
        ctl::Arguments args;
        args.positional = positional;
        args.values[u"--server"_s] = QStringList { m_server };
        args.values[u"--branch"_s] = QStringList { u"MAIN"_s };
        args.values[u"--year"_s] = QStringList { u"2026"_s };
        if (!pdf.isEmpty())
            args.values[u"--pdf"_s] = QStringList { pdf };
        return args;
    }

    test::TestEnvironment m_env;
    QByteArray m_oldRoot;
    QString m_server;
};

TEST_F(DocPrintCommand, PrintsEachKindFromTheActiveTransactionDatabase)
{
    // The company header comes from the settings; the program folder's header files are left alone.
    Settings settings;
    settings.writeText(u"Company"_s, u"Name"_s, u"MORVANE BAGUIO BRANCH"_s);
    // Hashes of the program folder's temp1.mdb and dumrep.mdb, taken before printing. They must be
    // byte for byte the same afterwards, so printing must not write to either file.
    const QString programTemp1 = test::TestEnvironment::buildRoot() + u"/Systems/dummy/temp1.mdb"_s;
    const QString programReport = test::TestEnvironment::buildRoot() + u"/Systems/dummy/dumrep.mdb"_s;
    const QByteArray temp1Before
        = QCryptographicHash::hash(test::readFile(programTemp1), QCryptographicHash::Sha256);
    const QByteArray reportBefore
        = QCryptographicHash::hash(test::readFile(programReport), QCryptographicHash::Sha256);

    // Kinds match without regard to case, and numbers are padded to six digits: "123" finds 000123
    // and "9" finds 000009. Each kind has its own title and number label.
    const struct
    {
        const char* kind;
        const char* number;
        QStringList expected;
    } cases[] = {
        { "dr", "000123", { u"DELIVERY RECEIPT"_s, u"No. 000123"_s, u"BAGUIO OUTLET"_s } },
        { "DR", "123", { u"DELIVERY RECEIPT"_s, u"No. 000123"_s } },
        { "str", "000045", { u"STOCK TRANSFER RECEIPT"_s, u"LA TRINIDAD OUTLET"_s, u"S.T.R. No. 000045"_s } },
        { "rep", "9", { u"REPLACEMENT"_s, u"SANTOS, MARIA L."_s, u"REP. No. 000009"_s } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString pdf
            = m_env.path(u"out/%1-%2.pdf"_s.arg(QString::fromUtf8(c.kind), QString::fromUtf8(c.number)));
        const int code = ctl::commandDocPrint(
            arguments({ u"doc"_s, u"print"_s, QString::fromUtf8(c.kind), QString::fromUtf8(c.number) }, pdf));
        EXPECT_EQ(code, 0);
        const QString text = test::pdfText(pdf);
        for (const QString& expected : c.expected)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        // Every kind takes the company name from Settings and the net total 12,101.50 from the
        // five sample lines.
        EXPECT_TRUE(text.contains(u"MORVANE BAGUIO BRANCH"_s));
        EXPECT_TRUE(text.contains(u"12,101.50"_s));
    }
    EXPECT_EQ(
        QCryptographicHash::hash(test::readFile(programTemp1), QCryptographicHash::Sha256), temp1Before);
    EXPECT_EQ(
        QCryptographicHash::hash(test::readFile(programReport), QCryptographicHash::Sha256), reportBefore);
}

TEST_F(DocPrintCommand, DravctlDocPrintWritesThePdf)
{
    const QString pdf = m_env.path(u"out/cli.pdf"_s);
    // The global options come before the words doc print, as on a real command line.
    const CtlRun run = dravctl({ u"--server"_s, m_server, u"--branch"_s, u"MAIN"_s, u"--year"_s, u"2026"_s,
        u"doc"_s, u"print"_s, u"rep"_s, u"000009"_s, u"--pdf"_s, pdf });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The message prints the path with native separators and spells out the page count.
    EXPECT_EQ(run.out.trimmed(), u"Wrote "_s + QDir::toNativeSeparators(pdf) + u" (1 page)."_s);
    EXPECT_TRUE(test::pdfText(pdf).contains(u"REPLACEMENT"_s));
}

TEST_F(DocPrintCommand, RefusesUnknownKindsAndNumbers)
{
    const QString pdf = m_env.path(u"out/none.pdf"_s);
    // tra fails as a Refusal but invoice as a UsageError, so the command tells these two words
    // apart. A missing number or a missing --pdf is also a UsageError.
    EXPECT_THROW(
        ctl::commandDocPrint(arguments({ u"doc"_s, u"print"_s, u"tra"_s, u"000001"_s }, pdf)), ctl::Refusal);
    EXPECT_THROW(ctl::commandDocPrint(arguments({ u"doc"_s, u"print"_s, u"invoice"_s, u"000001"_s }, pdf)),
        ctl::UsageError);
    EXPECT_THROW(ctl::commandDocPrint(arguments({ u"doc"_s, u"print"_s, u"dr"_s }, pdf)), ctl::UsageError);
    EXPECT_THROW(ctl::commandDocPrint(arguments({ u"doc"_s, u"print"_s, u"dr"_s, u"000123"_s }, QString())),
        ctl::UsageError);
    // A number that is not stored is a Refusal. Its message names the kind, the six-digit number,
    // the branch and the year.
    try {
        ctl::commandDocPrint(arguments({ u"doc"_s, u"print"_s, u"dr"_s, u"000999"_s }, pdf));
        ADD_FAILURE() << "a missing D.R. was printed";
    } catch (const ctl::Refusal& refusal) {
        EXPECT_EQ(QString::fromUtf8(refusal.what()), u"There is no D.R. numbered 000999 in MAIN 2026."_s);
    }
    // Checked once at the end: none of the calls above may have written the PDF.
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
