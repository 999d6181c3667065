#include "ctl/CtlCommand.h"
#include "ctl/CtlSession.h"
#include "documents/print/DocumentPrintTables.h"
#include "documents/print/MainPrintMe.h"
#include "foundation/Clock.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "foundation/report/PdfReportRunner.h"
#include "foundation/report/ReportFormulas.h"
#include "foundation/report/ReportWorkFolder.h"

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
    const auto assignment = report::ReportFormulas::parse(text);
    if (!assignment)
        throw UsageError(u"--formula needs name=value (for example --formula Aanax=2), not: "_s + text);
    return assignment->name + u"='"_s + assignment->value + u"'"_s;
}

// A template given by path, or by its name alone for one of the program folder's templates.
QString templatePath(const QString& given, const paths::ProgramFolders& folders)
{
    const QFileInfo info(given);
    if (info.exists() || given.contains(u'/') || given.contains(u'\\'))
        return info.absoluteFilePath();
    const QString shipped = paths::findEntry(folders.dummyFolder(), given);
    return QFileInfo::exists(shipped) ? shipped : info.absoluteFilePath();
}

QString pdfOption(const Arguments& args)
{
    const QString pdf = args.value("--pdf");
    if (pdf.isEmpty())
        throw UsageError(u"give the PDF file to write with --pdf OUT"_s);
    return QFileInfo(pdf).absoluteFilePath();
}

void report(const Arguments& args, const QString& pdf, int pages, const QString& what)
{
    if (args.json()) {
        outJson(QJsonObject { { u"pdf"_s, pdf }, { u"pages"_s, pages }, { u"report"_s, what } });
        return;
    }
    out(u"Wrote "_s + QDir::toNativeSeparators(pdf) + u" ("_s + QString::number(pages)
        + (pages == 1 ? u" page)."_s : u" pages)."_s));
}

int commandPrint(const Arguments& args)
{
    if (args.positional.size() != 2)
        throw UsageError(
            u"print TEMPLATE [--formula name=value]... [--data FILE] [--data2 FILE] --pdf OUT"_s);
    const QString pdf = pdfOption(args);
    const QStringList formulas = args.all("--formula");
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
    if (const auto error = runner.run(job))
        throw Refusal(*error);
    report(args, pdf, runner.pageCount(), QFileInfo(job.templatePath).fileName());
    return 0;
}

} // namespace

int commandDocPrint(const Arguments& args)
{
    const QString usage = u"doc print dr|str|rep NUMBER --pdf OUT"_s;
    if (args.positional.size() != 4)
        throw UsageError(usage);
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
    if (digits.match(number).hasMatch())
        number = number.rightJustified(6, u'0');
    if (number.isEmpty())
        throw UsageError(usage);
    const QString pdf = pdfOption(args);

    Settings settings;
    const std::unique_ptr<Clock> clock = makeClock(args);
    const Session session = openSession(args, *clock, settings, false);

    const paths::ProgramFolders folders = ctlProgramFolders();
    report::ReportWorkFolder work(folders.dummyFolder());
    const QString reportDatabase = work.reportDatabase();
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
    const report::ReportJob job
        = mainPrintJob(context, documentPrintKind(kind), 0, documentPrintFormula(kind), QString());
    if (const auto error = runner.run(job))
        throw Refusal(*error);
    report(args, pdf, runner.pageCount(), printDocumentLabel(kind) + u" "_s + number);
    return 0;
}

paths::ProgramFolders ctlProgramFolders()
{
    return paths::programFolders(QCoreApplication::applicationDirPath(), false);
}

QString companyHeaderFolder(
    const Settings& settings, report::ReportWorkFolder& work, const paths::ProgramFolders& folders)
{
    if (settings.companyName().trimmed().isEmpty())
        return folders.dummyFolder();
    return work.headerFolder(CompanyHeader { settings.companyName(), settings.companyAddress(),
        settings.companyTelephone(), settings.companyTin() });
}

void addReportCommands(QList<Command>& commands)
{
    commands << Command { u"print"_s,
        u"print TEMPLATE [--formula name=value]... [--data FILE] [--data2 FILE] --pdf OUT\n"
        "    render a report template to a PDF file (TEMPLATE: a path, or the name of one of the program\n"
        "    folder's templates); up to two formulas, data files 0 and 1 are read only"_s,
        { u"--formula"_s, u"--data"_s, u"--data2"_s, u"--pdf"_s }, {}, commandPrint };
}

} // namespace drav::ctl
