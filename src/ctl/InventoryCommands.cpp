/*
 * Produces the inventory screen's figures from the command line. commandInventory opens a session
 * and dispatches either to inventoryList or to inventoryTrace. Both parse the period and the
 * decimals, fill a private report database in a ReportWorkFolder under the dummy folder through
 * PutInventory or PutInventoryTrace, and read it back for text, JSON or a PDF. PDF output goes
 * through PdfPrint, which wires a PdfReportRunner into a print context. A run that finds no rows
 * is refused rather than printed as an empty report.
 */
#include "ctl/CtlCommand.h"
#include "ctl/CtlSession.h"
#include "documents/ItemLines.h"
#include "foundation/Clock.h"
#include "foundation/Database.h"
#include "foundation/DbError.h"
#include "foundation/Formats.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/report/ReportWorkFolder.h"
#include "reports/Inventory.h"
#include "reports/InventoryPrint.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

// `dravctl inventory`: the inventory screen's figures for the branch's outlet and its item traces.
namespace drav::ctl {

using namespace Qt::StringLiterals;

namespace {

// Registered as the inventory command's help and thrown when extra positional words follow
// "inventory".
const QString InventoryUsage
    = u"inventory --from DATE --to DATE [--item CODE] [--decimals 0..3] [--json] [--pdf OUT]\n"
      "    the stock of the branch's outlet over the period, per outlet name as the documents write it:\n"
      "    beginning balance, D.R./S.T.R., REP., S.T.R. and T.R.A. quantities and the balance (invent.rpt)\n"
      "  inventory trace ITEM --from DATE --to DATE --movement 1..6 [--decimals 0..3] [--json|--pdf OUT]\n"
      "    the documents behind one column: 1 beginning balance, 2 D.R./S.T.R. received and returns,\n"
      "    3 replacements, 4 S.T.R. sent, 5 T.R.A. releases, 6 everything with the forwarded balance"_s;

// A missing date gets one message naming both options. An unparsable date gets a message naming
// the option and quoting what was typed.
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

// text is the period as the reports print it, made by reportPeriodText.
struct Period
{
    QDate first;
    QDate last;
    QString text;
};

// The period of --from and --to; a start after the end is refused before anything is emptied.
Period periodOf(const Arguments& args)
{
    // --from is parsed before --to, so when both are wrong the --from error is reported.
    Period p { requiredDate(args, "--from"), requiredDate(args, "--to"), {} };
    if (p.first > p.last)
        throw Refusal(u"Starting Date should not be greater than the Ending Date."_s);
    p.text = reportPeriodText(p.first, p.last);
    return p;
}

// Without --decimals, the decimals setting stored in the settings applies. A given value must
// parse and lie in 0..3, so "4" and "two" are both refused.
int decimalsOf(const Arguments& args, const Settings& settings)
{
    if (!args.has("--decimals"))
        return settings.decimalSet();
    bool ok = false;
    const int decimals = args.value("--decimals").toInt(&ok);
    if (!ok || decimals < 0 || decimals > 3)
        throw UsageError(u"--decimals takes 0, 1, 2 or 3"_s);
    return decimals;
}

// The JSON keys follow the report's column names rather than the field names of InventoryRow.
QJsonObject rowJson(const InventoryRow& r)
{
    return { { u"item"_s, r.itemz }, { u"itemcode"_s, r.itemCode }, { u"begbal"_s, r.beginning },
        { u"drstr"_s, r.received }, { u"rep"_s, r.replacements }, { u"str"_s, r.transfersSent },
        { u"tra"_s, r.traReleases }, { u"balance"_s, r.balance } };
}

// For example, "Wrote C:\out\inv.pdf (1 page)." The word is singular only for exactly one page.
QString pdfWritten(const QString& pdf, int pages)
{
    return u"Wrote "_s + QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()) + u" ("_s
        + QString::number(pages) + (pages == 1 ? u" page)."_s : u" pages)."_s);
}

// The print context of a PDF written from this run's private report database.
struct PdfPrint
{
    // The context stores a pointer to this object's own runner, so a PdfPrint must stay where it
    // was built and outlive any job run through its context. The header folder is worked out from
    // freshly read settings.
    PdfPrint(const QString& pdf, report::ReportWorkFolder& work, const paths::ProgramFolders& folders,
        const Session& session, const QString& reportDatabase)
        : runner(pdf)
    {
        context.runner = &runner;
        context.programFolder = folders.programFolder;
        context.reportDatabase = reportDatabase;
        Settings settings;
        context.headerFolder = companyHeaderFolder(settings, work, folders);
        context.versionText = session.versionText;
    }
    report::PdfReportRunner runner;
    PrintContext context;
};

int inventoryList(const Arguments& args, const Session& session, const Settings& settings)
{
    const Period period = periodOf(args);
    const int decimals = decimalsOf(args, settings);
    // The typed item is normalised by itemCodeFromTyped. Without --item the code is empty, which
    // is passed to PutInventory as the item filter.
    const QString item = args.has("--item") ? ItemLines::itemCodeFromTyped(args.value("--item")) : QString();
    const paths::ProgramFolders folders = ctlProgramFolders();
    report::ReportWorkFolder work(folders.dummyFolder());
    const TraceFiles files { session.paths.transactionDatabase, session.paths.libraryDatabase,
        work.reportDatabase() };
    const InventoryResult result
        = PutInventory(files, session.areaCode, period.first, period.last, item, false);
    // The refusal comes before any PDF is started, so no empty file is written.
    if (result.rows == 0)
        throw Refusal(u"There's nothing to print as of this moment."_s);

    int pages = 0;
    const QString pdf = args.value("--pdf");
    // The PDF is written first, and the text or JSON output still follows, including the page
    // count.
    if (!pdf.isEmpty()) {
        PdfPrint print(pdf, work, folders, session, files.reportDatabase);
        if (const auto error = print.runner.run(inventoryPrintJob(print.context, period.text, decimals)))
            throw Refusal(*error);
        pages = print.runner.pageCount();
    }

    // One section is printed per outlet found in the filled report database, each with its own
    // rows.
    const QList<DetectedArea> areas = detectedAreas(files.reportDatabase);
    if (args.json()) {
        QJsonArray outlets;
        for (const DetectedArea& area : areas) {
            QJsonArray rows;
            for (const InventoryRow& r :
                inventoryRows(files.reportDatabase, area.name, InventorySort::ItemName, false))
                rows.append(rowJson(r));
            outlets.append(QJsonObject {
                { u"areacode"_s, area.code }, { u"areadesc"_s, area.name }, { u"rows"_s, rows } });
        }
        QJsonObject o { { u"areacode"_s, session.areaCode }, { u"period"_s, period.text },
            { u"from"_s, toStorageDate(period.first) }, { u"to"_s, toStorageDate(period.last) },
            { u"outlets"_s, outlets } };
        if (pages > 0) {
            o.insert(u"pdf"_s, QFileInfo(pdf).absoluteFilePath());
            o.insert(u"pages"_s, pages);
        }
        outJson(o);
        return 0;
    }
    out(u"Item Tracing - "_s + period.text);
    for (const DetectedArea& area : areas) {
        out(QString());
        out(area.name + u" ("_s + area.code + u")"_s);
        // The beginning balance is labelled with the day before --from, so a period starting March
        // 1, 2024 labels it February 29, 2024. The balance is labelled with --to.
        out(u"Item Name (Item Type) | Item Code | Beg. Bal. QTY "_s
            + formatDate(period.first.addDays(-1), patterns::numericDate)
            + u" | D.R./S.T.R. QTY | REP. QTY | S.T.R. QTY | T.R.A. QTY | Balance QTY "_s
            + formatDate(period.last, patterns::numericDate));
        for (const InventoryRow& r :
            inventoryRows(files.reportDatabase, area.name, InventorySort::ItemName, false)) {
            QStringList cells { r.itemz, r.itemCode };
            // The six quantity columns are printed in the header's order, each rounded to the
            // chosen decimals.
            for (int column = 1; column <= 6; ++column)
                cells << inventoryQuantityText(r.column(column), decimals);
            out(cells.join(u" | "_s));
        }
    }
    if (pages > 0)
        out(pdfWritten(pdf, pages));
    return 0;
}

int inventoryTrace(const Arguments& args, const Session& session, const Settings& settings)
{
    const QString typed = args.positional.value(2);
    // Needs exactly one item word after "trace", and a blank item is refused.
    if (typed.trimmed().isEmpty() || args.positional.size() != 3)
        throw UsageError(u"inventory trace ITEM --from DATE --to DATE --movement 1..6"_s);
    bool ok = false;
    // A missing --movement reads as empty text, which fails to parse and gives the usage error.
    const int movement = args.value("--movement").toInt(&ok);
    if (!ok || movement < 1 || movement > 6)
        throw UsageError(u"--movement takes 1 to 6: 1 beginning balance, 2 D.R./S.T.R., 3 REP., 4 S.T.R., "
                         u"5 T.R.A., 6 balance"_s);
    // Unlike the list, a trace writes either a PDF or JSON, never both.
    if (args.json() && args.has("--pdf"))
        throw UsageError(u"give either --json or --pdf"_s);
    const Period period = periodOf(args);
    const int decimals = decimalsOf(args, settings);
    const QString item = ItemLines::itemCodeFromTyped(typed);
    // The checked number 1..6 is cast straight to TraceMovement.
    const TraceMovement kind = TraceMovement(movement);
    const paths::ProgramFolders folders = ctlProgramFolders();
    report::ReportWorkFolder work(folders.dummyFolder());
    const TraceFiles files { session.paths.transactionDatabase, session.paths.libraryDatabase,
        work.reportDatabase() };
    const InventoryTraceResult trace
        = PutInventoryTrace(files, period.first, period.last, session.areaCode, item, kind);
    // The refusal message names the movement, the item and the period.
    if (trace.rows == 0)
        throw Refusal(traceNothingFound(kind, item, period.text));

    const QString pdf = args.value("--pdf");
    if (!pdf.isEmpty()) {
        PdfPrint print(pdf, work, folders, session, files.reportDatabase);
        // A PDF run returns after writing, without listing the rows.
        report::ReportJob job = mainPrintJob(print.context, 4, 0,
            inventoryFormula1(period.text, traceColumnLabel(kind)), inventoryFormula2(decimals));
        if (const auto error = print.runner.run(job))
            throw Refusal(*error);
        out(pdfWritten(pdf, print.runner.pageCount()));
        return 0;
    }
    Database db(files.reportDatabase, Database::Mode::ReadOnly);
    // Ordering by rowid after date and document keeps a document's rows in the order they were
    // inserted.
    Query q(db,
        "SELECT dates, docno, outcode, areacode, areadesc, begbal, drqty, repqty, strtraqty, traqty FROM "
        "tracer ORDER BY dates, docno, rowid");
    // Parallel to result columns 5 to 9; the names are reused as JSON keys and as text labels.
    const char* names[5] = { "begbal", "drqty", "repqty", "strtraqty", "traqty" };
    QJsonArray rows;
    QStringList lines;
    while (q.next()) {
        QJsonObject row { { u"date"_s, toStorageDate(q.date(0)) }, { u"docno"_s, q.text(1) },
            { u"counterpart"_s, q.text(2) }, { u"areacode"_s, q.text(3) }, { u"areadesc"_s, q.text(4) } };
        QString quantities;
        for (int c = 0; c < 5; ++c) {
            const double value = q.number(5 + c);
            row.insert(QString::fromLatin1(names[c]), value);
            // A text line lists only non-zero quantities, while the JSON row carries all five.
            if (value != 0)
                quantities += u"  "_s + QString::fromLatin1(names[c]) + u" "_s
                    + inventoryQuantityText(value, decimals);
        }
        rows.append(row);
        lines << formatDate(q.date(0), patterns::numericDate) + u"  "_s + q.text(1) + u"  "_s + q.text(2)
                + quantities;
    }
    if (args.json()) {
        outJson(QJsonObject { { u"itemcode"_s, item }, { u"areacode"_s, session.areaCode },
            { u"movement"_s, movement }, { u"period"_s, QString(period.text + traceColumnLabel(kind)) },
            { u"rows"_s, rows } });
        return 0;
    }
    out(u"Item "_s + item + u" at "_s + session.areaCode + u", "_s + period.text + traceColumnLabel(kind));
    for (const QString& line : lines)
        out(line);
    return 0;
}

int commandInventory(const Arguments& args)
{
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, false);
    // "trace" selects the trace. Any other word after "inventory" is a usage error, and no word at
    // all gives the list.
    if (args.positional.value(1) == u"trace"_s)
        return inventoryTrace(args, session, settings);
    if (args.positional.size() > 1)
        throw UsageError(InventoryUsage);
    return inventoryList(args, session, settings);
}

} // namespace

void addInventoryCommands(QList<Command>& commands)
{
    // Lists the six options that take a value; the command has no bare flags.
    commands << Command { u"inventory"_s, InventoryUsage,
        { u"--from"_s, u"--to"_s, u"--item"_s, u"--movement"_s, u"--decimals"_s, u"--pdf"_s }, {},
        commandInventory };
}

} // namespace drav::ctl
