/*
 * Implements `sales top`. It validates the mode, the period, the status, the top count and, in
 * product mode, the type and item-type filters into a RankingRequest. GetSales then fills a
 * freshly created rankings database in the report work folder. When --pdf is given, that database
 * is printed through a PdfReportRunner, so unlike the report commands the PDF is optional here.
 * Once something has been written, the ranked rows are read back from the same database and
 * printed as numbered lines, or with --json as one object holding the heading, range, ranking and
 * any PDF path and page count.
 */
#include "ctl/CtlCommand.h"
#include "ctl/CtlSession.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Schema.h"
#include "foundation/Settings.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/report/ReportWorkFolder.h"
#include "reports/SalesRanking.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

// `dravctl sales top`: the "Top Sales Report" of the report catalogue, written to a PDF file.
namespace drav::ctl {

using namespace Qt::StringLiterals;

namespace {

const QString SalesUsage
    = u"sales top --mode product|payment --from DATE --to DATE [--status C] [--type CSH|IOU|OTC]\n"
      "    [--product TYPECODE]... [--top 5|10|...|1000|ALL] [--group] [--pdf OUT] [--json]\n"
      "    the members ranked by what they bought (product) or bought for cash and paid on time (payment);\n"
      "    --product limits the count to the lines of those item types, --group ranks group members together"_s;

// Both ends of the period are required. An empty value gets the period message, and a value
// parseUserDate rejects gets a message naming the option.
QDate requiredDate(const Arguments& args, const char* name)
{
    const QString typed = args.value(name);
    if (typed.isEmpty())
        throw UsageError(u"give the period with --from DATE --to DATE"_s);
    const std::optional<QDate> date = parseUserDate(typed);
    if (!date)
        throw UsageError(
            QString::fromLatin1(name) + u" needs a date (mm/dd/yyyy or YYYY-MM-DD), not: "_s + typed);
    return *date;
}

// The entry of a list whose code (the end of its text after " - ") is the one given.
QString entryOf(const QStringList& entries, const QString& code, const char* option)
{
    // Matching is case-insensitive on the text after the last " - ", so an entry ending in " -
    // CSH" matches csh.
    for (const QString& entry : entries)
        if (entry.section(u" - "_s, -1).compare(code, Qt::CaseInsensitive) == 0)
            return entry;
    // The error lists the entries from the second onward and leaves out the first entry of the
    // list.
    throw UsageError(QString::fromLatin1(option) + u" takes one of: "_s + entries.mid(1).join(u", "_s));
}

int commandSales(const Arguments& args)
{
    // The command must be exactly `sales top`, with no further positionals.
    if (args.positional.value(1) != u"top"_s || args.positional.size() != 2)
        throw UsageError(SalesUsage);
    const QString mode = args.value("--mode");
    if (mode != u"product"_s && mode != u"payment"_s)
        throw UsageError(u"--mode takes product or payment"_s);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, false);

    RankingRequest request;
    request.mode = mode == u"product"_s ? RankingMode::PerProduct : RankingMode::BasedOnPayment;
    request.first = requiredDate(args, "--from");
    request.last = requiredDate(args, "--to");
    // A reversed period is refused before any database work.
    if (request.first > request.last)
        throw Refusal(rankingDateOrderWarning());
    // Without a login the ranking is headed with the branch.
    request.userOutlet = session.userOutlet.isEmpty() ? session.activeBranch : session.userOutlet;
    request.groupChecking = args.flag("--group");
    if (args.has("--status"))
        request.statusEntry = entryOf(
            rankingStatusEntries(session.paths.transactionDatabase), args.value("--status"), "--status");
    // The top count defaults to 5 and is uppercased so that "all" matches. It must be one of the
    // offered entries, and ALL becomes 0, which means no limit.
    const QString top = args.has("--top") ? args.value("--top").toUpper() : u"5"_s;
    if (!rankingTopEntries().contains(top))
        throw UsageError(u"--top takes one of: "_s + rankingTopEntries().join(u", "_s));
    request.top = top == u"ALL"_s ? 0 : top.toInt();
    if (request.mode == RankingMode::PerProduct) {
        if (args.has("--type"))
            request.typeEntry = entryOf(rankingTypeEntries(), args.value("--type"), "--type");
        // Every library item type is loaded. allProducts is set only when no --product is given.
        // Each given code checks every matching entry and stops at the first code the library
        // lacks.
        const QStringList chosen = args.all("--product");
        request.products = rankingProductEntries(session.paths.libraryDatabase);
        request.allProducts = chosen.isEmpty();
        for (const QString& code : chosen) {
            bool found = false;
            for (ProductEntry& p : request.products)
                if (p.typeCode.compare(code, Qt::CaseInsensitive) == 0)
                    found = p.checked = true;
            if (!found)
                throw UsageError(u"--product: no item type "_s + code + u" in the library"_s);
        }
    } else if (args.has("--type") || args.has("--product")) {
        throw UsageError(u"--type and --product are for --mode product"_s);
    }

    const paths::ProgramFolders folders = ctlProgramFolders();
    report::ReportWorkFolder work(folders.dummyFolder());
    // Transaction and library databases come from the session. The report and rankings databases
    // live in the work folder.
    RankingFiles files { session.paths.transactionDatabase, session.paths.libraryDatabase,
        work.reportDatabase(),
        QDir(work.path()).filePath(QString::fromUtf16(paths::name::RankingsDatabase)) };
    // The rankings file is created with its schema before GetSales writes into it.
    schema::createDatabaseFile(files.rankingDatabase, schema::DbKind::Rankings);
    const RankingResult result = GetSales(files, request);
    // When nothing was written, no PDF and no listing is produced.
    if (!result.written)
        throw Refusal(rankingNothingFound());

    int pages = 0;
    const QString pdf = args.value("--pdf");
    if (!pdf.isEmpty()) {
        report::PdfReportRunner runner(pdf);
        PrintContext context;
        context.runner = &runner;
        context.programFolder = folders.programFolder;
        context.reportDatabase = files.reportDatabase;
        context.headerFolder = companyHeaderFolder(settings, work, folders);
        context.versionText = session.versionText;
        if (const auto error = runner.run(rankingPrintJob(context, files.rankingDatabase)))
            throw Refusal(*error);
        pages = runner.pageCount();
    }

    // The results are read back read-only after printing. The heading row may be missing, in which
    // case empty strings fill its JSON fields and no text heading is printed.
    Database db(files.rankingDatabase, Database::Mode::ReadOnly);
    Query heading(db, "SELECT headz, datez FROM topdets");
    const bool hasHeading = heading.next();
    // Rows are ordered by highest amount first, with ties broken by member name. With ALL (top 0)
    // the limit becomes 999999 rows.
    Query rows(db, "SELECT memberz, amountz FROM topsales ORDER BY amountz DESC, memberz LIMIT ?",
        request.top > 0 ? request.top : 999999);
    QJsonArray ranked;
    QStringList lines;
    while (rows.next()) {
        ranked.append(QJsonObject { { u"name"_s, rows.text(0) }, { u"amount"_s, rows.number(1) } });
        // The rank is the row count so far, e.g. the third row prints "3. NAME  amount".
        lines << QString::number(ranked.size()) + u". "_s + rows.text(0) + u"  "_s
                + formatAmount(rows.number(1));
    }
    if (args.json()) {
        QJsonObject o { { u"heading"_s, hasHeading ? heading.text(0) : QString() },
            { u"range"_s, hasHeading ? heading.text(1) : QString() }, { u"ranking"_s, ranked } };
        // pdf and pages are added only when a PDF was written with at least one page.
        if (pages > 0) {
            o.insert(u"pdf"_s, QFileInfo(pdf).absoluteFilePath());
            o.insert(u"pages"_s, pages);
        }
        outJson(o);
        return 0;
    }
    if (hasHeading)
        out(heading.text(0) + u", "_s + heading.text(1));
    for (const QString& line : lines)
        out(line);
    if (pages > 0)
        out(u"Wrote "_s + QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()) + u" ("_s
            + QString::number(pages) + (pages == 1 ? u" page)."_s : u" pages)."_s));
    return 0;
}

} // namespace

void addSalesCommands(QList<Command>& commands)
{
    commands << Command { u"sales"_s, SalesUsage,
        { u"--mode"_s, u"--from"_s, u"--to"_s, u"--status"_s, u"--type"_s, u"--product"_s, u"--top"_s,
            u"--pdf"_s },
        { u"--group"_s }, commandSales };
}

} // namespace drav::ctl
