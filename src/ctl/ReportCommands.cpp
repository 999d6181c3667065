/*
 * Implements the command-line report commands: `print` renders any template with up to two
 * formulas and two data files, `report list` and `report run` expose the report catalogue that the
 * logged-in level may see, and `doc print` renders one stored DR, STR or REP document. Each
 * command checks its arguments first. It throws UsageError for malformed input and Refusal for
 * input the data rejects. It then builds a job or context around a PdfReportRunner that writes to
 * the --pdf path. Finally report() announces the file and its page count, as JSON under --json.
 * Header folders come from companyHeaderFolder, and a ReportWorkFolder rooted in the program's
 * dummy folder supplies the scratch report database.
 */
#include "ctl/CtlCommand.h"
#include "ctl/CtlPrompter.h"
#include "ctl/CtlSession.h"
#include "documents/print/DocumentPrintTables.h"
#include "documents/print/MainPrintMe.h"
#include "foundation/Clock.h"
#include "foundation/Formats.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/report/ReportFormulas.h"
#include "foundation/report/ReportWorkFolder.h"
#include "reports/ReportCatalogueRun.h"
#include "session/MenuDispatch.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>

namespace drav::ctl {

using namespace Qt::StringLiterals;

namespace {

// A formula as people type it on a command line (Aanax=2) or as the programs write it (Aanax='2').
QString formulaArgument(const QString& text)
{
    // A failed parse is treated as a usage error rather than a refusal, because the text itself is
    // malformed.
    const auto assignment = report::ReportFormulas::parse(text);
    if (!assignment)
        throw UsageError(u"--formula needs name=value (for example --formula Aanax=2), not: "_s + text);
    // The result is always rebuilt in the quoted form from the parsed name and value, whichever
    // form was typed.
    return assignment->name + u"='"_s + assignment->value + u"'"_s;
}

// A template given by path, or by its name alone for one of the program folder's templates.
QString templatePath(const QString& given, const paths::ProgramFolders& folders)
{
    const QFileInfo info(given);
    // An existing file, or any text with a slash or backslash, is taken as a path. Only a bare
    // name that doesn't resolve from the working directory is looked up among the shipped
    // templates.
    if (info.exists() || given.contains(u'/') || given.contains(u'\\'))
        return info.absoluteFilePath();
    const QString shipped = paths::findEntry(folders.dummyFolder(), given);
    // When the shipped lookup finds nothing, the absolute form of the given name is returned
    // anyway, and no error is raised here.
    return QFileInfo::exists(shipped) ? shipped : info.absoluteFilePath();
}

// Every command using this requires --pdf. The path is made absolute against the current working
// directory.
QString pdfOption(const Arguments& args)
{
    const QString pdf = args.value("--pdf");
    if (pdf.isEmpty())
        throw UsageError(u"give the PDF file to write with --pdf OUT"_s);
    return QFileInfo(pdf).absoluteFilePath();
}

// Under --json the output is one object with pdf, pages and report. Otherwise it is a sentence
// with the right number, e.g. "(1 page)." or "(3 pages).".
void report(const Arguments& args, const QString& pdf, int pages, const QString& what)
{
    if (args.json()) {
        outJson(QJsonObject { { u"pdf"_s, pdf }, { u"pages"_s, pages }, { u"report"_s, what } });
        return;
    }
    out(u"Wrote "_s + QDir::toNativeSeparators(pdf) + u" ("_s + QString::number(pages)
        + (pages == 1 ? u" page)."_s : u" pages)."_s));
}

// Two positionals are needed: the command word and TEMPLATE. Formulas and data files fill slots 0
// and 1 in the order given.
int commandPrint(const Arguments& args)
{
    if (args.positional.size() != 2)
        throw UsageError(
            u"print TEMPLATE [--formula name=value]... [--data FILE] [--data2 FILE] --pdf OUT"_s);
    const QString pdf = pdfOption(args);
    const QStringList formulas = args.all("--formula");
    // This limit keeps i within formula slots 0 and 1 in the loop below.
    if (formulas.size() > 2)
        throw UsageError(u"a report takes at most two formulas (formula 0 and formula 1)"_s);

    const paths::ProgramFolders folders = ctlProgramFolders();
    report::ReportJob job;
    job.templatePath = templatePath(args.positional.at(1), folders);
    for (int i = 0; i < formulas.size(); ++i)
        job.formulas[i] = formulaArgument(formulas.at(i));
    if (args.has("--data"))
        job.dataFiles[0] = QFileInfo(args.value("--data")).absoluteFilePath();
    if (args.has("--data2"))
        job.dataFiles[1] = QFileInfo(args.value("--data2")).absoluteFilePath();

    Settings settings;
    report::ReportWorkFolder work(folders.dummyFolder());
    job.headerFolder = companyHeaderFolder(settings, work, folders);

    report::PdfReportRunner runner(pdf);
    // run returns an error text on failure, which becomes a Refusal. On success the page count is
    // read from the same runner.
    if (const auto error = runner.run(job))
        throw Refusal(*error);
    // The output names the template by its file name only, not its full path.
    report(args, pdf, runner.pageCount(), QFileInfo(job.templatePath).fileName());
    return 0;
}

// The catalogue as the logged-in level sees it.
QList<int> sessionReports(const Session& session, const Settings& settings)
{
    // The level decides which catalogue entries are offered. The LevelFourReports option, read as
    // exactly one value, is passed on to availableReports.
    return availableReports(
        session.level, settings.option(SystemOption::LevelFourReports, OptionRead::ExactlyOne));
}

// The caller checks that the option is present before calling this. A value parseUserDate rejects
// gives a usage error naming the option.
QDate dateOption(const Arguments& args, const char* name)
{
    const std::optional<QDate> date = parseUserDate(args.value(name));
    if (!date)
        throw UsageError(
            QString::fromLatin1(name) + u" needs a date such as 03/10/2026, not: "_s + args.value(name));
    return *date;
}

// Entries appear in the order availableReports returns them, and each index selects
// reportCatalogue() directly. A text line is the key, two spaces, the index right-justified to two
// columns, two spaces and the caption, e.g. "A   7  caption".
int commandReportList(const Arguments& args, const Session& session, const Settings& settings)
{
    const QList<int> available = sessionReports(session, settings);
    QJsonArray list;
    for (int index : available) {
        const CatalogueEntry& entry = reportCatalogue()[index];
        if (args.json()) {
            list.append(QJsonObject { { u"index"_s, index }, { u"key"_s, QString(entry.key) },
                { u"caption"_s, entry.caption }, { u"template"_s, entry.templateName },
                { u"dates"_s, usesDatePanel(index) } });
        } else {
            out(QString(entry.key) + u"  "_s + QString::number(index).rightJustified(2) + u"  "_s
                + entry.caption);
        }
    }
    if (args.json())
        outJson(QJsonObject { { u"reports"_s, list } });
    return 0;
}

int commandReportRun(const Arguments& args, Session& session, Settings& settings)
{
    const QString usage = u"report run N|LETTER (--date D | --from D --to D) [--status C] [--option yes|no] "
                          "--pdf OUT"_s;
    if (args.positional.size() != 3)
        throw UsageError(usage);
    const QList<int> available = sessionReports(session, settings);
    const QString which = args.positional.at(2).trimmed();
    bool isNumber = false;
    // A numeric argument is used as the index. Otherwise a single character is looked up as a
    // catalogue key among the available reports. Longer text becomes -1, which the availability
    // check rejects.
    int index = which.toInt(&isNumber);
    if (!isNumber)
        index = which.size() == 1 ? reportForKey(which.at(0), available) : -1;
    // This rejects every index outside this user's catalogue, including -1 and unknown keys.
    if (!available.contains(index))
        throw Refusal(u"There is no report "_s + which + u" in the catalogue of this user."_s);
    // Indexes 4 and 5 are sent to the separate sales command instead of being run here.
    if (index == 4 || index == 5)
        throw Refusal(u"The sales rankings have their own command: dravctl sales top."_s);

    ReportDates dates;
    // Only reports with a date panel take dates. Other reports run with a default ReportDates, and
    // any date options are ignored.
    if (usesDatePanel(index)) {
        // The equality holds when both forms are given (e.g. --date with --from) or neither is,
        // and both cases are rejected.
        if (args.has("--date") == (args.has("--from") || args.has("--to")))
            throw UsageError(u"give either --date D or --from D --to D"_s);
        if (args.has("--date"))
            dates = ReportDates::oneDate(dateOption(args, "--date"));
        else if (args.has("--from") && args.has("--to"))
            dates = ReportDates::between(dateOption(args, "--from"), dateOption(args, "--to"));
        else
            throw UsageError(u"a range needs both --from D and --to D"_s);
    }
    // The value is lowercased, so YES and No are accepted. An empty value means no answer was
    // given.
    const QString option = args.value("--option").toLower();
    if (!option.isEmpty() && option != u"yes"_s && option != u"no"_s)
        throw UsageError(u"--option is yes or no"_s);
    // X selects all statuses and carries an empty description.
    StatusChoice status { u"X"_s, {} };
    if (args.has("--status")) {
        status.code = args.value("--status").trimmed();
        // X is accepted without a lookup. A library status that matches case-insensitively and has
        // a non-empty description replaces the typed code, so the stored spelling and description
        // are used.
        bool found = status.code.compare(u"X"_s, Qt::CaseInsensitive) == 0;
        for (const StatusChoice& choice : statusChoices(session.paths.libraryDatabase)) {
            if (choice.code.compare(status.code, Qt::CaseInsensitive) == 0 && !choice.description.isEmpty()) {
                status = choice;
                found = true;
            }
        }
        if (!found)
            throw Refusal(u"There is no member status "_s + status.code + u" in the library."_s);
        // A matched library entry coded X is reset to the all-statuses choice with no description.
        if (status.code.compare(u"X"_s, Qt::CaseInsensitive) == 0)
            status = { u"X"_s, {} };
    }
    const QString pdf = pdfOption(args);

    const paths::ProgramFolders folders = ctlProgramFolders();
    report::ReportWorkFolder work(folders.dummyFolder());
    // Anything other than an explicit no, including an absent --option, makes the prompter answer
    // yes.
    CtlPrompter prompter(option != u"no"_s);
    report::PdfReportRunner runner(pdf);
    // The context holds the prompter and runner by pointer. Both live in this stack frame, so the
    // context must not outlive this call.
    CatalogueContext context;
    context.files.transactionDatabase = session.paths.transactionDatabase;
    context.files.libraryDatabase = session.paths.libraryDatabase;
    context.files.reportDatabase = work.reportDatabase();
    // Both the scratch report database and the downline database sit in the work folder, not
    // beside the session databases.
    context.files.downlineDatabase = downlineDatabaseIn(work.path());
    context.dummyFolder = folders.dummyFolder();
    context.headerFolder = companyHeaderFolder(settings, work, folders);
    context.areaCode = session.areaCode;
    context.versionText = session.versionText;
    context.webAddress = settings.companyWebAddress();
    context.prompter = &prompter;
    context.runner = &runner;
    const RunResult result = runCatalogueReport(context, index, dates, status, 0);
    // Only Shown counts as success. A report that opens its own screen can't be driven from here,
    // and any other outcome gives its message, or the generic nothing-to-print text when the
    // message is empty.
    if (result.outcome != RunOutcome::Shown) {
        if (result.outcome == RunOutcome::ScreenOpened)
            throw Refusal(u"This report is prepared on its own screen."_s);
        throw Refusal(result.message.isEmpty() ? nothingToPrintText() : result.message);
    }
    // The catalogue caption names the report in the output.
    report(args, pdf, runner.pageCount(), reportCatalogue()[index].caption);
    return 0;
}

// The session is opened before dispatch, with true as its last argument where doc print and sales
// pass false. list accepts no extra positionals, while run checks its own count.
int commandReport(const Arguments& args)
{
    const QString usage = u"report list [--json] | report run N|LETTER (--date D | --from D --to D) "
                          "[--status C] [--option yes|no] --pdf OUT"_s;
    if (args.positional.size() < 2)
        throw UsageError(usage);
    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    Session session = openSession(args, *clock, settings, true);
    const QString verb = args.positional.at(1).toLower();
    if (verb == u"list"_s && args.positional.size() == 2)
        return commandReportList(args, session, settings);
    if (verb == u"run"_s)
        return commandReportRun(args, session, settings);
    throw UsageError(usage);
}

} // namespace

int commandDocPrint(const Arguments& args)
{
    const QString usage = u"doc print dr|str|rep NUMBER --pdf OUT"_s;
    if (args.positional.size() != 4)
        throw UsageError(usage);
    // tra is recognised only to point the user to the statement command. It never produces a
    // document here.
    const QString kindWord = args.positional.at(2).toLower();
    PrintDocument kind;
    if (kindWord == u"dr"_s)
        kind = PrintDocument::Dr;
    else if (kindWord == u"str"_s)
        kind = PrintDocument::Str;
    else if (kindWord == u"rep"_s)
        kind = PrintDocument::Rep;
    else if (kindWord == u"tra"_s)
        throw Refusal(u"T.R.A.s print with the statement of the member's account: use "
                      "dravctl statement tra NUMBER --pdf OUT."_s);
    else
        throw UsageError(u"the document kind is dr, str or rep, not "_s + args.positional.at(2));
    QString number = args.positional.at(3).trimmed();
    // Numbers are six digits; "123" means "000123" as the number field shows it.
    static const QRegularExpression digits(u"^[0-9]{1,5}$"_s);
    // Only one to five digits are padded. Six or more digits, or text with other characters, are
    // kept as typed.
    if (digits.match(number).hasMatch())
        number = number.rightJustified(6, u'0');
    // Input made only of whitespace trims to empty and is rejected with the usage text.
    if (number.isEmpty())
        throw UsageError(usage);
    const QString pdf = pdfOption(args);

    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, false);

    const paths::ProgramFolders folders = ctlProgramFolders();
    report::ReportWorkFolder work(folders.dummyFolder());
    const QString reportDatabase = work.reportDatabase();
    // This fills the print tables of the scratch report database from the transaction database. A
    // headers count of zero means no document has that number in the session's active branch and
    // year.
    const FilledDocument filled
        = fillDocumentPrintTables(session.paths.transactionDatabase, reportDatabase, kind, number);
    if (filled.headers == 0)
        throw Refusal(u"There is no "_s + printDocumentLabel(kind) + u" numbered "_s + number + u" in "_s
            + session.activeBranch + u" "_s + session.activeYear + u"."_s);

    report::PdfReportRunner runner(pdf);
    PrintContext context;
    context.runner = &runner;
    context.programFolder = folders.programFolder;
    context.reportDatabase = reportDatabase;
    context.headerFolder = companyHeaderFolder(settings, work, folders);
    context.versionText = session.versionText;
    // The job comes from the main print builder, using the print kind and formula that match the
    // document kind.
    const report::ReportJob job
        = mainPrintJob(context, documentPrintKind(kind), 0, documentPrintFormula(kind), QString());
    if (const auto error = runner.run(job))
        throw Refusal(*error);
    report(args, pdf, runner.pageCount(), printDocumentLabel(kind) + u" "_s + number);
    return 0;
}

// The folders are resolved from the executable's directory, so the commands don't depend on the
// current directory.
paths::ProgramFolders ctlProgramFolders()
{
    return paths::programFolders(QCoreApplication::applicationDirPath(), false);
}

QString companyHeaderFolder(
    const Settings& settings, report::ReportWorkFolder& work, const paths::ProgramFolders& folders)
{
    // A blank or whitespace-only company name means no header is built, and the dummy folder is
    // used instead.
    if (settings.companyName().trimmed().isEmpty())
        return folders.dummyFolder();
    // Otherwise the work folder builds a header folder from the company name, address, telephone
    // and TIN.
    return work.headerFolder(CompanyHeader { settings.companyName(), settings.companyAddress(),
        settings.companyTelephone(), settings.companyTin() });
}

// Each command is registered with its help text, the options that take values, an empty list and
// its handler.
void addReportCommands(QList<Command>& commands)
{
    commands << Command { u"print"_s,
        u"print TEMPLATE [--formula name=value]... [--data FILE] [--data2 FILE] --pdf OUT\n"
        "    render a report template to a PDF file (TEMPLATE: a path, or the name of one of the program\n"
        "    folder's templates); up to two formulas, data files 0 and 1 are read only"_s,
        { u"--formula"_s, u"--data"_s, u"--data2"_s, u"--pdf"_s }, {}, commandPrint };
    commands << Command { u"report"_s,
        u"report list [--json]\n"
        "    the report catalogue with its letters, as the logged-in level sees it\n"
        "report run N|LETTER (--date D | --from D --to D) [--status C] [--option yes|no] --pdf OUT\n"
        "    prepare a report of the catalogue and write it to a PDF file (--status: the member status of\n"
        "    reports 2 and 3, X for all; --option: the answer to the question of reports 20 and 22)"_s,
        { u"--date"_s, u"--from"_s, u"--to"_s, u"--status"_s, u"--option"_s, u"--pdf"_s }, {},
        commandReport };
}

} // namespace drav::ctl
