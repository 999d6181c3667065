/*
 * Builds the exchange entries of the utilities menu and runs them. addExchangeEntries adds the
 * entries the rules show, and choosing one calls runExchangeEntry, which asks the rules again and
 * hands over to that entry's function. Those functions pick a file with the chooser, remembering
 * its folder in the settings. They run the core import or export under an ExchangeProgress window
 * through withProgress and report the outcome with the prompter.
 */
#include "exchange/ui/ExchangeScreens.h"

#include "exchange/CleanWrongImport.h"
#include "exchange/DocumentExchange.h"
#include "exchange/InventoryOverride.h"
#include "exchange/LibraryExchange.h"
#include "exchange/UserDatabaseImport.h"
#include "exchange/ui/ExchangeProgress.h"
#include "foundation/Clock.h"
#include "foundation/DbError.h"
#include "foundation/Lookups.h"
#include "foundation/Paths.h"
#include "foundation/Prompter.h"
#include "foundation/Settings.h"
#include "session/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <functional>

namespace drav::ui {

using namespace Qt::StringLiterals;
using exchange::ExchangeEntry;
using exchange::ExchangeOutcome;

namespace {

// Settings section and key of the folder the last exchange file was chosen in.
const QString FolderSection = u"Exchange"_s;
const QString FolderKey = u"Folder"_s;

// The folder the file dialogs open in: the one last used for an exchange file, else the download folder
// (the files come from the company's web site).
QString startFolder(const ExchangeScreenContext& c)
{
    const QString last = c.settings.readText(FolderSection, FolderKey);
    // A remembered folder that has since gone falls back to the download folder, and a missing
    // download folder to the home folder.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return QFileInfo(downloads).isDir() ? downloads : QDir::homePath();
}

QString chooseFile(const ExchangeScreenContext& c, ExchangeFileChooser::Request request)
{
    const QString chosen = c.chooser.choose(request);
    // Only a real choice updates the remembered folder; it stores the chosen file's folder, so a
    // save request remembers where it wrote.
    if (!chosen.isEmpty())
        c.settings.writeText(FolderSection, FolderKey, QFileInfo(chosen).absolutePath());
    return chosen;
}

QString dummyFile(const ExchangeScreenContext& c, const char16_t* name)
{
    const paths::ProgramFolders folders { {}, c.programFolder };
    return paths::join(folders.dummyFolder(), paths::text(name));
}

void showOutcome(const ExchangeScreenContext& c, const ExchangeOutcome& outcome, const QString& keptWhat)
{
    QString text = outcome.message;
    // The kept-copy sentence is added only on success, as in "The previous library is kept as
    // <kept name>."; a refusal shows its message alone even when a copy was kept.
    if (outcome.done && !outcome.keptCopy.isEmpty())
        text += u"\n\n"_s + keptWhat + u" is kept as "_s + outcome.keptCopy + u"."_s;
    c.prompter.messageBox(outcome.done ? Prompter::Icon::Information : Prompter::Icon::Warning, text);
}

// Runs the work under the progress window; an engine fault comes back as a refused outcome with its message
// (the core has rolled back by then).
ExchangeOutcome withProgress(QWidget* parent, const QString& title, const QString& firstStep,
    const std::function<ExchangeOutcome(ExchangeProgress&)>& work, bool stoppable = false)
{
    // The window lives only for this call, so it closes and gives back the busy cursor whether the
    // work returns or throws.
    ExchangeProgress progress(title, stoppable, parent);
    progress.start(firstStep);
    try {
        return work(progress);
    } catch (const DbError& e) {
        // Only DbError becomes an outcome; any other exception leaves the function.
        return { false, e.message() };
    }
}

// The imports of one chosen file: choose it, check and copy it with progress, show the outcome.
template<class Import>
void importFileEntry(const ExchangeScreenContext& c, QWidget* parent, ExchangeEntry entry,
    const QString& title, const QString& keptWhat, Import import)
{
    // An empty choice means the dialog was cancelled: nothing is checked and no message is shown.
    const QString file = chooseFile(c, exchangeFileRequest(entry, c));
    if (file.isEmpty())
        return;
    const ExchangeOutcome outcome
        = withProgress(parent, title, u"Checking and copying "_s + QFileInfo(file).fileName() + u"..."_s,
            [&](ExchangeProgress&) { return import(file); });
    showOutcome(c, outcome, keptWhat);
}

void importLibraryEntry(const ExchangeScreenContext& c, QWidget* parent)
{
    importFileEntry(c, parent, ExchangeEntry::LibraryImport, u"Library Import"_s, u"The previous library"_s,
        [&](const QString& file) {
            return exchange::importLibrary(file, c.session.paths.libraryDatabase, c.clock);
        });
}

void exportLibraryEntry(const ExchangeScreenContext& c, QWidget* parent)
{
    const QString web = c.settings.companyWebAddress();
    // The library's presence is checked before any dialog, so a branch without a library is never
    // asked for a target first.
    if (!QFileInfo::exists(c.session.paths.libraryDatabase)) {
        c.prompter.messageBox(Prompter::Icon::Warning, libraryNotFoundMessage(web));
        return;
    }
    // Online sessions choose where the published file goes; the others always write the fixed
    // export file and may then copy it elsewhere.
    if (c.session.online) {
        // The head office publishes the library where the web site takes it from: a place of the deployment,
        // chosen here.
        ExchangeFileChooser::Request request { u"Publish Library Database"_s,
            u"Lib Import Files (morvlib.exe)"_s, u"morvlib*.exe"_s, startFolder(c), u"morvlib.exe"_s, true };
        const QString target = chooseFile(c, request);
        if (target.isEmpty())
            return;
        const ExchangeOutcome outcome = withProgress(parent, u"Library Export"_s,
            u"Writing "_s + QFileInfo(target).fileName() + u"..."_s, [&](ExchangeProgress&) {
                return exchange::exportLibrary(c.session.paths.libraryDatabase, target, web);
            });
        showOutcome(c, outcome, {});
        return;
    }
    // At a branch the export goes to dummy/export.mdb, which the export writes whole, also where it is
    // missing: there is no existing database to pick first.
    const QString target = dummyFile(c, paths::name::ExportDatabase);
    const ExchangeOutcome outcome = withProgress(parent, u"Library Export"_s,
        u"Writing "_s + QFileInfo(target).fileName() + u"..."_s, [&](ExchangeProgress&) {
            return exchange::exportLibrary(c.session.paths.libraryDatabase, target, web);
        });
    // A failed export leaves nothing to back up, so its outcome is shown and the backup question
    // is skipped.
    if (!outcome.done) {
        showOutcome(c, outcome, {});
        return;
    }
    // The export's message is part of the question, so declining the backup ends here with nothing
    // more to show.
    if (!c.prompter.messageBox(
            Prompter::Icon::Question, outcome.message + u"\n\nDo you want to Save a Backup Copy?"_s, true))
        return;
    ExchangeFileChooser::Request request { u"Export Database Backup"_s, u"Library Export Files (*.mdb)"_s,
        u"*.mdb"_s, startFolder(c), QFileInfo(target).fileName(), true };
    const QString backup = chooseFile(c, request);
    // Choosing the export file itself as the backup would copy a file over itself, so that choice
    // ends here with no message.
    if (backup.isEmpty() || QFileInfo(backup).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return;
    // The dialog has asked before replacing a file of that name.
    const QString partial = backup + u".part"_s;
    QFile::remove(partial);
    QString error;
    // The backup is first copied to a partial file and then renamed over the chosen name, so a
    // failed copy leaves an earlier backup whole. The partial file is removed after either
    // failure.
    if (!QFile::copy(target, partial) || !paths::replaceFile(partial, backup, error)) {
        QFile::remove(partial);
        c.prompter.messageBox(Prompter::Icon::Warning,
            u"The backup copy could not be written to "_s + backup
                + (error.isEmpty() ? u"."_s : u" ("_s + error + u")."_s));
    }
}

void documentsEntry(const ExchangeScreenContext& c, QWidget* parent)
{
    // Sessions that are not online import the documents file into the fixed STRPort file in the
    // dummy folder; only online sessions export.
    if (!c.session.online) {
        const QString file = chooseFile(c, exchangeFileRequest(ExchangeEntry::Documents, c));
        if (file.isEmpty())
            return;
        const ExchangeOutcome outcome = withProgress(parent, u"TRA/STR File Import"_s,
            u"Checking and copying "_s + QFileInfo(file).fileName() + u"..."_s, [&](ExchangeProgress&) {
                return exchange::importDocuments(file, dummyFile(c, paths::name::StrPortDatabase));
            });
        showOutcome(c, outcome, {});
        return;
    }
    // The head office: one file per outlet into the server folder's Holvard/STRPort, with a stop between
    // outlets. Each file is written with the import file's layout, so no template database is asked for.
    const QString folder = paths::join(
        paths::join(c.session.paths.serverFolder, paths::text(paths::name::Holvard)), u"STRPort"_s);
    const ExchangeOutcome outcome = withProgress(
        parent, u"Export TRA/STR File to Morvane Website"_s, u"Reading the outlets..."_s,
        [&](ExchangeProgress& progress) {
            return exchange::exportDocuments(
                c.session.paths.transactionDatabase, c.session.paths.userDatabase, folder,
                [&](const QString& step) { progress.step(step); }, [&] { return progress.stopRequested(); });
        },
        true);
    showOutcome(c, outcome, {});
}

void overrideEntry(const ExchangeScreenContext& c, QWidget* parent)
{
    importFileEntry(c, parent, ExchangeEntry::Override, u"Inventory Override"_s,
        u"The transaction database as it was"_s, [&](const QString& file) {
            return exchange::importOverride(file, c.session.paths.transactionDatabase, c.clock);
        });
}

void usersEntry(const ExchangeScreenContext& c, QWidget* parent)
{
    importFileEntry(c, parent, ExchangeEntry::Users, u"Offline Users Database"_s,
        u"The previous user database"_s, [&](const QString& file) {
            return exchange::importUserDatabase(file, c.session.paths.userDatabase, c.clock);
        });
}

void cleanWrongEntry(const ExchangeScreenContext& c)
{
    const QString file = chooseFile(c, exchangeFileRequest(ExchangeEntry::CleanWrong, c));
    if (file.isEmpty())
        return;
    // The repair asks about each T.R.A. in turn: no progress window over its questions.
    ExchangeOutcome outcome;
    try {
        outcome = exchange::cleanWrongImport(file, c.session.paths.transactionDatabase, c.prompter);
    } catch (const DbError& e) {
        // An engine fault becomes a refused outcome here, as withProgress does for the other
        // entries.
        outcome = { false, e.message() };
    }
    showOutcome(c, outcome, {});
}

} // namespace

exchange::ExchangeContext exchangeContextOf(const Session& session, const Clock& clock)
{
    // Only today's year comes from the clock; the rest comes from the session.
    return { session.level, session.online, session.activeBranch, session.activeYear, clock.today().year(),
        session.areaCode };
}

ExchangeFileChooser::Request exchangeFileRequest(ExchangeEntry entry, const ExchangeScreenContext& c)
{
    const QString branch = c.session.activeBranch;
    const QString lower = branch.toLower();
    ExchangeFileChooser::Request request;
    // The folder is worked out first because each case below assigns the whole request and passes
    // the folder back in.
    request.folder = startFolder(c);
    switch (entry) {
    case ExchangeEntry::LibraryImport:
        // Requests without a last value leave save false: these are files to open.
        request = { u"Open Library Import Database"_s, u"Lib Import Files (morvlib.exe)"_s, u"morvlib*.exe"_s,
            request.folder, u"morvlib.exe"_s };
        break;
    case ExchangeEntry::Documents:
        // The documents file keeps the branch name as written, while the override and repair files
        // use it in lower case. For a branch "Cebu", the proposed names are "Cebu-imp.exe" and
        // "cebu-inv.exe".
        request = { u"Open TRA/STR Import File"_s, u"TRA/STR Import File ("_s + branch + u"-imp.exe)"_s,
            branch + u"-imp.exe"_s, request.folder, branch + u"-imp.exe"_s };
        break;
    case ExchangeEntry::Override:
        request = { u"Open Inventory Override Database"_s, u"Override Files ("_s + lower + u"-inv.exe)"_s,
            lower + u"-inv.exe"_s, request.folder, lower + u"-inv.exe"_s };
        break;
    case ExchangeEntry::Users:
        request = { u"Open Offline Users Database"_s, u"Offline User Files (holvard.exe)"_s,
            u"holvard*.exe"_s, request.folder, u"holvard.exe"_s };
        break;
    case ExchangeEntry::CleanWrong:
        request = { u"Open the STR/TRA Import Database (The Wrong One)"_s,
            u"Override Files ("_s + lower + u"*.exe)"_s, lower + u"*.exe"_s, request.folder, {} };
        break;
    case ExchangeEntry::LibraryExport:
        request = { u"Export Database Backup"_s, u"Library Export Files (*.mdb)"_s, u"*.mdb"_s,
            request.folder, paths::text(paths::name::ExportDatabase), true };
        break;
    }
    return request;
}

void runExchangeEntry(ExchangeEntry entry, const ExchangeScreenContext& c, QWidget* parent)
{
    // The rules are asked again at run time, so an entry already in the menu is still refused when
    // the session no longer allows it; the refusal text is shown as a warning.
    if (const auto refusal = exchange::exchangeEntryRefusal(entry, exchangeContextOf(c.session, c.clock))) {
        c.prompter.messageBox(Prompter::Icon::Warning, *refusal);
        return;
    }
    switch (entry) {
    case ExchangeEntry::LibraryImport:
        importLibraryEntry(c, parent);
        break;
    case ExchangeEntry::LibraryExport:
        exportLibraryEntry(c, parent);
        break;
    case ExchangeEntry::Documents:
        documentsEntry(c, parent);
        break;
    case ExchangeEntry::Override:
        overrideEntry(c, parent);
        break;
    case ExchangeEntry::Users:
        usersEntry(c, parent);
        break;
    case ExchangeEntry::CleanWrong:
        cleanWrongEntry(c);
        break;
    }
}

void addExchangeEntries(QMenu& utilities, const ExchangeScreenContext& context)
{
    // Menu order of the entries and the object names their actions get.
    static constexpr struct
    {
        ExchangeEntry entry;
        const char* name;
    } entries[] = {
        { ExchangeEntry::LibraryImport, "libraryImportEntry" },
        { ExchangeEntry::LibraryExport, "libraryExportEntry" },
        { ExchangeEntry::Documents, "documentsEntry" },
        { ExchangeEntry::Override, "overrideEntry" },
        { ExchangeEntry::Users, "usersEntry" },
        { ExchangeEntry::CleanWrong, "cleanWrongEntry" },
    };
    const exchange::ExchangeContext rules = exchangeContextOf(context.session, context.clock);
    bool first = true;
    for (const auto& item : entries) {
        const ExchangeEntry entry = item.entry;
        if (!exchange::exchangeEntryShown(entry, rules))
            continue;
        // A separator goes in once, before the first shown entry, and only when the menu already
        // had items.
        if (first && !utilities.isEmpty())
            utilities.addSeparator();
        first = false;
        QAction* action = utilities.addAction(exchange::exchangeEntryCaption(entry, rules));
        action->setObjectName(QString::fromLatin1(item.name));
        QMenu* menu = &utilities;
        // The connection has the menu as its context object, so it ends with the menu; entry and
        // context are captured by value for when the action fires.
        QObject::connect(action, &QAction::triggered, menu, [entry, context, menu] {
            // The owner window is looked up when the action fires, not when the menu is built; a
            // menu without a parent widget gives no owner.
            QWidget* owner = menu->parentWidget() ? menu->parentWidget()->window() : nullptr;
            runExchangeEntry(entry, context, owner);
        });
    }
}

} // namespace drav::ui
